// Document controller: set-up, the totals engine's forwarding, the
// header's state after a move, the VAT limit and the series of the header.
#include "documents/TMantDoc.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TProceso.h"
#include "documents/TCalculo.h"
#include "documents/TGestionVtos.h"
#include "documents/TRegistroDoc.h"
#include "documents/TSeries.h"
#include "documents/TZorvLineas.h"
#include "shell/TPublic.h"

TMantDoc::TMantDoc(TFormDoc* oForm_, TVistaBases* oBrw_) : oForm(oForm_), oBrw(oBrw_) {}

TMantDoc::~TMantDoc()
{
    // The hooks set on the form's datasets and grids must not outlive the controller.
    if (TMySQLdataset* c = oSQLcab()) {
        c->bSkip = nullptr;
        c->bPostBlank = nullptr;
    }
    if (oForm && oForm->oLineas) {
        TZorvLineas* g = oForm->oLineas;
        g->bPostAddLinea = nullptr;
        g->bSaltaFila = nullptr;
        for (const char* c : {"validcodart", "validcantidad", "buscaalmacen"})
            g->aMetodos.remove(QString::fromLatin1(c));
        g->aMetodosBoton.remove(QStringLiteral("buscaart"));
    }
    if (oForm && oForm->oLineasVto) {
        TZorvLineas* v = oForm->oLineasVto;
        v->bWhen = nullptr;
        v->bPreDelLinea = v->bPostDelLinea = v->bPreAddLinea = v->bPostAddLinea = nullptr;
        for (const char* c : {"validptsvto", "buscafpago", "buscacajabanco"})
            v->aMetodos.remove(QString::fromLatin1(c));
    }
    // The table-group process is ended only when both the process and its connection were set.
    if (oProceso && oConProceso_)
        TProceso::EndProceso(*oConProceso_, oProceso);
}

// The connection is the header dataset's data source, or null when the form has no header dataset.
TPGconnection* TMantDoc::conexion() const
{
    TMySQLdataset* c = oSQLcab();
    return c ? c->oMySQLdatasource() : nullptr;
}

// Wires the controller to the form once its datasets exist; without a header dataset nothing is
// set up. The totals engine is built only when there is a lines grid. It gets record wrappers over
// the article and client datasets when the form has them. The lambdas capture this, which is why
// the destructor clears them.
void TMantDoc::create()
{
    TMySQLdataset* oCab = oSQLcab();
    if (!oCab)
        return;
    oCabReg_ = std::make_unique<TRegistroDataset>(oCab);
    if (TZorvLineas* g = oForm->oLineas) {
        g->oDatasetPadre = oCab;
        // crearCalculo is virtual and is called here rather than in the constructor so that a
        // subclass's override is the one that runs. The base returns nullptr, and then every
        // forwarding method below does nothing.
        oCalculo = crearCalculo();
        if (oCalculo) {
            oCalculo->setIvaInc(lcalcIvaInc);
            oCalculo->setTotalConIva(totalesConIva());
            if (oForm->oSQLarticu) {
                oArtReg_ = std::make_unique<TRegistroDataset>(oForm->oSQLarticu);
                oCalculo->oSQLarticu = oArtReg_.get();
            }
            if (oForm->oSQLcliente) {
                oCliReg_ = std::make_unique<TRegistroDataset>(oForm->oSQLcliente);
                oCalculo->oSQLclipro = oCliReg_.get();
            }
            oCalculo->oSQLldtofam = oForm->oSQLldtofam;
        }
        // The grids call these methods by name, and each lambda passes the cell's column and value
        // on to the controller.
        g->setMetodo(QStringLiteral("validCodart"), [this](TColLineas& c, TValor& v) { return validCodart(&c, v); });
        g->setMetodo(QStringLiteral("validCantidad"),
                     [this](TColLineas& c, TValor& v) { return validCantidad(&c, v.toDecimal()); });
        g->setMetodo(QStringLiteral("BuscaAlmacen"), [this](TColLineas& c, TValor& v) { return BuscaAlmacen(&c, v); });
        g->setMetodoBoton(QStringLiteral("buscaArt"), [this](TColLineas& c) { buscaArt(&c, c.Value()); });
        // The article information follows the current line.
        g->bSaltaFila = [this](TZorvLineas&, bool, const QString&) {
            showInfoArticu();
            return true;
        };
    }
    if (TZorvLineas* v = oForm->oLineasVto) {
        v->oDatasetPadre = oCab;
        v->bWhen = [this](TZorvLineas& g, TColLineas& c) { return onWhenInCol(g, c); };
        v->bPreDelLinea = [this](TZorvLineas& g) { return onPreDelVto(g); };
        v->bPostDelLinea = [this](TZorvLineas& g) { return onPostDelVto(g); };
        v->bPreAddLinea = [this](TZorvLineas& g) { return onAddVto(g); };
        v->bPostAddLinea = [this](TZorvLineas& g) { return onPostAddVto(g); };
        v->setMetodo(QStringLiteral("validPtsvto"), [this](TColLineas& c, TValor& u) { return validPtsvto(&c, u); });
        v->setMetodo(QStringLiteral("BuscaFpago"), [this](TColLineas& c, TValor& u) { return BuscaFpago(&c, u); });
        v->setMetodo(QStringLiteral("BuscaCajaBanco"),
                     [this](TColLineas& c, TValor& u) { return BuscaCajaBanco(&c, u); });
    }
    // Every move of the header reloads the document's details and totals, and a blank header
    // clears them.
    oCab->bSkip = [this](TMySQLdataset&) { return OnSkip(); };
    oCab->bPostBlank = [this](TMySQLdataset&) { OnPostBlank(); };
}

std::unique_ptr<TCalculo> TMantDoc::crearCalculo()
{
    return nullptr;
}

// ---------------------------------------------------------------- identity

void TMantDoc::abstracto(const QString& cTexto) const
{
    MSGSTOP(cTexto, TIT_ERROR_TECNICO);
}

// Each document kind must override this method and the three below it; the base versions only
// report a technical error through abstracto and return an empty string or 0.
QString TMantDoc::getTitleMant()
{
    abstracto(MSG_DEBE_TITULO);
    return QString();
}

QString TMantDoc::getNameImgPest()
{
    abstracto(MSG_DEBE_TITULO);
    return QString();
}

qint64 TMantDoc::SigNumDoc()
{
    abstracto(MSG_DEBE_SIGNUMDOC);
    return 0;
}

void TMantDoc::generaVtos()
{
    abstracto(MSG_DEBE_GENERAVTOS);
}

QString TMantDoc::getHora()
{
    return HORAACTUAL();
}

TSerieNumeros TMantDoc::serieNumeros() const
{
    // The numbering key is the header's kind and series, both trimmed, over the header table's
    // number column.
    const TDefDoc d = defDoc();
    TSerieNumeros s;
    s.cTabla = d.cTablaCab;
    s.cCampo = d.cCampoNumero;
    s.aClave = {{d.cCampoTipo, TValor(cab(d.cCampoTipo).toTexto().trimmed())},
                {d.cCampoSerie, TValor(cab(d.cCampoSerie).toTexto().trimmed())}};
    return s;
}

TValor TMantDoc::cab(const QString& cCampo) const
{
    // A missing header dataset or a column it lacks gives an empty TValor instead of failing;
    // setCab ignores such a column in the same way.
    TMySQLdataset* c = oSQLcab();
    return c && c->FieldExist(cCampo) ? c->get(cCampo) : TValor();
}

void TMantDoc::setCab(const QString& cCampo, const TValor& v)
{
    TMySQLdataset* c = oSQLcab();
    if (c && c->FieldExist(cCampo))
        c->set(cCampo, v);
}

QList<TValor> TMantDoc::claveCab(bool lLeida) const
{
    const TDefDoc d = defDoc();
    TMySQLdataset* c = oSQLcab();
    QList<TValor> a;
    if (!c)
        return a;
    for (const QString& f : {d.cCampoTipo, d.cCampoSerie, d.cCampoNumero}) {
        // For a document being edited, the key comes from the buffer as it was read, so a changed
        // series or number still finds the stored rows. A new row, or lLeida false, uses the
        // current values. Decimals stay as they are, and anything else becomes trimmed text.
        const TValor v = lLeida && !c->lAppend ? c->oMemDataOrig.fieldGetByName(f) : cab(f);
        a << (v.tipo() == TValor::Tipo::Decimal ? v : TValor(v.toTexto().trimmed()));
    }
    return a;
}

TDecimal TMantDoc::redondeo(const TDecimal& n)
{
    // Rounds to the company's decimals, not to the fixed two decimals of CENTIMOS.
    return n.round(EMPRESADOC().nRound);
}

bool TMantDoc::isDocVenta() const
{
    QString t = cab(defDoc().cCampoTipo).toTexto().trimmed().toUpper();
    // A header with no kind yet falls back on the controller's own kind, and only SV, PC and OF
    // count as sales.
    if (t.isEmpty())
        t = getTipoDoc().trimmed().toUpper();
    return t == u"SV" || t == u"PC" || t == u"OF";
}

// ----------------------------------------------------------- totals engine

void TMantDoc::setConRE(bool l)
{
    if (oCalculo)
        oCalculo->setConRE(l);
}

void TMantDoc::setIvaInc(bool l)
{
    // The flag is kept even without an engine, so that create can hand it to an engine built
    // later.
    lcalcIvaInc = l;
    if (oCalculo)
        oCalculo->setIvaInc(l);
}

void TMantDoc::calcDocumento()
{
    // These forwarders do nothing when no totals engine exists.
    if (oCalculo)
        oCalculo->calcDocumento();
}

void TMantDoc::setPortes(const TDecimal& nImporte, const TDecimal& nIva)
{
    if (oCalculo)
        oCalculo->setPortes(nImporte, nIva);
}

void TMantDoc::calcRetencion()
{
    if (oCalculo)
        oCalculo->calcRetencion();
}

void TMantDoc::modiCantLinea(const TDecimal& nCantidad)
{
    TZorvLineas* g = oForm->oLineas;
    if (!g || !oCalculo || g->getNumFilas() == 0)
        return;
    // The line's old amounts leave the totals before the quantity changes and its new ones enter
    // afterwards, so the totals never count it twice. An empty grid or a missing engine changes
    // nothing.
    oCalculo->delLinea();
    g->set(QStringLiteral("cantidad"), nCantidad);
    oCalculo->newLinea();
}

void TMantDoc::modiPrecioLinea(const TDecimal& nPrecio)
{
    TZorvLineas* g = oForm->oLineas;
    if (!g || !oCalculo || g->getNumFilas() == 0)
        return;
    oCalculo->delLinea();
    // The price goes into the VAT-included column when the engine works with VAT-included prices.
    g->set(oCalculo->isIvaInc() ? QStringLiteral("precioii") : QStringLiteral("precio"), nPrecio);
    oCalculo->newLinea();
}

// --------------------------------------------------------- document state

bool TMantDoc::OnSkip()
{
    // The details are loaded first so that the engine's bases match the header just reached. The
    // surcharge flag may be stored as a boolean or as text, and in text only "S" turns it on.
    cargar();
    if (!oCalculo)
        return true;
    const TValor uRec = cab(QStringLiteral("rec"));
    oCalculo->setConRE(uRec.tipo() == TValor::Tipo::Logico ? uRec.toLogico()
                                                           : uRec.toTexto().trimmed().toUpper() == u"S");
    oCalculo->cargaBasesCabecera();
    oCalculo->setImpPortes(cab(QStringLiteral("portes")).toDecimal());
    oCalculo->setIvaPortes(cab(QStringLiteral("ivaporte")).toDecimal());
    if (oForm->oLineas && !oForm->oLineas->isEnabled())
        oForm->oLineas->saltaFila();
    return true;
}

bool TMantDoc::OnPostBlank()
{
    if (oCalculo)
        oCalculo->resetBases();
    // No document: no lines, dues or article information of the last one.
    for (TZorvLineas* g : {oForm->oLineas, oForm->oLineasVto})
        if (g)
            g->zap();
    hideInfoArticu();
    return true;
}

bool TMantDoc::onPreSave()
{
    // Without an engine there are no VAT rates to check, so the save goes on.
    if (!oCalculo)
        return true;
    return oCalculo->checkTiposIVA();
}

// ------------------------------------------------------------------ series

bool TMantDoc::checkExitSerie(QString& cSerie)
{
    // Without a series list the exit is refused. A series that exists and is allowed for this
    // terminal is kept, where an empty terminal list allows every series. Otherwise the picker
    // runs and may replace cSerie through the reference.
    TSeries* s = oP ? oP->oSeries.get() : nullptr;
    if (!s)
        return false;
    const QStringList aTerminal = s->getSeriesTerminal();
    if (s->isExist(cSerie) && (aTerminal.isEmpty() || aTerminal.contains(cSerie.trimmed())))
        return true;
    return selectSerie(cSerie);
}

bool TMantDoc::selectSerie(QString& cSerie)
{
    TSeries* s = oP ? oP->oSeries.get() : nullptr;
    return s && s->selectSerieEdit(cSerie);
}
