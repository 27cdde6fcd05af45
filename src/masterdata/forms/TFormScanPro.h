/*
 * Declares the supplier dialog's two filter edits, its caption and heading texts, and the override
 * that writes the chosen row's values back.
 */
#pragma once
// Proveedor search: code and name.
#include "masterdata/forms/TFormScanMaestro.h"

class TFormScanPro : public TFormScanMaestro {
    Q_OBJECT
public:
    explicit TFormScanPro(TPGconnection* oCon, QWidget* oPadre = nullptr);

    TEdit* oCodigo = nullptr;
    TEdit* oNombre = nullptr;

    inline static const QString CAPTION = QStringLiteral("Buscar Proveedor");
    inline static const QString CABECERA = QStringLiteral("Búsqueda de  Proveedores");

protected:
    void salida(QVariantMap& datos) const override;
};
