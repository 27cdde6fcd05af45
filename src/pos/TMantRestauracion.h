#pragma once
// The touch sale controller of bars, fast-food counters and shops: the
// keypad, open tables and accounts (documents "TA" with a blank series,
// numbers 1 to 999, shared by every terminal), articles by button, typed or
// scanned code and scale label, quantity and price keys with the weighing
// rules of scale terminals, the quick-sale account (one per terminal),
// seller security, and the charge.
//
// A charge is one transaction: the open document is saved with the due
// date and payment rows the payment dialog left, and moved (TRecodificaDoc)
// to a ticket "SV" of the default series with the allocator's number. Any
// failure leaves the open table as it was.
//
// The screen is reached through TVistaRestauracion; the comanda through
// TComandaTPV (filled by the hospitality module); dialogs of other modules
// (payment, weighing, table map, notes, customer search, sizes, price and
// label dialogs, the maintenance panel) through the user-interface port by
// name.
#include "documents/TMantTPV.h"
#include "pos/TVistaRestauracion.h"

#include <functional>
#include <memory>

class TBascula;
class TCerrojoDiario;
class TZadividPesar;

inline const QString MSG_MESA_ANTES = QStringLiteral("Necesita introducir un número de mesa antes de comenzar a servir");
inline const QString MSG_CUENTA_ANTES = QStringLiteral("Necesita abrir una cuenta antes de comenzar a servir");
inline const QString TIT_ATENCION_TPV = QStringLiteral("¡Atención!");
inline const QString MSG_ETIQUETA_INEXISTENTE = QStringLiteral("Etiqueta con código de artículo inexistente [ ");
inline const QString TIT_ERROR = QStringLiteral("Error");
inline const QString MSG_PESE_SIN_CANTIDAD = QStringLiteral("Pese el producto sin indicar cantidad");
inline const QString MSG_PRECIO_PESADO = QStringLiteral("No está permitido cambiar el precio a un producto ya pesado");
inline const QString TIT_METROLOGICO = QStringLiteral("Error metrolólogico");
inline const QString MSG_NO_CREAR_MESA = QStringLiteral("Error, no se puede crear la mesa");
inline const QString MSG_NO_CREAR_CUENTA = QStringLiteral("Error, no se puede crear la cuenta");
inline const QString MSG_CAMBIANDO_MESA = QStringLiteral("Cambiando a la mesa / cuenta número [ ");
inline const QString MSG_CAMBIANDO_CUENTA = QStringLiteral("Cambiando a la cuenta número [ ");
inline const QString MSG_SIGNO_NEGATIVO =
    QStringLiteral("¿ Desea poner la cantidad del producto en negativo para devolución ?");
inline const QString MSG_SIGNO_POSITIVO = QStringLiteral("¿ Desea volver a poner la cantidad del producto en positivo ?");
inline const QString TIT_DECIDA_QUE = QStringLiteral("Decida qué hacer");
inline const QString MSG_LINEA_ANULAR = QStringLiteral("Linea para anular: ");
inline const QString TIT_DECIDA_LINEA = QStringLiteral("Decida que hacer...");
inline const QString OPC_ANULAR_LINEA = QStringLiteral("Anular LÍNEA");
inline const QString OPC_BORRAR_TICKET = QStringLiteral("Borrar TICKET");
inline const QString OPC_SALIR_LINEA = QStringLiteral("Salir");
inline const QString MSG_ELIMINAR_TICKET = QStringLiteral("Desea eliminar el ticket actual");
inline const QString TIT_ELIJA_QUE = QStringLiteral("Elija qué hacer...");
inline const QString MSG_BORRANDO_TICKET = QStringLiteral("Borrando ticket...");
inline const QString MSG_FINALIZANDO_PESADA = QStringLiteral("Finalizando pesada...");
inline const QString MODO_VENDEDOR = QStringLiteral("Modo vendedor");
inline const QString MODO_ADMINISTRADOR = QStringLiteral("Modo administrador");
inline const QString MSG_MODO_MANTENIMIENTO = QStringLiteral("*  MODO MANTENIMIENTO  *");
inline const QString NULO_LINEA = QStringLiteral("*NULO* ");
// The quantity cell of an annulled line at a scale terminal.
inline const QString NULO_CANTIDAD = QStringLiteral("* NULO *");
// A table whose save was refused because another terminal changed it, or
// holds it, after this one lost its lock (%1: "la mesa 5", "la cuenta 5").
inline const QString MSG_MESA_CAMBIADA_OTRO =
    QStringLiteral("No se ha guardado %1: mientras la tenía en pantalla otro terminal la ha modificado.\r\n"
                   "Sus líneas nuevas siguen en pantalla: vuelva a pulsar y se añadirán a %1 tal como ha quedado.");
inline const QString MSG_MESA_EN_OTRO =
    QStringLiteral("No se ha guardado %1: se perdió su bloqueo (se cortó la conexión) y ahora la tiene abierta otro "
                   "terminal.\r\nSus líneas nuevas siguen en pantalla: vuelva a pulsar cuando el otro terminal la "
                   "deje y se añadirán a %1 tal como haya quedado.");
// The lines put aside could not join their table yet, or joined it now.
inline const QString MSG_LINEAS_APARTADAS =
    QStringLiteral("Otro terminal tiene abierta %1: sus líneas nuevas se añadirán en cuanto vuelva a abrirla en este "
                   "terminal.");
inline const QString MSG_LINEAS_ANADIDAS =
    QStringLiteral("Se han añadido a %1 las líneas que no se pudieron guardar antes.");
// A table that other terminals charge, move or clear away again and again
// while this one tries to open it (%1: "la mesa 5").
inline const QString MSG_MESA_CAMBIANDO =
    QStringLiteral("No se ha podido abrir %1: otros terminales la están cobrando o cambiando en este momento.\r\n"
                   "Vuelva a intentarlo.");
// Lines rung up on a table and not stored when the terminal stopped (killed,
// a power cut), offered back at its next start (%1: "La mesa 3", %2: "2
// líneas", %3: the lines, %4: "la mesa 3").
inline const QString MSG_DIARIO_MESA =
    QStringLiteral("%1 tenía %2 sin guardar en este terminal cuando el programa se cerró sin dejarla:\r\n%3\r\n"
                   "¿Las añado a %4?");
// The table was saved by another terminal after this one's last save, whose
// outcome the terminal did not learn: the lines may be there already.
inline const QString MSG_DIARIO_DUDA =
    QStringLiteral("\r\nOtro terminal ha guardado la mesa después: compruebe que no estén ya en ella antes de añadirlas.");
inline const QString TIT_DIARIO_MESA = QStringLiteral("Líneas sin guardar");
// Something typed on the keypad that is not a number, where one is needed.
inline const QString MSG_NO_ES_NUMERO = QStringLiteral("«%1» no es un número: escriba la cantidad o el precio con cifras.");
inline const QString TIT_NO_ES_NUMERO = QStringLiteral("Número no válido");
// The pictures of the lines grid's "E" column: the line's comanda sent, or still to be sent.
inline const QString IMG_COMANDA_CERRADA = QStringLiteral("bolaverde16");
inline const QString IMG_COMANDA_PENDIENTE = QStringLiteral("16_Exportar");

// Dialogs of other modules, by name.
inline const QString DLG_MESAS_DEDO = QStringLiteral("TFormMesasDedo");            // out "mesa"
inline const QString DLG_COMANDA_NOTAS = QStringLiteral("TFormComanda");           // in "mant", "codart"
inline const QString DLG_COMANDA_PDA = QStringLiteral("TFormComandaPDA");          // in "mant", "codart"
inline const QString DLG_SCANCLI_TACTIL = QStringLiteral("TFormScanCliTACTIL");    // out "codigoc"
inline const QString DLG_TALLAS_TACTIL = QStringLiteral("TFormTallasTactil");      // in "codart"; out "codart"
inline const QString DLG_CAMBIA_PVP = QStringLiteral("TFormCambiaPvpTACTIL");      // in "codart"
inline const QString DLG_ETIQUETA_TACTIL = QStringLiteral("TFormEtiquetaTACTIL");  // in "Cargo"
inline const QString DLG_PANEL_PVP = QStringLiteral("TFormPanelIzqPVP");           // in "titulo", "salir", "modo"
inline const QString DLG_COBRA_PARTE = QStringLiteral("TFormCobraUnaParteMesa");   // in "mant", "mesa"

// How the quantity cell of a line is drawn (colours 0xRRGGBB, -1 the grid's own).
struct TCeldaCantidad {
    QString cTexto; // in place of the quantity; empty: the quantity itself
    int nColorTexto = -1;
    int nColorFondo = -1;
};

// A scale label read from a scanned code.
struct TEtiquetaBalanza {
    QString codart;
    QString umedida; // "K" weight, "U" units
    TDecimal peso;
    TDecimal precio;
};

class TMantRestauracion : public TMantTPV {
public:
    TMantRestauracion(TFormDoc* oForm, TVistaRestauracion* oVista = nullptr, bool lisPDA = false);
    ~TMantRestauracion() override;

    void create() override;

    // ----------------------------------------------------------- state
    bool lejecutarFinTicket = false;
    qint64 nMesaAnterior = 0;
    QString lastSaveSeriefac;
    qint64 lastSaveNumfac = 0;
    QString msgModoTrabajo;
    bool lMesas = true;
    bool lisPDA = false;
    int nSizeLabelArt = 8;
    bool lPantCambioPVP = false, lPantEtiqPesada = false, lPantOrdenBtns = false;
    bool lPesando = false;
    bool lAdministrador = false;
    QString codigoSelecOrden;
    std::unique_ptr<TComandaTPV> oComanda;
    // The terminal's scale while the screen is open (none when it is not
    // configured or did not connect).
    std::unique_ptr<TZadividPesar> oDibal;
    void openDibal();
    void closeDibal();

    // The comanda of the hospitality module; without it none.
    inline static std::function<std::unique_ptr<TComandaTPV>(TMantRestauracion&)> bCrearComanda;
    // The scale sale label reader: the master data's (leeEtiqueta) unless
    // another is put here.
    inline static std::function<bool(const QString& cCodigo, TEtiquetaBalanza& oEtiqueta)> bLeeEtiqueta;
    // A scale sale barcode ("99", unit or weight, article, grams, cents) read
    // into the label; false when the code is none.
    static bool leeEtiqueta(const QString& cCodigo, TEtiquetaBalanza& oEtiqueta);
    // Moves a button's article (button order mode), filled by the buttons' module.
    inline static std::function<void(const QString& cDe, const QString& cA)> bMueveArticulo;
    // Tests make the move of a charge fail after its number was taken.
    std::function<bool()> bTrasNumero;
    // Tests stop the terminal once a table's save is stored, before its
    // unstored lines are forgotten on disk.
    std::function<void()> bTrasGuardarMesa;
    // How long a table that other terminals keep changing is tried before
    // giving up (ms).
    int nMsIntentoMesa = 3000;

    // ---------------------------------------------------------- mode
    int modoTrabajo() const;
    bool isModoBar() const { return modoTrabajo() == 1; }
    // "TA": open tables and accounts are not tickets until they are charged.
    QString getTipoDoc() const override { return QStringLiteral("TA"); }
    // The highest ticket of the default series plus one.
    qint64 SigNumDoc() override;
    // This terminal's quick-sale account: 999999 less the terminal's number.
    qint64 nCuentaRapida() const;
    static bool isCuentaRapida(qint64 nNumero) { return nNumero > 999; }

    // ---------------------------------------------------------- keypad
    QString visor() const { return cVisor_; }
    void setVisor(const QString& c);
    TDecimal numeroVisor() const;
    // The keypad's text is a number (an empty keypad is none).
    bool visorNumerico() const;
    // A digit, "DECIMAL", "DEL" or "SIGNO".
    void pulsaTecla(const QString& cTecla);
    // A key of the physical keyboard (a scanner types and ends with Enter).
    void leeTecla(QChar c, bool lEnter = false);

    // ----------------------------------------------------------- lines
    bool ClickBtnCodigo();
    bool addLineaCbarrasVantora(const TEtiquetaBalanza& oEtiqueta);
    bool addlinea(const QString& cCodigo, const TValor& uCantidad = TValor());
    bool ClickBtnImage(const QString& cCodart);
    bool ClickBtnCantidad(const QString& cBoton = QStringLiteral("botoncantidad"), bool lFromBascula = false);
    bool addCantidad(const TDecimal& nCantidad, bool lFromBascula = false);
    bool ClickBtnPrecio(const QString& cBoton = QStringLiteral("botonprecio"));
    bool clickDelLinea(const QString& cBoton = QStringLiteral("borrarlineas"));
    bool delLinea(const QString& cBoton = QStringLiteral("borrarlineas"), bool lFromBascula = false);
    bool anulaLineaDibal();
    bool delTicketAbierto();
    int numLineasVenta() const;
    bool isEmptyLineas() const;

    // ---------------------------------------------- tables and accounts
    qint64 numeroAbierto() const;
    bool ClickBtnMesas();
    bool cerrarMesas();
    bool ClickBtnBarra();
    bool ClickBtnCobros(const QString& cBoton = QStringLiteral("botoncobros"));
    bool ClickBtnCobraUnaParte();

    // ---------------------------------------------------------- printing
    void imprimeTicketCobrado(const QString& cSerie = QString(), qint64 nNumero = -1);
    void imprimeTicketSinCobrar();
    bool AbreCajon(const QString& cBoton = QStringLiteral("botoncajon"));

    // ---------------------------------------------------------- others
    bool comanda(const QString& cCodart);
    bool asignaClienteAcuenta();
    bool conmutaSeguridad();
    bool check(const QString& cBoton);
    void showPanelMantenimientoTPV(int nModo);
    void CambiaPVPtactil() { if (!lPantCambioPVP) showPanelMantenimientoTPV(1); }
    void EtiquetaPesadatactil() { if (!lPantEtiqPesada) showPanelMantenimientoTPV(2); }
    void CambiaORDENtactil() { if (!lPantOrdenBtns) showPanelMantenimientoTPV(3); }

    // ------------------------------------------------------------ scale
    bool isDibal() const;
    bool isKubrix() const;
    bool isBasculaAusente() const; // configured, but it did not connect
    bool isPesable(int nFila = 0) const;
    bool isUnitario(int nFila = 0) const { return !isPesable(nFila); }
    TBascula* bascula() const;
    bool getPesoDibal();
    void finpesada(bool lOk, const TDecimal& nPeso, const TDecimal& nTara, const TDecimal& nPrecio,
                   const QString& cTipoTara = QString(), const QString& cTransaccion = QString());
    // The quantity cell of row nFila (from 1): at a scale terminal an
    // annulled line (quantity 0) reads "* NULO *" in red and a weighed
    // line's quantity is white on red; elsewhere the grid's own.
    TCeldaCantidad setColorCantidad(int nFila) const;
    // The picture of the "E" column: the line's comanda sent or pending.
    static QString imagenComanda(bool lComandaCerrada)
    {
        return lComandaCerrada ? IMG_COMANDA_CERRADA : IMG_COMANDA_PENDIENTE;
    }
    // The scale terminal's about box (the logo of the screen's foot).
    void clickAcercaDe();

    TVistaRestauracion* oVista;

    // Lines of a table whose save another terminal's change refused: they
    // join that table (as it is stored then) at the next save or opening.
    qint64 mesaApartada() const { return nMesaApartada_; }
    int numLineasApartadas() const { return int(aLineasApartadas_.size()); }

    // The file where a table's unstored lines are kept as they are rung up
    // (empty while the terminal or its company is not known).
    QString ficheroDiario(qint64 nMesa) const;
    // The unstored lines of a table left by this terminal when it stopped,
    // offered back (at start).
    void recuperarDiario();

protected:
    TSerieNumeros serieNumeros() const override;
    // A table's number is its own: two terminals creating it make one.
    bool numeroFijo() const override;
    QString descripcionDocumento() const override;
    QString textoConflicto(TConflicto e) const override;
    void onGuardadoTrasCorte(qint64 nId) override;
    bool onPresaveRelations() override;
    bool onPresaveLinea(TMySQLdataset& oLinea, int nLinea) override;
    bool onPostsaveRelations() override;
    bool onPostSave() override;
    // Due dates and payment rows are written only by the charge.
    bool grabaCobros() const override { return lejecutarFinTicket; }
    // An open table writes no stock parts: the charged ticket writes them
    // once, for all its lines, and they follow it to its number.
    bool generaPartes() const override { return lejecutarFinTicket; }
    // A charged ticket leaves the page at once: it is not read back.
    bool releeTrasGrabar() const override { return !lejecutarFinTicket; }

private:
    TZorvLineas* lineas() const;
    TVistaRestauracion& vista() const;
    // NoCreadaDicha: not created, and the save said why. Cambiando: other
    // terminals charged, moved or cleared it away at every try.
    enum class TApertura { Abierta, NoCreada, NoCreadaDicha, NoEditable, Cambiando };
    TApertura abrirDocumento(qint64 nNumero);
    bool esMesa(qint64 nNumero) const;
    // "la mesa 5" / "la cuenta 5".
    QString nombreMesa(qint64 nNumero) const;
    // The open table saved (left or charged); a refusal for another
    // terminal's change puts its new lines aside.
    bool grabarAbierto();
    // The lines put aside join the open table: it is read again as stored
    // (and held) and they are added to it. Apartada: another terminal has it,
    // the lines wait and the screen is left blank. Soltada: the refused save
    // had no new lines; the table is let go as stored.
    enum class TFusion { SinApartadas, Fusionada, Apartada, Soltada };
    TFusion fusionarApartadas();
    void anadirApartadas();
    // What this terminal added to the open table and has not stored: new
    // rows whole, and what a row read from the table grew by as a row of
    // its own.
    QList<QList<TValor>> lineasSinGuardar() const;
    // The unstored lines (on screen or put aside) written to disk, or the
    // file removed when there are none.
    void anotarDiario();
    void olvidarDiario(qint64 nMesa);
    // The table as this terminal read it: its id, save token and the
    // quantity of each row.
    void anotarLeida();
    // Empty open tables that nobody holds (left by a terminal that ended in
    // the middle of a sale) go.
    void limpiarMesasVacias();
    // Refuses (with its message) keypad text that is not a number.
    bool exigeNumero();
    bool nuevaCuentaRapida();
    void blanquear();
    void mostrarZoom(int nFila = 0);
    void visorBascula(const QString& cTexto, const TDecimal& nCantidad, const TDecimal& nPrecio);
    void limpiarVisorBascula();
    void mostrarSeguridad();

    QString cVisor_;
    TVistaRestauracion oVistaNula_;
    qint64 nMesaApartada_ = 0;
    bool lCreandoMesa_ = false; // the save stores a new empty table
    QList<QList<TValor>> aLineasApartadas_;
    qint64 nIdLeido_ = 0;
    QString cTestigoLeido_;
    QHash<qint64, TDecimal> aLeidas_;
    QStringList aTestigosIntentados_;
    mutable QString cBaseDiario_;
    mutable QString cClaveDiario_;
    mutable std::unique_ptr<TCerrojoDiario> oCerrojoDiario_;
};
