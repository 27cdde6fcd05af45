#pragma once
// The one way a document, an entry or a code takes its number ("highest + 1").
// Inside the caller's write transaction: a transaction-scoped advisory lock
// on (schema, table, kind, series) with a short wait; then the number (a
// proposed one while it is still free, else the highest of that kind and
// series plus one); then the caller's insert. A duplicate key (a writer that
// does not take the lock) makes it try the next number a few times, each try
// under a savepoint. An empty series needs no row to lock, and the lock never
// conflicts with updates of rows already written.
//
// A refused lock is reported, never shown: the caller ends its transaction
// first and then shows its message, so that no message box appears while the
// lock is held.
#include "base/TValor.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class TPGconnection;

struct TSerieNumeros {
    QString cTabla;                       // a table of the catalogue ("faccli")
    QString cCampo;                       // its number column ("numfac")
    QList<QPair<QString, TValor>> aClave; // kind and series columns with their values
    qint64 nMinimo = 1;
    qint64 nMaximo = 999998;
    // Codes kept as text (articles, customers, families ...): the number
    // written with at least nAncho digits, zeros on the left, after
    // cPrefijo (a family's parent code). Their "highest" is the greatest
    // code in text order, read as a number (its leading digits, 0 when it
    // has none); from it the first code that is still free. 0: a number column.
    int nAncho = 0;
    QString cPrefijo;
    // Only the codes of exactly the prefix and nAncho digits count (a level
    // of a tree of codes); always so when there is a prefix.
    bool lLongitudFija = false;
    // Codes that are not all digits ("ABC", "X1") do not count for the highest.
    bool lSoloDigitos = false;
};

class TNumerador {
public:
    enum class TResultado {
        Asignado, // the row is written with nNumero()
        Ocupado,  // another session holds the series: nothing was written
        Agotado,  // no number is left in the range: nothing was written
        Fallo,    // the write failed for another reason (its error is on the connection)
    };
    enum class TEscritura { Escrita, Duplicada, Fallida };

    TNumerador(TPGconnection* oCon, TSerieNumeros oSerie);

    // The highest number of the kind and series within the range plus one,
    // as the table holds it now (no lock): the number a new document shows.
    // 0 when the range is used up or the table cannot be read (then
    // lFalloLectura() tells it apart).
    qint64 siguiente();
    // The last siguiente() could not read the table (a lost session): its 0
    // says nothing about the range.
    bool lFalloLectura() const { return lFalloLectura_; }
    bool existe(qint64 nNumero);
    // Whether a row of the kind and series has that value (a code as typed).
    bool existeValor(const TValor& uValor);

    // Needs the caller's open transaction; the lock lasts until it ends.
    // bEscribir writes the row with the number it is given and says how it
    // went; nPropuesto (> 0) is used when it is in the range and free.
    TResultado asignar(const std::function<TEscritura(qint64 nNumero)>& bEscribir, qint64 nPropuesto = 0);
    // The series' lock alone, in the caller's transaction: Asignado when it
    // is held, Ocupado when another session holds it, Fallo otherwise. The
    // object remembers the transaction it took the lock in and does not ask
    // for it again there, so that many numbers taken in one transaction (a
    // bulk posting) pay for the lock once. Were the lock lost meanwhile to a
    // rollback to an earlier savepoint, the unique key and the retries below
    // still keep two numbers apart.
    TResultado bloquear();
    qint64 nNumero() const { return nNumero_; }
    // The value of a number in its column: the code text of a text series,
    // else the number.
    QString codigo(qint64 nNumero) const;
    TValor valor(qint64 nNumero) const;

    // Tries of the write after duplicate keys, and the wait for the lock
    // when another session holds it (shown through the user interface).
    int nIntentos = 5;
    int nMsEspera = 2000;
    // The caller's transaction goes on after a busy series (the lock is then
    // taken under a savepoint). A caller that rolls back when the series is
    // busy turns it off and saves the savepoint.
    bool lSigueSiOcupado = true;
    // The writer reports a number taken meanwhile as Duplicada without an
    // error (an insert that does nothing on a conflict), so no try needs a
    // savepoint; a Fallida write then leaves the transaction to be rolled back.
    bool lEscrituraSinError = false;

    // The lock's key text (schema, table and the key values).
    QString claveBloqueo() const;
    const TSerieNumeros& serie() const { return oSerie_; }

    // Shown while the series waits for another terminal's save (%1: the
    // kind and series, "SV/26").
    inline static const QString MSG_ESPERANDO_SERIE =
        QStringLiteral("Otro terminal está grabando en la serie %1: esperando a que termine...");
    inline static const QString TITULO_ESPERANDO_SERIE = QStringLiteral("Espere...");
    inline static const QString MSG_SIN_NUMERO_LIBRE =
        QStringLiteral("No se ha encontrado un número libre en [%1]: otros usuarios los han ocupado");

private:
    bool valido() const;
    QString serieTexto() const;
    QString condicion(QList<TValor>& aParams) const;
    qint64 siguienteTexto();
    TValor primerValor(const QString& cSql, const QList<TValor>& aParams, bool* lOk);

    TPGconnection* oCon_;
    TSerieNumeros oSerie_;
    qint64 nNumero_ = 0;
    quint64 nTransBloqueo_ = 0;
    bool lFalloLectura_ = false;
};
