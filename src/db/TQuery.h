#pragma once
// A statement on one connection and its result: rows of typed values in
// column order, the column structure, counts and the error of the last
// statement. A unique-key violation reports nError 1062; callers test it.
#include "base/TValor.h"

#include <QByteArray>
#include <QList>
#include <QString>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;
class TPGconnection;

// One column of a result: type letter (C, M, N, D, L, B) or the name of a
// type the program only shows ("money", "timestamp", "timezone", "bit",
// "bit varying", "Tipo no existe = <oid>"), length and decimals.
struct TCampoSQL {
    QString cNombre;
    QString cTipo;
    int nLen = 0;
    int nDec = 0;
    unsigned int nOid = 0;
};

class TQuery {
public:
    explicit TQuery(TPGconnection* oCon);

    // Runs the statement; true when it did not fail.
    bool Query(const QString& cSql);
    // The same with bound parameters $1, $2 ... (Nulo and the empty date are
    // SQL NULL, bytes go as binary bytea).
    bool Query(const QString& cSql, const QList<TValor>& aParams);
    // The same through a statement the server session keeps under cNombre
    // (prepared at its first use in each session): a read that is run
    // again and again is planned once, and the server stops planning it when
    // its plan does not depend on the values. One name, one statement text.
    bool QueryPreparada(const QString& cNombre, const QString& cSql, const QList<TValor>& aParams);

    const QList<TCampoSQL>& GetStruct() const { return aStruct_; }
    QString RealEscapeString(const QString& c) const;
    static TValor FieldSQLtoValue(const char* texto, bool lNulo, const QString& cTipo, int nLen)
    {
        return TValor::fromSQL(texto, lNulo, cTipo, nLen);
    }
    static QString FieldValueToSQL(const TValor& valor, const QString& cTipo, int nLen, int nDec)
    {
        return valor.toSQL(cTipo, nLen, nDec);
    }
    // Structure of a column from its type and type modifier.
    static TCampoSQL campoDeTipo(const QString& cNombre, unsigned int nOid, int nTypmod);
    // 1062 for SQLSTATE 23505; otherwise the five characters read as a
    // base-36 number (never 1062); NERROR_CONEXION without SQLSTATE.
    static int numeroError(const QString& cSqlState);

    TPGconnection* oCon() const { return oCon_; }
    PGconn* hCon() const;
    bool lError() const { return lError_; }
    int nError() const { return nError_; }
    QString cError() const { return cError_; }
    QString cSqlState() const { return cSqlState_; }
    QString cFilterAllQuerys() const;
    long long nRowsAffected() const { return nRowsAffected_; }
    int nFields() const { return nFields_; }
    int nRows() const { return nRows_; }
    const QList<TCampoSQL>& aStruct() const { return aStruct_; }
    bool lExistResult() const { return lExistResult_; }
    const QList<QList<TValor>>& aRes() const { return aRes_; }

    // Column number of a field name (any case), -1 when absent.
    int campo(const QString& cNombre) const;
    // A value of the result; Nulo out of range.
    const TValor& valor(int nFila, int nCol) const;
    const TValor& valor(int nFila, const QString& cCampo) const;

    inline static const QString TITULO_ERROR_FINAL = QStringLiteral("Error Final");
    inline static const QString TITULO_ERROR_GRAVE = QStringLiteral("¡ Error grave !");
    // The session lost: what happened and what the program does about it.
    // It opens the session again by itself at the next statement, so the
    // user only repeats what was cut; only a server that refuses this
    // terminal (its password, its database) needs the technician.
    inline static const QString TEXTO_PERDIDA = QStringLiteral(
        "Se ha perdido la conexión con el servidor: lo que estaba haciendo no ha terminado y no se ha guardado.\r\n"
        "El programa vuelve a conectarse solo en cuanto el servidor responda; entonces repítalo.");
    inline static const QString TEXTO_PERDIDA_DEFINITIVA = QStringLiteral(
        "No hay conexión con el servidor: lo que estaba haciendo no se ha hecho.\r\n"
        "El programa sigue intentando conectarse por sí solo; repítalo cuando el servidor responda. Si no vuelve en "
        "unos minutos, llame al Dpto. Técnico.");
    inline static const QString TEXTO_SIN_ACCESO = QStringLiteral(
        "El servidor rechaza la conexión de este terminal (%1).\r\n"
        "El programa no puede volver a conectarse por sí solo: cierre la aplicación y llame al Dpto. Técnico.");
    inline static const QString TEXTO_SIN_CONEXION = QStringLiteral("Error, necesito un objeto conexión correcto");
    static constexpr int NERROR_DUPLICADO = 1062;

private:
    bool ejecutar(const QString& cSql, const QList<TValor>* aParams, const QString* cNombre = nullptr);
    void reiniciar();
    void leerResultado(PGresult* r);

    TPGconnection* oCon_ = nullptr;
    bool lError_ = false;
    int nError_ = 0;
    QString cError_;
    QString cSqlState_;
    long long nRowsAffected_ = 0;
    int nFields_ = 0;
    int nRows_ = 0;
    QList<TCampoSQL> aStruct_;
    bool lExistResult_ = false;
    QList<QList<TValor>> aRes_;
};

// The client library's escaping of a text for inside a quoted literal (quotes doubled).
QString PG_REAL_ESCAPE_STRING(const QString& c);
// Bytea escaping of bytes (zero bytes included) for inside a quoted literal.
QString PG_ESCAPE_BYTEACONN(PGconn* hCon, const QByteArray& bytes);
// The bytes of a bytea text in either output form (hex or escape).
QByteArray PG_UNESCAPE_BYTEA(const QByteArray& texto);
// Error number of a result: 1062 for a unique-key violation.
int PG_NERROR(const PGresult* r);
// Writes (overwrites) the file with the bytes / the whole file; false or empty on failure.
bool SAVEBLOBTOFILE(const QString& cFichero, const QByteArray& bytes);
QByteArray LOADBLOBFROMFILE(const QString& cFichero);
