/*
 * Shared base for the sales document forms. LINEASVENTA fills a form definition's line columns and
 * their titles. TFormDocVenta builds the header, the conditions, document and customer page, and
 * the field events from a TDefFormVenta that names the series, number and state fields. Edits are
 * passed to the maintenance object from mant(), which recalculates the totals. The search,
 * last-prices and stock actions open dialogs keyed on the document or on the current line's
 * article.
 */
#include "sales/forms/TFormDocVenta.h"

#include "base/TCif.h"
#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "documents/TZorvLineas.h"
#include "masterdata/TMantArticuTienda.h"
#include "sales/TMantFaccli.h"
#include "shell/TPublic.h"
#include "ui/TBrowse.h"
#include "ui/TComboBox.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"
#include "ui/TfrmPadreFicha2.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

void LINEASVENTA(TDefFormDocumento& d, const QStringList& aTrasCantidad, const QStringList& aEnlace,
                 const QStringList& aTrasCaducidad)
{
    // A title and width per column name; any name missing from this table gets its own name as
    // title and a width of 60.
    static const QHash<QString, QPair<QString, int>> aTitulos{
        {"codart", {"Código", 100}},     {"alm", {"Alm", 36}},           {"concepto", {"Descripción", 200}},
        {"cantidad", {"Cantidad", 70}},  {"servido", {"Servido", 70}},   {"dto", {"%Dto", 44}},
        {"precio", {"Precio", 70}},      {"precioii", {"Precio IVA", 76}}, {"iva", {"%IVA", 44}},
        {"tlineaii", {"T. Línea IVA", 84}}, {"tlinea", {"T. Línea", 80}}, {"seriefac", {"S.Fra", 40}},
        {"numfac", {"Nº Fra", 60}},      {"lineafra", {"L.Fra", 40}},     {"seriealb", {"S.Alb", 40}},
        {"numalb", {"Nº Alb", 60}},      {"linea", {"L.Alb", 40}},        {"sacogranel", {"Granel", 44}},
        {"tipotara", {"T.Tara", 44}},    {"pesotara", {"Peso Tara", 64}}, {"transaccion", {"Transacción", 120}},
        {"numlotei", {"Lote Int.", 90}}, {"numlotep", {"Lote Prov.", 90}}, {"fcaduca", {"F.Caduca", 80}},
        {"seriepre", {"S.Ped", 40}},     {"numpre", {"Nº Ped", 60}},      {"lineapre", {"L.Ped", 40}},
        {"fechamov", {"F.Mov", 80}},     {"codigoclipro", {"Cliente", 70}}, {"unidades", {"Uds", 50}}};
    // Column order is: code, warehouse, concept, quantity, aTrasCantidad, discount through line
    // totals, aEnlace, the fixed batch and tare columns, aTrasCaducidad, and finally units. Every
    // column added through soloLectura is read-only.
    d.aPropLineas = {TPropColumna(QStringLiteral("codart"), QString(13, u'X'), QStringLiteral("validCodart"), true, true,
                                  RGBCOLOR(199, 76, 20), -1, 2, QStringLiteral("buscaArt")),
                     TPropColumna(QStringLiteral("alm"), QStringLiteral("XX"), QStringLiteral("BuscaAlmacen")),
                     TPropColumna(QStringLiteral("concepto")), TPropColumna(QStringLiteral("cantidad"), 1)};
    auto soloLectura = [&](const QStringList& a) {
        for (const QString& c : a)
            d.aPropLineas << TPropColumna(c, QVariant(), QString(), true, false);
    };
    soloLectura(aTrasCantidad);
    d.aPropLineas << TPropColumna(QStringLiteral("dto"), QStringLiteral("@Z 99.9")) << TPropColumna(QStringLiteral("precio"), 2)
                  << TPropColumna(QStringLiteral("precioii"), 2) << TPropColumna(QStringLiteral("iva"), QStringLiteral("@Z 99.9"))
                  << TPropColumna(QStringLiteral("tlineaii"), 3, QString(), true, false, RGBCOLOR(0, 0, 128))
                  << TPropColumna(QStringLiteral("tlinea"), 3, QString(), true, false);
    soloLectura(aEnlace);
    soloLectura({"sacogranel", "tipotara", "pesotara", "transaccion", "numlotei", "numlotep", "fcaduca"});
    soloLectura(aTrasCaducidad);
    d.aPropLineas << TPropColumna(QStringLiteral("unidades"), 1);
    // The columns are rebuilt from scratch in the same order as aPropLineas, so a repeated call
    // does not duplicate them. For example, a column "obra" would appear titled "obra" with width
    // 60.
    d.aColumnasLineas.clear();
    for (const TPropColumna& p : d.aPropLineas) {
        const QPair<QString, int> t = aTitulos.value(p.cName, {p.cName, 60});
        d.aColumnasLineas << std::tuple{t.first, p.cName, t.second};
    }
}

TFormDocVenta::TFormDocVenta(TfrmPadreFicha2* oPagina, TDefFormVenta oDef)
    : TFormDocumento(oPagina, oDef.oDoc), oVenta_(std::move(oDef))
{
}

QHash<QString, QString> TFormDocVenta::pictures() const
{
    // The number field named by the definition gets six digits, and the percentages and day counts
    // get two.
    QHash<QString, QString> aPict{{oVenta_.cCampoNumero, QStringLiteral("999999")},
                                  {QStringLiteral("tfaccl"), QStringLiteral("999,999.99 €")},
                                  {QStringLiteral("tcantcl"), QStringLiteral("999,999.999")}};
    for (const char* c : {"dtogral", "dtopp", "ivaporte", "retencio", "dias1", "dias2"})
        aPict.insert(QString::fromLatin1(c), QStringLiteral("99"));
    aPict.insert(QStringLiteral("nvenci"), QStringLiteral("9"));
    for (const char* c : {"tdtogral", "tdtopp", "portes", "acuenta", "impbruto", "ttdtos", "netofcli", "ptsreten",
                          "tptsiva", "tptsre"})
        aPict.insert(QString::fromLatin1(c), QStringLiteral("999,999.99"));
    return aPict;
}

void TFormDocVenta::crearCabecera(QWidget* g)
{
    // The series is never typed; it only changes through the magnifier beside it.
    TEdit* eSerie = campo(g, QStringLiteral("Serie"), oVenta_.cCampoSerie, 2, 4, 40, 36);
    eSerie->setReadOnly(true);
    lupa(g, 83, 4, [this] {
        QString c = mant()->cab(oVenta_.cCampoSerie).toTexto().trimmed();
        // Only on a new document. When selectSerie accepts, the series is stored and the number is
        // taken again with SigNumDoc for that series.
        if (lAlta() && mant()->selectSerie(c)) {
            mant()->setCab(oVenta_.cCampoSerie, c);
            mant()->setCab(oVenta_.cCampoNumero, TValor(mant()->SigNumDoc()));
        }
    });
    campo(g, oVenta_.cTituloNumero, oVenta_.cCampoNumero, 114, 4, 80, 66);
    etiqueta(g, QStringLiteral("Fecha"), 266, 4, 50);
    // The date edit is created directly and given only the field's object name with the form's
    // prefix.
    auto* eFecha = Colocar(new TDateEdit, 320, 4, 110, 26, g);
    eFecha->setObjectName(cPrefijo_ + QStringLiteral("ffaccl"));
    campo(g, QStringLiteral("Vendedor"), QStringLiteral("vende"), 436, 4, 64, 32);
    lupa(g, 538, 4, [this] { mant()->BuscaVen(); });
    campo(g, QStringLiteral("Cliente"), QStringLiteral("codigoc"), 2, 36, 48, 80);
    lupa(g, 136, 36, [this] { mant()->buscaCli(); });
    campo(g, QString(), QStringLiteral("rsocialc"), 168, 36, 0, 262, 40);
    campo(g, QStringLiteral("Total cantidades"), QStringLiteral("tcantcl"), 436, 36, 104, 90)->setReadOnly(true);
    // The state combo exists only when the definition names a state field.
    if (!oVenta_.cCampoEstado.isEmpty())
        combo(g, oVenta_.cTituloEstado, oVenta_.cCampoEstado, oVenta_.aEstados, 2, 68, 70, 240);
    campo(g, QStringLiteral("CIF"), QStringLiteral("cifc"), 320, 68, 30, 120);

    // The total in large type, never typed.
    oTotal = Colocar(new TEdit, 636, 4, 170, 34, g);
    oTotal->setObjectName(cPrefijo_ + QStringLiteral("tfaccl"));
    oTotal->setReadOnly(true);
    oTotal->setFocusPolicy(Qt::NoFocus);
    oTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oTotal->setStyleSheet(QStringLiteral("background:black;color:rgb(0,255,0);font-weight:bold"));
    oTotal->setFont(FUENTE(QStringLiteral("Arial"), 16, true));
    // The text and colour of this label are set by mostrarPendiente.
    oPendiente = Colocar(new QLabel, 636, 42, 170, 26, g);
    oPendiente->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oPendiente->setStyleSheet(QStringLiteral("font-weight:bold"));
}

void TFormDocVenta::crearDatos(QWidget* oPag)
{
    auto* gCab = Colocar(new QGroupBox(QStringLiteral("Condiciones")), 4, 4, 200, 124, oPag);
    // The payment kinds of the global context ("3. Aplazado"); the letter is stored.
    combo(gCab, QStringLiteral("FPago"), QStringLiteral("fpago"),
          oP ? oP->getFpagos() : QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 6, 22, 50,
          134);
    combo(gCab, QStringLiteral("Tarifa"), QStringLiteral("tarifa"), {"1", "2", "3"}, 6, 54, 50, 60);
    combo(gCab, QStringLiteral("Dto"), QStringLiteral("dtoart"), {"0", "1", "2", "3"}, 6, 86, 50, 60);

    auto* gDoc = Colocar(new QGroupBox(QStringLiteral("Datos Documento")), 210, 4, 466, 224, oPag);
    campo(gDoc, QStringLiteral("%Dto Gral:"), QStringLiteral("dtogral"), 4, 22, 80, 36);
    campo(gDoc, QString(), QStringLiteral("tdtogral"), 124, 22, 0, 90)->setReadOnly(true);
    campo(gDoc, QStringLiteral("%Dto PP:"), QStringLiteral("dtopp"), 4, 52, 80, 36);
    campo(gDoc, QString(), QStringLiteral("tdtopp"), 124, 52, 0, 90)->setReadOnly(true);
    campo(gDoc, QStringLiteral("Portes:"), QStringLiteral("portes"), 4, 82, 80, 90);
    campo(gDoc, QStringLiteral("IVA:"), QStringLiteral("ivaporte"), 180, 82, 36, 36);
    campo(gDoc, QStringLiteral("Ref:"), QStringLiteral("refer"), 4, 112, 80, 130, 10);
    casillaDe(gDoc, QStringLiteral("R. Especial"), QStringLiteral("respecia"), 4, 142, 110);
    campo(gDoc, QStringLiteral("%Retención:"), QStringLiteral("retencio"), 116, 142, 84, 36);
    casillaDe(gDoc, QStringLiteral("Recargo de Equivalencia"), QStringLiteral("rec"), 4, 172, 220);
    campo(gDoc, QStringLiteral("A Cuenta:"), QStringLiteral("acuenta"), 234, 112, 126, 90);
    // The instalment and accounting fields only appear when the definition asks for collection
    // conditions.
    if (oVenta_.lCondicionesCobro) {
        campo(gDoc, QStringLiteral("Nº Vto.:"), QStringLiteral("nvenci"), 234, 22, 126, 30);
        campo(gDoc, QStringLiteral("Dia Hasta el 1º Vto.:"), QStringLiteral("dias1"), 234, 52, 126, 30);
        campo(gDoc, QStringLiteral("Dia entre Plazo:"), QStringLiteral("dias2"), 234, 82, 126, 30);
        campo(gDoc, QStringLiteral("Doc.Contable:"), QStringLiteral("document"), 234, 142, 126, 96, 10);
    }
    campo(gDoc, QStringLiteral("Observa :"), QStringLiteral("observa"), 4, 196, 80, 360);

    crearTotales(oPag, 4, 232);

    auto* gDir = Colocar(new QGroupBox(QStringLiteral("Datos Cliente")), 210, 232, 466, 96, oPag);
    campo(gDir, QStringLiteral("Dirección"), QStringLiteral("direccic"), 2, 22, 64, 240);
    campo(gDir, QStringLiteral("CP"), QStringLiteral("cpostalc"), 312, 22, 24, 60);
    campo(gDir, QStringLiteral("Población"), QStringLiteral("poblacic"), 2, 58, 64, 170);
    campo(gDir, QStringLiteral("Provincia"), QStringLiteral("provincc"), 244, 58, 64, 150);
}

void TFormDocVenta::enlazarEventos()
{
    // A number taken or out of range is replaced and the field keeps the
    // focus, so the user sees the number the document will take.
    validarAlSalir(edit(oVenta_.cCampoNumero), [this] {
        // Only a new document validates its number; edits always pass.
        return !lAlta() || validNumero(mant()->cab(oVenta_.cCampoNumero).toDecimal().toLongLong());
    });
    validarAlSalir(edit(QStringLiteral("codigoc")),
                   [this] { return mant()->validCliente(mant()->cab(QStringLiteral("codigoc")).toTexto()); });
    alSalir(edit(QStringLiteral("vende")), [this] { mant()->CheckVende(mant()->cab(QStringLiteral("vende")).toTexto()); });
    alSalir(edit(QStringLiteral("cifc")), [this] {
        const QString c = mant()->cab(QStringLiteral("cifc")).toTexto().trimmed();
        if (!c.isEmpty())
            CHECKNIF(c);
    });
    for (const char* c : {"dtogral", "dtopp"})
        alSalir(edit(QString::fromLatin1(c)), [this] { mant()->calcDocumento(); });
    for (const char* c : {"portes", "ivaporte"})
        alSalir(edit(QString::fromLatin1(c)), [this] {
            mant()->setPortes(mant()->cab(QStringLiteral("portes")).toDecimal(),
                              mant()->cab(QStringLiteral("ivaporte")).toDecimal());
        });
    alSalir(edit(QStringLiteral("retencio")), [this] { mant()->calcRetencion(); });
    if (QCheckBox* c = casilla(QStringLiteral("rec")))
        connect(c, &QCheckBox::toggled, this, [this](bool l) {
            // A toggle outside editing changes nothing.
            if (!lEditando())
                return;
            mant()->setConRE(l);
            mant()->calcDocumento();
        });
    // An invoice made exempt (or subject again) charges its VAT anew.
    if (oVenta_.cCampoEstado == u"tipofcl")
        if (auto* c = findChild<TComboBox*>(cPrefijo_ + QStringLiteral("tipofcl_1")))
            connect(c, &TComboBox::cambiado, this, [this, c] {
                if (!lEditando())
                    return;
                mant()->setCab(QStringLiteral("tipofcl"), c->currentText().left(1));
                mant()->calcDocumento();
            });
    // Toggling the special regime recalculates the withholding, but only while editing.
    if (QCheckBox* c = casilla(QStringLiteral("respecia")))
        connect(c, &QCheckBox::toggled, this, [this] {
            if (lEditando())
                mant()->calcRetencion();
        });
}

bool TFormDocVenta::OnBuscar(TfrmPadreFicha2* p, QTabWidget*)
{
    QVariantMap d;
    // The search dialog must return 1 and an id above 0; otherwise nothing is loaded.
    if (UI().dialogo(oVenta_.cDialogoBusca, d) != 1)
        return false;
    const qint64 nId = d.value(QStringLiteral("id")).toLongLong();
    return nId > 0 && p->ConsultaId(nId);
}

void TFormDocVenta::mostrarPendiente(const QString& c)
{
    if (!oPendiente)
        return;
    oPendiente->setText(c);
    // Green only when the text is exactly MSG_COBRADO; any other text is shown in red.
    oPendiente->setStyleSheet(c == MSG_COBRADO ? QStringLiteral("font-weight:bold;color:rgb(0,150,0)")
                                                     : QStringLiteral("font-weight:bold;color:rgb(200,0,0)"));
}

void TFormDocVenta::ultimosPrecios()
{
    const QString c = codartActual();
    // With no article on the current line, nothing opens.
    if (c.isEmpty())
        return;
    // The dialog gets the article, the customer, the sales flag and a title of the form "code -
    // concept".
    QVariantMap d{{QStringLiteral("codart"), c},
                  {QStringLiteral("codigoc"), mant()->cab(QStringLiteral("codigoc")).toTexto().trimmed()},
                  {QStringLiteral("ventas"), true},
                  {QStringLiteral("titulo"), c + QStringLiteral(" - ") + oZorvLineas->get(QStringLiteral("concepto")).toTexto().trimmed()}};
    UI().dialogo(DLG_ULTPRECIOS, d);
}

void TFormDocVenta::stockAlmacenes()
{
    const QString c = codartActual();
    // Stock is only shown for an article, and only when there is a global context.
    if (!c.isEmpty() && oP)
        oP->showStockAlmacenes(c);
}
