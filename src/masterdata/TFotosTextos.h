#pragma once
// The photo and the rich text of a master record are rows of "fotos" and
// "textos" keyed by a number the record holds ("numfoto", "numtexto").
// New numbers come from the number allocator and both tables have a
// unique index on their number, so two records never share a row (and
// deleting one record's photo never takes another's).
#include <QByteArray>
#include <QString>

class TPGconnection;

inline const QString MSG_TIPO_DESCONOCIDO = QStringLiteral("Tipo desconocido");
inline const QString MSG_FORMATO_NO_VALIDO = QStringLiteral("No se ha encontrado un formato valido en: ");

// Inside the caller's save transaction. The row of nNumero is written (a
// new number is taken when nNumero is 0 or its row went meanwhile); the
// number used, 0 on failure.
qint64 GUARDAFOTOSQL(TPGconnection* oCon, qint64 nNumero, const QByteArray& cJpeg, const QString& cFile);
qint64 GUARDATEXTOSQL(TPGconnection* oCon, qint64 nNumero, const QByteArray& cRtf, const QString& cHtml);
// The photo's JPEG data; empty when there is none.
QByteArray LEEFOTOSQL(TPGconnection* oCon, qint64 nNumero);
QByteArray LEETEXTOSQL(TPGconnection* oCon, qint64 nNumero);
// The name of the file the photo was loaded from.
QString FICHEROFOTOSQL(TPGconnection* oCon, qint64 nNumero);
bool BORRAFOTOSQL(TPGconnection* oCon, qint64 nNumero);
bool BORRATEXTOSQL(TPGconnection* oCon, qint64 nNumero);
// The next number (greatest + 1) as the table holds it now.
qint64 SIGNUMFOTO(TPGconnection* oCon);
qint64 SIGNUMTEXTO(TPGconnection* oCon);
// The picture type of a file by its extension: "jpg", "bmp", "png", or empty.
QString TIPOIMAGEN(const QString& cFichero);
