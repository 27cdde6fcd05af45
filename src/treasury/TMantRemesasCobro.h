#pragma once
// Customer remittances (table "remesa"): pending customer dues of one
// collection kind handed to a bank for collection ("R") or discounted ("D").
// The controller numbers a remittance through the allocator, marks its dues,
// collects and posts the dues of a discounted one, undoes all of that when a
// due leaves the remittance or the remittance is deleted, liquidates a
// discounted remittance of bills and notes, builds the receipts that the
// summary and the bank files print, and drives the three bank-file writers.
//
// A remittance records what it changed in each due (table "remesavto": the
// due's account, document number, due date and state before it, and the
// collection row it added), so that undoing it restores exactly the
// database before: collection rows that were there before stay, and so do
// their entries. Saving a remittance touches only the dues that entered or
// left it, or all of them when its date, kind, situation, bank or document
// changed; saving it unchanged changes nothing.
//
// The signature date of a customer's mandate (table "mandatocli") is kept
// once a SEPA file has carried it to the bank, and the later files read it
// from there; saving or deleting a remittance leaves it alone.
#include "base/TDecimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TPGconnection;
class TMarrayDataSet;
struct TVtoCob;

struct TRemesa {
    qint64 nRemesa = 0;
    QDate fFecha;
    QString cTipodoc = QStringLiteral("R"); // R, L, H, P
    QString cBanco, cNombreBanco, cDocumento;
    QString cSituacion = QStringLiteral("R"); // R remitted, D discounted
    QString cNorma = QStringLiteral("1");
    QString cAgrupa = QStringLiteral("S");
    QString cPreine, cPrenif, cPrenom, cPredom, cPreplaza, cPreposta, cPrencuen, cPresufij;
    TDecimal nTotal;
    bool lExiste = false;

    bool lDescontada() const { return cSituacion.trimmed().toUpper() == u"D"; }
    bool lEfectos() const { return cTipodoc == u"L" || cTipodoc == u"P"; }
};

// A due of the remittance's grid.
struct TVtoRemesa {
    QString cSerie;
    qint64 nNumero = 0;
    int nVto = 0;
    QDate fVto;
    TDecimal nImporte, nCobrado, nPendiente;
    QString cTipo, cNumdoc, cCodigo, cNombre, cSitvto;
};

// One receipt of the summary and of the bank files.
struct TReciboRemesa {
    qint64 nRemesa = 0;
    QString codigoc, rsocialc, ncuentac, direccic, cpostalc, poblacic, observa;
    TDecimal totalimp;
    QDate fvto;
    QDate fMandato; // the customer's mandate signature date
};

class TMantRemesasCobro {
public:
    explicit TMantRemesasCobro(TPGconnection* oCon);

    // Filters of the due selection.
    struct TFiltro {
        bool lTodasFechas = false;
        QDate dDesde, dHasta;
        bool lTodosCodigos = true;
        QString cCodigo1, cCodigo2;
        bool lTodasSeries = true;
        QString cSerie1, cSerie2;
    };
    // The default filter: 01/01 of this year to today.
    static TFiltro filtroDefecto();
    // Customer dues that may enter a remittance of kind cTipodoc: pending
    // more than 0, in no remittance, within the filters; by series, number, due.
    QList<TVtoRemesa> seleccionVtos(const TFiltro& f, const QString& cTipodoc) const;
    // The series of the customer dues; "  " and "zz" when there are none.
    QStringList seriesVtos() const;

    qint64 sigNumRemesa() const;
    // A new remittance with the defaults (number, today, the year's document,
    // grouping, the presenter from the company settings, the first bank).
    TRemesa nueva() const;
    bool cargar(qint64 nRemesa, TRemesa& r, QList<TVtoRemesa>& aVtos) const;
    QList<TVtoRemesa> vtosRemesa(qint64 nRemesa) const;
    bool existe(qint64 nRemesa) const;

    // Saves the remittance and its dues in one transaction; a new one takes
    // its number here (r.nRemesa is set). False after its one message.
    bool grabar(TRemesa& r, const QList<TVtoRemesa>& aVtos);
    // Undoes every due and deletes the remittance.
    bool borrar(qint64 nRemesa);
    // "Liquidar Remesa" may be used: a discounted remittance of bills or
    // notes whose first due is still discounted.
    // The tag that ends the note of each collection row a discounted
    // remittance adds (" REM:" and its number in six places).
    static QString sufijoCobro(qint64 nRemesa);
    static bool puedeLiquidar(const TRemesa& r, const QList<TVtoRemesa>& aVtos);
    bool liquidaRemesa(qint64 nRemesa);

    // The receipts: one per customer with grouping, else one per due. Their
    // mandate dates are those a file of date fFichero (today when not given)
    // carries.
    QList<TReciboRemesa> creaOmemTempRemesa(qint64 nRemesa, bool lAgrupa, bool* lOk = nullptr,
                                            const QDate& fFichero = QDate()) const;
    static TMarrayDataSet datasetRecibos(const QList<TReciboRemesa>& a);
    // The receipts summary (report "remesa"); true when it got out.
    bool imprimirRemesa(const TRemesa& r);
    // Dues newly put in the remittance that fall after its date: the bank
    // charges every receipt on the remittance's date, so these would be
    // charged before they are due. A discounted remittance advances them on
    // purpose and has none.
    static int vtosAntesDeVencer(const TRemesa& r, const QList<TVtoRemesa>& aVtos);
    // Asks before saving a remittance that would charge dues before their
    // date (answer "No" first); true when there are none or the user agrees.
    static bool confirmaCargoAnticipado(const TRemesa& r, const QList<TVtoRemesa>& aVtos);
    // A tax id of a company (a Spanish organisation's CIF): the banks take
    // B2B debits from companies only.
    static bool esEmpresa(const QString& cCif);
    // Every debtor of the saved remittance is a company.
    bool todosEmpresa(qint64 nRemesa) const;
    // The XML's question "B2B or CORE": "Sí" is offered first only when
    // every debtor is a company (a bank refuses a private customer's B2B).
    bool preguntaB2B(const TRemesa& r) const;
    // The bank file: 1 Cuaderno 19, 2 Cuaderno 19-14, 3 XML (B2B or CORE).
    bool generaRemesa(const TRemesa& r, int nTipo, bool lB2B);
    // Receipts whose account is missing or wrong (or not Spanish, when the
    // format takes Spanish accounts only), as lines for the message.
    static QStringList cuentasErroneas(const QList<TReciboRemesa>& a, bool lSoloEspana = false);

    // Prints through the report engine unless a test sets its own.
    std::function<bool(const QString& cInforme, const TMarrayDataSet& oRecibos, const TMarrayDataSet& oCabecera)>
        bImprimir;

    inline static const QString TITULO = QStringLiteral("Remesas bancarias de cobro");
    inline static const QString PESTANA = QStringLiteral("Remesas Cobro");
    inline static const QString INFORME = QStringLiteral("remesa");
    inline static const QString FICHERO_LOCK = QStringLiteral("REMESA");
    inline static const QString MSG_NUMERO_EXISTE = QStringLiteral("Número de Remesa ya existe");
    inline static const QString MSG_LIQUIDADA = QStringLiteral("Remesa liquidada correctamente");
    inline static const QString MSG_NO_CONSULTANDO =
        QStringLiteral("Opción no disponible si no está consultando una remesa");
    inline static const QString MSG_GENERANDO = QStringLiteral("Generando remesa en Disco");
    inline static const QString MSG_ERROR_FICHERO =
        QStringLiteral("Se ha producido un error al crear el fichero de la remesa");
    inline static const QString MSG_FIN = QStringLiteral("Fin creación de remesa en ");
    inline static const QString TITULO_REALIZADA = QStringLiteral("Operación realizada");
    inline static const QString MSG_B2B = QStringLiteral("¿ Desea generar recibos tipo B2B ?");
    inline static const QString TITULO_DECIDA = QStringLiteral("Decida qué hacer");
    inline static const QString MSG_CARGO_ANTICIPADO =
        QStringLiteral("Vencimientos con fecha posterior a la de la remesa (%1): %2; el primero, %3, vence el %4.\r\n"
                       "El banco los cargará el %1, antes de su vencimiento.\r\n¿Desea remesarlos igualmente?");
    inline static const QString MSG_CUENTAS =
        QStringLiteral("No se ha generado el fichero: estos recibos no tienen una cuenta bancaria correcta");
    inline static const QString MSG_DATOS =
        QStringLiteral("No se ha generado el fichero: faltan datos del presentador o de los recibos, o sus cuentas "
                       "bancarias no son correctas");
    inline static const QString MSG_SIN_RECIBOS =
        QStringLiteral("No se ha generado el fichero: la remesa no tiene recibos");
    inline static const QString MSG_VTO_OCUPADO =
        QStringLiteral("El vencimiento %1 ya no está pendiente o pertenece a otra remesa.\r\nVuelva a seleccionar los "
                       "vencimientos.");
    inline static const QString MSG_TIPO_CAMBIADO =
        QStringLiteral("Los vencimientos seleccionados eran de otro tipo de documento y se han quitado de la remesa.\r\n"
                       "Pulse \"Buscar\" para seleccionar los del tipo elegido.");
    inline static const QString MSG_LIQUIDADA_NO_MODIFICA =
        QStringLiteral("La remesa está liquidada: no se pueden cambiar sus datos ni sus vencimientos");
    inline static const QString MSG_NO_EXISTE = QStringLiteral("La remesa %1 no existe");
    inline static const QStringList TIPOS{QStringLiteral("R. Recibo sin aceptar"),
                                          QStringLiteral("L. Let/Rec aceptados"), QStringLiteral("H. Cheque"),
                                          QStringLiteral("P. Pagaré")};
    inline static const QStringList SITUACIONES{QStringLiteral("R. Remesada"), QStringLiteral("D. Descontada")};
    inline static const QStringList NORMAS{QStringLiteral("1. Norma 19"), QStringLiteral("2. Norma 58")};
    inline static const QStringList ACCIONES{QStringLiteral("Imprimir Resúmen Recibos"),
                                             QStringLiteral("Genera Fichero N19/58"),
                                             QStringLiteral("Genera Fichero N19/58 (SEPA)"),
                                             QStringLiteral("Genera Fichero N19-14 (SEPA XML)")};
    inline static const QString DLG_ELIGE = QStringLiteral("TFormEligeRemesaGenera");
    inline static const QString DLG_SELEC = QStringLiteral("TFormSelecVtosRemesa");
    inline static const QString DLG_SCAN = QStringLiteral("TFormScanRemesas");

private:
    // Locks, checks and marks the dues (in the order every terminal locks
    // them); a discounted remittance's collection rows are added and their
    // postings left in aPostear.
    bool aplicarVtos(const TRemesa& r, const QList<TVtoRemesa>& aVtos, QString* cMotivo, QList<TVtoCob>& aPostear);
    // Lets the dues go (all locked at once), undoing what the remittance
    // changed in each and its postings, and removes the chart accounts it
    // created that no entry uses any more.
    bool deshacerTodos(qint64 nRemesa, const QList<TVtoRemesa>& aVtos);
    // Chart accounts in the remittance's keeping (on its first due's record).
    bool apuntarCuentasNuevas(qint64 nRemesa, const QStringList& aCuentas);
    bool escribirCabecera(TRemesa& r);
    // Records the mandate date a file of date fFichero carried for the
    // remittance's customers that had none.
    bool anotarMandatos(qint64 nRemesa, const QDate& fFichero, QString* cError);
    bool terminar(bool lOk, qsizetype nErrores, const QString& cMotivo);
    TPGconnection* oCon_;
};
