#pragma once
// The search dialogs of the customer documents on the generic search
// dialog: quotes and orders ("TFormScanPrecli"), delivery notes
// ("TFormScanAlbcli") and invoices ("TFormScanFaccli"). Filters by series,
// number, customer and date, and by state where the document has one;
// the chosen row's id goes back to the record page.
#include "masterdata/forms/TFormScanMaestro.h"

class TComboBox;

inline const QString DLG_SCANPRECLI = QStringLiteral("TFormScanPrecli");
inline const QString DLG_SCANALBCLI = QStringLiteral("TFormScanAlbcli");
inline const QString DLG_SCANFACCLI = QStringLiteral("TFormScanFaccli");
inline const QString ESTADO_TODOS = QStringLiteral("_TODOS_");

class TFormScanDocVenta : public TFormScanMaestro {
    Q_OBJECT
public:
    // cTabla "precli", "albcli" or "faccli".
    TFormScanDocVenta(TPGconnection* oCon, const QString& cTabla, QWidget* oPadre = nullptr);

    TEdit *oSerie = nullptr, *oNumero = nullptr, *oCliente = nullptr;
    QWidget* oFecha = nullptr;
    TComboBox* oEstado = nullptr; // orders and notes

    // The state filter: "" all, else the state letter.
    void filtrarEstado(const QString& cLetra);

protected:
    void salida(QVariantMap& datos) const override;

private:
    QString cVista_, cCampoEstado_, cSerie_, cNumero_;
};

void REGISTRARDIALOGOSVENTA();
