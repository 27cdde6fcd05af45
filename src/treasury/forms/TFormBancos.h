#pragma once
// The record page "Bancos" (action "FBancosTPV") on table "banco": code,
// name, the 20-digit account number with its control digits checked, and
// the balances; and its search, the small pick list "Fichero de Bancos".
#include "masterdata/forms/TPanelMaestro.h"
#include "treasury/TMantBancos.h"
#include "ui/TForm.h"

class TBrowse;

class TFormBancos : public TPanelMaestro {
    Q_OBJECT
public:
    explicit TFormBancos(TfrmPadreFicha2* oPagina);

    TMantBancos oMant;
    inline static const QString TITULO = QStringLiteral("Bancos");
    inline static const QString MASCARA_CCC = QStringLiteral("@R 9999-9999-99-9999999999");

protected:
    void CreateForm() override;
};

class TFormScanBancos : public TForm {
    Q_OBJECT
public:
    TFormScanBancos(const QList<std::tuple<qint64, QString, QString>>& aBancos, QWidget* oPadre = nullptr);
    TBrowse* oBrw = nullptr;
    qint64 nId() const;

private:
    QList<std::tuple<qint64, QString, QString>> aBancos_;
};

void INSTALARBANCOSQT();
