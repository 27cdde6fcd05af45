#pragma once
// The touch sale controller over a form of the tests, as the point-of-sale
// tests drive it: what it showed on its view, the payment dialog answered as
// a cashier would, and the terminal's row with its ticket layout.
#include "ContextoTPV.h"

#include "documents/DatosDocPrueba.h"
#include "documents/FormDocPrueba.h"
#include "pos/TMantCobrosTPV.h"
#include "pos/TMantRestauracion.h"
#include "reports/ApoyoInformes.h"
#include "support/GuionPrueba.h"

#include <QFile>

namespace {

// What the controller showed on its screen.
class VistaPrueba : public TVistaRestauracion {
public:
    QString cVisor, cZoom, cZoomCantidad;
    qint64 nMesa = -1;
    QHash<QString, bool> aTeclas;
    QHash<QString, QString> aTextos;
    QString cEtiquetaRapida;
    bool lRapida = false, lBanner = false, lAdmin = false;
    void visor(const QString& c) override { cVisor = c; }
    void zoom(const QString& d, const QString& c) override
    {
        cZoom = d;
        cZoomCantidad = c;
    }
    void activarTecla(const QString& t, bool l) override { aTeclas[t] = l; }
    void textoTecla(const QString& t, const QString& c) override { aTextos[t] = c; }
    void ventaRapida(bool l, const QString& c) override
    {
        lRapida = l;
        cEtiquetaRapida = c;
    }
    void mesa(qint64 n) override { nMesa = n; }
    void seguridad(bool lVisible, bool lAdministrador, const QString&) override
    {
        lBanner = lVisible;
        lAdmin = lAdministrador;
    }
};

// The payment dialog answered as a cashier would: cash given, accepted with print.
void cobroEnEfectivo(GuionPrueba& ui, const TDecimal& nEfectivo, bool lImprimir = true, QVariantMap* pPedido = nullptr)
{
    ui.responderDialogo(DLG_COBROS, [nEfectivo, lImprimir, pPedido](QVariantMap& d) {
        if (pPedido)
            *pPedido = d;
        auto* m = d.value("mant").value<TMantTPV*>();
        if (!m)
            return 0;
        TMantCobrosTPV c(*m);
        c.efectivo = nEfectivo;
        if (!(lImprimir ? c.aceptarCobroImprimir() : c.aceptarCobro(false)))
            return 0;
        d.insert("cobrado", QVariant::fromValue(c.getTotalCobro()));
        d.insert("cambio", QVariant::fromValue(c.getCambio()));
        return 1;
    });
}

QString base64Fichero(const QString& cFichero)
{
    QFile f(cFichero);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toBase64()) : QString();
}

// The terminal's row (its drawer on the given printer), the ticket layout,
// and the sale screen over a form of the tests.
struct TPVPrueba {
    VistaPrueba vista;
    std::unique_ptr<FormDocPrueba> f;
    TMantRestauracion* m = nullptr;

    // cConninfo: another way to the server (a faulty relay); by default the test database's.
    TPVPrueba(const BaseDatosPrueba& bd, const QString& cCajon, const QString& cExtra = QString(),
              const QString& cConninfo = QString())
    {
        const QString cSql =
            QStringLiteral("INSERT INTO vantora_config.confitpv (nidpc, codigo, descripc, nmodotrabajo, cprint, "
                           "cimpcajon, ccodesccajon, lseguridadtpvon, calm) VALUES ('%1', 1, 'Terminal 1', 1, 'TICKET', "
                           "'%2', '27,112,0,100,250', false, '01');")
                .arg(TERMINAL_PRUEBA, cCajon) +
            QStringLiteral("INSERT INTO vantora_config.informes (nombre, titulo, letiqueta, informe) VALUES "
                           "('ticket', 'Ticket', false, decode('%1', 'base64'));")
                .arg(base64Fichero(DISENOSINICIALES(QStringLiteral("ticket_Ticket.lst")))) +
            cExtra;
        if (!bd.ejecutar(cSql))
            return;
        f = std::make_unique<FormDocPrueba>(cConninfo.isEmpty() ? bd.conninfo() : cConninfo, false, [this](FormDocPrueba* p) {
            auto o = std::make_unique<TMantRestauracion>(p, &vista);
            m = o.get();
            return o;
        });
        // The report runner on the same connections, as start-up sets it.
        TEntornoInformes& e = ENTORNOINFORMES();
        e.oConfig = f->p->oZorvConexion.get();
        e.oEmpresa = f->p->oMySQL.get();
        e.cEmpresa = QStringLiteral("EMPRESA");
    }
    ~TPVPrueba() { ENTORNOINFORMES() = TEntornoInformes(); }
    // Messages shown (the dialogs opened are not messages).
    static int mensajes(const GuionPrueba& ui)
    {
        int n = 0;
        for (const TMensajeVisto& v : ui.vistos())
            n += v.tipo != u"dialogo";
        return n;
    }
    bool ok() const { return f && f->lOk && m; }
    TValor valor(const QString& c) const { return f->valor(c); }
    QString texto(const QString& c) const { return f->valor(c).toTexto().trimmed(); }
    void teclas(const QString& c)
    {
        for (QChar ch : c)
            m->pulsaTecla(ch == u'.' ? QStringLiteral("DECIMAL") : QString(ch));
    }
    bool mesa(int n)
    {
        teclas(QString::number(n));
        return m->ClickBtnMesas();
    }
};

} // namespace
