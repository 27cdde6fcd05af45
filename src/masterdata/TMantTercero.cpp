#include "masterdata/TMantTercero.h"

#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TColLineas.h"
#include "documents/TZorvLineas.h"
#include "masterdata/TCodigosMaestros.h"
#include "masterdata/TDialogosMaestros.h"
#include "shell/TPublic.h"

namespace {

// A family's four level names joined by " : " (levels of older rows may be null).
const QString SQL_NOMBRESFAMILIA = QStringLiteral(
    "(CASE WHEN %1familia IS NULL THEN NULL ELSE COALESCE(%1familia1, '') || ' : ' || COALESCE(%1familia2, '') || ' : ' "
    "|| COALESCE(%1familia3, '') || ' : ' || COALESCE(%1familia4, '') END)");

} // namespace

QList<TPropColumna> TMantTercero::propiedadesCondiciones(int nMascaraPrecio)
{
    return {TPropColumna(QStringLiteral("familia"), QVariant(), QStringLiteral("ValidFamilia"), true, true, -1, -1, 2,
                         QStringLiteral("BuscaFam")),
            TPropColumna(QStringLiteral("codart"), QVariant(), QStringLiteral("validCodart"), true, true, -1, -1, 2,
                         QStringLiteral("BuscaArt")),
            TPropColumna(QStringLiteral("descripcion"), QVariant(), QString(), true, false),
            TPropColumna(QStringLiteral("dtofam"), QStringLiteral("@Z 99.9"), QStringLiteral("ValidDto")),
            TPropColumna(QStringLiteral("ptsfam"), nMascaraPrecio, QStringLiteral("ValidPts")),
            TPropColumna(QStringLiteral("pvpfam"), nMascaraPrecio, QStringLiteral("ValidPvp"))};
}

TMantTercero::TMantTercero(TDefTercero oDef_, TMySQLdataset* oDs_) : oDef(std::move(oDef_)), oDs(oDs_) {}

TPGconnection* TMantTercero::conexion() const
{
    return oDs ? oDs->oMySQLdatasource() : (oP ? oP->oMySQL.get() : nullptr);
}

QString TMantTercero::codigo() const
{
    return oDs ? oDs->get(oDef.cCodigo).toTexto().trimmed() : QString();
}

QString TMantTercero::sigNum() const
{
    return SIGCODIGO(conexion(), SERIECODIGOS(oDef.cTabla, oDef.cCodigo));
}

bool TMantTercero::OnPreNew()
{
    if (!oDs)
        return false;
    const QString c = sigNum();
    oDs->set(oDef.cCodigo, TValor(c));
    oDs->set(oDef.cCuenta, TValor(oP ? oP->BuildCC(c, oDef.cPrefijoCuenta) : TPublic::BuildCC(c, oDef.cPrefijoCuenta, 9)));
    return true;
}

bool TMantTercero::OnPresaveRelations()
{
    if (!oDs || !oDs->lAppend)
        return true;
    QString c = codigo();
    bool lCambiado = false;
    TPGconnection* oCon = conexion();
    switch (RESERVACODIGO(oCon, SERIECODIGOS(oDef.cTabla, oDef.cCodigo), c, &lCambiado)) {
    case TNumerador::TResultado::Asignado:
        break;
    case TNumerador::TResultado::Ocupado:
        oCon->AddError(0, TPGconnection::textoFicheroOcupado(oDef.cFichero));
        return false;
    case TNumerador::TResultado::Agotado:
        oCon->AddError(0, TNumerador::MSG_SIN_NUMERO_LIBRE.arg(oDef.cTabla));
        return false;
    case TNumerador::TResultado::Fallo:
        return false;
    }
    if (lCambiado) {
        // A ledger account made from the old code follows the new one.
        auto cuenta = [this](const QString& k) {
            return oP ? oP->BuildCC(k, oDef.cPrefijoCuenta) : TPublic::BuildCC(k, oDef.cPrefijoCuenta, 9);
        };
        if (oDs->get(oDef.cCuenta).toTexto().trimmed() == cuenta(codigo()))
            oDs->set(oDef.cCuenta, TValor(cuenta(c)));
        oDs->set(oDef.cCodigo, TValor(c));
        codigoCambiado();
    }
    return true;
}

bool TMantTercero::OnPresaveLinea(TMySQLdataset& oLinea)
{
    oLinea.oMemDataReg.fieldPutByName(oDef.cCodigo, TValor(codigo()));
    if (oLinea.FieldExist(QStringLiteral("linea")))
        oLinea.oMemDataReg.fieldPutByName(QStringLiteral("linea"), TValor(oLinea.nLineaProcesaBrowse));
    return true;
}

bool TMantTercero::checkCuentaBanco(const QString& cCuenta)
{
    const QString c = cCuenta.trimmed();
    if (c.isEmpty())
        return true;
    const QString cDc = TPublic::DCbanco(c);
    if (c.mid(8, 2) == cDc)
        return true;
    MSGALERT(MSG_CUENTA_ERRONEA + cDc, TIT_CUENTA_ERRONEA);
    return !oDef.lRefusaBanco;
}

bool TMantTercero::checkNif(const QString& cNif)
{
    return CHECKNIF(cNif);
}

QString TMantTercero::selectCondiciones(const QString& cTabla)
{
    // The table name is the program's own ("ldtofam", "pdtofam").
    return QStringLiteral("SELECT a.*, COALESCE(b.descart, ") + SQL_NOMBRESFAMILIA.arg(QStringLiteral("c.")) +
           QStringLiteral(") AS descripcion FROM %1 a"
                          " LEFT JOIN articu b ON (b.codart = a.codart AND a.codart <> '')"
                          " LEFT JOIN familias c ON (c.familia = a.familia AND a.familia <> '') WHERE")
        .arg(cTabla);
}

void TMantTercero::aCero(std::initializer_list<const char*> aCampos)
{
    if (!oCondiciones)
        return;
    for (const char* c : aCampos)
        oCondiciones->set(QString::fromLatin1(c), TValor(TDecimal(0)));
}

bool TMantTercero::ValidFamilia(TColLineas& oCol, TValor& uValor)
{
    Q_UNUSED(oCol);
    const QString c = uValor.toTexto().trimmed();
    if (c.isEmpty() || !oCondiciones)
        return true;
    TQuery q(conexion());
    if (q.Query(QStringLiteral("SELECT ") + SQL_NOMBRESFAMILIA.arg(QString()) +
                    QStringLiteral(" FROM familias WHERE familia = $1 ORDER BY id LIMIT 1"),
                {TValor(c)}) &&
        q.nRows() > 0) {
        oCondiciones->set(QStringLiteral("descripcion"), q.valor(0, 0));
        oCondiciones->set(QStringLiteral("codart"), TValor(QString()));
        return true;
    }
    oCondiciones->set(QStringLiteral("codart"), TValor(QString()));
    oCondiciones->set(QStringLiteral("descripcion"), TValor(QString()));
    aCero({"dtofam", "ptsfam", "pvpfam"});
    return false;
}

bool TMantTercero::validCodart(TColLineas& oCol, TValor& uValor)
{
    Q_UNUSED(oCol);
    const QString c = uValor.toTexto().trimmed();
    if (c.isEmpty() || !oCondiciones)
        return true;
    TQuery q(conexion());
    if (q.Query(QStringLiteral("SELECT descart FROM articu WHERE codart = $1 ORDER BY id LIMIT 1"), {TValor(c)}) &&
        q.nRows() > 0) {
        oCondiciones->set(QStringLiteral("descripcion"), TValor(q.valor(0, 0).toTexto().trimmed()));
        oCondiciones->set(QStringLiteral("familia"), TValor(QString()));
        return true;
    }
    oCondiciones->set(QStringLiteral("familia"), TValor(QString()));
    oCondiciones->set(QStringLiteral("descripcion"), TValor(QString()));
    aCero({"dtofam", "ptsfam", "pvpfam"});
    return false;
}

void TMantTercero::BuscaFam(TColLineas& oCol)
{
    QVariantMap d{{QStringLiteral("familia"), oCol.Value().toTexto().trimmed()}};
    if (UI().dialogo(DIALOGO_SELECFAM, d) != 1)
        return;
    TValor v(d.value(QStringLiteral("familia")).toString());
    if (!v.toTexto().isEmpty() && ValidFamilia(oCol, v) && oCondiciones)
        oCondiciones->set(QStringLiteral("familia"), v);
}

void TMantTercero::BuscaArt(TColLineas& oCol)
{
    QVariantMap d{{QStringLiteral("codart"), oCol.Value().toTexto().trimmed()}};
    if (UI().dialogo(DIALOGO_SCANART, d) != 1)
        return;
    TValor v(d.value(QStringLiteral("codart")).toString());
    if (!v.toTexto().isEmpty() && validCodart(oCol, v) && oCondiciones)
        oCondiciones->set(QStringLiteral("codart"), v);
}

void TMantTercero::conectarCondiciones(TZorvLineas& g)
{
    oCondiciones = &g;
    g.setMetodo(QStringLiteral("ValidFamilia"), [this](TColLineas& c, TValor& v) { return ValidFamilia(c, v); });
    g.setMetodo(QStringLiteral("validCodart"), [this](TColLineas& c, TValor& v) { return validCodart(c, v); });
    g.setMetodo(QStringLiteral("ValidDto"), [this](TColLineas& c, TValor& v) { return ValidDto(c, v); });
    g.setMetodo(QStringLiteral("ValidPts"), [this](TColLineas& c, TValor& v) { return ValidPts(c, v); });
    g.setMetodo(QStringLiteral("ValidPvp"), [this](TColLineas& c, TValor& v) { return ValidPvp(c, v); });
    g.setMetodoBoton(QStringLiteral("BuscaFam"), [this](TColLineas& c) { BuscaFam(c); });
    g.setMetodoBoton(QStringLiteral("BuscaArt"), [this](TColLineas& c) { BuscaArt(c); });
}
