#pragma once
// The ticket controller of the counter (module "TPV"), base of the touch
// sale controller and of the customer quote, delivery-note, invoice and
// manufacturing-order controllers: numbering of a new ticket in the
// terminal's default series, the pre-save copies of header, lines, due
// dates and payment rows, the guards of declared tickets and of invoices
// that come from delivery notes, customer and salesman, compound articles,
// grouping of equal lines, the quantity keypad, the line display and the
// drawer.
//
// What belongs to screens built elsewhere is reached through the user
// interface port by name (payment dialog, quantity keypad, ticket and
// customer search) or through TVisorCash (the desk screen's line display).
#include "documents/TDocVenta.h"
#include "documents/TTextosDocumentos.h"

class TZorvLineas;

// The line display of the desk screen (the point-of-sale screens fill it).
class TVisorCash {
public:
    virtual ~TVisorCash() = default;
    virtual void mostrarLinea(const TZorvLineas& oLineas, int nFila) = 0;
    virtual void reset() = 0;
};

inline const QString MSG_NUMERO_EXISTE = QStringLiteral("Número de Ticket/Factura simplificada, ya existe");
inline const QString MSG_CALCULANDO = QStringLiteral("Calculando...");
inline const QString MSG_FORMATO_IMPRIMIR = QStringLiteral("Tipo de formato para imprimir");
inline const QString TIT_DECIDA = QStringLiteral("Decida que hacer");
inline const QString OPC_TICKET = QStringLiteral("   TICKET   ");
inline const QString OPC_FACTURA = QStringLiteral("   FACTURA   ");
inline const QString MSG_OBSERVACIONES = QStringLiteral("Este cliente tiene las siguientes observaciones");
inline const QString TIT_OBSERVACIONES = QStringLiteral("ATENCIÓN");
inline const QString TIT_VENDEDORES = QStringLiteral("Fichero de vendedores");
// The pick list "Fichero de vendedores": the code chosen, "" when cancelled.
bool ELEGIRVENDEDOR(QString* cCodigo);
inline const QString MSG_CANTIDAD_COMPUESTO = QStringLiteral("Introduzca cantidad del producto");
inline const QString TIT_COMPUESTO = QStringLiteral("Producto compuesto");
inline const QString TIT_PROBLEMA = QStringLiteral("¡Existe un problema!");
inline const QString MSG_PENDIENTE = QStringLiteral("Pendiente ");
inline const QString MSG_TICKET_SIN_EMPRESA =
    QStringLiteral("Faltan la razón social o el NIF de la empresa: los tickets se imprimen sin ellos y no son "
                   "facturas simplificadas válidas. Complételos en los datos de la empresa.");
inline const QString TRAZA_LOCK = QStringLiteral("Resultado reclockFaccli");
inline const QString TRAZA_NUMERO = QStringLiteral("Número fra. conseguido");

// Dialogs of the point of sale and of the master data, by name.
// in "mant" (the sale's controller, TMantTPV*), "serie", "vende" (the header's),
// "ocultarSerie", "ocultarVendedor", "pedirVendedor", "vendeCabecera";
// out "cobrado", "cambio"
inline const QString DLG_COBROS = QStringLiteral("TFormCobros");
inline const QString DLG_CANTIDAD = QStringLiteral("TFormModiCantidadTPVcash");      // in/out "cantidad"
inline const QString DLG_SCANTPV = QStringLiteral("TFormScanTPV");                   // out "id"
inline const QString DLG_SCANCLI = QStringLiteral("TFormScanCli");                   // out "codigoc"

class TMantTPV : public TDocVenta {
public:
    // new (form, bases browse): the page's title and picture, the table
    // group of the company connection (ended with the controller) and the
    // form's first page.
    TMantTPV(TFormDoc* oForm, TVistaBases* oBrwBases = nullptr);

    void create() override;

    bool lImprimeTicket = false;
    TVisorCash* oVisorCash = nullptr;

    QString getModulo() const override { return QStringLiteral("TPV"); }
    QString getNombrePestFolder() const { return QStringLiteral("TPV"); }
    QString getNombreImagenMenu() const { return QStringLiteral("Bola_tpv"); }
    QString getTitleMant() override { return getNombrePestFolder(); }
    QString getNameImgPest() override { return getNombreImagenMenu(); }

    // The next number of the header's kind and series ("document" = the series).
    qint64 SigNumDoc() override;
    // The number cell left on a new ticket: a used number or one out of
    // range is replaced (and the exit refused).
    bool validNumTicket(qint64 nNumero);
    // The series' lock inside the caller's transaction: false when another
    // terminal holds it (the caller ends its transaction, then shows the
    // message naming cNombre).
    bool recLockfaccli(const QString& cSerie, const QString& cNombre);

    bool onPreNewFaccli();
    bool onPostNewFaccli();
    bool onPresaveRelationsFaccli();
    bool OnPresaveLfaccli(TMySQLdataset& oLinea);
    bool onPresaveFaccli() override;
    bool OnPresaveVtos(TMySQLdataset& oVto);
    bool OnPresaveHistcobpag(TMySQLdataset& oPago);
    bool OnPresaveHistcobpagSOLOTPV(TMySQLdataset& oPagos);
    bool onPreEditFaccli();
    bool onPreDeleteFaccli();
    bool onPostSaveFaccli();
    bool OnSkip() override;
    QList<TLecturaSQL> lecturasPagina(qint64 nId) const override;
    bool OnBuscar();

    // Customer and salesman.
    bool buscaCli();
    bool loadCliente();
    bool validCliente(const QString& cCodigo);
    void checkObserva();
    bool BuscaVen();
    bool CheckVende(const QString& cCodigo);

    // The page's pre-save on the desk screen: the payment dialog.
    bool cobroFinal();
    // The first charge of a session whose company has no name or tax id
    // says so (once for that company): tickets print both.
    static void avisoDatosTicket();
    // The whole document again and the quantity total.
    void checkCalculo();

    // Line display and photo.
    void createVisor(TVisorCash* o) { oVisorCash = o; }
    void showZoomArticu(bool lShow = true, int nFila = 0);
    void hideZoomArticu(TZorvLineas& oLineas, bool lReset = false, const QString& cCausa = QString());
    void hideZoomArticuOnlyFOTO(TZorvLineas& oLineas, bool lReset = false, const QString& cCausa = QString());
    void resetZoom();
    void showFotoLinea(int nFila = 0);
    bool AbreCajon();

    // Lines.
    void agruparLineasIguales();
    bool PostAddLinea(TZorvLineas& oLineas);
    bool CambiaCantidad();
    // A compound article on the current line: its components below it.
    bool captura();

protected:
    bool onPreNew() override { return onPreNewFaccli(); }
    bool onPostNew() override { return onPostNewFaccli(); }
    bool onPreEdit() override { return onPreEditFaccli(); }
    bool onPreDelete() override { return onPreDeleteFaccli(); }
    bool onPostSave() override;
    bool onPresaveRelations() override { return onPresaveRelationsFaccli(); }
    bool onPresaveLinea(TMySQLdataset& oLinea, int /*nLinea*/) override { return OnPresaveLfaccli(oLinea); }
    // Whether this save writes the lines' automatic stock parts (changed lines do).
    virtual bool generaPartes() const { return lLineasModificadas_; }
    bool onPresaveVto(TMySQLdataset& oVto) override { return OnPresaveVtos(oVto); }
    bool onPresavePagos(TMySQLdataset& oPagos) override { return OnPresaveHistcobpagSOLOTPV(oPagos); }
    bool onBorrando(TPGconnection& oCon) override;
    void trazasGrabacion(TNumerador::TResultado r, qint64 nNumero) override;

private:
    void mostrarFila(TZorvLineas& g, bool lReset, const QString& cCausa, bool lSoloFoto);

protected:
    bool lBorrarPartes_ = true;
};

Q_DECLARE_METATYPE(TMantTPV*)
