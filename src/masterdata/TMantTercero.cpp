/*
 * Holds what customers and suppliers share over the record's dataset, as described by its
 * TDefTercero. Codes come from a numbering series keyed by the table and code column: a new record
 * takes the next code and its ledger account before editing, and the save reserves that code again
 * so that one taken meanwhile is replaced. Every condition or contact row is stamped with the
 * record's final code. In the conditions grid, the family and article columns go to a
 * TLineasFamArt helper, and the three value columns go to the subclass's ValidDto, ValidPts and
 * ValidPvp. conectarCondiciones registers those methods and must run before aCero has a grid to
 * act on.
 */
#include "masterdata/TMantTercero.h"

#include "base/TCif.h"
#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TColLineas.h"
#include "documents/TZorvLineas.h"
#include "masterdata/TCodigosMaestros.h"
#include "masterdata/TDialogosMaestros.h"
#include "masterdata/TLineasFamArt.h"
#include "shell/TPublic.h"


QList<TPropColumna> TMantTercero::propiedadesCondiciones(int nMascaraPrecio)
{
    // Family and article each name a validation method and a button method, which the grid
    // resolves by name (see conectarCondiciones). The description has no validation. The discount
    // takes a fixed mask and both prices take the company's mask.
    return {TPropColumna(QStringLiteral("familia"), QVariant(), QStringLiteral("ValidFamilia"), true, true, -1, -1, 2,
                         QStringLiteral("BuscaFam")),
            TPropColumna(QStringLiteral("codart"), QVariant(), QStringLiteral("validCodart"), true, true, -1, -1, 2,
                         QStringLiteral("BuscaArt")),
            TPropColumna(QStringLiteral("descripcion"), QVariant(), QString(), true, false),
            TPropColumna(QStringLiteral("dtofam"), QStringLiteral("@Z 99.9"), QStringLiteral("ValidDto")),
            TPropColumna(QStringLiteral("ptsfam"), nMascaraPrecio, QStringLiteral("ValidPts")),
            TPropColumna(QStringLiteral("pvpfam"), nMascaraPrecio, QStringLiteral("ValidPvp"))};
}

TMantTercero::TMantTercero(TDefTercero oDef_, TMySQLdataset* oDs_)
    : oDef(std::move(oDef_)), oDs(oDs_), oFamArt_(std::make_unique<TLineasFamArt>())
{
    // The helper asks for the connection at each call, so it follows whichever source conexion()
    // picks then.
    oFamArt_->bConexion = [this] { return conexion(); };
    oFamArt_->aValores = {QStringLiteral("dtofam"), QStringLiteral("ptsfam"), QStringLiteral("pvpfam")};
}

TMantTercero::~TMantTercero() = default;

TPGconnection* TMantTercero::conexion() const
{
    // The dataset's connection comes first, then the global context's, and null when there is
    // neither.
    return oDs ? oDs->oMySQLdatasource() : (oP ? oP->oMySQL.get() : nullptr);
}

QString TMantTercero::codigo() const
{
    return oDs ? oDs->get(oDef.cCodigo).toTexto().trimmed() : QString();
}

QString TMantTercero::sigNum() const
{
    // The series is named by table and code column, e.g. "cliente" with "codigoc".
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
    // Only new records reserve a code; an edited record keeps its own.
    if (!oDs || !oDs->lAppend)
        return true;
    QString c = codigo();
    bool lCambiado = false;
    TPGconnection* oCon = conexion();
    // RESERVACODIGO may replace c with the next free code and report that through lCambiado. A
    // held or exhausted series adds its message to the connection, while Fallo returns false
    // without adding one.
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
        // codigo() still reads the old code here because the dataset is only updated below;
        // swapping these steps would compare against the new code. An account the user typed by
        // hand stays as it is.
        if (oDs->get(oDef.cCuenta).toTexto().trimmed() == cuenta(codigo()))
            oDs->set(oDef.cCuenta, TValor(cuenta(c)));
        oDs->set(oDef.cCodigo, TValor(c));
        codigoCambiado();
    }
    return true;
}

bool TMantTercero::OnPresaveLinea(TMySQLdataset& oLinea)
{
    // After OnPresaveRelations this is the final code, so rows never keep a code that was
    // replaced.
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
    // The check digits sit at characters 9 and 10 of the 20-digit account (offset 8). On a
    // mismatch the alert shows the computed digits, and lRefusaBanco decides whether the account
    // is refused or only warned about.
    const QString cDc = TPublic::DCbanco(c);
    if (c.mid(8, 2) == cDc)
        return true;
    MSGALERT(MSG_CUENTA_ERRONEA + cDc, TIT_CUENTA_ERRONEA);
    return !oDef.lRefusaBanco;
}

bool TMantTercero::checkNif(const QString& cNif)
{
    // An id the user has accepted is not asked about again.
    if (!cNif.trimmed().isEmpty() && cNif.trimmed() == cNifAceptado_)
        return true;
    const bool lOk = CHECKNIF(cNif);
    // An id is remembered only when CHECKNIF passed it. A refused id clears the memory, so the
    // next one is checked afresh.
    cNifAceptado_ = lOk ? cNif.trimmed() : QString();
    return lOk;
}

bool TMantTercero::checkNifAlGrabar(const QString& cNif)
{
    const QString c = cNif.trimmed();
    // Blank ids were only warned about when their field was left.
    if (c.isEmpty() || c == cNifAceptado_ || TCif(c).checkCifNifNie())
        return true;
    // An existing record whose stored id equals this one was already saved with it, so the user is
    // not asked again.
    if (oDs && !oDs->lAppend && !oDef.cCif.isEmpty() && oDs->oMemDataOrig.RecCount() > 0 &&
        oDs->oMemDataOrig.get(oDef.cCif).toTexto().trimmed() == c)
        return true;
    return checkNif(c);
}

QString TMantTercero::selectCondiciones(const QString& cTabla)
{
    return TLineasFamArt::selectLineas(cTabla);
}

void TMantTercero::aCero(std::initializer_list<const char*> aCampos)
{
    // With no grid connected, nothing is zeroed.
    if (!oCondiciones)
        return;
    for (const char* c : aCampos)
        oCondiciones->set(QString::fromLatin1(c), TValor(TDecimal(0)));
}

bool TMantTercero::ValidFamilia(TColLineas& oCol, TValor& uValor)
{
    return oFamArt_->ValidFamilia(oCol, uValor);
}

bool TMantTercero::validCodart(TColLineas& oCol, TValor& uValor)
{
    return oFamArt_->validCodart(oCol, uValor);
}

void TMantTercero::BuscaFam(TColLineas& oCol)
{
    oFamArt_->BuscaFam(oCol);
}

void TMantTercero::BuscaArt(TColLineas& oCol)
{
    oFamArt_->BuscaArt(oCol);
}

void TMantTercero::conectarCondiciones(TZorvLineas& g)
{
    // aCero uses this pointer. The lambdas dispatch to the subclass's overrides.
    oCondiciones = &g;
    oFamArt_->conectar(g);
    g.setMetodo(QStringLiteral("ValidDto"), [this](TColLineas& c, TValor& v) { return ValidDto(c, v); });
    g.setMetodo(QStringLiteral("ValidPts"), [this](TColLineas& c, TValor& v) { return ValidPts(c, v); });
    g.setMetodo(QStringLiteral("ValidPvp"), [this](TColLineas& c, TValor& v) { return ValidPvp(c, v); });
}
