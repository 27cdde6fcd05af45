/*
 * Loads the single row of table datosemp into the TDatosemp fields, writing a default row first
 * when the table is empty. From the row's digit and decimal columns it builds the edit masks and
 * the rounding used to compare amounts. Load calls leer, which may call saveDefault; on an
 * undefined-column error Load has the company schema checked and reads once more. leer fills aEnt
 * and aDec before construirMascaras, and the masks before createPictures, because each step reads
 * what the one before it produced. The row's logo bytes become files in the cache folder named
 * after p_empact, which Load sets before reading.
 */
#include "shell/TDatosemp.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "db/TCatalogo.h"
#include "db/TIniEmpresa.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

// Empty until a screen module assigns it; saveLogoToDisk tests it before calling.
std::function<bool(const QString&, const QString&)> TDatosemp::bGirarLogo;

namespace {

// Default integer digits of each kind when its column holds 0.
constexpr std::array<int, 9> kEntDefecto{0, 5, 5, 7, 5, 5, 7, 8, 9};
// Decimals before any row is read.
constexpr std::array<int, 9> kDecDefecto{0, 1, 2, 2, 1, 2, 2, 2, 2};
// Digits and decimals columns of each kind.
const char* const kColEnt[9] = {"", "nvecant", "nveprec", "nvetlin", "ncecant", "nceprec", "ncetlin", "netdocvto",
                                "neacumula"};
// Entry k of kColEnt and kColDec names the column pair of number kind k. saveDefault and leer walk
// both arrays together over 1 to 8, so their order must match aEnt, aDec and the masks in
// construirMascaras.
const char* const kColDec[9] = {"", "nvdcant", "nvdprec", "nvdtlin", "ncdcant", "ncdprec", "ncdtlin", "ndtdocvto",
                                "ndacumula"};

// Trims and lowercases the database name, strips the catalog's company prefix when present, then
// uppercases the rest; with no connection the result is empty.
QString mayorNombre(const TPGconnection* oCon)
{
    QString e = oCon ? oCon->cDatabase().trimmed().toLower() : QString();
    if (e.startsWith(TCatalogo::PREFIJO_EMPRESA))
        e = e.mid(TCatalogo::PREFIJO_EMPRESA.size());
    return e.toUpper();
}

// The company code goes into file names: only the characters a code may have.
bool codigoSeguro(const QString& c)
{
    // The pattern is anchored, so the whole code must be 1 to 20 ASCII letters or digits. An empty
    // code, or one holding a dot or a path separator, fails, and the logo methods then touch no
    // file.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]{1,20}$"));
    return re.match(c).hasMatch();
}

} // namespace

TDatosemp::TDatosemp()
{
    // These defaults make the masks usable before any Load; leer overwrites both arrays from the
    // row and rebuilds the masks.
    aEnt = kEntDefecto;
    aDec = kDecDefecto;
    construirMascaras();
}

QString TDatosemp::creamasc(const QString& cTipo, int nDigitos, int nDecimales, bool lMiles, bool lBlancoCero,
                            bool lIzquierda)
{
    // Only type "N" (any case, surrounding spaces ignored) with at least one digit gives a mask;
    // anything else returns an empty string.
    if (cTipo.trimmed().toUpper() != u"N" || nDigitos <= 0)
        return QString();
    // Right-aligned masks use one "9" per digit; left-aligned ones use "-" for every digit but the
    // last, which is "&".
    QString m = lIzquierda ? QString(nDigitos - 1, u'-') + u'&' : QString(nDigitos, u'9');
    // Commas are inserted from the right every three characters and never at position 0. "9999999"
    // has size 7, so inserts happen at 4 and then 1, giving "9,999,999".
    if (lMiles)
        for (int n = static_cast<int>(m.size()) - 3; n >= 1; n -= 3)
            m.insert(n, u',');
    // Example with 5 digits, 3 decimals, separators and the other defaults: "99999" becomes
    // "99,999", then "99,999.999", then "@Z 99,999.999". Left-aligned, the same input gives
    // "--,--&.###" with no "@Z".
    if (nDecimales != 0)
        m += u'.' + QString(nDecimales, lIzquierda ? u'#' : u'9');
    if (lBlancoCero && !lIzquierda)
        m.prepend(QStringLiteral("@Z "));
    return m;
}

void TDatosemp::construirMascaras()
{
    // Right-aligned masks keep blank-for-zero on by default; left-aligned ones pass all three
    // flags.
    auto der = [this](int n) { return creamasc(QStringLiteral("N"), aEnt[n], aDec[n], true); };
    auto izq = [this](int n) { return creamasc(QStringLiteral("N"), aEnt[n], aDec[n], true, true, true); };
    cVcantidad = der(1), cVLcantidad = izq(1);
    cVprecio = der(2), cVLprecio = izq(2);
    cVtlinea = der(3), cVLtlinea = izq(3);
    cCcantidad = der(4), cCLcantidad = izq(4);
    cCprecio = der(5), cCLprecio = izq(5);
    cCtlinea = der(6), cCLtlinea = izq(6);
    cTdocVto = der(7), cTLdocVto = izq(7);
    cAcumula = der(8), cLAcumula = izq(8);
    // Document comparisons round to the decimals of kind 7, whose mask is cTdocVto; nCero is zero
    // at that precision.
    nRound = aDec[7];
    nCero = TDecimal(0).round(nRound);
}

QString TDatosemp::DevMasc(int n) const
{
    // Index 0 is null. The range test below keeps it, and any n outside 1 to 8, from being
    // dereferenced. Only right-aligned masks are returned.
    const QString* a[9] = {nullptr,    &cVcantidad, &cVprecio, &cVtlinea, &cCcantidad,
                           &cCprecio,  &cCtlinea,   &cTdocVto, &cAcumula};
    return n >= 1 && n <= 8 ? *a[n] : QString();
}

bool TDatosemp::CompValor(const TValor& a, const TDecimal& b) const
{
    // A null value counts as a match, so isCero is also true for a missing value.
    if (a.esNulo())
        return true;
    // Both sides are rounded first: with nRound 2, a stored 0.004 and a b of 0 both become 0.00
    // and compare equal.
    return a.toDecimal().round(nRound) == b.round(nRound);
}

TDecimal TDatosemp::ImpDivInf() const
{
    // PESETA returns 166.386 as it stands and EURO returns its inverse rounded to 20 decimals; any
    // other name gives nValorDiv, which leer derives from cDivisa.
    const TDecimal nPeseta = TDecimal::val(QStringLiteral("166.386"));
    if (cMoneda == PESETA)
        return nPeseta;
    if (cMoneda == EURO)
        return (TDecimal(1) / nPeseta).round(20);
    return nValorDiv;
}

void TDatosemp::createPictures()
{
    // Cleared first, so loading another company keeps no masks from the previous one.
    oListaPicture.clear();
    oListaPicture.addArray(creamasc(QStringLiteral("N"), 7, aDec[1], true),
                           {"stockini", "tcantcl", "tcantpro", "max", "min"});
    // All these amount fields share cTdocVto, so changing kind 7's digits or decimals in the row
    // changes every one of them.
    oListaPicture.addArray(cTdocVto,
                           {"tdtogral", "tdtopp",   "portes",     "acuenta",  "base1",   "base2",    "base3",
                            "base4",    "base5",    "base6",      "impbruto", "ttdtos",  "netofcli", "ptsreten",
                            "tptsiva",  "tptsre",   "tfaccl",     "tfacpro",  "impg1",   "impg2",    "impg3",
                            "impg4",    "impg5",    "impg6",      "netofpro", "saldoant", "ev",      "efectivo",
                            "tarjeta",  "vale",     "te",         "sv",       "ts",      "eb",       "sb",
                            "ec",       "sp",       "ptst",       "ptsr",     "totalcobro", "totalv", "descuadr",
                            "totalpc",  "comentac", "sibanco",    "ptsmovb",  "sabanco"});
    // addPict lowercases each name, so "dtoGral" is stored as "dtogral" and getPict finds it in
    // any case.
    oListaPicture.addArray(QStringLiteral("@Z 99.9"), {"dtoGral", "dtoPP", "retencio"});
    oListaPicture.addArray(QStringLiteral("@Z 999"), {"nvenci", "dias1", "dias2", "diapago1", "diapago2", "diapago3"});
    oListaPicture.addArray(QStringLiteral("99/99/99"), {"fechac", "f1c", "f2c"});
    oListaPicture.addArray(QStringLiteral("99:99"), {"horac", "dhora", "hhora"});
    oListaPicture.addArray(cVprecio, {"pvp1", "pvp2", "pvp3", "ptsgana1", "ptsgana2", "ptsgana3"});
    oListaPicture.addArray(cCprecio, {"pmpini", "pmp", "pc1", "pc2", "pc3", "ultpc"});
}

bool TDatosemp::saveDefault(TPGconnection* oCon)
{
    if (!oCon)
        return false;
    QStringList aCol;
    QList<TValor> aVal;
    // Column names and values are collected in step, so the n-th value fills the n-th placeholder.
    auto poner = [&](const char* c, const TValor& v) {
        aCol << QString::fromLatin1(c);
        aVal << v;
    };
    poner("conlogo", QStringLiteral("S"));
    // The last two digits of the current year, zero-padded: a year ending in 5 gives "05".
    poner("anioej", QString::number(TReloj::hoy().year() % 100).rightJustified(2, u'0'));
    poner("mesini", QStringLiteral("1"));
    poner("ventas", QStringLiteral("700000000"));
    poner("caja", QStringLiteral("570000000"));
    poner("bancoc", QStringLiteral("572000000"));
    poner("compras", QStringLiteral("600000000"));
    poner("dtoppv", QStringLiteral("706000000"));
    poner("portesv", QStringLiteral("759000000"));
    poner("dtoppc", QStringLiteral("606000000"));
    poner("retenc", QStringLiteral("475100000"));
    poner("retenv", QStringLiteral("473000000"));
    poner("letracli", QStringLiteral("431"));
    poner("pagarecl", QStringLiteral("434"));
    poner("efdescon", QStringLiteral("4311"));
    poner("deudasef", QStringLiteral("520800000"));
    poner("gastocom", QStringLiteral("664200000"));
    poner("otrosgas", QStringLiteral("669000000"));
    poner("letrapro", QStringLiteral("401"));
    poner("pagarepr", QStringLiteral("404"));
    poner("nivelc", QStringLiteral("9"));
    poner("tarifa", QStringLiteral("P"));
    // Entry i of these tables feeds the columns ivaNemp, recNemp, cvivaN and ccivaN for slot N =
    // i; index 0 is a filler so the loop can run 1 to 6.
    const char* iva[] = {"", "21", "10", "4", "5", "0", "0"};
    const char* rec[] = {"", "5.2", "1.4", "0.5", "0.62", "0", "0"};
    const char* cta[] = {"", "000021", "000010", "000004", "000005", "000000", "000000"};
    for (int i = 1; i <= 6; ++i) {
        aCol << QStringLiteral("iva%1emp").arg(i) << QStringLiteral("rec%1emp").arg(i)
             << QStringLiteral("cviva%1").arg(i) << QStringLiteral("cciva%1").arg(i);
        // The sales account is "477" and the purchase account "472", each followed by that slot's
        // cta digits: slot 1 gives "477000021" and "472000021".
        aVal << TValor(TDecimal::val(QString::fromLatin1(iva[i]))) << TValor(TDecimal::val(QString::fromLatin1(rec[i])))
             << TValor(QStringLiteral("477") + QString::fromLatin1(cta[i]))
             << TValor(QStringLiteral("472") + QString::fromLatin1(cta[i]));
    }
    // Kinds 1 to 6 default to 5 digits and 3 decimals; kinds 7 and 8 default to 7 digits and 2
    // decimals.
    for (int k = 1; k <= 8; ++k) {
        aCol << QString::fromLatin1(kColEnt[k]) << QString::fromLatin1(kColDec[k]);
        aVal << TValor(k <= 6 ? 5 : 7) << TValor(k <= 6 ? 3 : 2);
    }
    // The two logical columns only when the table has them (older schemas).
    TQuery q(oCon);
    // The schema searched is the lowercased database name. Each column found is added,
    // configlcodartnum as true and manualpmp as false. If this query fails, neither is added and
    // the insert goes ahead without them.
    if (q.Query(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = $1 "
                               "AND table_name = 'datosemp' AND column_name IN ('configlcodartnum','manualpmp')"),
                {TValor(oCon->cDatabase().trimmed().toLower())})) {
        for (int i = 0; i < q.nRows(); ++i) {
            const QString c = q.valor(i, 0).toTexto().trimmed();
            aCol << c;
            aVal << TValor(c == u"configlcodartnum");
        }
    }
    // One placeholder per collected column: three columns give "$1,$2,$3".
    QStringList aMarcas;
    for (int i = 1; i <= aCol.size(); ++i)
        aMarcas << QStringLiteral("$%1").arg(i);
    // WHERE NOT EXISTS makes the insert write the row only while datosemp is empty; when a row
    // exists it inserts nothing.
    const QString cSql = QStringLiteral("INSERT INTO datosemp (") + aCol.join(u',') + QStringLiteral(") SELECT ") +
                         aMarcas.join(u',') + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM datosemp)");
    // One default row even when two terminals start together on a new company.
    oCon->BeginTrans();
    // A failure to get the lock or to run the insert rolls back and returns false; otherwise the
    // result is that of EndTrans.
    if (!oCon->bloquearClave(QStringLiteral("datosemp:") + oCon->cDatabase(), 30000) || !oCon->exec(cSql, aVal)) {
        oCon->RollBack();
        return false;
    }
    return oCon->EndTrans();
}

bool TDatosemp::leer(TPGconnection* oCon, bool* lFaltaCampo)
{
    *lFaltaCampo = false;
    const TDefTabla* def = TCatalogo::tabla(QStringLiteral("datosemp"));
    // With a catalog definition, the exact column list is selected, so a column the catalog knows
    // but the table lacks fails with an undefined-column error; without one, "*" is used.
    const QString cCols = def ? def->columnasComa() : QStringLiteral("*");
    TQuery q(oCon);
    // If several rows exist, the one with the lowest id is read.
    const QString cSql = QStringLiteral("SELECT ") + cCols + QStringLiteral(" FROM datosemp ORDER BY id LIMIT 1");
    const bool lMostrar = oCon->lShowMsgErroresInternos;
    oCon->lShowMsgErroresInternos = false; // a missing column is handled below, not shown as an SQL error
    bool lOk = q.Query(cSql);
    // Restored right after the query and before any return, so the flag does not stay off.
    oCon->lShowMsgErroresInternos = lMostrar;
    if (!lOk) {
        *lFaltaCampo = q.cSqlState() == u"42703"; // undefined column
        return false;
    }
    if (q.nRows() == 0) {
        // An empty table gets the default row and is read again with the same statement; failure
        // at either step returns false with lFaltaCampo still false.
        if (!saveDefault(oCon) || !q.Query(cSql) || q.nRows() == 0)
            return false;
    }
    auto t = [&q](const char* c) { return q.valor(0, QString::fromLatin1(c)).toTexto().trimmed(); };
    auto n = [&q](const QString& c) { return q.valor(0, c).toDecimal(); };

    configLcodartNUM = q.valor(0, QStringLiteral("configlcodartnum")).toLogico();
    manualPMP = q.valor(0, QStringLiteral("manualpmp")).toLogico();
    p_nomemp = t("nomemp"), p_diremp = t("diremp"), p_pobemp = t("pobemp"), p_provemp = t("provemp");
    p_cpemp = t("cpemp"), p_cifemp = t("cifemp");
    p_tfno = t("tfno"), p_fax = t("fax"), p_email = t("email"), p_pagweb = t("pagweb");
    p_conlogo = t("conlogo"), p_nomlogo = t("nomlogo");
    p_anioej = t("anioej"), p_mesini = t("mesini");
    p_ventas = t("ventas"), p_caja = t("caja"), p_bancoc = t("bancoc"), p_compras = t("compras");
    p_dtosv = t("dtosv"), p_dtoppv = t("dtoppv"), p_portesv = t("portesv");
    p_dtosc = t("dtosc"), p_dtoppc = t("dtoppc");
    p_retenc = t("retenc"), p_retenv = t("retenv");
    p_letracli = t("letracli"), p_pagarecl = t("pagarecl"), p_efdescon = t("efdescon");
    p_deudasef = t("deudasef"), p_gastocom = t("gastocom"), p_otrosgas = t("otrosgas");
    p_letrapro = t("letrapro"), p_pagarepr = t("pagarepr");
    p_docventa = t("docventa"), p_serieven = t("serieven"), p_doccompr = t("doccompr"), p_seriecom = t("seriecom");
    p_nivelc = t("nivelc").toInt();
    for (int i = 1; i <= 6; ++i) {
        p_iva[i] = n(QStringLiteral("iva%1emp").arg(i));
        p_rec[i] = n(QStringLiteral("rec%1emp").arg(i));
        p_cviva[i] = q.valor(0, QStringLiteral("cviva%1").arg(i)).toTexto().trimmed();
        p_cciva[i] = q.valor(0, QStringLiteral("cciva%1").arg(i)).toTexto().trimmed();
    }
    const QString cTarifa = t("tarifa");
    // Only "1" and "2" map to themselves; anything else, including the default "P", gives 3.
    p_fijo = cTarifa == u"1" ? 1 : cTarifa == u"2" ? 2 : 3;

    const QString cMon = q.valor(0, QStringLiteral("cmoneda")).toTexto();
    // An empty or blank cmoneda means PESETA; otherwise only trailing whitespace is removed before
    // ImpDivInf compares the name.
    cMoneda = cMon.trimmed().isEmpty() ? PESETA : QString(cMon).remove(QRegularExpression(QStringLiteral("\\s+$")));
    const QString cDiv = t("cdivisa");
    cDivisa = cDiv.isEmpty() ? EURO : cDiv;
    // 1 when the second currency is PESETA, 166.386 otherwise.
    nValorDiv = cDivisa == PESETA ? TDecimal(1) : TDecimal::val(QStringLiteral("166.386"));

    for (int k = 1; k <= 8; ++k) {
        const int nEnt = n(QString::fromLatin1(kColEnt[k])).toInt();
        // A digits column of 0 falls back to kEntDefecto, but decimals are taken as stored, so 0
        // decimals stays 0.
        aEnt[k] = nEnt == 0 ? kEntDefecto[k] : nEnt;
        aDec[k] = n(QString::fromLatin1(kColDec[k])).toInt();
    }
    // Must come after the loop, because the masks and nRound read aEnt and aDec.
    construirMascaras();

    cprenif = t("prenif"), cprenom = t("prenom"), cpredom = t("predom"), cpreplaza = t("preplaza");
    cpreposta = t("preposta"), cprencuen = t("prencuen"), cpresufij = t("presufij"), cpreine = t("preine");

    // Old logo files are removed first, so a company without logo bytes keeps none from an earlier
    // load; a failed write is not reported by leer.
    delLogoDisk();
    const QByteArray logo = q.valor(0, QStringLiteral("logo")).toBytes();
    if (!logo.isEmpty())
        saveLogoToDisk(logo);
    // Comes last, because several field groups use the masks just rebuilt.
    createPictures();
    return true;
}

bool TDatosemp::Load(TPGconnection* oCon, TIniEmpresa* oIni)
{
    // p_empact is updated even when the method then returns false; with no connection it becomes
    // empty.
    p_empact = mayorNombre(oCon);
    if (!oCon || !oCon->lConnect())
        return false;
    bool lFaltaCampo = false;
    if (leer(oCon, &lFaltaCampo))
        return true;
    // Only an undefined-column error, with a schema checker available, gets a second attempt; that
    // retry happens once and its result is final.
    if (!lFaltaCampo || !oIni)
        return false;
    MSGINFO(MSG_FALTA_CAMPO);
    WAITON(MSG_RECREANDO);
    oIni->checkEmpresa();
    WAITOFF();
    return leer(oCon, &lFaltaCampo);
}

QString TDatosemp::carpetaCache()
{
    return RUTADATOS(QStringLiteral("cache\\"));
}

QString TDatosemp::getNameLogo() const
{
    // The code is lowercased: for p_empact "ABC" the name is "logo_abc.jpg".
    return QStringLiteral("logo_") + p_empact.toLower() + QStringLiteral(".jpg");
}

QString TDatosemp::getNameLogoApaisado() const
{
    return QStringLiteral("logoapaisado_") + p_empact.toLower() + QStringLiteral(".jpg");
}

bool TDatosemp::saveLogoToDisk(const QByteArray& bytes)
{
    if (!codigoSeguro(p_empact))
        return false;
    const QString cCarpeta = carpetaCache();
    QDir().mkpath(cCarpeta);
    const QString cLogo = QDir(cCarpeta).filePath(getNameLogo());
    QFile f(cLogo);
    // A failed open or a short write returns false, and no landscape copy is made.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    // Without a rotation callback, writing the plain logo counts as success; with one, its result
    // is returned.
    return !bGirarLogo || bGirarLogo(cLogo, QDir(cCarpeta).filePath(getNameLogoApaisado()));
}

void TDatosemp::delLogoDisk()
{
    if (!codigoSeguro(p_empact))
        return;
    const QDir d(carpetaCache());
    QFile::remove(d.filePath(getNameLogo()));
    QFile::remove(d.filePath(getNameLogoApaisado()));
}
