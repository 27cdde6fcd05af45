#pragma once
// Searches of purchase documents: supplier orders, received notes and
// supplier invoices, by series, number, supplier, the supplier's own number
// and from a date; orders and notes also by state.
#include "masterdata/forms/TFormScanMaestro.h"

class TComboBox;
class TDateEdit;

inline const QString DLG_SCANPEDPRO = QStringLiteral("TFormScanPedPro");
inline const QString DLG_SCANALBPRO = QStringLiteral("TFormScanAlbPro");
inline const QString DLG_SCANFACPRO = QStringLiteral("TFormScanFacPro");

class TFormScanCompra : public TFormScanMaestro {
    Q_OBJECT
public:
    // cSerie, cNumero: the header's key columns; aEstados: the state filter's
    // items (the first is every state), empty for none.
    TFormScanCompra(TPGconnection* oCon, const QString& cTabla, const QString& cTipo, const QString& cSerie,
                    const QString& cNumero, const QString& cCaption, const QString& cCabecera,
                    const QString& cEtiquetaNumero, const QString& cEtiquetaNfacpr, const QString& cCampoEstado,
                    const QStringList& aEstados, QWidget* oPadre = nullptr);

    TEdit* oSerie = nullptr;
    TEdit* oNumero = nullptr;
    TEdit* oProveedor = nullptr;
    TEdit* oNfacpr = nullptr;
    TDateEdit* oFecha = nullptr;
    TComboBox* oEstado = nullptr;

protected:
    void salida(QVariantMap& datos) const override;
    QString cSerie_, cNumero_, cCampoEstado_;
};

class TFormScanPedPro : public TFormScanCompra {
    Q_OBJECT
public:
    explicit TFormScanPedPro(TPGconnection* oCon, QWidget* oPadre = nullptr);
};

class TFormScanAlbPro : public TFormScanCompra {
    Q_OBJECT
public:
    explicit TFormScanAlbPro(TPGconnection* oCon, QWidget* oPadre = nullptr);
};

class TFormScanFacPro : public TFormScanCompra {
    Q_OBJECT
public:
    explicit TFormScanFacPro(TPGconnection* oCon, QWidget* oPadre = nullptr);
};
