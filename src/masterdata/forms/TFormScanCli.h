/*
 * Declares the customer dialog's two filter edits, its caption and heading texts, and the override
 * that writes the chosen row's values back.
 */
#pragma once
// Cliente search: code and name.
#include "masterdata/forms/TFormScanMaestro.h"

class TFormScanCli : public TFormScanMaestro {
    Q_OBJECT
public:
    explicit TFormScanCli(TPGconnection* oCon, QWidget* oPadre = nullptr);

    TEdit* oCodigo = nullptr;
    TEdit* oNombre = nullptr;

    inline static const QString CAPTION = QStringLiteral("Buscar Cliente");
    inline static const QString CABECERA = QStringLiteral("Búsqueda de  Clientes");

protected:
    void salida(QVariantMap& datos) const override;
};
