#pragma once
// Checks of the remittance bank files, shared by the tests of the writers and
// of the remittances: the flat files record by record (length in bytes,
// separators, only the characters the layout allows), and the XML against the
// published pain.008.001.02 schema (xmllint) with every text in the SEPA
// character set.
#include "base/TProcesoHijo.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include "RutasPrueba.h"

// The SEPA basic Latin set, and the Spanish banks' Ñ ñ Ç ç (Windows-1252
// bytes) in the flat files, or the XML's escaped & " < >.
inline bool PERMITIDOBANCO(char16_t c, bool lXml)
{
    static const QByteArray cSignos("/-?:().,'+ ");
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
        (c < 0x80 && cSignos.contains(char(c))))
        return true;
    return lXml ? (c == u'&' || c == u'"' || c == u'<' || c == u'>') : (c == 0xD1 || c == 0xF1 || c == 0xC7 || c == 0xE7);
}

// What is wrong with a flat file of records of nLargo bytes: CR LF between
// records and none after the last, every record its length, every byte one
// the layout allows. Empty when the file is sound.
inline QStringList FALLOSFICHEROPLANO(const QByteArray& b, int nLargo)
{
    QStringList l;
    if (b.endsWith('\n') || b.endsWith('\r'))
        l << QStringLiteral("separador tras el último registro");
    const QList<QByteArray> r = b.split('\n');
    for (int i = 0; i < r.size(); ++i) {
        QByteArray x = r.at(i);
        if (i + 1 < r.size()) {
            if (!x.endsWith('\r'))
                l << QStringLiteral("registro %1: LF sin CR").arg(i + 1);
            else
                x.chop(1);
        }
        if (x.size() != nLargo)
            l << QStringLiteral("registro %1: %2 bytes").arg(i + 1).arg(x.size());
        for (const char c : x)
            if (!PERMITIDOBANCO(static_cast<unsigned char>(c), false)) {
                l << QStringLiteral("registro %1: byte 0x%2 no permitido")
                         .arg(i + 1)
                         .arg(static_cast<unsigned char>(c), 2, 16, QChar(u'0'));
                break;
            }
    }
    return l;
}

// xmllint's verdict with the public schema, and every text and attribute
// value in the character set: empty when the file is sound. *lHay tells
// whether xmllint could run.
inline QString FALLOSXMLREMESA(const QByteArray& b, bool* lHay = nullptr)
{
    QString cFallos;
    QXmlStreamReader r(b);
    while (!r.atEnd()) {
        r.readNext();
        QString cTexto = r.isCharacters() && !r.isWhitespace() ? r.text().toString() : QString();
        if (r.isStartElement())
            for (const auto& a : r.attributes())
                cTexto += a.value();
        for (const QChar c : cTexto)
            if (!PERMITIDOBANCO(c.unicode(), true)) {
                cFallos += QStringLiteral("carácter U+%1 en <%2>\n").arg(c.unicode(), 4, 16, QChar(u'0')).arg(r.name());
                break;
            }
    }
    if (r.hasError())
        cFallos += QStringLiteral("XML mal formado: ") + r.errorString() + u'\n';
    QTemporaryDir d;
    const QString f = d.filePath(QStringLiteral("remesa.xml"));
    QFile x(f);
    if (x.open(QIODevice::WriteOnly))
        x.write(b);
    x.close();
    const bool l = QFile::exists(QStringLiteral("/usr/bin/xmllint"));
    if (lHay)
        *lHay = l;
    if (!l)
        return cFallos;
    TProcesoHijo p(QStringLiteral("/usr/bin/xmllint"),
                   {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                    (rutas::pruebas() + QStringLiteral("/treasury/datos/pain.008.001.02.xsd")), f});
    if (!p.ejecutar())
        return cFallos + QStringLiteral("no se pudo ejecutar xmllint");
    if (p.nCodigo != 0)
        cFallos += QString::fromUtf8(p.cSalida + p.cErrores);
    return cFallos;
}
