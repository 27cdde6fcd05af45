#pragma once
// Reading a request back as the agency would: every element with its path,
// each step written with the prefix of its namespace ("soapenv", "siiLR",
// "sii", "vnif"), whatever prefix the writer chose; xmllint's verdict on its
// form, and the agency's schemas' verdict on its content.
#include "ValidaSII.h"
#include "tax/TPaqueteSII.h"
#include "tax/TnifSII.h"

#include <QProcess>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

struct NodoXml {
    QString ruta, texto;
};

inline QList<NodoXml> LEEXML(const QByteArray& xml, QString* error = nullptr)
{
    QList<NodoXml> l;
    QStringList pila;
    QList<qsizetype> abiertos;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString ns = r.namespaceUri().toString();
            QString pre = QStringLiteral("?");
            if (ns == sii::NS_SOAP)
                pre = QStringLiteral("soapenv");
            else if (ns == sii::NS_SUMINISTRO_LR || ns == sii::NS_CONSULTA_LR)
                pre = QStringLiteral("siiLR");
            else if (ns == sii::NS_INFORMACION)
                pre = QStringLiteral("sii");
            else if (ns == TnifSII::NS_VNIF)
                pre = QStringLiteral("vnif");
            pila << pre + u':' + r.name().toString();
            l.append({pila.join(u'/'), QString()});
            abiertos << l.size() - 1;
        } else if (r.isCharacters() && !r.isWhitespace() && !abiertos.isEmpty()) {
            l[abiertos.last()].texto += r.text();
        } else if (r.isEndElement()) {
            pila.removeLast();
            abiertos.removeLast();
        }
    }
    if (error)
        *error = r.hasError() ? r.errorString() : QString();
    return l;
}

// Texts of the elements whose path ends with `sufijo`.
inline QStringList VALORESXML(const QByteArray& xml, const QString& sufijo)
{
    QStringList l;
    for (const NodoXml& n : LEEXML(xml))
        if (n.ruta.endsWith(sufijo))
            l << n.texto;
    return l;
}

// xmllint --noout --nonet: empty when the document is well formed.
inline QString XMLLINT(const QByteArray& xml)
{
    QTemporaryFile f;
    f.open();
    f.write(xml);
    f.flush();
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), f.fileName()});
    if (!p.waitForFinished(30000))
        return QStringLiteral("xmllint no terminó");
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError());
}
