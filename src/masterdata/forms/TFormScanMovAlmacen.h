#pragma once
// Search of stock transfers between warehouses: from a transfer number and
// from a date (by default the first day of the company's fiscal year).
#include "masterdata/forms/TFormScanMaestro.h"

#include <QDate>

class TDateEdit;

class TFormScanMovAlmacen : public TFormScanMaestro {
    Q_OBJECT
public:
    explicit TFormScanMovAlmacen(TPGconnection* oCon, QWidget* oPadre = nullptr);

    TEdit* oNumero = nullptr;
    TDateEdit* oFecha = nullptr;

    inline static const QString CAPTION = QStringLiteral("Busca Movimientos");
    inline static const QString CABECERA = QStringLiteral("Búsqueda Movimientos entre Almacenes");
    // 1 January of the fiscal year whose two digits are given (the century
    // pivot applies); the current year when they are not two digits.
    static QDate inicioEjercicio(const QString& cAnioej);

protected:
    void salida(QVariantMap& datos) const override;
};
