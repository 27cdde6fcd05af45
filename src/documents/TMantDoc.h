#pragma once
// The controller of every document made of a header, a grid of lines and,
// where it has them, due dates and payment rows. It never draws: the form
// (TFormDoc) holds the datasets and grids, the controller holds the rules.
// Sales (TDocVenta, TMantTPV), purchases and stock transfers derive from it.
//
// A save is one transaction: the relations' pre-save, the header (a new one
// takes its number through TNumerador under the series lock), its lines, its
// due dates and its payment rows, each through its pre-save hook. Messages
// of a failed save (the series lock among them) are shown after the
// transaction has ended.
//
// The controller lives as long as its form and goes before the form's
// datasets and grids: it takes back the hooks it set on them.
//
// Code slots: bPreSave, bPreNew, bPreEdit, bPreDelete ("pre": false cancels)
// and bPostSave, bPostNew, bPostDelete, bPostAddLinea, called at the matching
// moment by the base classes.
#include "base/TValor.h"
#include "db/TLotePG.h"
#include "db/TMarrayDataSet.h"
#include "db/TNumerador.h"
#include "db/TTestigoGrabacion.h"
#include "documents/TFormDoc.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class TCalculo;
class TColLineas;
class TGestionVtos;
class TMySQLdataset;
class TPGconnection;
class TProceso;
class TRegistroDataset;
class TVistaBases;
class TZorvLineas;

inline const QString TIT_ERROR_TECNICO = QStringLiteral("Error técnico");
inline const QString TIT_ERROR_TECNICO_MAY = QStringLiteral("Error Técnico");
inline const QString MSG_DEBE_TITULO = QStringLiteral("Debe definirse getTitleMant()");
inline const QString MSG_DEBE_SIGNUMDOC = QStringLiteral("Debe definirse SigNumDoc");
inline const QString MSG_DEBE_GENERAVTOS = QStringLiteral("Debe definirse generaVtos");
inline const QString MSG_OTRO_CODIGO = QStringLiteral(
    "No puede leer otro código y sobreescribir en una línea ya terminada\r\nInserte una nueva línea en blanco");
inline const QString MSG_ARTICULO_NO_ENCONTRADO = QStringLiteral("No se encuentra el código de artículo");
inline const QString MSG_SIN_DECIMALES = QStringLiteral("Artículo no se puede vender con decimales");
inline const QString TIT_ACCION_NO_PERMITIDA = QStringLiteral("Acción no permitida");
inline const QString MSG_NO_HAY_LINEAS = QStringLiteral("Error no hay líneas");
inline const QString MSG_SOLO_CONCEPTO = QStringLiteral("Sólo puede modificar el concepto");
inline const QString TIT_VTO_COBRADO = QStringLiteral("¡ Vencimiento cobrado !");
inline const QString MSG_ERROR_ELIMINANDO_VTO = QStringLiteral("Error eliminando vto");
inline const QString TIT_SERVICIO_TECNICO = QStringLiteral("Llame al Servicio técnico");
inline const QString MSG_ALBARAN_FACTURADO =
    QStringLiteral("No puede modificar un albarán Facturado,\r\n\r\nDebe borrar primero la factura.");
inline const QString TIT_FICHERO_BANCOS = QStringLiteral("Fichero de Bancos");
inline const QString TIT_FICHERO_ALMACENES = QStringLiteral("Fichero de Almacenes");
// A save whose COMMIT got no answer (the connection was cut at that moment),
// as the token in its header settled it (%1: "TICKETS-FACTURAS A/42").
inline const QString MSG_COMPROBANDO_GRABACION =
    QStringLiteral("Se ha cortado la conexión al grabar. Comprobando si el documento se ha guardado...");
inline const QString MSG_GUARDADO_TRAS_CORTE =
    QStringLiteral("Se cortó la conexión con el servidor al terminar de grabar, pero el documento %1 SÍ se ha "
                   "guardado.");
inline const QString MSG_DESENLACE_DESCONOCIDO =
    QStringLiteral("Se cortó la conexión con el servidor al terminar de grabar y aún no se sabe si el documento %1 "
                   "se ha guardado.\r\nNo lo vuelva a hacer: se comprobará en cuanto vuelva la conexión, o al pulsar "
                   "de nuevo Grabar.");
inline const QString MSG_YA_GUARDADO = QStringLiteral("El documento %1 ya estaba guardado.");
// An edited document whose save finds that another terminal changed it, or
// holds it now: its lock was lost meanwhile (a session that ended with a
// network blip, a purge) or it was changed without one. Nothing is written
// and the user's changes stay on screen (%1: "TICKETS-FACTURAS A/42").
inline const QString MSG_DOC_CAMBIADO =
    QStringLiteral("No se ha guardado el documento %1: mientras lo tenía en pantalla otro terminal lo ha "
                   "modificado y guardado.\r\nSus cambios siguen en pantalla: anótelos, cancele y vuelva a abrir "
                   "el documento para verlo como ha quedado.");
inline const QString MSG_DOC_EN_OTRO_TERMINAL =
    QStringLiteral("No se ha guardado el documento %1: se perdió su bloqueo (se cortó la conexión) y ahora lo "
                   "tiene abierto otro terminal.\r\nSus cambios siguen en pantalla: vuelva a grabar cuando el otro "
                   "terminal lo deje.");
inline const QString TIT_CONCURRENCIA_DOC = QStringLiteral("Control de concurrencia");
// A series whose numbers reached the top of the range.
inline const QString MSG_SERIE_AGOTADA =
    QStringLiteral("La serie [%1] ha llegado al último número (%2): no admite más documentos.");

// How the controller finds a document in its tables.
struct TDefDoc {
    QString cTablaCab = QStringLiteral("faccli");
    QString cCampoTipo = QStringLiteral("tipodoc");
    QString cCampoSerie = QStringLiteral("seriefac");
    QString cCampoNumero = QStringLiteral("numfac");
    // The columns of lines, due dates and payments that hold the header's series and number.
    QString cSerieDetalle = QStringLiteral("seriefac");
    QString cNumeroDetalle = QStringLiteral("numfac");
    // The column of the lines that holds the header's kind.
    QString cTipoDetalle = QStringLiteral("tipodoc");
    QString cOrdenLineas = QStringLiteral("lineafra, id");
    // The document's name in the message of a refused series lock.
    QString cFichero = QStringLiteral("TICKETS-FACTURAS");

    // A document whose header and details hold its series and number in the
    // same two columns.
    static TDefDoc de(const QString& cTabla, const QString& cSerie, const QString& cNumero,
                      const QString& cOrdenLineas, const QString& cFichero)
    {
        TDefDoc d;
        d.cTablaCab = cTabla;
        d.cCampoSerie = d.cSerieDetalle = cSerie;
        d.cCampoNumero = d.cNumeroDetalle = cNumero;
        d.cOrdenLineas = cOrdenLineas;
        d.cFichero = cFichero;
        return d;
    }
};

class TMantDoc {
public:
    using TSlot = std::function<bool(TMantDoc&)>;

    TMantDoc(TFormDoc* oForm, TVistaBases* oBrw = nullptr);
    virtual ~TMantDoc();
    TMantDoc(const TMantDoc&) = delete;
    TMantDoc& operator=(const TMantDoc&) = delete;

    // After the form's datasets and grids exist: the totals engine and the
    // hooks of the header and the grids.
    virtual void create();

    TFormDoc* oForm;
    std::unique_ptr<TCalculo> oCalculo;
    TVistaBases* oBrw;
    bool lcalcIvaInc = true;
    std::unique_ptr<TGestionVtos> oVtos;
    bool lGeneraVtos = true;
    std::shared_ptr<TProceso> oProceso;
    // How long a new document waits for its series held by another
    // terminal (the wait is shown): a save holds the series for a moment,
    // so a busy shop waits rather than being refused.
    int nMsEsperaSerie = 30000;
    // How long a save whose COMMIT got no answer waits for the server to
    // look its token up.
    int nMsEsperaComprobacion = 8000;

    TSlot bPreSave, bPostSave, bPreNew, bPostNew, bPreEdit, bPreDelete, bPostDelete;
    std::function<bool(TMantDoc&, TZorvLineas&)> bPostAddLinea;

    // Automatic stock parts of manufactured articles, filled by the
    // production module; they run inside the save's transaction and show
    // nothing. Empty: there are no stock parts to keep.
    inline static std::function<bool(TPGconnection&, const QString& cSerie, qint64 nNumero)> bBorraFabricacionFra;
    inline static std::function<bool(TPGconnection&, const TMySQLdataset& oLinea)> bGeneraFabricacionLinea;

    // ------------------------------------------------------------ identity
    virtual QString getTitleMant();
    virtual QString getNameImgPest();
    virtual qint64 SigNumDoc();
    virtual void generaVtos();
    virtual TDefDoc defDoc() const { return TDefDoc(); }
    virtual QString getTipoDoc() const { return QString(); }
    // With prices typed with VAT, each rate's total is the sum of the lines'
    // amounts with VAT and the base is derived from it (a ticket); otherwise
    // the base is the sum of the lines' net amounts.
    virtual bool totalesConIva() const { return false; }
    static QString getHora(); // "HH:MM"

    // ------------------------------------------------------ totals engine
    void setConRE(bool l);
    void setIvaInc(bool l);
    bool isOnGenerarVtos() const { return lGeneraVtos; }
    void setGeneraVtosOn() { lGeneraVtos = true; }
    void setGeneraVtosOff() { lGeneraVtos = false; }
    void calcDocumento();
    void setPortes(const TDecimal& nImporte, const TDecimal& nIva);
    void calcRetencion();
    // Quantity or price of the current line, so that the totals follow.
    void modiCantLinea(const TDecimal& nCantidad);
    void modiPrecioLinea(const TDecimal& nPrecio);

    // -------------------------------------------------- articles and lines
    // The article search for the code cell: the chosen code ("" when cancelled).
    QString buscaArt(TColLineas* oCol, const TValor& uValor);
    // The code cell left: the article it means goes into the line.
    bool validCodart(TColLineas* oCol, TValor& uCodigo);
    // The article on the dataset's current row into the grid's current line.
    bool loadArticu(TMySQLdataset& oArticu, bool lDel = true, const TValor& uCantidad = TValor());
    // Decimals for an article sold by units ("U"): refused when typed
    // through the quantity dialog (no column).
    bool validCantidad(TColLineas* oCol, const TDecimal& nCantidad);
    void showInfoArticu();
    void hideInfoArticu();
    bool isDocVenta() const;

    // ------------------------------------------------------ document state
    virtual bool OnSkip();
    virtual bool OnPostBlank();
    // More VAT rates than the header holds: refused.
    virtual bool onPreSave();
    bool refresh() { return true; }

    // ------------------------------------------------- due-date grid rules
    bool onWhenInCol(TZorvLineas& oVto, TColLineas& oCol);
    bool onPreDelVto(TZorvLineas& oVto);
    bool onPostDelVto(TZorvLineas& oVto);
    bool onAddVto(TZorvLineas& oVto);
    bool onPostAddVto(TZorvLineas& oVto);
    bool validPtsvto(TColLineas* oCol, TValor& uImporte);
    bool BuscaFpago(TColLineas* oCol, TValor& uCodigo);
    bool BuscaCajaBanco(TColLineas* oCol, TValor& uCodigo);
    bool BuscaAlmacen(TColLineas* oCol, TValor& uCodigo);
    bool onPreEditAlbaran(TMySQLdataset& oCab);

    // --------------------------------- numbers, orders served, duplicates
    // The highest number of the header's kind and series plus one (1 in an
    // empty series), as the table holds it now.
    qint64 sigNumero();
    // The number cell left on a new header: a number already used shows
    // cMsgExiste and is replaced by the next one; one out of the range
    // becomes 1. False: the exit is refused.
    bool validNumDoc(qint64 nNumero, const QString& cMsgExiste);
    // The lines of an order (lines of kind cTipo whose columns cCampoSerie
    // and cCampoNumero hold the order) into the lines grid, each with what
    // is still to serve (quantity less served) and its order line in
    // lineapre; the grid's rows are replaced. False when the order has no
    // lines.
    bool cargarLineasPedido(const QString& cTipo, const QString& cCampoSerie, const QString& cCampoNumero,
                            const QString& cSerie, qint64 nNumero);
    // The pending-orders picker over rows of date, series, number, total
    // quantity and total amount (the quantity in the company's mask of kind
    // nMascCantidad, the amount at the documents' one): the chosen row from
    // 1, or 0 when none was chosen.
    static int elegirPedidoPendiente(const QList<QList<TValor>>& aPedidos, int nMascCantidad);
    // The document on screen copied, in one transaction, into a new one of
    // the same kind and series with the next number: aCab gives the header
    // columns that change, aLineas those of its lines (the line columns of
    // the header's series and number take the new ones). *nNuevo: the new
    // number. False (nothing written) when it failed; its message is shown.
    bool duplicarDocumento(const QList<QPair<QString, TValor>>& aCab, const QList<QPair<QString, TValor>>& aLineas,
                           qint64* nNuevo);
    // The total of the due-date grid (or dataset) and whether it has rows.
    TDecimal totalVtos(bool* lHayVtos = nullptr) const;

    // ---------------------------------------------------------- series
    bool checkExitSerie(QString& cSerie);
    bool selectSerie(QString& cSerie);

    // ------------------------------------------------- the document life
    bool nuevo();
    bool editar();
    void cancelar();
    bool grabar();
    bool borrar();
    // Lines, due dates and payments of the header's current document.
    void cargar();
    // Values of the header: the form's controls while editing, else the buffer.
    TValor cab(const QString& cCampo) const;
    void setCab(const QString& cCampo, const TValor& v);
    // The state of the last save.
    TNumerador::TResultado resultadoNumero() const { return eNumero_; }
    QString mensajeRechazo() const { return cRechazo_; }
    // Why the last save of an edited document was refused by the lock check.
    enum class TConflicto {
        Ninguno,
        Cambiado,     // another terminal saved it after it was read
        OtroTerminal, // another terminal holds its lock now
        Borrado,      // it is not stored any more (deleted, or turned into another)
    };
    TConflicto conflicto() const { return eConflicto_; }
    // A save left open by a cut connection, settled before anything else
    // is done with the document: Guardado (said, and the page left as after
    // a save), NoGuardado (the document is saved as if for the first time),
    // Desconocido (said; the server still does not answer). NoGuardado too
    // when nothing was pending.
    TTestigoGrabacion::TDesenlace resolverPendiente();
    bool hayPendiente() const { return !cTestigoPendiente_.isEmpty(); }

protected:
    // The record-page steps of a document; each true lets it go on.
    virtual bool onPreNew() { return true; }
    virtual bool onPostNew() { return true; }
    virtual bool onPreEdit() { return true; }
    virtual bool onPreDelete() { return true; }
    virtual bool onPostDelete() { return true; }
    virtual bool onPostSave() { return true; }
    // Inside the save's transaction, before the header is written.
    virtual bool onPresaveRelations() { return true; }
    virtual bool onPresaveCabecera() { return true; }
    // Each line on the lines dataset's current buffered row (nLinea from 1).
    virtual bool onPresaveLinea(TMySQLdataset& /*oLinea*/, int /*nLinea*/) { return true; }
    virtual bool onPresaveVto(TMySQLdataset& /*oVto*/) { return true; }
    // Every buffered payment row at once.
    virtual bool onPresavePagos(TMySQLdataset& /*oPagos*/) { return true; }
    // Whether this save writes the due dates and payment rows (the touch
    // screens write them only when the ticket is charged).
    virtual bool grabaCobros() const { return true; }
    // Whether the page reads the document back once it is stored (false
    // when the caller clears the page right after, as a charged ticket).
    virtual bool releeTrasGrabar() const { return true; }
    // What the page reads to show the document of id nId as it stands on
    // the page now (its header, its details and what the page shows with
    // them), foreseen to be sent together: after a save the page reads it
    // back in one wait on the server. A subclass that shows more adds it.
    virtual QList<TLecturaSQL> lecturasPagina(qint64 nId) const;
    // The page read again from the server: the document of id nId.
    void releer(qint64 nId);
    // The id of the document the last save stored (for onPostSave).
    qint64 nIdGrabado() const { return nIdGrabado_; }
    // Inside the save's transaction, after every row was written: false
    // rolls the whole save back (with its reason on the connection or in
    // setRechazo).
    virtual bool onPostsaveRelations() { return true; }
    // An existing header, read again and locked inside the transaction just
    // before it is written or deleted: false refuses (with cRechazo_ set).
    virtual bool onCabeceraGuardada(const QList<TValor>& /*aFila*/, const QStringList& /*aCampos*/, bool /*lBorrar*/)
    {
        return true;
    }
    // The totals engine of the document (none in the base).
    virtual std::unique_ptr<TCalculo> crearCalculo();
    // Inside the delete's transaction, before the rows go.
    virtual bool onBorrando(TPGconnection& /*oCon*/) { return true; }
    // The series of a new header (kind and series of its number).
    virtual TSerieNumeros serieNumeros() const;
    // Technician traces of the save, shown after its transaction.
    virtual void trazasGrabacion(TNumerador::TResultado /*r*/, qint64 /*nNumero*/) {}
    // The number the document is given is its own (an open table): a
    // header that already holds it is not replaced by the next number; the
    // save writes nothing and yaExistia() says so, without a message.
    virtual bool numeroFijo() const { return false; }
    bool yaExistia() const { return lYaExistia_; }
    // What the save says when its lock check refuses it.
    virtual QString textoConflicto(TConflicto e) const;
    // What the user knows the document by ("TICKETS-FACTURAS A/42"), and
    // what the row nId stored holds (a charge stores the table as a ticket).
    virtual QString descripcionDocumento() const;
    QString descripcionGuardado(qint64 nId) const;
    // A save whose outcome a cut connection hid turned out stored (its row
    // is nId): the controller takes what it needs from it.
    virtual void onGuardadoTrasCorte(qint64 /*nId*/) {}
    // Rows of the grids that are not written.
    virtual bool isLineaVacia(const TZorvLineas& oLineas, int nFila) const;
    virtual bool isFilaVaciaVto(const QList<TValor>& aFila, const TMySQLdataset& oDs) const;
    virtual bool isFilaVaciaPago(const QList<TValor>& aFila, const TMySQLdataset& oDs) const;

    TMySQLdataset* oSQLcab() const { return oForm ? oForm->oSQLfaccli : nullptr; }
    // Why the save or delete was refused (shown after its transaction).
    void setRechazo(const QString& c) { cRechazo_ = c; }
    TPGconnection* conexion() const;
    // The key of the header as it was read (for an existing document) or as it is now.
    QList<TValor> claveCab(bool lLeida) const;
    void abstracto(const QString& cTexto) const;
    bool llamar(const TSlot& b) { return !b || b(*this); }
    static TDecimal redondeo(const TDecimal& n);
    // Due dates and payment rows of the header's total, from its payment
    // form and conditions and the payer's payment days, into the due-date
    // grid (or dataset) and the payment dataset. Sales and purchases differ
    // only in the header fields and the payer's table.
    struct TPagadorVtos {
        QString cCampoTotal;   // "tfaccl"
        QString cCampoFecha;   // "ffaccl"
        QString cCampoPagador; // "codigoc" (the same column in the payer's table)
        QString cTabla;        // "cliente"
    };
    void generaVtosDe(const TPagadorVtos& oPagador);

    // The payment rows read with the document by the last cargar(): the
    // header's kind, series and number they belong to and what they
    // collect. Empty when they were not read (no payment dataset, a blank
    // key, a failed read).
    struct TCobradoLeido {
        QString cTipo, cSerie;
        qint64 nNumero = 0;
        TDecimal nCobrado;
    };
    std::optional<TCobradoLeido> oCobradoLeido_;

    // Detail rows through their table dataset (texts stored as their columns
    // keep them), every row in one statement.
    bool escribirDetalle(TPGconnection& oCon, TMySQLdataset* oDs, const QList<TFila>& aFilas,
                         const std::function<bool(TMySQLdataset&)>& bPresave, bool lNuevo);
    // The connection of the table group that the controller opened.
    TPGconnection* oConProceso_ = nullptr;
    bool lNuevoGrabando_ = false;
    bool lLineasModificadas_ = false;
    std::unique_ptr<TRegistroDataset> oCabReg_;
    std::unique_ptr<TRegistroDataset> oArtReg_;
    std::unique_ptr<TRegistroDataset> oCliReg_;

private:
    bool escribirCabecera(TPGconnection& oCon, bool lNuevo, qint64* nId);
    bool escribirLineas(TPGconnection& oCon, bool lNuevo);
    bool escribirVencimientos(TPGconnection& oCon, bool lNuevo);
    bool escribirPagos(TPGconnection& oCon, bool lNuevo);
    bool borrarDetalle(TPGconnection& oCon, const QString& cTabla, const QList<TValor>& aClave);
    bool releerCabecera(TPGconnection& oCon, bool lBorrar);
    // True when the rows were read from the server (also none at all).
    bool cargarDetalle(TMySQLdataset* oDs, TZorvLineas* oGrid, const QString& cOrden, const QList<TValor>& aClave);
    qint64 nIdGrabado_ = 0;
    // The condition cargarDetalle reads a detail with ($1 type, $2 series, $3 number).
    QString condicionDetalle(const TMySQLdataset* oDs) const;
    // A document without series and number has no details to read.
    static bool claveVacia(const QList<TValor>& aClave);
    // The details' orders, as cargar() reads them.
    inline static const QString ORDEN_VTOS = QStringLiteral("nvto, id");
    void avisarFallo(TPGconnection& oCon);
    // The save stored: the page leaves edit mode and shows the document (id nId).
    bool terminarGrabacion(bool lEditado, qint64 nId);
    TTestigoGrabacion::TDesenlace desenlaceGrabacion(TTestigoGrabacion& oTestigo, qint64* nId);
    // The header as stored now against the one read: its save token.
    enum class TLeido { Igual, Cambiado, Borrado };
    TLeido comparaLeido();
    // Inside the save of an edited document: the lock its edit took is
    // still this session's (or nobody's, and then taken again) and nobody
    // saved the document since it was read.
    bool comprobarBloqueo(TPGconnection& oCon);
    bool aplicarTallas(TMySQLdataset& oArticu, TColLineas* oCol, TValor& uCodigo);

    TNumerador::TResultado eNumero_ = TNumerador::TResultado::Asignado;
    QString cRechazo_;
    TConflicto eConflicto_ = TConflicto::Ninguno;
    bool lYaExistia_ = false;
    // The save token of the header as the save found it stored.
    QString cTestigoGuardado_;
    QString cSerieGrabando_;
    qint64 nMaximoSerie_ = 999998;
    // A save whose outcome is not known yet (its token), and what it was.
    QString cTestigoPendiente_;
    QString cDescripcionPendiente_;
    bool lNuevoPendiente_ = false;
};

// The dialogs of other subsystems that the document controllers open
// through the user-interface port, by name.
inline const QString DLG_SCANART = QStringLiteral("TFormScanArt");           // out "codart"
inline const QString DLG_TALLASCOMPRA = QStringLiteral("TFormTallasCompra"); // in "codart"; out "lineas" [[code, qty]]
// The pick lists of the user-interface foundation.
inline const QString DLG_LISTA = QStringLiteral("scanmini");  // in "titulo", "cabeceras", "filas"; out "valor"
// The five-column list of pending orders (date, series, number, quantities,
// total), for sales and purchase notes alike.
inline const QString DLG_PEDIDOSDOC = QStringLiteral("scanpedidos"); // in "titulo", "cabeceras", "filas"; out "fila"
inline const QString DLG_TIPOSCOBRO = QStringLiteral("fpago"); // in "tipos"; out "valor"
