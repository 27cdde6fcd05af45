#pragma once
// The pending comanda of the table open on the touch sale screen: every
// quantity added to or taken from a line becomes a row of the buffer (rows of
// one article and the same preparation notes are merged), and when the waiter
// leaves the table the rows are printed, split by preparation place, on up to
// four comanda printers, each followed by its buzzer codes. Only then are
// the ticket's lines marked as sent (comandacerrada) and the buffer emptied,
// place by place: a printer that cannot be reached keeps the lines of its
// place pending (the other places are done and do not print them again),
// and the lines still unsent come back to the buffer when the table is
// opened again. A comanda counts as printed only once it got out (a raw job
// sent, a queue's job or a PDF written): the report runner says so.
//
// A terminal whose print option was never chosen prints on its comanda
// printers as "bar and kitchen": an empty choice must not leave the kitchen
// without its comandas. Only the explicit "NO Imprimir" (the option, or the
// waiter's answer) marks the lines as sent without paper; a question left
// without an answer sends nothing and keeps them pending.
//
// The buffer has the columns of table COMANDAS but is never written to it.
// Quick sale (no tables) has no comandas.
#include "db/TMarrayDataSet.h"
#include "pos/TVistaRestauracion.h"

#include <QList>
#include <QSet>
#include <QString>
#include <memory>

class TInformeSQL;
class TMantRestauracion;

// Dialogs of the comanda, by name.
inline const QString DLG_COMANDA_BORRA = QStringLiteral("TFormComandaBorra");       // in "comanda", "codart", "concepto", "cantidad", "mesa", "lugar"
inline const QString DLG_COMANDA_BORRA_PDA = QStringLiteral("TFormComandaBorraPDA");
inline const QString DLG_PREGUNTA_IMP = QStringLiteral("TFormPreguntaImp");         // out "opcion"
inline const QString DLG_PREGUNTA_IMP_PDA = QStringLiteral("TFormPreguntaImpPDA");

inline const QString INFORME_COMANDA = QStringLiteral("comanda");
inline const QString MSG_IMPRESORA_COMANDA = QStringLiteral("No se ha podido imprimir la comanda en la impresora %1 (%2)");
inline const QString MSG_IMPRESORA_COMANDA_SIN = QStringLiteral("No se ha podido imprimir la comanda en la impresora %1");
inline const QString MSG_COMANDA_PENDIENTE =
    QStringLiteral("Sus líneas quedan pendientes de enviar: saldrán al dejar de nuevo la mesa.");
inline const QString MSG_COMANDA_SIN_ENVIAR = QStringLiteral("No se ha enviado la comanda.");
// The print option never chosen in the terminal's configuration.
inline const QString OPCION_COMANDA_DEFECTO = QStringLiteral("1");
inline const QString MSG_AVISO_COMANDA = QStringLiteral("No se ha podido enviar el aviso a la impresora %1 (%2)");
inline const QString TIT_COMANDA = QStringLiteral("Comanda");

// One print of the comanda: printer n of the terminal and the rows of its place.
struct TTrabajoComanda {
    int nImpresora = 0;
    QString cImpresora;
    QString cLugar;
    QString cBuzzer;
    TMarrayDataSet oFilas;
};

class TComanda : public TComandaTPV {
public:
    explicit TComanda(TMantRestauracion& oMant);

    // ------------------------------------------------ the sale screen's calls
    void addProducto(TZorvLineas& oLineas, int nFila, const TDecimal& nCantidad) override;
    bool cerrarComanda() override;
    bool pendiente() const override;
    void desactivaBtnComandas() override;
    void reset() override;
    void abierta(TZorvLineas& oLineas) override;

    // --------------------------------------------------------- the buffer
    void addProducto(const QString& cCodart, const QString& cConcepto, const TDecimal& nCantidad, bool lCerrada,
                     const TDecimal& nCantidadLinea = TDecimal(0));
    // The notes dialog: the quantity taken off the row it shows comes back with the notes.
    void addNota(const QString& cCodart, const QString& cConcepto, const TDecimal& nCantidad, const QString& cNotas,
                 const QString& cNotasAntes = QString());
    void appendLinea(const QString& cCodart, const QString& cConcepto, const TDecimal& nCantidad,
                     const QString& cNotas = QString(), const TDecimal& nCantidadLinea = TDecimal(0));
    // A row as it is (the cancellation dialog's ±1 rows).
    void appendFila(const QString& cCodart, const QString& cConcepto, const TDecimal& nCantidad, const QString& cNotas,
                    const QString& cLugar);
    void agruparComanda();
    bool isTieneNotas(const QString& cCodart) const;
    void activaBtnComandas();
    // Prints every place; false (with one message for all) when a print
    // failed or the question was left unanswered. The places (trimmed,
    // upper case) whose lines stay pending go in aFallidos.
    bool imprimirComandas(QSet<QString>* aFallidos = nullptr);
    // The prints the option asks for ("1" bar and kitchen, "2" bar, "3"
    // kitchen, anything else none), with their rows and header data.
    QList<TTrabajoComanda> planImpresion(const QString& cOpcion) const;
    // The print option of this terminal ("4" asks; never chosen: "1").
    QString opcion() const;
    static QString getNotasSinCRLF(const QString& c);
    QString lugarArticulo(const QString& cCodart) const;
    qint64 numeroMesa() const;
    bool lMesas() const;
    bool lIsPDA() const;

    TMantRestauracion& oMant;
    TMarrayDataSet oSQLcomandas;

    static TEstructura estructura();
    static bool isLugarBarra(const QString& c);
    static bool isLugarCocina(const QString& c);

private:
    void quitarFilaVacia();
    // One print with the runner of the comanda layout (made at the first
    // print: a missing layout is said once); *cError empty when the runner
    // already said why.
    bool imprimir(const TTrabajoComanda& t, std::unique_ptr<TInformeSQL>& oInf, QString* cError) const;
    bool lActiva_ = false;
};
