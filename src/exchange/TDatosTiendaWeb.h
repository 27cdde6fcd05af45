#pragma once
// The shop's settings: its row of the directory table tienda.empresas
// (company data, look, carriage, entry page, card-payment terminal, bound
// company, order series and warehouse), its carriers and its sponsor
// banners. The merchant's signing key is never read back: the form shows
// whether one is stored, and an empty entry keeps it.
#include "base/TDecimal.h"
#include "base/TValor.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

class TPGconnection;

class TDatosTiendaWeb {
public:
    TDatosTiendaWeb(TPGconnection* oDirectorio, TPGconnection* oTienda, int nIdEmpresa);

    // Reads the row; empty colours get their defaults and are saved at once.
    bool load();
    TValor get(const QString& cCol) const { return aValores_.value(cCol); }
    void set(const QString& cCol, const TValor& v) { aValores_.insert(cCol, v); }
    bool hayClaveTpv() const { return lHayClaveTpv_; }
    // A new signing key; empty keeps the stored one.
    QString cClaveTpvNueva;
    // Writes the editable columns (the key only when a new one was typed).
    bool save();

    // Kept within their ranges when the field is left.
    static int clampTerminal(int n) { return qBound(1, n, 999); }
    static int clampArticulos(int n) { return qBound(1, n, 100); }
    // The editable columns (but the key).
    static const QStringList& columnas();

    struct TTransporte {
        QString cAgencia;
        TDecimal nPrecio;
    };
    QList<TTransporte> transportes() const;
    bool addTransporte(const QString& cAgencia, const TDecimal& nPrecio);
    bool delTransporte(const QString& cAgencia);

    // Banners: id and JPEG bytes, ids above 0.
    QList<QPair<qint64, QByteArray>> publicidad() const;
    // A banner already made 540 × 35 JPEG by the screen.
    bool addPublicidad(const QByteArray& cJpeg);
    bool delPublicidad(qint64 nId);

    inline static const QString COLOR_FONDO_DEFECTO = QStringLiteral("#000000");
    inline static const QString COLOR_TEXTO_DEFECTO = QStringLiteral("#FFFFFF");
    static constexpr int ANCHO_BANNER = 540;
    static constexpr int ALTO_BANNER = 35;

private:
    TPGconnection* oDir_;
    TPGconnection* oTienda_;
    int nId_;
    QMap<QString, TValor> aValores_;
    bool lHayClaveTpv_ = false;
};
