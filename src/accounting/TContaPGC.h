#pragma once
// The chart of accounts (table cuentas): the groups of the Spanish general
// chart down to four digits, loaded into a chart that has none; accounts
// made and named when a line first uses them; the "." shorthand of codes;
// the small account dialog; and the balances of an account or of the whole
// chart. Groups are the rows of 1 to 4 characters; accounts have the ledger
// level's length.
#include "db/TMarrayDataSet.h"
#include "shell/TElegirCuenta.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

class TConta;
class TPGconnection;

class TContaPGC {
public:
    // On the chart of the posting object's connection, with its ledger
    // level and bill groups (copied: the chart outlives no object it serves).
    explicit TContaPGC(const TConta& oConta);

    static constexpr int niveles = 4;

    // The built-in group list: one line per group, the code in its first six
    // characters, then the name, then "|" and a line break.
    static const QString& cPlanTexto();
    // (code, name) of every line of the list, in its order.
    static QList<QPair<QString, QString>> gruposPlan();

    // The chart has a group row (a code of fewer than 5 characters).
    bool checkGrupos();
    int reccountGrupos();
    // Loads the group list under the wait window (rows already there stay).
    void inicializaGrupos();

    // Makes sure a qualifying account (the ledger level's length, first digit
    // 1 to 7) is in the chart: inserted when missing; a given name replaces
    // the stored one, a blank stored name gets the worked-out one. False for a
    // code that does not qualify (nothing written).
    bool checkCuentaPlan(const QString& cCuenta, const QString& cNombre = QString());
    // "43.1" gives 430000001 at level 9: the part before the point, zeros,
    // the part after it. A code without a point is returned as it is.
    QString checkPunto(const QString& cCodigo) const;
    static QString checkPunto(const QString& cCodigo, int nNivel);
    bool checkNivelCC(const QString& cCodigo) const;
    // The code qualifies for the chart (ledger length, first digit 1 to 7).
    static bool isCuentaValida(const QString& cCodigo, int nNivel);

    // The name a new account gets: bills, notes and discounted bills after
    // their customer or supplier account; any other code the given name, or
    // the name of its deepest group in the chart.
    QString getNombreNuevaCC(const QString& cCodigo, const QString& cNombre);
    QString checkNombreCuenta(const QString& cCodigo, const QString& cNombre);
    // The stored name; nothing when the account is not in the chart.
    std::optional<QString> nombreGrabado(const QString& cCuenta);
    // The stored names of these accounts, read at once (those not read yet).
    void precargar(const QStringList& aCuentas);
    // A bulk posting: the accounts checkCuentaPlan adds or renames are kept,
    // in order, and known here as written; volcar() writes them in two
    // statements (and while not deferring there is nothing to write).
    void diferir(bool l);
    bool volcar();

    // The account dialog (TFormContaMantCuentas) in new or change mode; the
    // account written with its code and name when accepted.
    bool nuevaCuenta(QString& cCodigo);
    bool modiCuenta(const QString& cCodigo, QString& cNombre);
    // Deletes an account of full length after asking; groups are refused, and
    // so is an account that journal lines use.
    bool delCuenta(const QString& cCodigo, const QString& cNombre);

    // Debit, credit and balance ("cconta", "desconta", "tdebe", "thaber",
    // "tsaldo") of one account in a year, of every chart row in a year (a
    // group sums the accounts under it), or every chart row with zeros.
    std::unique_ptr<TMarrayDataSet> getSaldoCuenta(const QString& cCuenta, const QString& cEjercicio = QString());
    std::unique_ptr<TMarrayDataSet> getSaldoPGC(const QString& cEjercicio = QString(), const QString& cTipo = QString());
    std::unique_ptr<TMarrayDataSet> getCuentasPGC();

    // Name of the dialog reached through the user-interface port. Its data:
    // "modo" ("N" new, "M" change), "cuenta", "nombre", "nivel"; it gives back
    // "cuenta" and "nombre" on 1.
    inline static const QString DLG_MANT_CUENTAS = QStringLiteral("TFormContaMantCuentas");
    inline static const QString MSG_BORRAR = QStringLiteral("Está seguro de borrar la cuenta \r\n");
    inline static const QString TITULO_BORRAR = QStringLiteral("Decida con cuidado");
    inline static const QString MSG_BORRAR_GRUPO = QStringLiteral("No se puede borrar un Grupo del Plan Contable");
    inline static const QString MSG_MODIFICAR_GRUPO = QStringLiteral("No se puede modificar un Grupo del Plan Contable");
    inline static const QString MSG_CUENTA_CON_APUNTES =
        QStringLiteral("La cuenta %1 tiene apuntes en el diario: no se puede borrar");
    inline static const QString TITULO_ATENCION_PGC = QStringLiteral("Atención");

private:
    TPGconnection* oCon_;
    QString cEjercicioEmpresa_;
    int nNivel_;
    QString cLetraCli_, cPagareCli_, cLetraPro_, cPagarePro_, cEfdescon_;
    bool lGruposLeidos_ = false;
    QHash<QString, QString> aGrupos_;   // group code -> name
    QHash<QString, QString> aCuentas_;  // account -> stored name, as read or written here
    QSet<QString> aAusentes_;           // accounts read and not found (while deferring)
    bool lDiferir_ = false;
    QList<QPair<QString, QString>> aAltas_, aCambios_; // account, name

    void leerGrupos();
    std::unique_ptr<TMarrayDataSet> memoria(const QString& cSql, const QList<TValor>& aParams);
};
