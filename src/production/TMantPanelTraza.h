#pragma once
// The traceability panel: follows a batch through the stock movements of the
// company (view vextractotraza): purchases, manufacturing entries and
// raw-material exits, sales (delivery notes, tickets and invoices) and
// waste. It searches by article, internal batch and supplier or
// manufacturing batch, computes the forward trace of a batch (what was made
// from it, to any depth, and every sale of it), closes a batch's remaining
// stock as waste and undoes such a waste, corrects the internal batch of a
// raw-material exit or a sale, and prints the manufacturing order or the
// batch's extract. The screen (TFormPanelTraza) only forwards its events.
//
// Every value typed or read from a row reaches SQL bound. A search with an
// article reads the view; a search by batch alone and the forward trace read
// the movements of the batches concerned straight from the tables, with the
// rows and columns the view gives for them (its batch stock computed for
// those batches only), in one statement each whatever the trace's depth.
// Each statement is prepared once per server session.
#include "base/TDecimal.h"
#include "base/TValor.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TPGconnection;
class TProceso;

// One movement of the view.
struct TFilaTraza {
    qint64 id = 0;
    QDate fecha;
    QString codart, descart, alm, tipodoc, e_s, concepto, codclipro, rsocial;
    TDecimal entradas, salidas, stock;
    QString numlotei, numlotep;
    QDate fcaduca;
    qint64 numparte = 0, linea = 0;
    QString seriepre, seriealb, seriefac;
    qint64 numpre = 0, numalb = 0, numfac = 0;

    // tipodoc followed by e_s: "OFE", "OFS", "SVS", "ECE", "CIS" ...
    QString clase() const { return tipodoc.trimmed().toUpper() + e_s.trimmed().toUpper(); }
    // The "Tipo" cell and its background (0x00BBGGRR); "" and -1 for other kinds.
    QString textoTipo() const;
    int colorTipo() const;
    // The "Descripción del movimiento" cell.
    QString descripcion() const;
};

class TMantPanelTraza {
public:
    // cPermiso: the option's letter ("C" consult only, "M" no new records,
    // "N" no changes or deletes): the waste and the batch change follow it.
    explicit TMantPanelTraza(TPGconnection* oCon, const QString& cPermiso = QString());
    ~TMantPanelTraza();

    TPGconnection* oCon;
    QString cPermiso;

    // Filters.
    QString cCodart, cDescart, cNumlotei, cNumlotep;
    QDate dDesde, dHasta;
    bool lTodasFechas = false;

    int nEstado = 1;    // kind: 1 all, 2 made, 3 raw materials, 4 purchases, 5 sales, 6 waste
    int nBtnSelect = 0; // 1 search, 2 internal batch, 3 raw materials of a manufacture, 4 full trace
    QString cQuery2Original; // the statement of the last full trace (its values in aQuery2Params)
    QList<TValor> aQuery2Params;
    bool lProcesando = false;

    QList<TFilaTraza> aFilas; // the grid
    QList<TFilaTraza> aTraza; // the last full trace before the kind filter
    QString cTitulo;          // the line above the grid

    // Opening values: 1 January of this year to today, all kinds.
    void create();

    // The search condition (without WHERE) of the filters and the kind, its
    // values appended to aParams; "" when article and both batches are empty.
    QString condicion(QList<TValor>& aParams) const;
    static QString condicionEstado(int nEstado);

    // Mode 1 (and 2, 3): reads the view with the filters; false when nothing was read.
    bool loadBrowse();
    bool BtnBuscar();
    bool BtnVerMovNlotei(int nFila);
    bool BtnVerMovNlotep(int nFila);
    bool BtnTrazaCompleta(int nFila);
    // Repeats the last operation with the new kind without touching the filters.
    void changeEstado(int n);
    bool BtnFinLoteMerma(int nFila);
    bool BtnDeshacerMerma(int nFila);
    bool BtnModiLote(int nFila);
    bool imprimirOrdenPartes(int nFila);
    bool imprimirExtractoLote(int nFila);

    // The forward trace of a batch of an article, before the kind filter.
    QList<TFilaTraza> trazaCompleta(const QString& codart, const QString& numlotei, bool* lOk = nullptr);

    // Prints a report kind with its parameters (the report runner unless a
    // test sets it); the title names the print job.
    std::function<void(const QString& cInforme, const QList<QPair<int, TValor>>& aParams, const QString& cTitulo)>
        bImprimir;

    const TFilaTraza* fila(int nFila) const;

    inline static const QString TITULO = QStringLiteral("Trazabilidad");
    inline static const QString BANNER = QStringLiteral("Panel avanzado de TRAZABILIDAD");
    inline static const QString TITULO_MSG = QStringLiteral("Atención");
    inline static const QString WAIT_TRAZA = QStringLiteral("Preparando trazabilidad completa...");
    inline static const QString MSG_SIN_STOCK = QStringLiteral("No es un lote con stock disponible");
    inline static const QString MSG_NO_INVENTARIO =
        QStringLiteral("No es un movimiento de Inventario para poder deshacer");
    inline static const QString MSG_BORRAR_MERMA = QStringLiteral("¿ Desea eliminar esta línea de merma ?");
    inline static const QString TITULO_BORRAR_MERMA = QStringLiteral("Elija qué hacer");
    inline static const QString MSG_MERMA_NO_ENCONTRADA =
        QStringLiteral("No se ha encontrado la línea de merma: otro usuario la ha eliminado");
    inline static const QString MSG_MODILOTE_NO_DISPONIBLE = QStringLiteral(
        "Función no disponible sin un artículo seleccionado o tipo de movimiento incorrecto");
    inline static const QString MSG_MODILOTE_TIPO =
        QStringLiteral("No se puede modificar el lote interno a este tipo de movimiento");
    inline static const QString MSG_MODILOTE_NO_ENCONTRADO =
        QStringLiteral("No se ha encontrado el movimiento: otro usuario lo ha cambiado. El lote no se ha modificado");
    inline static const QString MSG_SIN_ORDEN = QStringLiteral("No existe una orden de fabricación en este movimiento");
    inline static const QString MSG_SIN_PERMISO =
        QStringLiteral("No tiene permiso para modificar datos en esta opción.\r\nConsulte con el administrador del sistema.");
    inline static const QString INFORME_ORDEN = QStringLiteral("ordenfabextracto");
    inline static const QString INFORME_EXTRACTO = QStringLiteral("trazalote");
    inline static const QString TITULO_EXTRACTO = QStringLiteral("Extracto trazabilidad por lote");
    inline static const QString FICHERO_MOVSTOCK = QStringLiteral("PARTES DE STOCK");

    // Columns read from the view, in the order of TFilaTraza's reader.
    static const QString COLUMNAS;

private:
    bool leer(const QString& cWhere, const QList<TValor>& aParams, QList<TFilaTraza>& a, const QString& cOrden);
    bool buscar(QList<TFilaTraza>& a);
    void ponerTitulo();
    void filtrarTraza();
    bool puedeAlta() const;
    bool puedeModificar() const;
    std::shared_ptr<TProceso> oProceso_;
    int nSesionSinJit_ = 0; // the server session (backend) whose JIT this panel turned off
};

// Reads a row of a result read with TMantPanelTraza::COLUMNAS.
TFilaTraza FILATRAZA(const QList<TValor>& f);
