/*
 * Customer quotes and orders on the TPV maintenance base. defDoc gives the table and key, and the
 * line order is linea, id. The new-record hooks reuse the invoice ones, and the series numerator
 * is locked per type and series. Edits and deletes are guarded by the marcapre state and by the
 * delivery notes that serve the order. On save the lines are stamped with the header's keys, date
 * and customer, and the order is printed afterwards. It also duplicates an order into a new one,
 * edits its notes through a dialog and prints.
 */
#include "sales/TMantPrecli.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TRegistroDoc.h"
#include "reports/TInformeSQL.h"
#include "sales/TCalcPrecli.h"
#include "shell/TModulos.h"
#include "shell/TPublic.h"

namespace {

bool esTecnico()
{
    // With no global context this is false, so no trace is written.
    return oP && oP->lTecnico;
}

} // namespace

TMantPrecli::TMantPrecli(TFormDoc* oForm_, TVistaBases* oBrwBases) : TMantTPV(oForm_, oBrwBases)
{
    if (oForm)
        oForm->tituloPagina(getTitleMant(), getNameImgPest());
}

TDefDoc TMantPrecli::defDoc() const
{
    // The arguments are the table, the series and number columns, the order of the lines and the
    // file name.
    return TDefDoc::de(QStringLiteral("precli"), QStringLiteral("seriepre"), QStringLiteral("numpre"),
                       QStringLiteral("linea, id"), FICHERO_PRECLI);
}

std::unique_ptr<TCalculo> TMantPrecli::crearCalculo()
{
    return std::make_unique<TCalcPrecli>(oForm->oLineas, oCabReg_.get(), oBrw);
}

bool TMantPrecli::recLockPrecli(const QString& cSerie, const QString& /*cNombre*/)
{
    TPGconnection* c = conexion();
    if (!c)
        return false;
    // The numerator is keyed by document type and trimmed series; the name argument is not used.
    TSerieNumeros s = serieNumeros();
    s.aClave = {{QStringLiteral("tipodoc"), TValor(getTipoDoc())}, {QStringLiteral("seriepre"), TValor(cSerie.trimmed())}};
    // Only Asignado counts as locked; any other result, or no connection, gives false.
    return TNumerador(c, s).bloquear() == TNumerador::TResultado::Asignado;
}

void TMantPrecli::trazasGrabacion(TNumerador::TResultado r, qint64 /*nNumero*/)
{
    // Only for a technician during a new save: it logs whether the lock result was anything but
    // Ocupado.
    if (esTecnico() && lNuevoGrabando_)
        WQOUT({TRAZA_LOCK_PRECLI, r != TNumerador::TResultado::Ocupado});
}

// ---------------------------------------------------------------- new order

bool TMantPrecli::onPreNew()
{
    onPreNewFaccli();
    // The scale editions serve their orders at the scale.
    const QString cEdicion = oP && oP->oModulos ? oP->oModulos->cNombreModulo.toUpper() : QString();
    // An edition name containing TVS or ZADIVID makes F the default state; any other edition gets
    // an empty default.
    if (TMySQLdataset* c = oSQLcab())
        c->SetDefaultValue(QStringLiteral("marcapre"), cEdicion.contains(QStringLiteral("TVS")) ||
                                                               cEdicion.contains(QStringLiteral("ZADIVID"))
                                                           ? QStringLiteral("F")
                                                           : QString());
    return true;
}

bool TMantPrecli::onPostNew()
{
    return onPostNewFaccli();
}

bool TMantPrecli::validMarcaPre(const QString& cEstado)
{
    // Only states starting with L are refused: "l. Albaranado" trims and uppercases to L and is
    // rejected, while P passes.
    if (!cEstado.trimmed().toUpper().startsWith(u'L'))
        return true;
    MSGSTOP(MSG_MARCAR_ALBARANADO, TITULO_ATENCION);
    return false;
}

// ------------------------------------------------------------------ guards

QList<TClaveAlbaran> TMantPrecli::getAalbaranes(const QString& cSerie, qint64 nNumero)
{
    QList<TClaveAlbaran> a;
    TQuery q(conexion());
    // The notes are the distinct nonzero numalb of SV lines that point to this order. A failed
    // query leaves the list empty, so the order then counts as not served.
    if (q.Query(QStringLiteral("SELECT DISTINCT seriealb, numalb FROM lineasdoc WHERE tipodoc = 'SV' AND numalb <> 0 "
                               "AND seriepre = $1 AND numpre = $2 ORDER BY seriealb, numalb"),
                {TValor(cSerie.trimmed()), TValor(nNumero)}))
        for (const auto& r : q.aRes())
            a << TClaveAlbaran{r.value(0).toTexto().trimmed(), r.value(1).toDecimal().toLongLong()};
    return a;
}

bool TMantPrecli::isPedidoAlbaranado(const QString& cSerie, qint64 nNumero)
{
    return !getAalbaranes(cSerie, nNumero).isEmpty();
}

bool TMantPrecli::onPreEditPrecli()
{
    const QString cEstado = cab(QStringLiteral("marcapre")).toTexto().trimmed().toUpper();
    // O blocks everyone, technicians included. L blocks an edit only if notes are found, while
    // delete refuses L outright.
    if (cEstado == u"O") {
        MSGSTOP(MSG_MODI_OCUPADO, TITULO_ATENCION);
        return false;
    }
    if (cEstado == u"L" && isPedidoAlbaranado(cab(QStringLiteral("seriepre")).toTexto(),
                                             cab(QStringLiteral("numpre")).toDecimal().toLongLong())) {
        MSGSTOP(MSG_MODI_ALBARANADO, TITULO_ATENCION);
        return false;
    }
    return true;
}

bool TMantPrecli::onPreDeletePrecli()
{
    const QString cEstado = cab(QStringLiteral("marcapre")).toTexto().trimmed().toUpper();
    if (cEstado == u"O") {
        MSGSTOP(MSG_BORRAR_OCUPADO, TITULO_ATENCION);
        return false;
    }
    if (cEstado == u"L") {
        MSGSTOP(MSG_BORRAR_ALBARANADO, TITULO_ATENCION);
        return false;
    }
    return true;
}

// ------------------------------------------------------------------- save

bool TMantPrecli::onPresaveRelations()
{
    // The calculation is refreshed before the lines are written.
    checkCalculo();
    return true;
}

bool TMantPrecli::OnPresaveLfaccli(TMySQLdataset& oLinea, int nLinea)
{
    // Each line gets the header's series, number, date (as fechamov) and customer, and its
    // position as linea.
    onPresaveLfaccli(oLinea);
    oLinea.set(QStringLiteral("seriepre"), cab(QStringLiteral("seriepre")).toTexto().trimmed());
    oLinea.set(QStringLiteral("numpre"), cab(QStringLiteral("numpre")));
    oLinea.set(QStringLiteral("linea"), nLinea);
    oLinea.set(QStringLiteral("fechamov"), cab(QStringLiteral("ffaccl")));
    oLinea.set(QStringLiteral("codigoclipro"), cab(QStringLiteral("codigoc")));
    return true;
}

bool TMantPrecli::onPostSave()
{
    // Printing follows every save unless lImprimirAlGrabar is off.
    if (lImprimirAlGrabar)
        imprimirPre();
    return true;
}

// ------------------------------------------------- duplicate, notes, print

bool TMantPrecli::duplicarPrecli()
{
    TMySQLdataset* oCab = oSQLcab();
    // A duplicate needs a record to be positioned.
    if (!oCab || oCab->Recno() <= 0)
        return false;
    // With no bEnConsulta set, the check is skipped.
    if (bEnConsulta && !bEnConsulta()) {
        MSGINFO(MSG_DUPLICAR_SIN_CONSULTA);
        return false;
    }
    if (!MSGNOYES(MSG_DUPLICAR, TIT_DECIDA_PUNTOS))
        return false;
    // The same date serves as the header date and as every line's fechamov.
    const QDate dHoy = TReloj::hoy();
    qint64 nNuevo = 0;
    // A copy is a new quote: no scale terminal has claimed it, and nothing
    // has been paid on account of it.
    if (!duplicarDocumento({{QStringLiteral("ffaccl"), TValor(dHoy)},
                            {QStringLiteral("marcapre"), TValor(QStringLiteral("P"))},
                            {QStringLiteral("acuenta"), TValor(TDecimal(0))},
                            {QStringLiteral("estadofab"), TValor(QString())},
                            {QStringLiteral("nseriepc"), TValor(QString())}},
                           {{QStringLiteral("servido"), TValor(TDecimal(0))},
                            {QStringLiteral("fechamov"), TValor(dHoy)},
                            {QStringLiteral("seriealb"), TValor(QString())},
                            {QStringLiteral("seriefac"), TValor(QString())},
                            {QStringLiteral("numalb"), TValor(0)},
                            {QStringLiteral("numfac"), TValor(0)},
                            {QStringLiteral("lineafra"), TValor(0)}},
                           &nNuevo))
        return false;
    // The new number is reported with the source order's series.
    WQOUT({MSG_DUPLICADO + cab(QStringLiteral("seriepre")).toTexto().trimmed() + u'/' + QString::number(nNuevo)});
    // The page stays on the source order.
    OnSkip();
    return true;
}

bool TMantPrecli::showNotas(bool lEditando)
{
    TMySQLdataset* oCab = oSQLcab();
    // A new record being added may also take notes even though it has no position yet.
    if (!oCab || (oCab->Recno() <= 0 && !oCab->lAppend))
        return false;
    // longitud passes the column's length so the dialog can cap the note.
    QVariantMap d{{QStringLiteral("nota"), cab(QStringLiteral("observa")).toTexto()},
                  {QStringLiteral("consulta"), !lEditando},
                  {QStringLiteral("longitud"), oCab->FieldLen(oCab->nFieldByName(QStringLiteral("observa")))}};
    // A cancelled dialog or a read-only view leaves the header untouched; only an accepted edit
    // writes the note back.
    if (UI().dialogo(DLG_NOTASDOC, d) != 1 || !lEditando)
        return false;
    setCab(QStringLiteral("observa"), d.value(QStringLiteral("nota")).toString());
    return true;
}

void TMantPrecli::imprimirPre()
{
    const QString cSerie = cab(QStringLiteral("seriepre")).toTexto().trimmed();
    const qint64 nNumero = cab(QStringLiteral("numpre")).toDecimal().toLongLong();
    // An order without a number is not printed.
    if (nNumero <= 0)
        return;
    TInformeSQL oInf(QStringLiteral("precli"), nullptr, parametrosInforme(cSerie, nNumero));
    oInf.run();
}
