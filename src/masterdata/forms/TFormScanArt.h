#pragma once
// Article search: code, description, family (the key "¡" opens the family
// picker) and whether size/colour sub-articles are included.
#include "masterdata/forms/TFormScanMaestro.h"

class QCheckBox;

class TFormScanArt : public TFormScanMaestro {
    Q_OBJECT
public:
    explicit TFormScanArt(TPGconnection* oCon, QWidget* oPadre = nullptr);

    TEdit* oCodigo = nullptr;
    TEdit* oDescripcion = nullptr;
    TEdit* oFamilia = nullptr;
    QCheckBox* oTallas = nullptr;

    inline static const QString CAPTION = QStringLiteral("Buscar Artículo");
    inline static const QString CABECERA = QStringLiteral("Búsqueda de  Artículos");
    inline static const QString TXT_TALLAS = QStringLiteral("Incluir tallas/Color/propiedades");

protected:
    void entrada(const QVariantMap& datos) override;
    void salida(QVariantMap& datos) const override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
