#pragma once
// The chart of accounts: a browser of groups and accounts with their
// balances in the company's fiscal year and the account maintenance
// buttons, or the picker of one ledger account (only accounts, no balances,
// the caller's text as the first search). Typing searches: a text that
// begins with a non-zero number finds the first code beginning with it, any
// other text the first name containing it; backspace starts again.
// TFormContaSaldoMes shows the opening balance and the twelve months of one
// account or group.
#include "accounting/TConta.h"
#include "accounting/TContaSaldoMes.h"
#include "ui/TBrowse.h"
#include "ui/TForm.h"

#include <QFont>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class TDatosemp;
class TMarrayDataSet;
class TPGconnection;

// Positions the grid on the first row that matches the text (see above);
// false, and the grid where it was, without one. The grid's source has the
// fields "cconta" and "desconta".
bool SEEKONARRAYCC(TBrowse* oBrw, const QString& cTexto);

class TFormContaPGC : public TForm {
    Q_OBJECT
public:
    TFormContaPGC(TPGconnection* oCon, const TDatosemp& oEmp, bool lBuscarcc, const QString& cBusca = QString(),
                  QWidget* oPadre = nullptr);
    ~TFormContaPGC() override;

    TConta oConta;
    bool lBuscarcc;
    QString cBusca; // the caller's search text; the chosen account on 1

    TBrowse* oBrw = nullptr;
    // Codes of 3 and 4 characters, the other rows, the code column.
    QFont oFontGrupos, oFontLineas, oFontCuentas;
    // The grid's columns as they were before the balances were hidden.
    QList<TColumnaBrowse> stateObrw;
    QLabel* oBuscando = nullptr;
    QPushButton* oBtnNueva = nullptr;
    QPushButton* oBtnModificar = nullptr;
    QPushButton* oBtnBorrar = nullptr;
    QPushButton* oBtnSaldos = nullptr;
    QCheckBox* oSwitch = nullptr; // on: groups and accounts
    QPushButton* oBtnAceptar = nullptr;
    QPushButton* oBtnCancelar = nullptr;

    // The option's letter: C consult only, M no new accounts, N no changes or deletions.
    void setPermiso(const QString& cPermiso);
    void showSaldos(bool l);
    void showSoloCC(bool l);
    bool selectCuenta();
    void reloadBrowse();
    // A typed character (or backspace, which empties the search).
    void teclear(const QString& cTexto);
    QString textoBusqueda() const { return cTexto_; }
    // Code and name of the current row.
    QString cuentaActual() const;
    QString nombreActual() const;
    void nueva();
    void modificar();
    void borrar();
    void verSaldos();

    inline static const QString TITULO = QStringLiteral("Plan General Contable");
    inline static const QString TEXTO_CARGANDO = QStringLiteral("Cargando saldos...");

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<TMarrayDataSet> oMem_;
    bool lSaldos_ = false;
    bool lSoloCC_ = false;
    QString cPermiso_;
    QString cTexto_;
    void cargar(bool lConSaldos);
    // Colours and fonts of the rows by the length of their code.
    void pintarFilas();
    bool saldoNegativo(int nFila) const;
    void llenar();
    void colocarEn(const QString& cCuenta);
};

class TFormContaSaldoMes : public TForm {
    Q_OBJECT
public:
    TFormContaSaldoMes(TPGconnection* oCon, const TDatosemp& oEmp, const QString& cc, QWidget* oPadre = nullptr);

    QString cc;
    QList<TFilaSaldoMes> aFilas;
    TDecimal nTotalDebe, nTotalHaber;
    TBrowse* oBrw = nullptr;
    QLabel* oBanner = nullptr;
    QLabel* oPieDebe = nullptr;
    QLabel* oPieHaber = nullptr;
    // A blank code closes the form at once.
    int Activate();

    inline static const QString TITULO = QStringLiteral("Saldos del ejercicio ");
};

// The menu action "FplanContable" and the account picker reached through the
// user-interface port (DLG_ELEGIR_CUENTA).
void INSTALARPLANCONTABLEQT();
