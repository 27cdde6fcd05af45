#pragma once
// The controller of a cash close ("cierre de caja") over the "cierrac"
// dataset, for the desk page and the touch X/Z dialog: the new close's
// defaults, the period's figures, the number and the save, the delete, and
// the printed Z.
//
// A close is saved in one transaction under the register's lock: the number
// is taken there, the rows still open are marked with it, and the figures
// stored are those of exactly the rows it marked. Two terminals closing the
// same register at once get two numbers, and the second owns only what the
// first left.
#include "base/TDecimal.h"
#include "pos/TQueryCierre.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

class TMySQLdataset;
class TPGconnection;

inline const QString INFORME_ZCAJA = QStringLiteral("zcaja");
inline const QString TIT_CIERRE_CAJA = QStringLiteral("Cierre Caja");
inline const QString MSG_CIERRE_OCUPADO =
    QStringLiteral("Otro terminal está cerrando esta caja en este momento, inténtelo de nuevo");

class TMantCierreCaja {
public:
    TMantCierreCaja(TPGconnection* oCon, TMySQLdataset* oSQLcierrac);
    ~TMantCierreCaja();

    TQueryCierre oCierre;

    // A new close at the desk: today, the whole day, every register ("??")
    // or the terminal's series, and the register's next number.
    void OnPreNew();
    void onPostNew();
    // The touch dialog's defaults for a register: from 1 January to now,
    // exactly that register.
    void LoadDEFAULT(const QString& cCaja);
    qint64 sigNumDoc(const QString& cCaja);
    bool calculaCierre(bool lMensajes = true) { return oCierre.calcCierre(lMensajes); }
    TDecimal calcDescuadre() { return oCierre.calcDescuadre(); }

    // Saves the new close (number, marks and figures in one transaction);
    // false with its message when nothing was saved.
    bool grabar();
    // Deletes the current close and gives its rows back to the next one.
    bool borrar();
    // The Z of a saved close on the terminal's ticket printer.
    void imprimirCierreCaja(const QString& cCaja, qint64 nCierre);
    // After a save (the desk page prints what it saved).
    void onPostsave() { imprimirCierreCaja(caja(), ncierre()); }

    // A time field while it is typed: the text to keep and where the cursor
    // goes. A text with a blank or not five characters long goes back to the
    // text before; a digit out of range goes back to its previous value and
    // the cursor one position left.
    static QString checkHora(const QString& cNuevo, const QString& cAntes, int* nCursor);

    // Checks of a salesman code; the pick list when it is not one.
    bool CheckVende();
    QString nombreVende(const QString& cCodigo);

    // The payment rows not closed yet, by document: kind (as shown),
    // series, number, date, time, document total, collected, difference.
    QList<QVariantList> desglose();
    static QString tipoDesglose(const QString& cTipodoc);

    QString caja() const;
    qint64 ncierre() const;

    // Prints a close (tests and the scale terminals replace it).
    static inline std::function<void(const QString& cCaja, qint64 nCierre)> bImprimir;

private:
    bool preSave(TMySQLdataset& ds);
    TPGconnection* oCon_;
    TMySQLdataset* oDs_;
    bool lSinFilas_ = false;
    bool lOcupada_ = false;
};
