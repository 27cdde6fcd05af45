#pragma once
// What the collections panel ("Panel avanzado de Gestión de Cobros") and the
// payments panel ("... de Pagos") share: the filtered list of dues with their
// invoice's totals and bands, the selection, and the operations on dues
// (collect or pay, pay several, undo, assign a collection document, split,
// join). TMantPanelPrevCob and TMantPanelPrevPag give the customer and
// supplier specifics: views, document kind and the texts that differ.
//
// Every operation checks its rules on the grid rows first (so the user gets
// the message before any dialog), and then again inside its transaction on
// the due rows themselves, read with FOR UPDATE: two terminals working on
// one due are served one after the other and the second finds the due as
// the first left it. Collecting writes what is pending at that moment,
// never the due's whole amount again. The invoice is re-posted in the same
// transaction (through the accounting hooks of the global context).
#include "base/TDecimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TPGconnection;
class TValor;

// One row of the grid.
struct TVtoCobPag {
    QString cCodigo, cRsocial, cNfacpr;
    QString cSerie;
    qint64 nNumero = 0;
    int nVto = 0;
    QDate fVto;
    TDecimal nImporte, nCobrado, nPendiente;
    QString cTipo, cNumdoc, cCaja;
    qint64 nRemesa = 0;
    TDecimal nTotalFra, nCobradoFra, nPendienteFra;
    int nBanda = 1; // invoice banding: the dues of one invoice share a band
};

// The due as the database holds it, read under lock.
struct TEstadoVto {
    bool lExiste = false;
    TDecimal nImporte, nCobrado, nPendiente;
    QString cNumdoc, cTipo, cCaja, cFpago, cCodigo, cSitvto;
    QDate fVto;
    qint64 nRemesa = 0;
};

// What the collect/pay dialog returns.
struct TDatosCobro {
    QDate fFecha;
    QString cCaja;
    QString cDocumento;
    QString cObserva;
};

class TMantPadreCobPag {
public:
    TMantPadreCobPag(TPGconnection* oCon, bool lPagos);
    virtual ~TMantPadreCobPag() = default;

    // Filters of the form.
    bool lTodasFechas = true;
    QDate dDesde, dHasta;
    bool lTodosCodigos = true;
    QString cCodigo1, cCodigo2;
    bool lTodasSeries = true;
    QString cSerie1, cSerie2;
    bool lIncluirCobrados = false;
    bool lMostrarConDocumento = false;
    QString cTipoCobro; // "" every kind, else the kind letter

    // The option's letter ("C" look only, "M" no new records, "N" no changes
    // or deletions); the page disables the buttons, a split asks here.
    QString cPermiso;

    QList<TVtoCobPag> aFilas;
    QList<int> aSeleccion; // rows of aFilas, in the order they were selected
    int nFilaActual = -1;

    bool lPagos() const { return lPagos_; }
    QString tipodoc() const { return lPagos_ ? QStringLiteral("EC") : QStringLiteral("SV"); }
    TPGconnection* oCon() const { return oCon_; }

    // The statement of the grid; values go in aParams ($1, $2 ...).
    QString createQuery(QList<TValor>& aParams) const;
    // Runs it into aFilas, clears the selection, rebuilds the bands. False
    // (after its message) when the statement failed.
    bool loadBrowse();
    // The distinct series of the panel's dues; "  " and "zz" with none.
    QStringList loadSeries() const;
    // Bands of aFilas from their order.
    void setColorFraVtos();

    // Sum and count of the selected rows' pending amounts, and the label.
    TDecimal sumaSeleccion() const;
    QString textoSeleccion() const;
    // "TOTALES:" and the three sums, in the company's due-total mask.
    QString textoPie() const;
    void seleccionarTodos();
    void seleccionarNinguno() { aSeleccion.clear(); }
    // Sums of amount, collected and pending over every row.
    void totales(TDecimal& nImporte, TDecimal& nCobrado, TDecimal& nPendiente) const;

    // The operations of the buttons; each says what happened and reloads.
    bool cobrar();
    bool pagarMultiDoc();
    bool desCobrar();
    bool asignaDocCobro();
    bool partirUnir();

    // The collection or payment of several dues in one transaction: each due
    // read under lock, refused (nothing written at all) when one of them has
    // nothing pending, a document (unless lConDocumento) or a remittance;
    // then one row of its pending amount each and the re-posting of every
    // invoice. cMotivo receives the refusal. The treasury panel confirms its
    // grouped movements through here too.
    struct TClaveVto {
        QString cSerie;
        qint64 nNumero = 0;
        int nVto = 0;
    };
    bool cobrarVtos(const QList<TClaveVto>& aVtos, const TDatosCobro& d, bool lConDocumento, QString* cMotivo);

    // Reads a due under lock inside the caller's transaction.
    TEstadoVto leerVtoBloqueado(const TClaveVto& k) const;
    // Highest due number of the invoice (of the panel's kind).
    int getLastVtoFra(const QString& cSerie, qint64 nNumero) const;

    // Complete re-posting of an invoice, on the panel's side; the global
    // context's postings unless a test sets its own.
    std::function<bool(const QString&, qint64)> bContabilizar;

    // Text of the due for messages: "Fra. A/7 Vto 1 Importe: 100.00" + line + code - name.
    QString textoVto(const TVtoCobPag& r) const;

    // Dialog names and the texts that differ between the panels.
    inline static const QString DLG_COBRAR = QStringLiteral("TFormCobrar");
    inline static const QString DLG_ASIGNA_DOC = QStringLiteral("TFormAsignaDocCobro");
    inline static const QString DLG_PARTIR = QStringLiteral("TFormImportePartir");

    inline static const QString TITULO_ATENCION2 = QStringLiteral("¡ Atención !");
    inline static const QString TITULO_INFORMACION = QStringLiteral("Información");
    inline static const QString TITULO_DECIDA = QStringLiteral("Decida qué hacer...");
    inline static const QString MSG_REMESA = QStringLiteral(
        "No se pueden realizar acciones de cobro en una remesa.\r\n\r\n           *** Utilice la opción del menú "
        "Remesas ***");
    inline static const QString MSG_SELECCIONE = QStringLiteral("Por favor, seleccione una línea válida");
    inline static const QString MSG_MULTI_CANCELADO = QStringLiteral("Pago múltiple cancelado por el usuario");
    inline static const QString MSG_MULTI_OK = QStringLiteral("MÚLTIPLES Pagos realizados correctamente");
    inline static const QString MSG_ASIGNA_OK = QStringLiteral("Asignación realizada correctamente");
    inline static const QString MSG_ASIGNA_REMESADO =
        QStringLiteral("No se pueden asignar documentos a vencimientos que estén remesados");
    inline static const QString MSG_ASIGNA_MULTI_CON_DOC = QStringLiteral(
        "No se puede asignar documento, si es multiselección y alguno ya tiene un documento asignado");
    inline static const QString MSG_PARTIR_DOC =
        QStringLiteral("No se puede partir un vencimiento que tenga un documento asignado");
    inline static const QString MSG_UNIR_DOS = QStringLiteral("No se pueden unir más de 2 vencimientos");
    inline static const QString MSG_UNIR_DOC =
        QStringLiteral("No se puede unir un vencimiento que tenga un documento asignado");
    inline static const QString MSG_UNIR_FRA = QStringLiteral("No se pueden unir vencimientos de distinta factura");
    inline static const QString MSG_UNIR_ULTIMO =
        QStringLiteral("No se pueden unir vencimientos si el 2º elegido no es el último");
    inline static const QString MSG_PARTIR_IMPOSIBLE = QStringLiteral("Imposible partir el importe en ");
    inline static const QString TITULO_ERROR = QStringLiteral("Error");
    inline static const QString MSG_PARTIR_SIN_PERMISO =
        QStringLiteral("Partir un vencimiento crea uno nuevo y en esta opción no puede añadir.\r\nConsulte con el "
                       "administrador del sistema.");
    inline static const QString TITULO_NO_PERMITIDA = QStringLiteral("Opción no permitida");
    inline static const QString OBSERVA_PARTIDO = QStringLiteral("Vto Partido");
    inline static const QString MSG_CAMBIADO =
        QStringLiteral("El vencimiento ha cambiado mientras tanto (otro usuario).\r\nSe vuelve a cargar la lista.");
    // Customers with their dues' totals (amount, collected, pending) for the
    // point of sale's search of pending collections, filtered by code and
    // name (parts of them, any case), by name.
    struct TClientePendiente {
        QString cCodigo, cNombre;
        TDecimal nImporte, nCobrado, nPendiente;
    };
    static QList<TClientePendiente> clientesPendientes(TPGconnection* oCon, const QString& cCodigo,
                                                       const QString& cNombre);
    // The customers' dues totals, with the search conditions in place of "#cwhere#".
    inline static const QString SQL_CLIENTES_PENDIENTES =
        QStringLiteral("select codigoc,rsocialc , sum(ptsvto) as tptsvto , sum(ptscobra) as tptscobra , "
                       "sum(ptspend) as tptspend\nfrom vvtospendcli v #cwhere#\ngroup by codigoc, rsocialc\norder by "
                       "rsocialc");

    // The six kinds: letter, ". ", name.
    static QStringList tiposCobPag();
    static QString nombreTipo(const QString& cLetra);

    // Texts that the customer and supplier panels word differently.
    struct TTextos {
        QString cDebeElegirUno, cYaCobrado, cCobroOk, cDebeElegirUnoDeshacer, cNadaCobrado, cDeshacerPregunta;
        QString cConDocumento, cNoTotalmentePendiente, cDistintoTercero, cPartirNoPendiente, cUnirNoPendiente;
    };
    TTextos oTextos;

protected:
    TPGconnection* oCon_;
    bool lPagos_;
    // The customer panel refuses dues in a remittance and point-of-sale tickets.
    virtual bool checkIsRemesa() const { return true; }
    virtual bool checkIsFraTPV() const { return true; }
    // The rows shown changed under a partial view: the view goes back to all rows.
    virtual void olvidarVista() {}
    bool checkIsCobroDocumento() const;
    bool checkPartir(const TVtoCobPag& r) const;
    bool checkUnir() const;
    bool checkAsignar() const;
    // The n-th selected row (from 0); null and the message when there is none.
    const TVtoCobPag* createMemFromBrowseLine(int n) const;
    bool contabilizar(const QString& cSerie, qint64 nNumero);
    // The dues in the order every terminal locks them (never a circle of waits).
    static QList<TClaveVto> enOrdenDeBloqueo(QList<TClaveVto> a);
    // Re-posts each invoice of these dues once.
    bool contabilizarFacturas(const QList<TClaveVto>& aVtos);
    bool iniciaTransaccion();
    // Ends the bracket (commit when lOk); errors collected are shown.
    bool finTransaccion(bool lOk);
    QList<TClaveVto> clavesSeleccion() const;
    bool partirVto(const TVtoCobPag& r, const TDecimal& nImporte, QString* cMotivo);
    bool unirVto(QString* cMotivo);
    bool asignaDocCobroVto(const QString& cTipo, const QDate& fDoc, const QString& cCaja, const QString& cNumdoc,
                           QString* cMotivo);
    bool delHistCob(const TClaveVto& k, QString* cMotivo);
    void recargar();
    QString vistaVtos() const { return lPagos_ ? QStringLiteral("vvtospendpro") : QStringLiteral("vvtospendcli"); }
};

class TMantPanelPrevCob : public TMantPadreCobPag {
public:
    explicit TMantPanelPrevCob(TPGconnection* oCon);
    inline static const QString TITULO = QStringLiteral("Panel avanzado de Gestión de Cobros");

protected:
    bool checkIsRemesa() const override;
    bool checkIsFraTPV() const override;
};

class TMantPanelPrevPag : public TMantPadreCobPag {
public:
    explicit TMantPanelPrevPag(TPGconnection* oCon);
    inline static const QString TITULO = QStringLiteral("Panel avanzado de Gestión de Pagos");

    // Shows only the selected rows, or all again.
    bool lverSelec = false;
    QList<TVtoCobPag> aBrwOriginal;
    void verSelecOnOff();

protected:
    void olvidarVista() override
    {
        lverSelec = false;
        aBrwOriginal.clear();
    }
};
