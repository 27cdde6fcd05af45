#pragma once
// The figures of the accounting panel: the trial balance of every account
// and group for a date range, a document mask and the entry types, and the
// profit and loss account and balance sheet computed from their template
// lines (formulas over account codes and other template lines).
//
// Group totals come from the accounts in code order with running sums: the
// accounts under a group are one run of that order, found by two binary
// searches, so the work grows with accounts plus groups, never with their
// product. A template line that refers to itself, directly or through
// others, is reported (aCiclos) and counts 0 instead of looping.
#include "base/TDecimal.h"

#include <QDate>
#include <functional>
#include <utility>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TPGconnection;
class TQuery;
class TValor;

struct TFilaBalance {
    QString cCuenta;
    QString cNombre;
    TDecimal nDebe;
    TDecimal nHaber;
    TDecimal nSaldo;
};

// A line of the ledger of one account.
struct TFilaMayor {
    QDate fFecha;
    QString cDocumento;
    qint64 nAsiento = 0;
    int nApunte = 0;
    QString cConcepto;
    TDecimal nDebe;
    TDecimal nHaber;
    TDecimal nSaldo;   // running balance
    QString cMovimiento; // the 11th character of the entry's origin key
    QString cTipoCobro;  // of the related due
    QString cNumdoc;     // document number of the related due
};

// A template line of the profit and loss account (xexplota) or the balance
// sheet (xbalance).
struct TLineaPlantilla {
    QString cGrupo;
    QString cDescribe;
    QString cFormula;
    QString cAp;       // balance sheet: "A" assets side
    QString cSegunsal; // balance sheet: "S" keeps the computed sign
    QString cDesglose; // "N": no breakdown
};

// A row of a statement template as the tables keep it.
struct TFilaPlantilla {
    int nPrograma = 1;
    QString cCodprogr;
    QString cGrupo;
    QString cAp;
    QString cDescribe;
    QString cSegunsal;
    QString cCuentas;
    int nLinea = 0;
    QString cDesglose;
};

// A row of a statement: the template line (nivel 1) or its breakdown rows
// (2: a code of the formula, 3: an account under it).
struct TFilaEstado {
    QString cGrupo;
    QString cDescribe;
    TDecimal nImporte;
    QString cFormula;
    int nNivel = 1;
    QString cAp;
    QString cSegunsal;
};

class TMantBalances {
public:
    TMantBalances(TPGconnection* oCon, int nNivel);

    QDate dDesde;
    QDate dHasta;
    QString cMascara = QStringLiteral("??????????");
    bool lSaldoInicial = true;

    // "?" any one character, trailing ones anything: "A?B??" gives "A_B%".
    static QString getLIKE(const QString& cMascara);

    // Every chart row with its totals; groups sum the accounts under them.
    // False (and the rows as they were) when the chart has no row.
    bool calcSaldos();
    QList<TFilaBalance> aDatosOriginales;
    // Takes these rows as the trial balance (group totals summed here).
    void setDatos(QList<TFilaBalance> aFilas);
    // The rows of a level (1 to 4 characters, 9 the ledger level, 0 all),
    // of a first digit (null for any), only with movements when asked.
    QList<TFilaBalance> filtrar(int nNivelFiltro, QChar cGrupo, bool lSoloMovimientos) const;
    // Debit and credit totals of rows as filtrar() gives them. Rows of one
    // level add up as they are; rows of every level (the "Todos" view) would
    // count each line once per group above its account, so then only the
    // accounts of full length are added.
    std::pair<TDecimal, TDecimal> totales(const QList<TFilaBalance>& aFilas) const;

    // The same group totals from account rows already in code order (the
    // rows of groups get the sums of the full-length accounts under them).
    static void sumarGrupos(QList<TFilaBalance>& aFilas, int nNivel);

    // The lines of one account (of full ledger length) within the dates,
    // types and mask, with their running balance. Grouped by document (the
    // mask then not applied): the lines of one bill, note, cheque, transfer
    // or cash document of a due become one line "Asignación de Letra Nº:
    // ..." (and the like), summed.
    QList<TFilaMayor> mayor(const QString& cCuenta, bool lAgrupar);

    struct TTermino {
        int nSigno = 1;
        QString cTermino;
        bool lCodigo = false; // an account or group code; else a template line
    };
    // "+600+601-609": terms with their signs ("+" when the text begins with none).
    static QList<TTermino> interpretaFormula(const QString& cFormula);

    // The statements from the last trial balance (all its rows).
    QList<TFilaEstado> calculaExplota(const QList<TLineaPlantilla>& aLineas, int nNivelDesglose);
    QList<TFilaEstado> calculaBalanceSituacion(const QList<TLineaPlantilla>& aLineas, int nNivelDesglose,
                                               const TDecimal& nResultado);
    // The template lines of a programme (1 to 3) as the company keeps them.
    QList<TLineaPlantilla> loadExplota(int nPrograma);
    QList<TLineaPlantilla> loadBalanceSituacion(int nPrograma);
    // A company whose table is empty gets the program's templates; true
    // when they were written now.
    bool iniTablaExplota();
    bool iniTablaBalance();
    static QList<TFilaPlantilla> plantillaExplota();
    static QList<TFilaPlantilla> plantillaBalance();
    inline static const QStringList PROGRAMAS{QStringLiteral("1. Programación resumida"),
                                              QStringLiteral("2. Programación normal"),
                                              QStringLiteral("3. Programación pymes")};
    inline static const QString MSG_CREADAS_BALANCE = QStringLiteral(
        "Se han creado por primera vez en la empresa, las programaciones de Balances contables");
    inline static const QString MSG_CREADAS_EXPLOTA = QStringLiteral(
        "Se han creado por primera vez en la empresa, las programaciones de Explotación contables");
    inline static const QString TITULO_INFORMACION = QStringLiteral("Información");

    // Current accounts whose balance may fall on either side (the owner,
    // partners, group companies, joint ventures): in the balance sheet their
    // total debit counts on an assets line and their total credit on a
    // liabilities line, so a template puts them on both sides.
    inline static const QStringList CUENTAS_DOS_LADOS{QStringLiteral("550"), QStringLiteral("551"),
                                                      QStringLiteral("552"), QStringLiteral("554")};
    static bool esCuentaDosLados(const QString& cCuenta);

    // The server's error of the last computation, empty when it ran: a
    // failed statement is told apart from a result without rows.
    QString cError;
    inline static const QString MSG_ERROR_CONSULTA = QStringLiteral("Error en la consulta:\r\n");

    // Template lines found referring to themselves, as "grupo: a > b > a".
    QStringList aCiclos;

    inline static const QString MSG_SIN_DATOS = QStringLiteral("No existen datos en la consulta");
    inline static const QString MSG_SIN_EXPLOTA = QStringLiteral("No existen datos en la c. explotación");
    inline static const QString MSG_SIN_BALANCE = QStringLiteral("No existen datos en el B. de Situación");
    inline static const QString MSG_CICLO =
        QStringLiteral("Las líneas de la programación se refieren a sí mismas y cuentan 0:\r\n%1");

private:
    TPGconnection* oCon_;
    // Runs a statement with the connection's own error boxes off; a failure
    // is kept in cError, to be said once by the screen.
    bool consulta(TQuery& q, const QString& cSql, const QList<TValor>& aParams = {});
    bool iniTabla(const QString& cTabla, const QList<TFilaPlantilla>& aFilas);
    QList<TLineaPlantilla> loadPlantilla(const QString& cSql, int nPrograma);
    int nNivel_;
    QHash<QString, int> aIndice_; // code -> row of aDatosOriginales

    const TFilaBalance* fila(const QString& cCodigo) const;
    void desglose(QList<TFilaEstado>& a, const QList<TTermino>& aTerminos, int nNivelDesglose,
                  const std::function<TDecimal(const TTermino&, const TFilaBalance&)>& bValor);
    // The terms of a line with every reference replaced by the referenced
    // line's terms (signs combined); a cycle is noted and its terms dropped.
    QList<TTermino> expandir(const QString& cGrupo, const QHash<QString, const TLineaPlantilla*>& aPorGrupo,
                             QStringList& aCamino);
};
