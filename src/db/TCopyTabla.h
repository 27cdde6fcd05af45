#pragma once
// Moves the rows of one table in blocks: from a table on one connection to a
// table on another ("truncate and refill" in one transaction of the
// destination), from a table to a pair of JSON files (data and structure),
// and from such a pair back into a table. The JSON pair is the unit of the
// exchange packages between locations and of the company backups.
//
// Rows are read by keyset pages in "id" order (a special query through one
// cursor) and written with COPY, so that memory stays the same whatever the
// size of the table. Columns are matched by name, never by position.
#include "db/TJsonFilas.h"
#include "db/TMarrayDataSet.h"
#include "db/TQuery.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TPGconnection;

// A column copied: its name and its positions (from 0) in origin and destination.
struct TMapaColumna {
    QString cNombre;
    int nOrigen = -1;
    int nDestino = -1;
};

class TCopyTabla {
public:
    // The destination defaults to the origin's connection and table name.
    TCopyTabla(TPGconnection* conOrigen, const QString& tablaOrigen, TPGconnection* conDestino = nullptr,
               const QString& tablaDestino = QString());

    TPGconnection* oConOrigen = nullptr;
    TPGconnection* oConDestino = nullptr;
    QString cEsquemaOrigen, cEsquemaDestino; // the connections' schemas
    QString cTablaOrigen, cTablaDestino;
    QString cFilter;        // condition without WHERE (the program's own SQL)
    QString cQueryEspecial; // a complete SELECT read instead of the table; cFilter follows it
    // When set (the program's own SQL, without WHERE), table to table copies
    // delete only the destination rows that meet it instead of emptying the
    // destination: the rest of the destination stays.
    QString cBorrarDestino;
    int nRegistrosBloque = 1; // rows per progress step
    int nTramos = 0;          // when set, the number of progress steps

    // Progress of the caller: bar (value, maximum) and label.
    std::function<void(qint64 nValor, qint64 nMaximo)> bMeter;
    std::function<void(const QString&)> bTextoMeter;
    // When set, a restore writes a row of the dump only when this answers
    // true (the row's values as tokens over base, in the dump's column order).
    std::function<bool(const std::vector<TTokenJson>& aFila, const char* base)> bFiltroFila;

    // Table to table: parameters, columns by name, copyAll. True when committed.
    bool Run();
    // Every parameter set; not the same server, schema and table. Shows the
    // reason ("Atención") when not.
    bool checkParams();
    // For each origin column but "id", the destination column of that name.
    static QList<TMapaColumna> checkStruct(const QList<TCampoSQL>& aOrigen, const QList<TCampoSQL>& aDestino,
                                           bool lConId = false);
    // The destination columns (but "id") missing from aColumnas: their
    // positions, and their names added to aColumnas.
    static QList<int> columnasBlancas(const QList<TCampoSQL>& aDestino, QStringList& aColumnas);
    // The blank values of those columns at the end of a COPY row that holds
    // nCampos fields already.
    static void copyBlancos(QByteArray& cFilas, const QList<TCampoSQL>& aDestino, const QList<int>& aBlancos,
                            qsizetype nCampos);
    // The rows of a statement as a memory dataset "oMemQuery" with the
    // result's column names (empty when there are none).
    static TMarrayDataSet getOmemFromQuery(TPGconnection* oCon, const QString& cSql);
    // The page statement: $1 is the last id read (keyset paging in "id" order).
    QString getQueryPaginado() const;
    // Empties the destination (TRUNCATE ... RESTART IDENTITY, or only the
    // rows of cBorrarDestino) and fills it with the origin's rows in one
    // transaction of the destination.
    bool copyAll();

    // Dump: the rows (with their "id" when lWithId) into cData and the column
    // structure into cStruct. An empty table gives "[]" and its structure, so
    // that an emptied table travels as empty. False on a failure (no files left).
    bool copyAllToJson(const QString& cData = QString(), const QString& cStruct = QString(), bool lWithId = false);
    // Restore into the destination table, emptied first with lZap, in one
    // transaction (joining the caller's). False when the data file is missing
    // (nothing changes) or anything failed (everything rolled back).
    bool restoreFromJson(const QString& cData = QString(), const QString& cStruct = QString(), bool lZap = true);
    // The same, written in blocks of nRegistrosBloque rows with the row
    // counts in the progress texts.
    bool restoreToDestinoPaginado(const QString& cData = QString(), const QString& cStruct = QString(),
                                  bool lZap = true);
    // The columns of a structure file by position (name trimmed and in lower
    // case, type in upper case, length, decimals). False with MSG_ESTRUCTURA
    // and the file in *cError when it is not one.
    static bool leerEstructura(const QString& cFichero, QList<TCampoSQL>& aCampos, QString* cError = nullptr);
    // One value of a dump (a token of the chunk at base) in COPY's text form
    // for a destination column, appended to out; false when the value cannot
    // be that column's (tmp: scratch space kept between calls).
    static bool valorCopy(QByteArray& out, const TTokenJson& t, const char* base, const TCampoSQL& k, QByteArray& tmp);
    // The position of column cNombre in aCampos; -1 when absent.
    static int posicion(const QList<TCampoSQL>& aCampos, const QString& cNombre);
    // Empties the process-wide structure cache.
    void End();

    qint64 nFilas() const { return nFilas_; } // rows moved by the last operation
    QString cError() const { return cError_; }  // why the last operation failed

    QString ficheroDatos() const { return QStringLiteral("backupJSON_") + cTablaOrigen + QStringLiteral(".txt"); }
    QString ficheroEstructura() const { return QStringLiteral("struct_") + cTablaOrigen + QStringLiteral(".txt"); }

    inline static const QString MSG_PARAMETROS = QStringLiteral("Algún parámetro erróneo");
    inline static const QString MSG_MISMA_TABLA = QStringLiteral("No se puede copiar sobre la misma tabla");
    inline static const QString MSG_ESTRUCTURA = QStringLiteral("El fichero no corresponde a su estructura: ");
    // Rows read by one statement at most, whatever the progress steps.
    static constexpr int NFILASPAGINA_MAX = 5000;
    static constexpr int NFILASPAGINA_MIN = 100;

private:
    struct Origen;
    qint64 contar(TPGconnection* oCon, const QString& cSql);
    void calcBloques(qint64 nTotal);
    int filasPagina() const;
    bool leerOrigen(const std::function<bool(Origen&)>& bPagina);
    bool restaurar(const QString& cData, const QString& cStruct, bool lZap, bool lPaginado);
    void meter(qint64 n, qint64 nMax);
    void texto(const QString& c);
    bool fallo(const QString& c);

    qint64 nFilas_ = 0;
    QString cError_;
    QList<TCampoSQL> aCamposOrigen_; // columns of the origin as last read
    QElapsedTimer oReloj_;
};
