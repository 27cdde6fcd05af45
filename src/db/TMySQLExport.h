#pragma once
// The files of one table in a backup. Version 1 (the older one) keeps
// fixed-width text: t.bck (each row's columns, id included, as text without
// separators), t.len (the length of each of those texts, in 15-character
// cells), t.str (one 36-character line per column) and t.ind (one 81-character
// line per index), all lines ended by CR LF, texts in Windows-1252. Version 2
// keeps the JSON dump (t.bck2 and t.str2).
//
// A table without rows still gets its files, so that a restore knows it was
// empty. Imports match columns by name; the file never decides the SQL.
#include "db/TCatalogo.h"
#include "db/TQuery.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class TPGconnection;

class TMySQLExport {
public:
    TMySQLExport(TPGconnection* oCon, const QString& cTabla);
    virtual ~TMySQLExport() = default;

    int nLenField = 15;
    TPGconnection* oCon = nullptr;
    QString cFile; // the table
    int nStep = 1000; // rows per statement
    QString cPath;    // folder of the files
    QString extDatas = QStringLiteral(".bck");
    QString extLong = QStringLiteral(".len");
    QString extStruct = QStringLiteral(".str");
    QString extIndex = QStringLiteral(".ind");
    std::function<void(const QString&)> bLabel;
    std::function<void(qint64 nValor, qint64 nMaximo)> bMeter;

    // Writes the table's files (rows meeting the condition when given).
    virtual bool Export(const QString& cWhere = QString());
    // Reads them into the table, emptied first with lZap, in one transaction
    // (joining the caller's). Columns of the table that the files lack take
    // their blank values; columns of the files that the table lacks are skipped.
    virtual bool Import(bool lZap = false);
    QString cError() const { return cError_; }
    qint64 nFilas() const { return nFilas_; }

    QString fichero(const QString& cExt) const;

    // One value as its .bck text: C padded or cut to its length, N with
    // leading zeros to its length and decimals, D as YYYYMMDD (8 blanks when
    // empty), L as T/F, M and B as they are.
    static QByteArray FIELDTOTXT(const char* v, int nBytes, bool lNulo, const TCampoSQL& k);
    static QByteArray StructToTxt(const QList<TCampoSQL>& aStruct);
    static QByteArray IndexToTxt(const QVector<TDefIndice>& aIndices);
    // False when the text is not a structure file.
    static bool TxtToStruct(const QByteArray& c, QList<TCampoSQL>& aStruct);
    // The n lengths of a .len line; empty when the line is not one.
    static QList<int> LoadLenFields(const QByteArray& cLinea, int n, int nLenField = 15);

    inline static const QString MSG_FICHERO_MALO = QStringLiteral("El fichero de la copia está dañado: ");

protected:
    bool fallo(const QString& c);
    void label(const QString& c) const;
    void meter(qint64 n, qint64 nMax) const;
    QString cError_;
    qint64 nFilas_ = 0;
};

// Version 2: the JSON dump in 10 progress steps, restored in blocks of 1,000 rows.
class TMySQLExportJson : public TMySQLExport {
public:
    TMySQLExportJson(TPGconnection* oCon, const QString& cTabla);
    bool Export(const QString& cWhere = QString()) override;
    bool Import(bool lZap = true) override;
};
