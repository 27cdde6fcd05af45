#pragma once
// The copy of the catalogue between the company and its web shop: upload
// (company → shop) or, with permission, download (shop → company). An
// upload empties each chosen table of the shop and refills it; a download
// replaces only what the shop sends: the local articles and families of
// excluded families or without a family stay, with their photos and texts.
// The whole direction is one transaction of the destination, so a failure
// leaves every table of that side as it was. First-level families can be
// left out: their articles, the photos and texts only they use, and their
// family rows. The excluded codes reach the server as one bound array.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class TPGconnection;
class TPublic;

class TSyncWebshop {
public:
    // oLocal: the company schema; oTienda: the shop's schema.
    TSyncWebshop(TPGconnection* oLocal, TPGconnection* oTienda);

    void setSubirDatos() { lSubir_ = true; }
    void setBajarDatos() { lSubir_ = false; }
    bool isSubir() const { return lSubir_; }
    TPGconnection* oConOrigen() const { return lSubir_ ? oLocal_ : oTienda_; }
    TPGconnection* oConDestino() const { return lSubir_ ? oTienda_ : oLocal_; }

    // Excluded families: (code, name) pairs, kept in "configSyncWebshop.zrv".
    QList<QPair<QString, QString>> aToEncode;
    bool loadIni();
    bool saveIni() const;
    QString rutaIni() const;
    // The codes as a PostgreSQL array value, '' always among them, so that
    // articles and families without a code are never copied.
    QStringList aCodigosExcluidos() const;
    QString getNamesFam() const;
    // The first-level families of the origin: (code, name).
    QList<QPair<QString, QString>> familiasOrigen() const;

    bool lArticulos = true, lFotos = true, lTextos = true, lFamilias = true, lClientes = true;
    // Copies the chosen tables in one transaction of the destination.
    bool sincronizar();
    // After a download of photos (texts) alone: each local article takes
    // the number its code has in the shop.
    bool updateNumfotoArticuOrigen() { return relinkar(QStringLiteral("fotos"), QStringLiteral("numfoto")); }
    bool updateNumTextoArticuOrigen() { return relinkar(QStringLiteral("textos"), QStringLiteral("numtexto")); }
    // Technician copies, from the destination to the origin, of the
    // customers' web password and web e-mail (customers matched by code,
    // empty values and missing customers skipped), in one transaction.
    bool importaClaveWeb() { return importaCampo(QStringLiteral("claveweb")); }
    bool importaEmail() { return importaCampo(QStringLiteral("emailc")); }

    // Download replaces the company's catalogue and customers: only in
    // technician mode, for an administrator, or with the administrator code.
    static bool permisoBajada(TPublic* p);
    inline static const QString TITULO_CLAVE = QStringLiteral("Clave de Autorización");

    QString cError() const { return cError_; }
    QString cCarpeta; // of the settings file; the data folder when empty
    // Progress of the table being copied, and its label.
    std::function<void(const QString& cTabla, qint64 nValor, qint64 nMaximo)> bProgreso;
    // Test hook: before each table is copied; false makes it fail.
    std::function<bool(const QString& cTabla)> bAntesDeTabla;

    inline static const QString FICHERO_INI = QStringLiteral("configSyncWebshop.zrv");
    inline static const QString MSG_SIN_FAMILIAS = QStringLiteral("No hay familias en la empresa orígen");
    inline static const QString MSG_FIN = QStringLiteral("Fin de la sincronización con la Web en ");
    inline static const QString TITULO_FIN = QStringLiteral("Completado");
    inline static const QString MSG_RELINK_FOTOS = QStringLiteral("Actualizando números de fotos en los artículos");
    inline static const QString MSG_RELINK_TEXTOS = QStringLiteral("Actualizando números de textos en los artículos");
    inline static const QString MSG_ERROR = QStringLiteral("No se ha completado la sincronización: ");
    // "12.5 segundos", "1.5 minutos".
    static QString textoTiempo(qint64 nMs);

private:
    bool fijarExcluidas(TPGconnection* oCon) const;
    bool copiar(const QString& cTabla, const QString& cQueryEspecial, int nTramos);
    bool relinkar(const QString& cTabla, const QString& cCampo);
    bool importaCampo(const QString& cCampo);

    TPGconnection* oLocal_;
    TPGconnection* oTienda_;
    bool lSubir_ = true;
    QString cError_;
};
