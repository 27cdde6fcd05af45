#pragma once
// Invoices from delivery notes: pending notes are filtered, the user picks
// some, and one "Facturar" makes one invoice per group of notes that share
// customer and conditions, numbers it (filling free numbers of the series
// from the one given), links the notes' lines to it (or copies them), marks
// the notes invoiced, writes its due dates and posts it.
//
// A run is one transaction. It holds the numbering lock of every series it
// writes in (the one that tills and the invoice form take), so no other
// writer takes a number there meanwhile: a till in the same series waits a
// moment and is told the series is busy. Invoices made are listed only
// after the COMMIT. The selection travels bound, as pairs of series and
// number, once per run; the notes are read once and grouped here.
#include "base/TDecimal.h"
#include "base/TValor.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TPGconnection;
class TNumerador;
struct TSerieNumeros;

inline const QString TIT_GENFACCLI = QStringLiteral("Facturación ventas");
inline const QString CAB_GENFACCLI = QStringLiteral("Generación de Facturas a clientes");
inline const QString MSG_SIN_ALBARANES_PENDIENTES
    = QStringLiteral("No existen albaranes pendientes en la selección que ha elegido");
inline const QString MSG_SIN_SELECCION = QStringLiteral("No hay albaranes en la selección");
inline const QString MSG_NINGUNA_FACTURA = QStringLiteral("No se ha generado ninguna factura");
inline const QString MSG_NUMERO_MAYOR = QStringLiteral("Número factura introducido es mayor que el último que le "
                                                       "corresponde.\r\n\r\n¿ Está seguro que no es una "
                                                       "equivocación ?");
inline const QString MSG_RELLENAR_HUECO
    = QStringLiteral("¿Desea rellenar un hueco anterior en los números de factura ?");
inline const QString TIT_ELIJA_HUECO = QStringLiteral("Elija que hacer");
inline const QString MSG_DEBE_SERIE = QStringLiteral("Debe introducir una Serie");
inline const QString TIT_HUECOS = QStringLiteral("Huecos de Facturas inexistentes o borradas");
inline const QString MSG_SIN_HUECOS = QStringLiteral("No existen huecos de facturas que mostrar");
inline const QString MSG_VTOS_CERO = QStringLiteral("No se generan vencimientos a cero");
inline const QString MSG_MAS_IVAS_FRA = QStringLiteral("Imposible continuar, Factura resultante con más de ");
inline const QString TIT_FRAS_GENERADAS = QStringLiteral("Facturas de Venta generadas");

// The dialog's choices.
struct TOpcionesGenFra {
    QDate dDesde, dHasta;
    qint64 nDesdeNum = 1, nHastaNum = 999999;
    QString cDesdeCli, cHastaCli = QStringLiteral("zzzzzzzzz");
    QString cMascSerie = QStringLiteral("??");
    QString cMascRef = QStringLiteral("??????????");
    QDate dFactura;
    QString cDocumento;
    QString cSerieDestino; // blank: each note's own series
    qint64 nNumFra = 1; // the first number to use
    int nDiaPago = 0;
    bool lMarcarFacturado = true; // false: copy mode, the notes stay pending
    bool lAgrupar = true;
    bool lIncluirDiasFijos = true;
    bool lAgruparVende = true;
};

// A pending note as the grid shows it.
struct TAlbaranPendiente {
    QString codigoc, rsocialc, seriealb;
    qint64 numalb = 0;
    QDate ffaccl;
    TDecimal netofcli, tptsiva, tptsre, tfaccl;
};

struct TClaveAlb {
    QString serie;
    qint64 numero = 0;
};

struct TFraGenerada {
    QString serie;
    qint64 numero = 0;
    QString codigoc, rsocialc;
    QDate fecha;
    TDecimal total;
};

struct TResultadoGenFra {
    bool lCommit = false;
    bool lCancelado = false; // the user stopped it before it began
    QList<TFraGenerada> aFras; // only when committed
    int nGruposSaltados = 0; // more VAT rates than an invoice holds
};

class TGenFaccli {
public:
    explicit TGenFaccli(TPGconnection* oCon);
    ~TGenFaccli();

    TOpcionesGenFra o;

    // Pending notes for the choices; the message when there are none.
    QList<TAlbaranPendiente> setFilter();
    // The run over the selected notes (series and number of each).
    TResultadoGenFra facturar(const QList<TClaveAlb>& aSeleccion);

    // Numbering of the invoices of a series ("SV" in faccli, tickets included).
    qint64 SigNumFraVenta(const QString& cSerie);
    // The allocator's series of those invoices (every writer of them uses it).
    static TSerieNumeros serieFacturas(const QString& cSerie);
    // The lowest free number from nDesde (nDesde itself beyond the end of
    // the series); lPreguntar asks before filling a gap (No: the end). A
    // series used up to the last number gives its free number from nDesde,
    // or 0 when it has none.
    qint64 sigNumFraConHueco(const QString& cSerie, qint64 nDesde = 1, bool lPregunta = true);
    // Every free number from 1 to the highest in use.
    QList<qint64> huecos(const QString& cSerie);
    // The series mask that takes only that series (a note's or an order's
    // own, for F8): the series padded with blanks, never "?", so that the
    // mask of "A" does not take the notes of "AB".
    static QString mascaraSerie(const QString& cSerie) { return cSerie.trimmed().leftJustified(2, u' ', true); }
    // Copy mode.
    bool isPlantilla() const { return !o.lMarcarFacturado; }
    // The reference mask names a work of the one customer of the range.
    bool isReferenciaObra();

    // What the last run told (skipped groups, invoices without due dates).
    QStringList aAvisos;
    // The run's messages are shown (off for callers that show them).
    bool lMostrar = true;

private:
    struct TNota;
    struct TGrupo;
    bool leerNotas(const QList<TClaveAlb>& aSeleccion, QList<TNota>& aNotas);
    bool creaFraVenta(const TGrupo& g, TFraGenerada* oFra, bool* lSaltada);
    qint64 getNumFraGenerar(const QString& cSerie);
    bool bloquearSerie(const QString& cSerie);
    bool generaVtos(
        const TGrupo& g, const QString& cSerie, qint64 nNum, const TDecimal& nTotal, const TDecimal& nACuenta);
    bool sql(const QString& c, const QList<TValor>& aParams = {});

    TPGconnection* oCon_;
    QMap<QString, qint64> aCursor_; // per series: free numbers are sought from here
    QMap<QString, std::shared_ptr<TNumerador>> aBloqueos_;
    QStringList aColumnasLineas_;
};
