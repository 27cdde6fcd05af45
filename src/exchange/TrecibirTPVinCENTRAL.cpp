#include "exchange/TrecibirTPVinCENTRAL.h"

#include "base/TInterfaz.h"
#include "db/TCopyTabla.h"
#include "db/TJsonFilas.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "db/TReadFileJson.h"
#include "exchange/TPaqueteEnvRec.h"
#include "sales/TDelDocs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

QStringList TrecibirTPVinCENTRAL::getAfilesTIENDA(const QStringList& aNombres) const
{
    return TPaqueteEnvRec::paquetesPara(aNombres, ubicaOrigen);
}

QStringList TrecibirTPVinCENTRAL::revisar(QStringList aNombres,
                                          const std::function<void(const QString&)>& bBorrar)
{
    lcancelaRecibir = false;
    if (aNombres.isEmpty())
        return aNombres;
    QVariantMap d;
    d.insert(QStringLiteral("ficheros"), aNombres);
    UI().dialogo(DLG_FILES_FTP, d);
    for (const QString& c : d.value(QStringLiteral("borrados")).toStringList())
        if (aNombres.removeAll(c) > 0)
            bBorrar(c);
    if (d.value(QStringLiteral("salir")).toBool() && !aNombres.isEmpty() && !MSGNOYES(MSG_RECIBIR_TODO, TITULO_DECIDA)) {
        lcancelaRecibir = true;
        aNombres.clear();
    }
    return aNombres;
}

QStringList TrecibirTPVinCENTRAL::getFilesDisk(const QString& cCarpeta)
{
    const QString c = cCarpeta.isEmpty() ? cPath : resolverCarpeta(cCarpeta);
    const QStringList aTodos = QDir(c).entryList({QStringLiteral("*.") + cExtZIP}, QDir::Files);
    return revisar(getAfilesTIENDA(aTodos), [&](const QString& n) { QFile::remove(c + n); });
}

QStringList TrecibirTPVinCENTRAL::downloadZipFromFtp()
{
    lcancelaRecibir = false;
    auto oFtp = conexionFtp();
    QStringList aTodos;
    if (!oFtp->listar(aTodos)) {
        MSGSTOP(MSG_ERROR_CONECTANDO, TITULO_RESULTADO);
        return {};
    }
    QStringList a = revisar(getAfilesTIENDA(aTodos), [&](const QString& n) { oFtp->borrar(n); });
    QStringList aBajados;
    for (const QString& n : std::as_const(a)) {
        // Names come from the server: only the package pattern reaches a path.
        if (!TPaqueteEnvRec::leerNombre(n).lValido)
            continue;
        if (COPYFTPTODISK(*oFtp, n, cPathTemp + n, oMeterFtp) < 0) {
            MSGSTOP(QStringLiteral("No se ha podido descargar ") + n + QStringLiteral(":\r\n") + oFtp->cError,
                    TITULO_RESULTADO);
            continue;
        }
        aBajados << n;
    }
    oFtp->cerrar();
    return aBajados;
}

bool TrecibirTPVinCENTRAL::descomprimeZip(const QString& cPaquete, const QString& cCarpeta)
{
    const QString c = cCarpeta.isEmpty() ? cPathTemp : cCarpeta;
    const TNombrePaquete n = TPaqueteEnvRec::leerNombre(QFileInfo(cPaquete).fileName());
    if (!n.lValido) {
        cError = QStringLiteral("El nombre del envío no es válido: ") + QFileInfo(cPaquete).fileName();
        return false;
    }
    return TPaqueteEnvRec::abrir(cPaquete, c, oConfig.clave(n.cOrigen), &cError);
}

bool TrecibirTPVinCENTRAL::recibir(const QString& cTabla, bool lVaciar)
{
    const QString t = cTabla.toLower();
    const QString cDatos = cPathTemp + TPaqueteEnvRec::ficheroDatos(t);
    if (!QFile::exists(cDatos))
        return false;
    TCopyTabla c(oCon, t);
    const qint64 nFilas = TReadFileJson::contarFilas(cDatos);
    c.nRegistrosBloque = static_cast<int>(qMax<qint64>(1, (nFilas + 9) / 10));
    c.bMeter = oMeter.bMeter;
    c.bTextoMeter = oMeter.bTexto;
    if (!c.restoreToDestinoPaginado(cDatos, cPathTemp + TPaqueteEnvRec::ficheroEstructura(t), lVaciar)) {
        cError = QStringLiteral("Tabla ") + t + QStringLiteral(": ") + c.cError();
        return false;
    }
    return true;
}

bool TrecibirTPVinCENTRAL::recibirTablas(const QStringList& aTablas, bool lVaciar)
{
    for (const QString& t : aTablas)
        if (!recibir(t, lVaciar) && !cError.isEmpty())
            return false;
    return true;
}

bool TrecibirTPVinCENTRAL::recibeArticulos()
{
    return recibirTablas(tablasArticulos(), true);
}

bool TrecibirTPVinCENTRAL::recibeClientes()
{
    return recibirTablas(tablasClientes(), true);
}

bool TrecibirTPVinCENTRAL::leerClaves(const QString& cTabla, const QString& cCampo1, const QString& cCampo2,
                                      QList<QPair<QString, qint64>>& a)
{
    a.clear();
    const QString cDatos = cPathTemp + TPaqueteEnvRec::ficheroDatos(cTabla);
    QFile fe(cPathTemp + TPaqueteEnvRec::ficheroEstructura(cTabla));
    if (!fe.open(QIODevice::ReadOnly) || fe.size() > (16 << 20)) {
        cError = TCopyTabla::MSG_ESTRUCTURA + cTabla;
        return false;
    }
    const nlohmann::json j = nlohmann::json::parse(fe.readAll().toStdString(), nullptr, false);
    int n1 = -1, n2 = -1, nCampos = 0;
    if (j.is_array())
        for (const auto& c : j) {
            if (c.is_array() && !c.empty() && c[0].is_string()) {
                const QString cNombre = QString::fromStdString(c[0].get<std::string>()).trimmed().toLower();
                if (cNombre == cCampo1)
                    n1 = nCampos;
                else if (cNombre == cCampo2)
                    n2 = nCampos;
            }
            ++nCampos;
        }
    if (n1 < 0 || n2 < 0) {
        cError = TCopyTabla::MSG_ESTRUCTURA + cTabla;
        return false;
    }
    TReadFileJson oLector(cDatos);
    if (!oLector.lOpen) {
        cError = QStringLiteral("No se puede leer el fichero ") + cDatos;
        return false;
    }
    std::vector<TTokenJson> aFila;
    for (;;) {
        const QByteArray cTrozo = oLector.leeTrozo();
        if (cTrozo.isEmpty()) {
            if (!oLector.cError.isEmpty()) {
                cError = oLector.cError + QStringLiteral(": ") + cDatos;
                return false;
            }
            return true;
        }
        TLectorFilasJson oFilas(cTrozo);
        const char* base = cTrozo.constData();
        while (oFilas.siguiente(aFila)) {
            if (static_cast<int>(aFila.size()) != nCampos) {
                cError = TCopyTabla::MSG_ESTRUCTURA + cDatos;
                return false;
            }
            const TTokenJson& k1 = aFila[static_cast<size_t>(n1)];
            const TTokenJson& k2 = aFila[static_cast<size_t>(n2)];
            QByteArray cClave;
            if (k1.tipo != TTokenJson::Tipo::Cadena || !JSONCADENAUTF8(base + k1.nIni, k1.nLen, cClave)) {
                cError = ERROR_NO_JSON + QStringLiteral(": ") + cDatos;
                return false;
            }
            QByteArray cNumero(base + k2.nIni, k2.nLen);
            if (k2.tipo == TTokenJson::Tipo::Cadena) {
                QByteArray u;
                JSONCADENAUTF8(base + k2.nIni, k2.nLen, u);
                cNumero = u;
            }
            bool lOk = false;
            const double d = cNumero.trimmed().toDouble(&lOk);
            if (!lOk || !std::isfinite(d)) {
                cError = ERROR_NO_JSON + QStringLiteral(": ") + cDatos;
                return false;
            }
            a.append({QString::fromUtf8(cClave).trimmed(), static_cast<qint64>(std::llround(d))});
        }
        if (!oFilas.cError.isEmpty()) {
            cError = oFilas.cError + QStringLiteral(": ") + cDatos;
            return false;
        }
    }
}

QList<QPair<QString, qint64>> TrecibirTPVinCENTRAL::getOmemNrosTickets()
{
    QList<QPair<QString, qint64>> a;
    leerClaves(QStringLiteral("faccli"), QStringLiteral("seriefac"), QStringLiteral("numfac"), a);
    return a;
}

QList<QPair<QString, qint64>> TrecibirTPVinCENTRAL::getOmemNrosCierres()
{
    QList<QPair<QString, qint64>> a;
    leerClaves(QStringLiteral("cierrac"), QStringLiteral("caja"), QStringLiteral("ncierre"), a);
    return a;
}

bool TrecibirTPVinCENTRAL::delTicketDestino(const QString& cSerie, qint64 nNumero)
{
    TDelDocs d(oCon);
    if (d.delTicket(cSerie, nNumero))
        return true;
    cError = d.aDeclaradas.isEmpty()
                 ? QStringLiteral("No se ha podido borrar el ticket ") + cSerie + u'/' + QString::number(nNumero)
                 : QStringLiteral("El ticket %1/%2 está declarado a la AEAT y no se puede reemplazar")
                       .arg(cSerie)
                       .arg(nNumero);
    return false;
}

bool TrecibirTPVinCENTRAL::recibeTickets()
{
    if (!QFile::exists(cPathTemp + TPaqueteEnvRec::ficheroDatos(QStringLiteral("faccli"))))
        return true; // without tickets neither tickets nor closes are applied
    QList<QPair<QString, qint64>> aTickets;
    if (!leerClaves(QStringLiteral("faccli"), QStringLiteral("seriefac"), QStringLiteral("numfac"), aTickets))
        return false;
    for (const auto& t : std::as_const(aTickets))
        if (!delTicketDestino(t.first, t.second))
            return false;
    if (!recibirTablas(tablasTickets(), false))
        return false;
    if (!QFile::exists(cPathTemp + TPaqueteEnvRec::ficheroDatos(QStringLiteral("cierrac"))))
        return true;
    QList<QPair<QString, qint64>> aCierres;
    if (!leerClaves(QStringLiteral("cierrac"), QStringLiteral("caja"), QStringLiteral("ncierre"), aCierres))
        return false;
    for (const auto& c : std::as_const(aCierres))
        if (!oCon->exec(QStringLiteral("DELETE FROM cierrac WHERE caja = $1 AND ncierre = $2"),
                        {TValor(c.first), TValor(static_cast<long long>(c.second))})) {
            cError = QStringLiteral("No se ha podido borrar el cierre ") + c.first;
            return false;
        }
    return recibir(QStringLiteral("cierrac"), false) || cError.isEmpty();
}

bool TrecibirTPVinCENTRAL::aplicarPaquete(const QString& cPaquete)
{
    cError.clear();
    if (!descomprimeZip(cPaquete))
        return false;
    // A failure is told once, with the package's message.
    TSinAlertas oSinAlertas(*oCon);
    oCon->BeginTrans();
    const qsizetype nErrores = oCon->aErrores().size();
    // Another terminal holding one of the tables (a document being saved, a
    // report) makes the receive give up after a while instead of hanging.
    bool lOk = oCon->exec(QStringLiteral("SELECT set_config('lock_timeout', $1, true)"),
                          {TValor(QString::number(nMsEsperaBloqueo) + QStringLiteral("ms"))});
    if (!lOk)
        cError = QStringLiteral("No se ha podido preparar la transacción");
    const auto empezar = [this](TGrupo g) {
        if (bGrupo)
            bGrupo(g);
    };
    if (lOk && lRecibeArticulos) {
        empezar(TGrupo::Articulos);
        lOk = recibeArticulos();
    }
    if (lOk && lRecibeClientes) {
        empezar(TGrupo::Clientes);
        lOk = recibeClientes();
    }
    if (lOk && lRecibeTickets) {
        empezar(TGrupo::Tickets);
        lOk = recibeTickets();
    }
    if (!lOk) {
        // The failed statement is the connection's last one (a COPY's failure
        // is listed among its errors instead).
        const QString cBloqueo = QStringLiteral("55P03");
        const QList<TErrorSQL>& a = oCon->aErrores();
        const bool lBloqueo =
            oCon->query().cSqlState() == cBloqueo ||
            std::any_of(a.begin() + std::min(nErrores, a.size()), a.end(),
                        [&](const TErrorSQL& e) { return e.nNumero == TQuery::numeroError(cBloqueo); });
        if (cError.isEmpty())
            cError = QStringLiteral("Error al aplicar el envío");
        else if (cError.endsWith(QStringLiteral(": ")))
            cError += oCon->query().cError();
        if (lBloqueo)
            cError = MSG_TABLAS_BLOQUEADAS + QStringLiteral("\r\n") + cError;
    }
    const bool lHecho = oCon->TerminarTrans(lOk, nErrores);
    if (lOk && !lHecho) {
        cError = oCon->aErrores().isEmpty() ? QStringLiteral("No se ha podido confirmar la transacción")
                                            : oCon->aErrores().constLast().cTexto;
    }
    clearFinInsertFile();
    return lHecho;
}

void TrecibirTPVinCENTRAL::clearFinInsertFile()
{
    TPaqueteEnvRec::borrarDumps(cPathTemp);
}

bool TrecibirTPVinCENTRAL::apartar(const QString& cPaquete, const QString& cErr)
{
    const QString c = carpetaRechazados();
    creaDir(c);
    const QString cNombre = QFileInfo(cPaquete).fileName();
    if (!MOVEFILE(cPaquete, c + cNombre))
        return false;
    QFile f(c + cNombre + QStringLiteral(".error.txt"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(cErr.toUtf8() + '\n');
    return true;
}

int TrecibirTPVinCENTRAL::recibirTodos(const QStringList& aNombres, bool lFtp)
{
    int nAplicados = 0;
    std::unique_ptr<TFtpEnvRec> oFtp;
    const auto borrarDelServidor = [&](const QString& n) {
        if (!oFtp)
            oFtp = conexionFtp();
        oFtp->borrar(n);
    };
    for (const QString& n : aNombres) {
        if (!TPaqueteEnvRec::leerNombre(n).lValido)
            continue;
        WAITON(QStringLiteral("Analizando fichero recibido..."));
        const QString cLocal = cPathTemp + n;
        bool lOk = true;
        if (!lFtp) {
            // A copy is applied; the package leaves the folder only when it is in.
            QFile::remove(cLocal);
            lOk = QFile::copy(cPath + n, cLocal);
            if (!lOk)
                cError = QStringLiteral("No se puede leer el envío ") + cPath + n;
        }
        lOk = lOk && aplicarPaquete(cLocal);
        WAITOFF();
        if (lOk) {
            ++nAplicados;
            QFile::remove(cLocal);
            if (lFtp)
                borrarDelServidor(n);
            else
                QFile::remove(cPath + n);
            continue;
        }
        const QString cErr = cError;
        // The package leaves where it came from only once it is kept aside.
        bool lApartado;
        if (lFtp) {
            lApartado = apartar(cLocal, cErr);
            if (lApartado)
                borrarDelServidor(n);
            else
                QFile::remove(cLocal);
        } else {
            QFile::remove(cLocal);
            lApartado = apartar(cPath + n, cErr);
        }
        if (lApartado)
            MSGSTOP(MSG_NO_APLICADO.arg(n, carpetaRechazados(), cErr), TITULO_ATENCION);
        else
            MSGSTOP(MSG_NO_APARTADO.arg(n, carpetaRechazados(), lFtp ? QStringLiteral("el servidor") : cPath, cErr),
                    TITULO_ATENCION);
    }
    return nAplicados;
}
