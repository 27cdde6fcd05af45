// Document controller: new, edit, cancel, save, delete and load of a
// document with its lines, due dates and payment rows.
#include "documents/TMantDoc.h"

#include "base/TCadenas.h"
#include "base/TInterfaz.h"
#include "db/TLotePG.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TProceso.h"
#include "db/TQuery.h"
#include "db/TSQLlock.h"
#include "documents/TCalculo.h"
#include "documents/TZorvLineas.h"
#include "shell/TPublic.h"

#include <optional>

namespace {

// While the document is written the header's bound controls are out of the
// way: their values are moved into the record buffer first, so that every
// read and write of the save works on what will be stored.
class TSinControles {
public:
    explicit TSinControles(TMySQLdataset& ds) : ds_(ds), o_(ds.oControls)
    {
        if (o_ && ds_.lEdit) {
            for (int n = 1; n <= ds_.FieldCount(); ++n)
                if (const std::optional<TValor> v = o_->valor(ds_.FieldName(n)))
                    ds_.oMemDataReg.fieldPut(n, *v);
        }
        ds_.oControls = nullptr;
    }
    ~TSinControles() { ds_.oControls = o_; }

private:
    TMySQLdataset& ds_;
    TEnlaceControles* o_;
};

// Inside the save the first failure ends it and everything is rolled back
// (the header's number has the allocator's own savepoint for its retries):
// a savepoint around each insert would guard nothing.
class TSinSavepoints {
public:
    explicit TSinSavepoints(std::initializer_list<TMySQLdataset*> aDs)
    {
        for (TMySQLdataset* d : aDs)
            if (d) {
                a_ << qMakePair(d, d->lSavepointAlInsertar);
                d->lSavepointAlInsertar = false;
            }
    }
    ~TSinSavepoints()
    {
        for (const auto& p : a_)
            p.first->lSavepointAlInsertar = p.second;
    }

private:
    QList<QPair<TMySQLdataset*, bool>> a_;
};

const QString kCondicionDetalle = QStringLiteral("%3=$1 AND %1=$2 AND %2=$3");

// The rows of a grid in the dataset's field order (missing fields blank).
QList<TFila> filasParaDataset(const TZorvLineas& g, const TMySQLdataset& ds, const QList<int>& aFilas)
{
    QList<int> aPos;
    for (const QString& f : ds.aFields())
        aPos << g.nCampo(f);
    QList<TFila> a;
    for (int nFila : aFilas) {
        TFila fila;
        fila.reserve(aPos.size());
        for (int i = 0; i < aPos.size(); ++i)
            fila << (aPos[i] >= 0 ? g.celda(nFila, aPos[i]) : TValor::blanco(ds.FieldType(i + 1), ds.FieldLen(i + 1)));
        a << fila;
    }
    return a;
}

} // namespace

// ----------------------------------------------------------------- loading

QString TMantDoc::condicionDetalle(const TMySQLdataset* oDs) const
{
    const TDefDoc d = defDoc();
    const bool lLineas = oDs == oForm->oSQLlineasdoc;
    return kCondicionDetalle.arg(lLineas ? d.cSerieDetalle : QStringLiteral("seriefac"),
                                 lLineas ? d.cNumeroDetalle : QStringLiteral("numfac"),
                                 lLineas ? d.cTipoDetalle : QStringLiteral("tipodoc"));
}

bool TMantDoc::claveVacia(const QList<TValor>& aClave)
{
    return aClave.value(1).toTexto().isEmpty() && aClave.value(2).toDecimal().isZero();
}

bool TMantDoc::cargarDetalle(TMySQLdataset* oDs, TZorvLineas* oGrid, const QString& cOrden, const QList<TValor>& aClave)
{
    if (!oDs)
        return false;
    bool lLeido = false;
    QList<TFila> aFilas;
    if (!claveVacia(aClave)) {
        TMarrayDataSet& m = oDs->SetFilter(condicionDetalle(oDs), cOrden, aClave);
        lLeido = !oDs->oQuery().lError();
        if (!(m.RecCount() == 1 && m.fieldGetByName(QStringLiteral("id")).toDecimal().isZero()))
            aFilas = m.aData();
    } else {
        oDs->Struct();
    }
    if (oGrid) {
        oGrid->setFilas(aFilas);
        oGrid->refrescado();
    }
    return lLeido;
}

void TMantDoc::cargar()
{
    oCobradoLeido_.reset();
    TMySQLdataset* oCab = oSQLcab();
    if (!oCab)
        return;
    const QList<TValor> k = claveCab(false);
    cargarDetalle(oForm->oSQLlineasdoc, oForm->oLineas, defDoc().cOrdenLineas, k);
    cargarDetalle(oForm->oSQLvencimientos, oForm->oLineasVto, ORDEN_VTOS, k);
    TMySQLdataset* oPagos = oForm->oSQLhistcobpag;
    if (cargarDetalle(oPagos, nullptr, ORDEN_VTOS, k)) {
        // What the rows collect, for the pending amount shown beside the document.
        const int nCobra = oPagos->nFieldByName(QStringLiteral("ptscobra"));
        if (nCobra > 0) {
            TCobradoLeido c{sinBlancosFinales(k.value(0).toTexto()), sinBlancosFinales(k.value(1).toTexto()),
                            k.value(2).toDecimal().toLongLong(), TDecimal(0)};
            const TMarrayDataSet& m = oPagos->oMemDataReg;
            for (int n = 1; n <= m.RecCount(); ++n)
                c.nCobrado += m.fieldGetFromRecno(nCobra, n).toDecimal();
            oCobradoLeido_ = c;
        }
    }
}

QList<TLecturaSQL> TMantDoc::lecturasPagina(qint64 nId) const
{
    QList<TLecturaSQL> a;
    const TMySQLdataset* oCab = oSQLcab();
    if (!oCab)
        return a;
    a << oCab->lecturaFila(nId);
    const QList<TValor> k = claveCab(false);
    if (claveVacia(k))
        return a;
    const QList<QPair<const TMySQLdataset*, QString>> aDetalles{{oForm->oSQLlineasdoc, defDoc().cOrdenLineas},
                                                                {oForm->oSQLvencimientos, ORDEN_VTOS},
                                                                {oForm->oSQLhistcobpag, ORDEN_VTOS}};
    for (const auto& [oDs, cOrden] : aDetalles)
        if (oDs)
            a << oDs->lecturaFiltro(condicionDetalle(oDs), cOrden, k);
    return a;
}

void TMantDoc::releer(qint64 nId)
{
    TMySQLdataset* oCab = oSQLcab();
    TPGconnection* oCon = conexion();
    if (!oCab || !oCon)
        return;
    // Foreseen from the document as it was saved: what the server changed
    // in its key is read again on its own.
    TLecturasJuntas oJuntas(*oCon, lecturasPagina(nId));
    oCab->LoadReg(nId);
}

// ---------------------------------------------------------- new and edit

bool TMantDoc::nuevo()
{
    TMySQLdataset* oCab = oSQLcab();
    if (!oCab || !llamar(bPreNew) || !onPreNew())
        return false;
    oCab->AddNew();
    for (TMySQLdataset* d : {oForm->oSQLlineasdoc, oForm->oSQLvencimientos, oForm->oSQLhistcobpag})
        if (d)
            d->Struct();
    for (TZorvLineas* g : {oForm->oLineas, oForm->oLineasVto})
        if (g)
            g->zap();
    if (oCalculo) {
        oCalculo->resetTotales();
        oCalculo->resetBases();
    }
    if (oForm->oLineas)
        oForm->oLineas->enableEdit();
    if (oForm->oLineasVto)
        oForm->oLineasVto->enableEdit();
    lGeneraVtos = true;
    onPostNew();
    llamar(bPostNew);
    return true;
}

bool TMantDoc::editar()
{
    TMySQLdataset* oCab = oSQLcab();
    if (!oCab || oCab->Recno() <= 0 || oCab->lEdit || oCab->lAppend)
        return false;
    if (!llamar(bPreEdit) || !onPreEdit())
        return false;
    // The document was read before its lock was taken: another terminal may
    // have saved it in between (and let its lock go). Read again, now held,
    // so that the edit starts from what is stored.
    for (int nIntento = 0;; ++nIntento) {
        if (!oCab->Edit())
            return false;
        const TLeido e = comparaLeido();
        if (e == TLeido::Igual)
            break;
        if (e == TLeido::Borrado || nIntento >= 3 || !oCab->LoadReg(oCab->Recno())) {
            oCab->Cancel();
            if (e == TLeido::Borrado)
                MSGSTOP(TMySQLdataset::MSG_MODI_BORRADO, TIT_CONCURRENCIA_DOC);
            return false;
        }
    }
    if (oForm->oLineas)
        oForm->oLineas->enableEdit();
    if (oForm->oLineasVto)
        oForm->oLineasVto->enableEdit();
    return true;
}

TMantDoc::TLeido TMantDoc::comparaLeido()
{
    TMySQLdataset* oCab = oSQLcab();
    TPGconnection* oCon = conexion();
    const int nTestigo = oCab->oMemDataOrig.fieldPos(TTestigoGrabacion::CAMPO);
    if (!oCon || nTestigo <= 0)
        return TLeido::Igual;
    TQuery q(oCon);
    // A failed read leaves it to the save, which checks again.
    if (!q.Query(QStringLiteral("SELECT %1 FROM %2 WHERE id = $1").arg(TTestigoGrabacion::CAMPO, oCab->cName()),
                 {TValor(oCab->Recno())}))
        return TLeido::Igual;
    if (q.nRows() == 0)
        return TLeido::Borrado;
    return q.valor(0, 0).toTexto().trimmed() == oCab->oMemDataOrig.fieldGetFromRecno(nTestigo, 1).toTexto().trimmed()
               ? TLeido::Igual
               : TLeido::Cambiado;
}

void TMantDoc::cancelar()
{
    TMySQLdataset* oCab = oSQLcab();
    if (!oCab)
        return;
    // A save left open is settled by the connection, and told, when it comes back.
    cTestigoPendiente_.clear();
    const bool lAlta = oCab->lAppend;
    oCab->Cancel();
    // A cancelled new document shows the one before it again (its move
    // loads it); a cancelled edit is read again as it was.
    if (!lAlta || oCab->Recno() <= 0)
        OnSkip();
    for (TZorvLineas* g : {oForm->oLineas, oForm->oLineasVto})
        if (g)
            g->disableEdit();
}

// -------------------------------------------------------------------- save

bool TMantDoc::borrarDetalle(TPGconnection& oCon, const QString& cTabla, const QList<TValor>& aClave)
{
    const TDefDoc d = defDoc();
    const bool lLineas = oForm->oSQLlineasdoc && cTabla == oForm->oSQLlineasdoc->cName();
    const QString cSql = QStringLiteral("DELETE FROM ") + cTabla + QStringLiteral(" WHERE ") +
                         kCondicionDetalle.arg(lLineas ? d.cSerieDetalle : QStringLiteral("seriefac"),
                                               lLineas ? d.cNumeroDetalle : QStringLiteral("numfac"),
                                               lLineas ? d.cTipoDetalle : QStringLiteral("tipodoc"));
    // Inside a save it goes with the save's next statement that needs an answer.
    if (TLotePG::diferir(oCon, cSql, aClave))
        return true;
    oCon.AddError(oCon.query().nError(), oCon.query().cError());
    return false;
}

bool TMantDoc::releerCabecera(TPGconnection& oCon, bool lBorrar)
{
    TMySQLdataset* oCab = oSQLcab();
    TQuery q(&oCon);
    // Read again and held: a document declared or deleted meanwhile is found now.
    if (!q.Query(QStringLiteral("SELECT * FROM ") + oCab->cName() + QStringLiteral(" WHERE id = $1 FOR UPDATE"),
                 {TValor(oCab->Recno())})) {
        oCon.AddError(q.nError(), q.cError());
        return false;
    }
    if (q.nRows() == 0) {
        if (lBorrar) {
            cRechazo_ = TMySQLdataset::MSG_BORRADO_BORRADO;
        } else {
            eConflicto_ = TConflicto::Borrado;
            cRechazo_ = textoConflicto(eConflicto_);
        }
        return false;
    }
    QStringList aCampos;
    for (const TCampoSQL& c : q.aStruct())
        aCampos << c.cNombre.toLower();
    const int nTestigo = int(aCampos.indexOf(TTestigoGrabacion::CAMPO));
    cTestigoGuardado_ = nTestigo >= 0 ? q.aRes().first().value(nTestigo).toTexto().trimmed() : QString();
    return onCabeceraGuardada(q.aRes().first(), aCampos, lBorrar);
}

bool TMantDoc::comprobarBloqueo(TPGconnection& oCon)
{
    TMySQLdataset* oCab = oSQLcab();
    const int nTestigo = oCab->oMemDataOrig.fieldPos(TTestigoGrabacion::CAMPO);
    if (nTestigo <= 0)
        return true; // a header without a token is not guarded this way
    TSQLlock& oLock = TSQLlock::de(oCon);
    const TSQLlock::TEstado e = oLock.estado(oCab->cName(), oCab->Recno());
    if (e == TSQLlock::TEstado::Fallo)
        return false;
    if (e == TSQLlock::TEstado::Ajeno) {
        eConflicto_ = TConflicto::OtroTerminal;
        cRechazo_ = textoConflicto(eConflicto_);
        return false;
    }
    // Saved by someone else since it was read: writing now would undo that.
    const QString cLeido = oCab->oMemDataOrig.fieldGetFromRecno(nTestigo, 1).toTexto().trimmed();
    if (cLeido != cTestigoGuardado_) {
        eConflicto_ = TConflicto::Cambiado;
        cRechazo_ = textoConflicto(eConflicto_);
        return false;
    }
    // Lost (its session ended) but nobody touched the document: it is
    // taken again for this save, unless a live session gets it first.
    const qsizetype nErrores = oCon.aErrores().size();
    if (e == TSQLlock::TEstado::Perdido && !oLock.retomar(oCab->cName(), oCab->Recno())) {
        if (oCon.aErrores().size() > nErrores)
            return false;
        eConflicto_ = TConflicto::OtroTerminal;
        cRechazo_ = textoConflicto(eConflicto_);
        return false;
    }
    return true;
}

QString TMantDoc::textoConflicto(TConflicto e) const
{
    switch (e) {
    case TConflicto::Borrado:
        return TMySQLdataset::MSG_MODI_BORRADO;
    case TConflicto::OtroTerminal:
        return MSG_DOC_EN_OTRO_TERMINAL.arg(descripcionDocumento());
    default:
        return MSG_DOC_CAMBIADO.arg(descripcionDocumento());
    }
}

bool TMantDoc::escribirCabecera(TPGconnection& oCon, bool lNuevo, qint64* nId)
{
    TMySQLdataset* oCab = oSQLcab();
    if (!lNuevo) {
        if (!releerCabecera(oCon, false) || !comprobarBloqueo(oCon) || !onPresaveCabecera())
            return false;
        return oCab->ReplaceReg(true);
    }
    const TDefDoc d = defDoc();
    if (numeroFijo()) {
        struct TSinConflicto {
            TMySQLdataset* d;
            explicit TSinConflicto(TMySQLdataset* o) : d(o) { d->lInsertarSinConflicto = true; }
            ~TSinConflicto() { d->lInsertarSinConflicto = false; }
        } oSinConflicto(oCab);
        if (!onPresaveCabecera())
            return false;
        if (oCab->AppendReg(true)) {
            *nId = oCab->Insert_Id();
            return true;
        }
        // Another terminal stored it first: the caller opens that one.
        lYaExistia_ = oCab->lConflicto();
        return false;
    }
    TNumerador oNum(&oCon, serieNumeros());
    oNum.nMsEspera = nMsEsperaSerie;
    oNum.lSigueSiOcupado = false; // a busy series ends the save
    // A number taken by a writer outside the lock makes the insert write
    // nothing (no error, no savepoint) and the next number is tried.
    oNum.lEscrituraSinError = true;
    struct TSinConflicto {
        TMySQLdataset* d;
        explicit TSinConflicto(TMySQLdataset* o) : d(o) { d->lInsertarSinConflicto = true; }
        ~TSinConflicto() { d->lInsertarSinConflicto = false; }
    } oSinConflicto(oCab);
    cSerieGrabando_ = cab(d.cCampoSerie).toTexto().trimmed();
    nMaximoSerie_ = oNum.serie().nMaximo;
    const qint64 nPropuesto = cab(d.cCampoNumero).toDecimal().toLongLong();
    eNumero_ = oNum.asignar(
        [&](qint64 n) {
            oCab->set(d.cCampoNumero, TValor(n));
            if (!onPresaveCabecera())
                return TNumerador::TEscritura::Fallida;
            if (oCab->AppendReg(true))
                return TNumerador::TEscritura::Escrita;
            return oCab->lConflicto() ? TNumerador::TEscritura::Duplicada : TNumerador::TEscritura::Fallida;
        },
        nPropuesto);
    if (eNumero_ != TNumerador::TResultado::Asignado)
        return false;
    *nId = oCab->Insert_Id();
    return true;
}

bool TMantDoc::escribirDetalle(TPGconnection& oCon, TMySQLdataset* oDs, const QList<TFila>& aFilas,
                               const std::function<bool(TMySQLdataset&)>& bPresave, bool /*lNuevo*/)
{
    if (!oDs || aFilas.isEmpty())
        return true;
    oDs->Append();
    oDs->oMemDataReg.setDatas(aFilas);
    bool lOk = !bPresave || bPresave(*oDs);
    // Every row in one statement, sent with the save's next one that needs
    // an answer (nothing reads their ids).
    TLotePG::TInsercionesDiferidas oDiferidas(oCon, oDs);
    lOk = lOk && oDs->AppendReg(true);
    oDs->lAppend = false;
    oDs->nLineaProcesaBrowse = 0;
    return lOk;
}

bool TMantDoc::escribirLineas(TPGconnection& oCon, bool lNuevo)
{
    TMySQLdataset* oDs = oForm->oSQLlineasdoc;
    TZorvLineas* g = oForm->oLineas;
    if (!oDs || !g)
        return true;
    if (!lNuevo && !borrarDetalle(oCon, oDs->cName(), claveCab(true)))
        return false;
    QList<int> aNumeros;
    for (int f = 1; f <= g->getNumFilas(); ++f)
        if (!isLineaVacia(*g, f))
            aNumeros << f;
    return escribirDetalle(oCon, oDs, filasParaDataset(*g, *oDs, aNumeros),
                           [this](TMySQLdataset& d) {
                               for (int n = 1; n <= d.oMemDataReg.RecCount(); ++n) {
                                   d.oMemDataReg.goTo(n);
                                   d.nLineaProcesaBrowse = n;
                                   if (!onPresaveLinea(d, n))
                                       return false;
                               }
                               return true;
                           },
                           lNuevo);
}

bool TMantDoc::escribirVencimientos(TPGconnection& oCon, bool lNuevo)
{
    TMySQLdataset* d = oForm->oSQLvencimientos;
    if (!d || !grabaCobros())
        return true;
    QList<TFila> aFilas;
    if (TZorvLineas* g = oForm->oLineasVto) {
        QList<int> aNumeros;
        for (int f = 1; f <= g->getNumFilas(); ++f)
            aNumeros << f;
        aFilas = filasParaDataset(*g, *d, aNumeros);
    } else {
        aFilas = d->oMemDataReg.aData();
    }
    aFilas.removeIf([&](const TFila& f) { return isFilaVaciaVto(f, *d); });
    if (!lNuevo && !borrarDetalle(oCon, d->cName(), claveCab(true)))
        return false;
    return escribirDetalle(oCon, d, aFilas,
                           [this](TMySQLdataset& v) {
                               for (int n = 1; n <= v.oMemDataReg.RecCount(); ++n) {
                                   v.oMemDataReg.goTo(n);
                                   if (!onPresaveVto(v))
                                       return false;
                               }
                               return true;
                           },
                           lNuevo);
}

bool TMantDoc::escribirPagos(TPGconnection& oCon, bool lNuevo)
{
    TMySQLdataset* d = oForm->oSQLhistcobpag;
    if (!d || !grabaCobros())
        return true;
    QList<TFila> aFilas = d->oMemDataReg.aData();
    aFilas.removeIf([&](const TFila& f) { return isFilaVaciaPago(f, *d); });
    if (!lNuevo && !borrarDetalle(oCon, d->cName(), claveCab(true)))
        return false;
    return escribirDetalle(oCon, d, aFilas, [this](TMySQLdataset& p) { return onPresavePagos(p); }, lNuevo);
}

bool TMantDoc::isLineaVacia(const TZorvLineas& g, int nFila) const
{
    auto texto = [&](const char* c) { return g.celda(nFila, g.nCampo(QString::fromLatin1(c))).toTexto().trimmed(); };
    auto numero = [&](const char* c) { return g.celda(nFila, g.nCampo(QString::fromLatin1(c))).toDecimal(); };
    return texto("codart").isEmpty() && texto("concepto").isEmpty() && numero("cantidad").isZero() &&
           numero("tlinea").isZero();
}

bool TMantDoc::isFilaVaciaVto(const QList<TValor>& aFila, const TMySQLdataset& oDs) const
{
    return aFila.value(oDs.nFieldByName(QStringLiteral("ptsvto")) - 1).toDecimal().isZero();
}

bool TMantDoc::isFilaVaciaPago(const QList<TValor>& aFila, const TMySQLdataset& oDs) const
{
    return aFila.value(oDs.nFieldByName(QStringLiteral("ptscobra")) - 1).toDecimal().isZero();
}

QString TMantDoc::descripcionDocumento() const
{
    const TDefDoc d = defDoc();
    return d.cFichero + u' ' + cab(d.cCampoSerie).toTexto().trimmed() + u'/' +
           QString::number(cab(d.cCampoNumero).toDecimal().toLongLong());
}

QString TMantDoc::descripcionGuardado(qint64 nId) const
{
    const TDefDoc d = defDoc();
    TMySQLdataset* oCab = oSQLcab();
    TPGconnection* oCon = conexion();
    if (oCab && oCon && nId > 0) {
        TSinAlertas oSinAlertas(*oCon);
        TQuery q(oCon);
        if (q.Query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE id = $1").arg(d.cCampoSerie, d.cCampoNumero, oCab->cName()),
                    {TValor(nId)}) &&
            q.nRows() == 1)
            return d.cFichero + u' ' + q.valor(0, 0).toTexto().trimmed() + u'/' +
                   QString::number(q.valor(0, 1).toDecimal().toLongLong());
    }
    return descripcionDocumento();
}

TTestigoGrabacion::TDesenlace TMantDoc::desenlaceGrabacion(TTestigoGrabacion& oTestigo, qint64* nId)
{
    // The COMMIT went out and its answer was lost: the token says what happened.
    WAITON(MSG_COMPROBANDO_GRABACION);
    const TTestigoGrabacion::TDesenlace e = oTestigo.comprobar(nMsEsperaComprobacion, nId);
    WAITOFF();
    return e;
}

void TMantDoc::avisarFallo(TPGconnection& oCon)
{
    switch (eNumero_) {
    case TNumerador::TResultado::Ocupado:
        if (oP)
            oP->msgLockFile(defDoc().cFichero);
        else
            MSGSTOP(TPublic::textoLockFile(defDoc().cFichero), TITULO_ATENCION);
        return;
    case TNumerador::TResultado::Agotado:
        MSGSTOP(MSG_SERIE_AGOTADA.arg(cSerieGrabando_).arg(nMaximoSerie_), TITULO_ATENCION);
        return;
    default:
        break;
    }
    if (lYaExistia_)
        return; // the caller opens the one that exists
    if (!cRechazo_.isEmpty()) {
        MSGSTOP(cRechazo_, eConflicto_ != TConflicto::Ninguno ? TIT_CONCURRENCIA_DOC : TITULO_ATENCION);
        return;
    }
    // A lost session is the whole story: said plainly, once in the user's action.
    if (oCon.aErrores().contains(TErrorSQL{TSQLconnection::NERROR_CONEXION, TSQLconnection::ERROR_CONEXION_PERDIDA})) {
        oCon.avisarPerdida(false, TSQLconnection::ERROR_CONEXION_PERDIDA);
        return;
    }
    oCon.ShowErrores();
    oCon.ShowMsgs();
}

TTestigoGrabacion::TDesenlace TMantDoc::resolverPendiente()
{
    TMySQLdataset* oCab = oSQLcab();
    TPGconnection* oCon = conexion();
    if (cTestigoPendiente_.isEmpty() || !oCab || !oCon)
        return TTestigoGrabacion::TDesenlace::NoGuardado;
    TTestigoGrabacion oAnterior(*oCon, oCab->cName(), TTestigoGrabacion::CAMPO, cTestigoPendiente_);
    oAnterior.retirarPendiente();
    qint64 nIdAnterior = 0;
    const TTestigoGrabacion::TDesenlace e = desenlaceGrabacion(oAnterior, &nIdAnterior);
    switch (e) {
    case TTestigoGrabacion::TDesenlace::Guardado:
        cTestigoPendiente_.clear();
        onGuardadoTrasCorte(nIdAnterior);
        // Said once, with what it was stored as, and nothing else.
        oCon->marcarPerdidaAvisada();
        MSGINFO(MSG_YA_GUARDADO.arg(descripcionGuardado(nIdAnterior)), TITULO_ATENCION);
        terminarGrabacion(!lNuevoPendiente_, nIdAnterior);
        break;
    case TTestigoGrabacion::TDesenlace::Desconocido:
        oAnterior.dejarPendiente(cDescripcionPendiente_);
        oCon->marcarPerdidaAvisada();
        MSGSTOP(MSG_DESENLACE_DESCONOCIDO.arg(cDescripcionPendiente_), TITULO_ATENCION);
        break;
    case TTestigoGrabacion::TDesenlace::NoGuardado:
        cTestigoPendiente_.clear(); // saved now as if for the first time
        break;
    }
    return e;
}

bool TMantDoc::grabar()
{
    TMySQLdataset* oCab = oSQLcab();
    TPGconnection* oCon = conexion();
    if (!oCab || !oCon || !(oCab->lEdit || oCab->lAppend))
        return false;
    // A save whose outcome was left open is settled before anything else:
    // stored, it is not stored twice.
    switch (resolverPendiente()) {
    case TTestigoGrabacion::TDesenlace::Guardado:
        return true;
    case TTestigoGrabacion::TDesenlace::Desconocido:
        return false;
    case TTestigoGrabacion::TDesenlace::NoGuardado:
        break;
    }
    oCobradoLeido_.reset(); // the payment rows may change now: read again after the save
    if (!llamar(bPreSave) || !onPreSave())
        return false;
    const bool lNuevo = oCab->lAppend;
    eNumero_ = TNumerador::TResultado::Asignado;
    cRechazo_.clear();
    eConflicto_ = TConflicto::Ninguno;
    lYaExistia_ = false;
    lNuevoGrabando_ = lNuevo;
    lLineasModificadas_ = lNuevo || (oForm->oLineas && oForm->oLineas->getModified());
    qint64 nId = oCab->Recno();
    bool lOk = false;
    TTestigoGrabacion oTestigo(*oCon, oCab->cName());
    {
        TSinControles oSinControles(*oCab);
        TSinAlertas oSinAlertas(*oCon);
        TSinSavepoints oSinSavepoints({oCab, oForm->oSQLlineasdoc, oForm->oSQLvencimientos, oForm->oSQLhistcobpag});
        if (oCab->FieldExist(TTestigoGrabacion::CAMPO))
            oCab->set(TTestigoGrabacion::CAMPO, oTestigo.cTestigo());
        // What needs no answer waits and goes with what does: the start,
        // the table locks and the series lock in one wait, the rows and the
        // COMMIT in another.
        TLotePG oLote(*oCon);
        oCon->BeginTrans();
        const qsizetype nErrores = oCon->aErrores().size();
        lOk = (!oCab->oProceso || oCab->oProceso->LockTables(*oCon)) && onPresaveRelations() &&
              escribirCabecera(*oCon, lNuevo, &nId) && escribirLineas(*oCon, lNuevo);
        lOk = lOk && escribirVencimientos(*oCon, lNuevo) && escribirPagos(*oCon, lNuevo) && onPostsaveRelations();
        lOk = oCon->TerminarTrans(lOk, nErrores);
    }
    // Whatever the save has to say comes now, with the lock released.
    trazasGrabacion(eNumero_, lNuevo ? cab(defDoc().cCampoNumero).toDecimal().toLongLong() : 0);
    if (!lOk && oCon->ultimoCommit() == TSQLconnection::TCommit::Incierto &&
        oCab->FieldExist(TTestigoGrabacion::CAMPO)) {
        const QString cDescripcion = descripcionDocumento();
        switch (desenlaceGrabacion(oTestigo, &nId)) {
        case TTestigoGrabacion::TDesenlace::Guardado:
            onGuardadoTrasCorte(nId);
            oCon->marcarPerdidaAvisada();
            MSGINFO(MSG_GUARDADO_TRAS_CORTE.arg(descripcionGuardado(nId)), TITULO_ATENCION);
            return terminarGrabacion(!lNuevo, nId);
        case TTestigoGrabacion::TDesenlace::Desconocido:
            // The document stays on the screen as it is; the next save, or
            // the connection when it comes back, settles it.
            oTestigo.dejarPendiente(cDescripcion);
            cTestigoPendiente_ = oTestigo.cTestigo();
            cDescripcionPendiente_ = cDescripcion;
            lNuevoPendiente_ = lNuevo;
            oCon->marcarPerdidaAvisada();
            MSGSTOP(MSG_DESENLACE_DESCONOCIDO.arg(cDescripcion), TITULO_ATENCION);
            return false;
        case TTestigoGrabacion::TDesenlace::NoGuardado:
            break; // told below as the lost connection it was
        }
    }
    if (!lOk) {
        avisarFallo(*oCon);
        return false;
    }
    return terminarGrabacion(!lNuevo, nId);
}

bool TMantDoc::terminarGrabacion(bool lEditado, qint64 nId)
{
    TMySQLdataset* oCab = oSQLcab();
    // The document is stored: a session lost from here on is no failure of
    // the save and is not said as one (the lock row goes with its session,
    // and a page not read back shows what was stored).
    std::optional<TSinAlertas> oSinAlertas;
    if (TPGconnection* oCon = conexion())
        oSinAlertas.emplace(*oCon);
    if (lEditado)
        oCab->unLock();
    oCab->lEdit = false;
    oCab->lAppend = false;
    oCab->lModified = false;
    for (TZorvLineas* g : {oForm->oLineas, oForm->oLineasVto})
        if (g) {
            g->setModified(false);
            g->disableEdit();
        }
    nIdGrabado_ = nId;
    if (releeTrasGrabar())
        releer(nId);
    oSinAlertas.reset();
    onPostSave();
    llamar(bPostSave);
    return true;
}

// ------------------------------------------------------------------ delete

bool TMantDoc::borrar()
{
    TMySQLdataset* oCab = oSQLcab();
    TPGconnection* oCon = conexion();
    if (!oCab || !oCon || oCab->Recno() <= 0 || oCab->lEdit || oCab->lAppend)
        return false;
    if (!llamar(bPreDelete) || !onPreDelete())
        return false;
    if (!TSQLlock::de(*oCon).checkLocks(*oCab, true))
        return false;
    oCobradoLeido_.reset();
    eNumero_ = TNumerador::TResultado::Asignado;
    cRechazo_.clear();
    const qint64 nId = oCab->Recno();
    const QList<TValor> k = claveCab(true);
    bool lOk = false;
    {
        TSinAlertas oSinAlertas(*oCon);
        oCon->BeginTrans();
        const qsizetype nErrores = oCon->aErrores().size();
        lOk = (!oCab->oProceso || oCab->oProceso->LockTables(*oCon)) && releerCabecera(*oCon, true) &&
              onBorrando(*oCon);
        for (TMySQLdataset* d : {oForm->oSQLhistcobpag, oForm->oSQLvencimientos, oForm->oSQLlineasdoc})
            if (lOk && d)
                lOk = borrarDetalle(*oCon, d->cName(), k);
        if (lOk) {
            TQuery q(oCon);
            lOk = q.Query(QStringLiteral("DELETE FROM ") + oCab->cName() + QStringLiteral(" WHERE id = $1"), {TValor(nId)});
            if (!lOk)
                oCon->AddError(q.nError(), q.cError());
            else if (q.nRowsAffected() == 0) {
                lOk = false;
                cRechazo_ = TMySQLdataset::MSG_BORRADO_BORRADO;
            }
        }
        lOk = oCon->TerminarTrans(lOk, nErrores);
    }
    if (!lOk) {
        avisarFallo(*oCon);
        return false;
    }
    onPostDelete();
    llamar(bPostDelete);
    // The next document, else the one before, else nothing.
    oCab->Skip(1);
    if (oCab->Recno() == nId)
        oCab->Skip(-1);
    if (oCab->Recno() == nId) {
        oCab->Blank();
        cargar();
    }
    return true;
}
