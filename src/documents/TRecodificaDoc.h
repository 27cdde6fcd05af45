#pragma once
// The one way a sales document changes its key (tipodoc, seriefac, numfac):
// its header, lines, due dates and payment rows move together, inside one
// transaction, or nothing moves. The point of sale uses it to turn a charged
// table or account into a numbered ticket; moving, merging and splitting
// tables use it to move a table's rows onto another one.
//
// Every operation joins the caller's open transaction (or opens its own) and
// reports its errors on the connection, never on screen: the caller ends the
// transaction first and then shows them.
//
//     TRecodificaDoc r(oCon);
//     r.mover({"TA", "", 5}, {"TA", "", 9});               // table 5 becomes table 9
//     r.mover({"TA", "", 5}, {"TA", "", 8}, TRecodificaDoc::DETALLE); // its rows onto table 8
//     qint64 n = 0;
//     r.numerar({"TA", "", 5}, "SV", "26", &n);            // a ticket with the next number of series 26
#include "db/TNumerador.h"

#include <QString>
#include <functional>

class TPGconnection;

struct TClaveDoc {
    QString cTipo;
    QString cSerie;
    qint64 nNumero = 0;
    bool operator==(const TClaveDoc&) const = default;
    QString texto() const; // "tipo/serie/numero", for messages
};

class TRecodificaDoc {
public:
    // The parts of a document that move.
    enum TParte {
        CABECERA = 1,
        LINEAS = 2,
        VENCIMIENTOS = 4,
        PAGOS = 8,
        PARTES = 16, // the automatic stock parts of its lines
        DETALLE = LINEAS | VENCIMIENTOS | PAGOS | PARTES,
        TODO = CABECERA | DETALLE,
    };

    explicit TRecodificaDoc(TPGconnection& oCon) : oCon_(oCon) {}

    // The rows of the chosen parts under de take the key a (the header and the
    // payment rows also take a's series as their "document"). False, with the
    // reason on the connection, when any statement fails, when the header is
    // not there or when a's header already exists; then nothing has moved.
    bool mover(const TClaveDoc& de, const TClaveDoc& a, int nPartes = TODO);

    // The document under de becomes one of kind cTipo in series cSerie with
    // the next number of that series, taken by the allocator (its lock is held
    // until the caller's transaction ends). A number that another writer took
    // meanwhile is written in "Log.txt" ("Duplicada fra. ...") and the next
    // one is tried. Anything else that fails leaves everything as it was.
    TNumerador::TResultado numerar(const TClaveDoc& de, const QString& cTipo, const QString& cSerie, qint64* nNumero);

    // Runs after the header has its new key and before the rest follows; a
    // false result fails the whole move (tests make a failure there).
    std::function<bool()> bTrasCabecera;
    // How long a new number waits for a series that another terminal holds.
    int nMsEspera = 30000;

    inline static const QString MSG_NO_EXISTE = QStringLiteral("El documento %1 ya no existe");
    inline static const QString MSG_YA_EXISTE = QStringLiteral("Ya existe el documento %1");
    inline static const QString LOG_DUPLICADA = QStringLiteral("Duplicada fra. %1/%2 Nuevo nro. fra. %1/%3");

private:
    enum class TCabecera { Movida, Duplicada, Fallida };
    TCabecera moverCabecera(const TClaveDoc& de, const TClaveDoc& a);
    bool moverDetalle(const TClaveDoc& de, const TClaveDoc& a, int nPartes);

    TPGconnection& oCon_;
};
