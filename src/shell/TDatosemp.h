#pragma once
// The current company's settings (the one row of table datosemp) in memory:
// identity, the six VAT and surcharge slots with their ledger accounts, the
// ledger level and default accounts, the digits and decimals of quantities,
// prices and amounts with the edit masks built from them, the currency pair,
// the remittance presenter and the logo files in the layout cache.
#include "base/TDecimal.h"
#include "base/TValor.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class TPGconnection;
class TIniEmpresa;

// Edit masks by field name (names compared in any case).
class TListaPict {
public:
    void addPict(const QString& cCampo, const QString& cMascara) { aMascaras_.insert(cCampo.toLower(), cMascara); }
    void addArray(const QString& cMascara, const QStringList& aCampos)
    {
        for (const QString& c : aCampos)
            addPict(c, cMascara);
    }
    QString getPict(const QString& cCampo) const { return aMascaras_.value(cCampo.toLower()); }
    bool contiene(const QString& cCampo) const { return aMascaras_.contains(cCampo.toLower()); }
    void clear() { aMascaras_.clear(); }

private:
    QHash<QString, QString> aMascaras_;
};

class TDatosemp {
public:
    TDatosemp();

    // Reads the row of the company connection and builds everything: a
    // missing column makes one full check of the company schema (oIni) and a
    // second attempt; an empty table gets the default row.
    bool Load(TPGconnection* oCon, TIniEmpresa* oIni = nullptr);
    // Writes the default row when the table has none (two terminals starting
    // together write one).
    bool saveDefault(TPGconnection* oCon);

    // Mask of number kind n (1 to 8); "" otherwise.
    QString DevMasc(int n) const;
    // True when a is empty (no value) or equal to b at the document decimals.
    bool CompValor(const TValor& a, const TDecimal& b = TDecimal(0)) const;
    bool isCero(const TValor& a) const { return CompValor(a, TDecimal(0)); }
    // Factor to print an amount in the other currency.
    TDecimal ImpDivInf() const;
    // An edit mask: type "N", integer digits, decimals, thousands separators,
    // "@Z" (blank for zero), left-aligned; any other type gives "".
    static QString creamasc(const QString& cTipo, int nDigitos, int nDecimales = 0, bool lMiles = false,
                            bool lBlancoCero = true, bool lIzquierda = false);
    int getDecCantVenta() const { return aDec[1]; }
    int getDecPrecVenta() const { return aDec[2]; }
    int getDecLineaVenta() const { return aDec[3]; }

    // Logo files in the layout cache: the bytes as they are, and the same
    // picture turned 270 degrees (for landscape layouts).
    bool saveLogoToDisk(const QByteArray& bytes);
    void delLogoDisk();
    QString getNameLogo() const;
    QString getNameLogoApaisado() const;
    // The folder of the layout cache (the data folder's "cache/").
    static QString carpetaCache();
    // Turns the picture (a screen module sets it: pictures need the GUI
    // library). Without it the landscape file is not written.
    static std::function<bool(const QString& cOrigen, const QString& cDestino)> bGirarLogo;

    // Builds the field-mask list.
    void createPictures();

    QString p_empact; // current company code, upper case
    // Tickets print the company's name and tax id: the first charge of a
    // session without them says so, once for this company.
    bool lAvisoDatosTicket = false;
    bool configLcodartNUM = true;
    bool manualPMP = false;
    QString p_nomemp, p_diremp, p_pobemp, p_provemp, p_cpemp, p_cifemp;
    QString p_tfno, p_fax, p_email, p_pagweb;
    QString p_conlogo, p_nomlogo;
    QString p_anioej, p_mesini;
    QString p_ventas, p_caja, p_bancoc, p_compras;
    QString p_dtosv, p_dtoppv, p_portesv;
    QString p_dtosc, p_dtoppc;
    QString p_retenc, p_retenv;
    QString p_letracli, p_pagarecl, p_efdescon;
    QString p_deudasef, p_gastocom, p_otrosgas;
    QString p_letrapro, p_pagarepr;
    QString p_docventa, p_serieven, p_doccompr, p_seriecom;
    int p_nivelc = 9;
    // VAT slots 1 to 6 (index 0 unused).
    std::array<TDecimal, 7> p_iva{};
    std::array<TDecimal, 7> p_rec{};
    std::array<QString, 7> p_cviva{};
    std::array<QString, 7> p_cciva{};
    int p_fijo = 3;
    QString cMoneda = QStringLiteral("Peseta");
    QString cDivisa = QStringLiteral("Euro");
    TDecimal nValorDiv = TDecimal::val(QStringLiteral("166.386"));
    // Integer digits and decimals of the eight number kinds (index 1 to 8).
    std::array<int, 9> aEnt{};
    std::array<int, 9> aDec{};
    QString cVcantidad, cVLcantidad, cVprecio, cVLprecio, cVtlinea, cVLtlinea;
    QString cCcantidad, cCLcantidad, cCprecio, cCLprecio, cCtlinea, cCLtlinea;
    QString cTdocVto, cTLdocVto, cAcumula, cLAcumula;
    QString cprenif, cprenom, cpredom, cpreplaza, cpreposta, cprencuen, cpresufij, cpreine;
    int nRound = 2;
    TDecimal nCero;
    TListaPict oListaPicture;

    inline static const QString MSG_FALTA_CAMPO = QStringLiteral("Error no existe algún campo");
    inline static const QString MSG_RECREANDO = QStringLiteral("Recreando toda la estructura de datos...");
    inline static const QString PESETA = QStringLiteral("Peseta");
    inline static const QString EURO = QStringLiteral("Euro");

private:
    bool leer(TPGconnection* oCon, bool* lFaltaCampo);
    void construirMascaras();
};
