#pragma once
// Search of customer works: customer code and name; the "Fin" column shows
// finished works on red and open ones on green.
#include "masterdata/forms/TFormScanMaestro.h"

class TFormScanObra : public TFormScanMaestro {
    Q_OBJECT
public:
    explicit TFormScanObra(TPGconnection* oCon, QWidget* oPadre = nullptr);

    TEdit* oCodigo = nullptr;
    TEdit* oNombre = nullptr;

    inline static const QString CAPTION = QStringLiteral("Buscar Obra");
    inline static const QString CABECERA = QStringLiteral("Búsqueda de  Obras");
    // What the "Fin" column shows and its colours.
    static QString textoFin(const QVariant& uActivada);
    static QColor colorFin(const QVariant& uActivada);

protected:
    void salida(QVariantMap& datos) const override;
};
