#pragma once
// The agency's published SII schemas on requests and replies, for the tests
// and the fake agency's users: tests/fakes/valida_sii.py validates the
// element inside each document's SOAP Body with xmllint against
// tests/tax/xsd.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include "RutasPrueba.h"

// The agency's published schemas on each document (the element inside the
// SOAP Body of a request or a reply, tests/fakes/valida_sii.py with xmllint):
// one text per document, in order, empty when it validates.
inline QStringList VALIDASII(const QList<QByteArray>& aDocumentos)
{
    QTemporaryDir d;
    QStringList aArgs{(rutas::pruebas() + QStringLiteral("/fakes/valida_sii.py")),
                      (rutas::pruebas() + QStringLiteral("/tax/xsd"))};
    for (int i = 0; i < aDocumentos.size(); ++i) {
        const QString f = d.filePath(QStringLiteral("%1.xml").arg(i));
        QFile x(f);
        x.open(QIODevice::WriteOnly);
        x.write(aDocumentos.at(i));
        aArgs << f;
    }
    QProcess p;
    // Debian's own interpreter: it starts at once and needs nothing else.
    p.start(QStringLiteral("/usr/bin/python3"), aArgs);
    if (!p.waitForFinished(120000))
        return QStringList(aDocumentos.size(), QStringLiteral("valida_sii.py no terminó"));
    QStringList l;
    for (const QByteArray& b : p.readAllStandardOutput().split('\n'))
        if (!b.isEmpty())
            l << (b == "OK" ? QString() : QString::fromUtf8(b.startsWith("ERROR ") ? b.mid(6) : b));
    if (l.size() != aDocumentos.size())
        return QStringList(aDocumentos.size(), QString::fromUtf8(p.readAllStandardError()));
    return l;
}

inline QString VALIDASII(const QByteArray& xml)
{
    return VALIDASII(QList<QByteArray>{xml}).value(0);
}
