/*
 * Declares the quantity keypad, which keeps the edited amount in nCantidad and confirms it through
 * aceptar(), and the ticket search, which reuses the master scan form with its own title, filter
 * and salida override.
 */
#pragma once
// The two dialogs of the desk ticket screen that its controller opens by
// name: the quantity keypad ("TFormModiCantidadTPVcash") and the ticket
// search ("TFormScanTPV").
#include "base/TDecimal.h"
#include "masterdata/forms/TFormScanMaestro.h"
#include "ui/TForm.h"

class QPushButton;
class TEdit;
class TtecladoCobros;

inline const QString TIT_INTRODUZCA_CANTIDAD = QStringLiteral("INTRODUZCA CANTIDAD");

class TFormModiCantidadTPVcash : public TForm {
    Q_OBJECT
public:
    explicit TFormModiCantidadTPVcash(const TDecimal& nCantidad, QWidget* oPadre = nullptr);
    // The amount being edited, seeded from the constructor's nCantidad argument.
    TDecimal nCantidad;
    TEdit* oGetCantidad = nullptr;
    TtecladoCobros* oTeclado = nullptr;
    QPushButton* oBtnAceptar = nullptr;
    QPushButton* oBtnCancelar = nullptr;
    void aceptar();
};

class TFormScanTPV : public TFormScanMaestro {
    Q_OBJECT
public:
    explicit TFormScanTPV(TPGconnection* oCon, QWidget* oPadre = nullptr);
    TEdit* oSerie = nullptr;
    TEdit* oNumero = nullptr;
    TEdit* oCliente = nullptr;
    QWidget* oFecha = nullptr;

    inline static const QString CABECERA = QStringLiteral("Búsqueda Tickets de Venta");
    // Filter condition that limits the search to rows whose tipodoc is 'SV' and whose modulo is
    // 'TPV'.
    inline static const QString VISTA = QStringLiteral("tipodoc='SV' AND modulo='TPV'");

protected:
    // Overrides the master scan's salida hook; being const, it can only write into the caller's
    // datos map, not change the form.
    void salida(QVariantMap& datos) const override;
};

void REGISTRARDIALOGOSTPV();
