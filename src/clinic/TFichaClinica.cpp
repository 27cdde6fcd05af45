/*
 * Shared plumbing for the clinic's record files. TFilasClinica holds a statement's rows under
 * lower-case column names and is filled by CONSULTACLINICA. A static table describes the five
 * search dialogs. TMantFichaClinica opens a page's dataset, proposes and reserves codes, guards
 * deletions, drives the search and checks ages and bank accounts. New must run first: it creates
 * oSQL and installs OnPresaveRelations, OnPostsave and OnPredelete as dataset callbacks that
 * capture this. Codes come from TNumerador over serieCodigos, and sigNum steps past codes already
 * stored. OnPresaveRelations takes the file's number lock inside the save and gives the record a
 * new code if its own was taken meanwhile.
 */
#include "clinic/TFichaClinica.h"

#include "base/TInterfaz.h"
#include "clinic/TCuentaBanco.h"
#include "clinic/TTextosClinica.h"
#include "db/TMySQLdataset.h"
#include "db/TNumerador.h"
#include "db/TPGconnection.h"
#include "db/TProceso.h"
#include "db/TQuery.h"
#include "shell/TPublic.h"

using namespace clinica;

namespace {

constexpr int ANCHOCODIGO = 5;

// The numbering series of a file: numeric codes from 1, padded to ANCHOCODIGO digits, in the
// file's code column.
TSerieNumeros serieCodigos(const TDefFichaClinica& d)
{
    TSerieNumeros s;
    s.cTabla = d.cTabla;
    s.cCampo = d.cCampoCodigo;
    s.nMinimo = 1;
    s.nMaximo = 999999999; // the column holds 9 characters
    s.nAncho = ANCHOCODIGO;
    s.lSoloDigitos = true;
    return s;
}

QList<TDefScan> definirScans()
{
    const QString cPicPrecio = QStringLiteral("@E 99,999,999.99");
    auto col = [](const QString& cTitulo, const char* cCampo, int nAncho, const QString& cPicture = QString()) {
        return TColumnaScan{cTitulo, QString::fromLatin1(cCampo), nAncho, cPicture};
    };
    const TFiltroScan fCodigo{QStringLiteral("Código:"), QString()};
    // Each dialog gets two filters: the shared "Código:" label over its code column, then its own
    // label and field. Only the label of fCodigo is used.
    auto filtros = [&](const QString& cCodigo, const QString& cEtiqueta, const QString& cCampo) {
        return QList<TFiltroScan>{{fCodigo.cEtiqueta, cCodigo}, {cEtiqueta, cCampo}};
    };
    return {
        {QStringLiteral("TFormScanPaciente"), QStringLiteral("Buscar PACIENTE"), QStringLiteral("PACIENTE"),
         QStringLiteral("nombrepac"), QStringLiteral("codigopac"),
         filtros(QStringLiteral("codigopac"), QStringLiteral("Nombre:"), QStringLiteral("nombrepac")),
         {col(QStringLiteral("Código"), "codigopac", 80),
          col(QStringLiteral("Nombre del Paciente"), "nombrepac", 300),
          col(QStringLiteral("Dirección"), "direccipac", 260),
          col(QStringLiteral("Teléfono"), "tfno1pac", 120),
          col(QStringLiteral("Compañia"), "nombrecomp", 200)}},
        {QStringLiteral("TFormScanCompania"), QStringLiteral("Buscar COMPAÑIA"), QStringLiteral("COMPANIA"),
         QStringLiteral("nombrecomp"), QStringLiteral("codigocomp"),
         filtros(QStringLiteral("codigocomp"), QStringLiteral("Nombre:"), QStringLiteral("nombrecomp")),
         {col(QStringLiteral("Código"), "codigocomp", 80),
          col(QStringLiteral("Nombre de la compañía"), "nombrecomp", 400),
          col(QStringLiteral("Precio"), "preciocomp", 120, cPicPrecio),
          col(QStringLiteral("Teléfono"), "tfno1comp", 150)}},
        {QStringLiteral("TFormScanProfesional"), QStringLiteral("Buscar PROFESIONAL"), QStringLiteral("PROFESIONAL"),
         QStringLiteral("nombreprof"), QStringLiteral("codigoprof"),
         filtros(QStringLiteral("codigoprof"), QStringLiteral("Nombre:"), QStringLiteral("nombreprof")),
         {col(QStringLiteral("Código"), "codigoprof", 80),
          col(QStringLiteral("Nombre del profesional"), "nombreprof", 450),
          col(QStringLiteral("Teléfono de contacto"), "tfno1prof", 180)}},
        {QStringLiteral("TFormScanTratamiento"), QStringLiteral("Buscar TRATAMIENTO"), QStringLiteral("TRATAMIENTO"),
         QStringLiteral("desctrat"), QStringLiteral("codigotrat"),
         filtros(QStringLiteral("codigotrat"), QStringLiteral("Descripción:"), QStringLiteral("desctrat")),
         {col(QStringLiteral("Código"), "codigotrat", 80),
          col(QStringLiteral("Descripción del tratamiento"), "desctrat", 450),
          col(QStringLiteral("Precio"), "preciotrat", 120, cPicPrecio)}},
        {QStringLiteral("TFormScanDiagnostico"), QStringLiteral("Buscar DIAGNÓSTICOS"), QStringLiteral("DIAGNOSTICO"),
         QStringLiteral("nombrepac"), QStringLiteral("codigodiag"),
         filtros(QStringLiteral("codigodiag"), QStringLiteral("Descripción:"), QStringLiteral("descdiag")),
         {col(QStringLiteral("Código"), "codigodiag", 80),
          col(QStringLiteral("Descripción del Diagnóstico"), "descdiag", 330),
          col(QStringLiteral("Nombre del Paciente"), "nombrepac", 300),
          col(QStringLiteral("Precio"), "preciodiag", 120, cPicPrecio)}},
    };
}

} // namespace

TValor TFilasClinica::valor(int nFila, const QString& cCampo) const
{
    // Names are trimmed and lowered because CONSULTACLINICA stores them lower case, so " ID" finds
    // "id". value(n) gives an empty TValor when the row is shorter than the column list.
    const qsizetype n = aCampos.indexOf(cCampo.trimmed().toLower());
    if (n < 0 || nFila < 0 || nFila >= aFilas.size())
        return {};
    return aFilas.at(nFila).value(n);
}

void TFilasClinica::setValor(int nFila, const QString& cCampo, const TValor& v)
{
    const qsizetype n = aCampos.indexOf(cCampo.trimmed().toLower());
    if (n >= 0 && nFila >= 0 && nFila < aFilas.size())
        aFilas[nFila][n] = v;
}

int TFilasClinica::filaDeId(long long nId) const
{
    // A linear scan; ids below 1 are never looked for, so an empty selection maps to -1.
    if (nId > 0)
        for (int i = 0; i < nFilas(); ++i)
            if (valor(i, QStringLiteral("id")).toDecimal().toLongLong() == nId)
                return i;
    return -1;
}

QList<QVariantList> TFilasClinica::variantes() const
{
    QList<QVariantList> a;
    for (const QList<TValor>& f : aFilas) {
        QVariantList v;
        for (const TValor& x : f)
            v << x.toVariant();
        a << v;
    }
    return a;
}

TFilasClinica CONSULTACLINICA(TPGconnection* oCon, const QString& cSql, const QList<TValor>& aParams)
{
    TFilasClinica r;
    // A null connection gives no columns, no rows and lOk false.
    if (!oCon)
        return r;
    TQuery q(oCon);
    r.lOk = q.Query(cSql, aParams);
    // Columns and rows are read whatever the outcome, so lOk is the only sign of failure.
    for (const TCampoSQL& c : q.aStruct())
        r.aCampos << c.cNombre.toLower();
    r.aFilas = q.aRes();
    return r;
}

const QList<TDefScan>& DEFSSCANCLINICA()
{
    // Built once on first use and kept for the whole run, which is what lets DEFSCANCLINICA hand
    // out pointers into it.
    static const QList<TDefScan> a = definirScans();
    return a;
}

const TDefScan* DEFSCANCLINICA(const QString& cDialogo)
{
    for (const TDefScan& d : DEFSSCANCLINICA())
        if (d.cDialogo.compare(cDialogo, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

TMantFichaClinica::TMantFichaClinica(TPGconnection* c, TDefFichaClinica d) : oCon(c), oDef(std::move(d)) {}

TMantFichaClinica::~TMantFichaClinica()
{
    // Destroying the dataset first drops the hooks that capture this, before the process is ended.
    oSQL.reset();
    if (oProceso && oCon)
        TProceso::EndProceso(*oCon, oProceso);
}

bool TMantFichaClinica::New()
{
    if (!oCon)
        return false;
    // The process is begun even when Open then fails; the destructor ends it either way.
    oProceso = TProceso::BeginProceso(*oCon);
    oSQL = std::make_unique<TMySQLdataset>(oCon, oDef.cTabla);
    if (!oSQL->Open())
        return false;
    oSQL->OrdSetFocus(oDef.cCampoCodigo, false);
    // The hooks capture this, so they rely on oSQL being owned and destroyed by this object.
    oSQL->bPreSaveRelations = [this](TMySQLdataset&) { return OnPresaveRelations(); };
    oSQL->bPostSave = [this](TMySQLdataset&) { return OnPostsave(); };
    oSQL->bPreDelete = [this](TMySQLdataset&) { return OnPredelete(); };
    return true;
}

QString TMantFichaClinica::textoCodigo(qint64 n)
{
    // 42 gives "00042". Numbers wider than five digits keep all their digits, so 123456 gives
    // "123456".
    return QString::number(n).rightJustified(ANCHOCODIGO, u'0');
}

TValor TMantFichaClinica::valor(const QString& cSql, const QList<TValor>& aParams) const
{
    if (!oCon)
        return {};
    TQuery q(oCon);
    // A failed statement and an empty result both give a Nulo.
    if (!q.Query(cSql, aParams) || q.nRows() == 0)
        return {};
    return q.valor(0, 0);
}

bool TMantFichaClinica::existeCodigo(const QString& cCodigo) const
{
    // The comparison is exact text, so "5" and "00005" are different codes here.
    return !valor(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = $1 LIMIT 1").arg(oDef.cTabla, oDef.cCampoCodigo),
                  {TValor(cCodigo.trimmed())})
                .esNulo();
}

QString TMantFichaClinica::sigNum()
{
    TNumerador oNum(oCon, serieCodigos(oDef));
    qint64 n = oNum.siguiente();
    // A value of 0 or less from the numerator counts as failure.
    if (n <= 0)
        return QString();
    // A code kept in another form ("5" beside "00005") may hold the number.
    for (int i = 0; i < 1000 && existeCodigo(oNum.codigo(n)); ++i)
        ++n;
    return oNum.codigo(n);
}

QStringList TMantFichaClinica::nombresCompanias() const
{
    QStringList a;
    // Names are trimmed and de-duplicated; null or blank names are left out.
    const TFilasClinica f = CONSULTACLINICA(oCon, QStringLiteral("SELECT DISTINCT btrim(nombrecomp) FROM compania "
                                                                 "WHERE btrim(coalesce(nombrecomp, '')) <> '' "
                                                                 "ORDER BY 1"));
    for (const QList<TValor>& r : f.aFilas)
        a << r.value(0).toTexto();
    return a;
}

QString TMantFichaClinica::codigoActual() const
{
    if (!oSQL)
        return QString();
    return oSQL->get(oDef.cCampoCodigo).toTexto().trimmed();
}

bool TMantFichaClinica::OnPreNew()
{
    if (!oSQL)
        return false;
    // When sigNum fails, the default is an empty code.
    oSQL->SetDefaultValue(oDef.cCampoCodigo, TValor(sigNum()));
    return true;
}

QString TMantFichaClinica::codigoLibre(const QString& cCodigo)
{
    const QString c = cCodigo.trimmed();
    // An empty code or one already stored is replaced by the next free code; otherwise the typed
    // code stands.
    return c.isEmpty() || existeCodigo(c) ? sigNum() : c;
}

bool TMantFichaClinica::OnPresaveRelations()
{
    // Only an appended record needs the number lock; edits pass straight through.
    if (!oSQL || !oSQL->lAppend)
        return true;
    TNumerador oNum(oCon, serieCodigos(oDef));
    // Asignado goes on. Ocupado reports cFichero through the connection's errors. Any other result
    // refuses the save without a message.
    switch (oNum.bloquear()) {
    case TNumerador::TResultado::Asignado:
        break;
    case TNumerador::TResultado::Ocupado:
        oCon->AddError(0, TPublic::textoLockFile(oDef.cFichero));
        return false;
    default:
        return false;
    }
    const QString cCodigo = oSQL->get(oDef.cCampoCodigo).toTexto().trimmed();
    // A typed code that is still free is kept; otherwise the record takes the next free one.
    if (!cCodigo.isEmpty() && !existeCodigo(cCodigo))
        return true;
    const QString cNuevo = sigNum();
    if (cNuevo.isEmpty())
        return false;
    oSQL->set(oDef.cCampoCodigo, TValor(cNuevo));
    return true;
}

bool TMantFichaClinica::OnPredelete()
{
    const QString cCodigo = codigoActual();
    if (cCodigo.isEmpty())
        return true;
    // Guards are checked in order, and the first table holding the code stops the deletion.
    for (const TGuardaBorrado& g : oDef.aGuardas) {
        const TValor v = valor(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = $1 LIMIT 1").arg(g.cTabla, g.cCampo),
                               {TValor(cCodigo)});
        if (!v.esNulo()) {
            MSGSTOP(g.cMensaje, g.cTitulo);
            return false;
        }
    }
    return true;
}

bool TMantFichaClinica::OnBuscar()
{
    if (!oSQL)
        return false;
    // The previous result and its row go in, so the dialog can show them again.
    QVariantMap d{{QStringLiteral("filas"), aFilasBusca}, {QStringLiteral("indice"), nIndiceBusca}};
    // Only a result of 1 counts as a choice.
    if (UI().dialogo(oDef.cDialogoScan, d) != 1)
        return false;
    const long long nId = d.value(QStringLiteral("id")).toLongLong();
    // A missing id or a failed load leaves the stored result unchanged.
    if (nId <= 0 || !oSQL->LoadReg(nId))
        return false;
    aFilasBusca = d.value(QStringLiteral("filas")).toList();
    nIndiceBusca = d.value(QStringLiteral("indice")).toInt();
    QList<long long> aIds;
    for (const QVariant& v : d.value(QStringLiteral("ids")).toList())
        aIds << v.toLongLong();
    // With the result's ids, the dataset moves through them. The index is kept at 1 or above
    // because the dialog counts rows from 1.
    if (!aIds.isEmpty()) {
        oSQL->setAskip(aIds);
        oSQL->setSkipIndex(qMax(1, nIndiceBusca));
    }
    return true;
}

int TMantFichaClinica::calculaEdad(const QDate& dNacimiento, const QDate& dHoy)
{
    if (!dNacimiento.isValid() || !dHoy.isValid())
        return 0;
    int nAnio = dNacimiento.year();
    // A two-digit year taken into the coming century was a birth of the past one.
    if (nAnio > dHoy.year())
        nAnio -= 100;
    int nEdad = dHoy.year() - nAnio;
    // Born 1990-06-15: on 2024-06-14 the age is 34 - 1 = 33, and on 2024-06-15 it is 34.
    if (dHoy.month() < dNacimiento.month() || (dHoy.month() == dNacimiento.month() && dHoy.day() < dNacimiento.day()))
        --nEdad;
    return nEdad;
}

bool TMantFichaClinica::checkCuentaBanco(const QString& cValor)
{
    const TCuentaBanco r = VALIDACUENTABANCO(cValor);
    if (r.lOk)
        return true;
    // When the expected control digits are known, they follow the message on a second line.
    MSGALERT(r.cDigitos.isEmpty() ? MSG_CUENTA_ERRONEA : MSG_CUENTA_ERRONEA + CRLF + MSG_DIGITO_CONTROL + r.cDigitos,
             TIT_ATENCION_EXCLAMA);
    return false;
}
