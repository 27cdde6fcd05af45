#pragma once
// "Orden Fabricación" (action "Fordenfab"): manufacturing orders on
// TMantOrdenFab, with their search (TFormScanOrdenFab), the print of the
// order and its parts, the workshop notes and F7 stock per warehouse.
#include "masterdata/forms/TFormScanMaestro.h"
#include "production/TMantOrdenFab.h"
#include "sales/forms/TFormDocVenta.h"

inline const QString DLG_SCANORDENFAB = QStringLiteral("TFormScanOrdenFab");

class TFormOrdenFab : public TFormDocVenta {
    Q_OBJECT
public:
    explicit TFormOrdenFab(TfrmPadreFicha2* oPagina);
    TMantOrdenFab* oTmant() const { return static_cast<TMantOrdenFab*>(oMantDoc.get()); }
    bool validNumero(qint64 nNumero) override { return oTmant()->validNumPre(nNumero); }

protected:
    TMantDoc* crearMant() override;
    void crearBotones() override;
};

class TFormScanOrdenFab : public TFormScanMaestro {
    Q_OBJECT
public:
    explicit TFormScanOrdenFab(TPGconnection* oCon, QWidget* oPadre = nullptr);
    TEdit *oSerie = nullptr, *oNumero = nullptr, *oCliente = nullptr;
    QWidget* oFecha = nullptr;
    TComboBox* oEstado = nullptr;
    void filtrarEstado(const QString& cLetra);

    inline static const QString CABECERA = QStringLiteral("Búsqueda Órdenes de fabricación");
    inline static const QString VISTA = QStringLiteral("tipodoc='OF'");

protected:
    void salida(QVariantMap& datos) const override;
};

void INSTALARORDENFABQT();
