#pragma once
// Regeneration of the postings of the company's fiscal year from the
// invoices: in one transaction, the invoice, due-document and collection
// entries dated in the year are deleted and every sales and purchase
// invoice of the year is posted again with its dues and collections; the
// collection entries of invoices of other years that were deleted with the
// year are posted again too. Remittance discounts and liquidations stay.
// Only the technician or the administrator group may run it.
#include "accounting/TContaFra.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSet>
#include <QString>

class TPGconnection;
class TDatosemp;

class TRegeneraAsientos {
public:
    TRegeneraAsientos(TPGconnection* oCon, const TDatosemp& oEmp);

    // Whether the user may run it (the technician, the administrator group,
    // with an option letter that allows changes).
    static bool puedeRegenerar(bool lTecnico, bool lAdministrador, const QString& cPermiso);
    // The menu's work: asks, regenerates the company's year and says how it went.
    bool ejecutar();
    // The work alone, for a year code ("25"): false after a refusal or an error.
    bool regenerar(const QString& cEjercicio);

    QString cRechazo() const { return cRechazo_; }
    int nSegundos() const { return nSegundos_; }

    inline static const QString MSG_PREGUNTA =
        QStringLiteral("¿ Desea regenerar asientos desde las facturas de la gestión ahora ?");
    inline static const QString TITULO_PREGUNTA = QStringLiteral("Decida que hacer");
    inline static const QString MSG_FIN = QStringLiteral("Fin de la creación de asientos Ventas/Compras");
    inline static const QString MSG_SIN_PERMISO =
        QStringLiteral("Regenerar los asientos de la gestión es cosa del técnico o del grupo administrador.");
    inline static const QString ETIQUETA_BORRA_VENTAS = QStringLiteral("Borrando asientos Ventas ");
    inline static const QString ETIQUETA_BORRA_COMPRAS = QStringLiteral("Borrando asientos Compras ");
    inline static const QString ETIQUETA_CREA_VENTAS = QStringLiteral("Creando asientos Ventas ");
    inline static const QString ETIQUETA_CREA_COMPRAS = QStringLiteral("Creando asientos Compras ");

private:
    struct TPendiente {
        QString cSerie;
        qint64 nNumero = 0;
        QChar cTipo;
        int nVto = 0;
    };
    // Deletes the year's entries of one prefix; the due entries of invoices
    // outside the year go to aFuera.
    bool borrar(const QString& cPrefijo, const QString& cEtiqueta, const QSet<QString>& aClaves,
                QList<TPendiente>& aFuera);
    void crear(TConta& oBase, bool lVentas, const QList<TFilaFra>& aFilas, const QList<TPendiente>& aFuera);
    // The wait window's title and meter.
    void paso(const QString& cEtiqueta, int nHechas, int nTotal, bool lInicio = false);

    TPGconnection* oCon_;
    const TDatosemp& oEmp_;
    QDate dDesde_, dHasta_;
    QString cRechazo_;
    int nSegundos_ = 0;
    QElapsedTimer oReloj_;
    int nUltimoPaso_ = 0;
};
