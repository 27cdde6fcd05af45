#pragma once
// Serving customer orders ("PC") and manufacturing orders ("OF") at a
// weighing station: the list of pending orders, one terminal at a time
// serving an order over a working copy of its lines (table
// lineasdocfabricatemp: "LIN" rows for the order's lines and the sub-lines
// split off to serve the rest from another batch, "FAB" rows for the raw
// materials each sub-line consumed), and the end of the order as a delivery
// note with its stock parts (TGenAlbcli).
//
// An order is claimed by one atomic UPDATE that only succeeds while no
// terminal holds it, together with a session advisory lock on the order,
// which the server frees when the terminal's session dies; so a claim left
// by a dead terminal can be released by an administrator, while a live one
// cannot. Nobody else is stopped from reading precli meanwhile.
#include "base/TDecimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QList>
#include "base/TValor.h"
#include <functional>

class TBascula;
class TPGconnection;

// One pending order of the list.
struct TPedidoFab {
    qint64 id = 0;
    QString estadofab, nseriepc;
    QDate ffaccl;
    QString tipodoc, seriepre;
    qint64 numpre = 0;
    TDecimal tcantcl, tfaccl;
    QString codigoc, ordenante;
    QString observa;
    bool isOrden() const { return tipodoc == u"OF"; }
};

// One row of the working copy.
struct TFilaFab {
    qint64 id = 0;
    QString tipomov; // "LIN" or "FAB"
    int linea = 0, numfac = 0, lineapre = 0, numalb = 0;
    QString codart, concepto, alm;
    TDecimal cantidad, servido, largo, unidades, precio, pesotara, tkilos, dto, iva;
    QString sacogranel, numlotei, numlotep, escanda, tipotara;
    bool lnomprima = false;
    QDate fcaduca;
    bool isPesado() const { return sacogranel == u"K"; }
};

class TMantScanPedidosZadivid {
public:
    // cTerminal: this terminal's identity (THardware::idUniqueTerminal).
    TMantScanPedidosZadivid(TPGconnection* oCon, const QString& cTerminal);
    ~TMantScanPedidosZadivid();
    TMantScanPedidosZadivid(const TMantScanPedidosZadivid&) = delete;
    TMantScanPedidosZadivid& operator=(const TMantScanPedidosZadivid&) = delete;

    // The open scale of the terminal; none: weights are typed on the keypad.
    TBascula* oBascula = nullptr;
    bool lConBascula = false;
    // Ending gives back the order held (false: as a terminal that dies).
    bool lSoltarAlTerminar = true;
    // Looking only (the option's letter C): the list is read as it stands,
    // nothing is freed, rebuilt, taken or written.
    bool lConsulta = false;

    QList<TPedidoFab> aPedidos;
    TPedidoFab oActual;        // the order whose lines are on screen
    int nPedido = -1;          // the selected order
    QList<TFilaFab> aLineas;   // LIN rows of the order on screen
    int nLinea = -1;           // the selected one
    QList<TFilaFab> aMP;       // FAB rows of the selected sub-line
    int nMP = -1;
    QString cTituloMP;
    QString codartSubproducto, codartDescSubproducto;
    bool lSirviendo = false;   // this terminal holds the order on screen
    bool lEnvasandoMulti = false;
    bool lMPfull = false;
    QString cTitulo;

    // ------------------------------------------------------------ the list
    // Opening: the working copies of deleted orders go, then the list.
    bool onInitServir();
    int limpiaHuerfanos();
    // Frees what this terminal held, lists the pending orders and refreshes
    // the working copy of those that nothing was served of.
    bool loadPedidosFabricar();
    const TPedidoFab* pedido() const { return nPedido >= 0 && nPedido < aPedidos.size() ? &aPedidos[nPedido] : nullptr; }
    // The working copy of one order, new from its stored lines: of an order
    // nobody serves nor served (skipped, with true, when it is no longer so),
    // or with lTomado of the order this terminal holds.
    bool copiaTrabajo(const TPedidoFab& p, bool lTomado = false);

    // ------------------------------------------------------- taking orders
    // "Servir Pedido": takes the selected order and shows its lines.
    bool clickBtnServirPedido();
    // The claim alone: true when this terminal now holds the order (a
    // refusal reloads the list and says so; reclamar says nothing).
    bool tomarPedido(const TPedidoFab& p);
    bool reclamar(const TPedidoFab& p) { return claim(p, false); }
    // Before writing to the working copy: true while this terminal still
    // holds the order (its session lock taken again after a reconnection);
    // else back to the list, told that another user serves it.
    bool asegurarPedido();
    // Gives the order back ("Volver" and failures).
    bool unLockPedido();
    bool clickBtnFinServirPedido();
    // An administrator frees an order whose terminal's session is gone.
    bool liberarPedidoAdmin();
    // "Deshacer " on the list: the working copy again from the stored lines.
    bool deshacerPedido();
    // "FIN Pedido": review, then the delivery note (or the parts of a
    // manufacturing order).
    bool clickBtnFinPedido();
    // "Tiene Notas": the order's notes in the notes viewer, read only.
    bool verNotas();
    // "ENVASAR" on the list: the lines of an order with something served, without taking it.
    bool clickBtnEnvasarMulti();

    // --------------------------------------------------------------- lines
    bool loadLineas();
    const TFilaFab* linea() const { return nLinea >= 0 && nLinea < aLineas.size() ? &aLineas[nLinea] : nullptr; }
    void selectLinea(int n);
    // The raw materials of the selected sub-line, copied from the recipe the first time.
    bool showMateriaPrima();
    bool servirPesarLinea();
    bool servirPrepararLinea();
    // The consumption of each raw material for s served on the sub-line.
    void calcMateriaPrima(const TDecimal& s, int nSublinea);
    bool saveMateriaPrima();
    bool NewLineaPendienteServir();
    bool NewLineaPendienteServirMP();
    bool deshacerLineaPesada();
    bool deshacerServidoMP();
    bool elegirLoteMP();
    bool sustituirMP();
    bool FinLoteMP();
    // The sub-line was prepared here (its raw materials get their batches
    // and it gets a new batch of its own).
    bool esPreparada(const TFilaFab& l) const;
    bool setUnidades();

    // ------------------------------------------------------------- labels
    bool clickBtnEnvasar();
    bool clickBtnImprimirEtiq();
    // The label's data row for a package of nPeso of a line.
    QVariantMap getAetiqFields(const TFilaFab& l, const TDecimal& nPeso) const;
    QString cFormatoEtiq; // the label format last used
    // The delivery note the last finished order made.
    QString cSerieAlb;
    qint64 nNumAlb = 0;
    // The last label sent (tests and the print).
    QVariantMap aUltimaEtiqueta;
    int nEtiquetas = 0;

    // Prints a label (the report engine; tests replace it).
    std::function<bool(const QVariantMap& aCampos)> bImprimirEtiqueta;

    // Texts of the screen.
    inline static const QString MSG_INICIANDO = QStringLiteral("Inicializando fabicación...");
    inline static const QString MSG_CARGANDO_CONFIG = QStringLiteral("Cargando configuración...");
    inline static const QString MSG_CARGANDO = QStringLiteral("Cargando Pedidos y Órdenes de fabricación...");
    inline static const QString MSG_CONFIGURANDO = QStringLiteral("Configurando entorno de fabricación...");
    inline static const QString MSG_SIN_PEDIDOS = QStringLiteral("No existen Pedidos ni órdenes de fabricación pendientes");
    inline static const QString MSG_OTRO_USUARIO = QStringLiteral("Otro usuario está sirviendo este pedido en estos momentos");
    inline static const QString TIT_NO_PERMITIDA = QStringLiteral("Acción no permitida");
    inline static const QString MSG_ARTICULO_VACIO
        = QStringLiteral("Código del artículo, no puede estar vacíos, se considerará una nota");
    inline static const QString MSG_ORDEN_NO_SERVIBLE = QStringLiteral(
        "Sin subproductos ni ubicación de destino, no se puede servir en una Orden de Fabricación");
    inline static const QString MSG_YA_SERVIDA
        = QStringLiteral("No puede volver a servir una línea ya servida\nDebe DESHACER primero lo servido");
    inline static const QString MSG_INGRESAR_LOTES_MP
        = QStringLiteral("Ahora debe ingresar los lotes de las materias primas de la preparación");
    inline static const QString MSG_SIRVA_PRIMERO = QStringLiteral("Sirva primero la línea actual, antes de crear otra");
    inline static const QString MSG_NO_ULTIMA = QStringLiteral("No puede crear una línea, si no está en la última de ese producto");
    inline static const QString MSG_TODO_SERVIDO = QStringLiteral("No puede crear una línea si ya se ha servido todo");
    inline static const QString MSG_SIN_MP = QStringLiteral("Función no disponible sin una Materia Prima seleccionada");
    inline static const QString MSG_DESHACER_NO_ULTIMA
        = QStringLiteral("No se puede deshacer una línea que no sea la última de las servidas del producto");
    inline static const QString MSG_DESHACER_NO_ULTIMA_MP
        = QStringLiteral("No se puede deshacer una línea que no sea la última de las servidas de la Materia Prima");
    inline static const QString MSG_FALTA_LOTE_MP = QStringLiteral("Falta introducir lote en el código artículo: ");
    inline static const QString MSG_MENOS_NECESITADO
        = QStringLiteral("Se ha servido menos de lo necesitado\nAñada una nueva línea, por favor.");
    inline static const QString MSG_NO_PREPARADA = QStringLiteral(
        "Esta línea no se ha preparado ahora con materias primas: no se crea lote de fabricación");
    inline static const QString MSG_SALIR_DESHACER = QStringLiteral("¿ Desea Salir y Deshacer la línea del pedido servida ?");
    inline static const QString MSG_RECARGAR_OTRO = QStringLiteral(
        "Imposible recargar un pedido a su estado original que está sirviendo otro terminal");
    inline static const QString MSG_NADA_PARA_ENVASAR = QStringLiteral("No hay nada servido para poder envasar");
    inline static const QString MSG_ENVASE_SIN_ARTICULO
        = QStringLiteral("Código o descripción del artículo, no pueden estar vacíos");
    inline static const QString MSG_ENVASE_SIN_LOTE = QStringLiteral("Lote no puede estar vacío");
    inline static const QString MSG_ENVASE_CANTIDAD_CERO = QStringLiteral("La cantidad no puede ser CERO");
    inline static const QString MSG_ENVASE_PESO_CERO = QStringLiteral("El peso no puede ser CERO");
    inline static const QString MSG_FIN_ENVASADO = QStringLiteral("FIN DEL ENVASADO");
    inline static const QString MSG_LIBERAR_VIVO
        = QStringLiteral("El terminal que sirve este pedido sigue conectado; no se puede liberar");
    inline static const QString MSG_LIBERADO = QStringLiteral("Pedido liberado");
    inline static const QString DIALOGO_LISTA_FAB = QStringLiteral("scanmini");
    inline static const QString TIT_SUSTITUTOS = QStringLiteral("Materias Primas Sutitutas");
    inline static const QString INFORME_ETIQUETA = QStringLiteral("etiartbal");
    inline static const QString DATOS_ETIQUETA = QStringLiteral("oMem_KUBRIX");
    // The screen by name, datos "mant" = this.
    inline static const QString DIALOGO = QStringLiteral("TFormScanPedidosZadivid");

private:
    bool claim(const TPedidoFab& p, bool lMostrar);
    bool bloqueoSesion(qint64 nId);
    void soltarSesion();
    bool leerFilas(const QString& cTipomov, const QString& cWhere, const QList<TValor>& aParams, QList<TFilaFab>& a);
    bool grabarLin(const TFilaFab& f);
    bool insertarFila(const TFilaFab& f);
    bool recetaDe(const QString& codart, QList<TFilaFab>& a);
    bool copiarReceta(const TFilaFab& l);
    bool prepararLineas();
    bool pedirCantidad(const TFilaFab& l, TDecimal& n, bool lUnidades = false);
    bool pesar(const TFilaFab& l, TDecimal& n);
    bool servirCon(TFilaFab l, const TDecimal& s, bool lElegirLote);
    bool servirEscaneando(const TFilaFab& l);
    bool deshacerSublinea(const TFilaFab& l);
    bool imprimir(const TFilaFab& l, const TDecimal& nPeso);
    QList<TValor> claveOrden() const;
    QString identificacion() const;
    QString tituloPedido() const;
    QString articuloReceta(const TFilaFab& l);
    bool comprobarServible(const TFilaFab& l);
    bool comprobarEnvase(const TFilaFab& l) const;
    bool esUltimaSublinea(const TFilaFab& l) const;
    bool esUltimaMP(const TFilaFab& r) const;
    TDecimal necesarioMP(const TFilaFab& r, TDecimal* nServido) const;
    bool grabarFab(const TFilaFab& r);

    TPGconnection* oCon_;
    QString cTerminal_;
    qint64 nIdBloqueo_ = 0;    // the order whose session lock this terminal holds
    qint64 nIdSirviendo_ = 0;  // the order on screen
    QString cColumnas_;        // the columns a working copy takes from lineasdoc
};
