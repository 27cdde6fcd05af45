#include "base/TLog.h"

#include "base/TFechas.h"
#include "base/TRutas.h"

#include <QFile>

bool LOGTXT(const QString& linea)
{
    // When it happened: the lines of several days and terminals meet here.
    return LOGTXTEN(QStringLiteral("Log.txt"),
                    TReloj::ahora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss ")) + linea);
}

bool LOGTXTEN(const QString& fichero, const QString& linea)
{
    QFile f(RUTADATOS(fichero));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    // One write per line: terminals that share the folder append whole lines.
    const QByteArray datos = (linea + QStringLiteral("\r\n")).toUtf8();
    const bool ok = f.write(datos) == datos.size();
    f.close();
    return ok && f.error() == QFileDevice::NoError;
}

bool ESSECRETO(const QString& campo)
{
    const QString c = campo.trimmed().toLower();
    if (c.contains(u"pass") || c.contains(u"clave") || c.contains(u"codigoadmin"))
        return true;
    return c.startsWith(u"pin") || c.endsWith(u"pin") || c.contains(u"_pin");
}

QString ENMASCARA(const QString& campo, const QString& valor)
{
    return ESSECRETO(campo) ? QStringLiteral("****") : valor;
}
