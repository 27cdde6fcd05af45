#pragma once
// What the touch sale controller (TMantRestauracion) asks of its screen and
// of the comanda of the tables. The bar, fast-food and shop screens
// implement the view; tests use a recorder. Every call has a default that
// does nothing, so a screen implements only what it shows.
#include "base/TDecimal.h"

#include <QString>

class TZorvLineas;

// The keys the controller enables, disables or relabels, by name.
inline const QString TECLA_MESAS = QStringLiteral("Mesas");
inline const QString TECLA_IMPRIMIR = QStringLiteral("Imprimir Ticket");
inline const QString TECLA_COBRO = QStringLiteral("Cobro");
inline const QString TECLA_OTROS = QStringLiteral("Otros");
inline const QString TECLA_NOTA = QStringLiteral("Nota");
inline const QString TECLA_BARRA = QStringLiteral("Barra");
inline const QString TECLA_CANTIDAD = QStringLiteral("Cantidad");
inline const QString TECLA_COMANDA = QStringLiteral("Comanda");

class TVistaRestauracion {
public:
    virtual ~TVistaRestauracion() = default;
    // The keypad display (oVisorCalc).
    virtual void visor(const QString& /*cTexto*/) {}
    // The zoom labels over the lines: description and quantity.
    virtual void zoom(const QString& /*cDescripcion*/, const QString& /*cCantidad*/) {}
    virtual void fecha(const QString& /*cTexto*/) {}
    virtual void activarTecla(const QString& /*cTecla*/, bool /*lActiva*/) {}
    virtual void textoTecla(const QString& /*cTecla*/, const QString& /*cTexto*/) {}
    // Quick sale on: the label ("Barra"/"Venta") instead of the account's
    // number edit, and the quick-sale key's red picture; off: the reverse.
    virtual void ventaRapida(bool /*lActiva*/, const QString& /*cEtiqueta*/) {}
    // The open table or account (0: none).
    virtual void mesa(qint64 /*nNumero*/) {}
    // The security banner: shown or not, administrator or seller mode.
    virtual void seguridad(bool /*lVisible*/, bool /*lAdministrador*/, const QString& /*cTexto*/) {}
    // The lines grid drew its rows again; it takes the focus.
    virtual void lineas() {}
    virtual void focoLineas() {}
};

// The kitchen and bar comanda of the open table. The hospitality module
// gives the real one (TMantRestauracion::bCrearComanda); without it a table
// has no comanda to print and its lines stay open.
class TComandaTPV {
public:
    virtual ~TComandaTPV() = default;
    // The quantity of the grid's row nFila sent to (or taken from) the comanda.
    virtual void addProducto(TZorvLineas& /*oLineas*/, int /*nFila*/, const TDecimal& /*nCantidad*/) {}
    // Prints what is pending and marks those lines closed; false when it could not.
    virtual bool cerrarComanda() { return true; }
    // Whether something is waiting to be sent (the comanda key is enabled).
    virtual bool pendiente() const { return false; }
    virtual void desactivaBtnComandas() {}
    // The open document changed (the buffer forgets the previous one).
    virtual void reset() {}
    // A table was opened with these lines (those still unsent go back to the buffer).
    virtual void abierta(TZorvLineas& /*oLineas*/) { reset(); }
};
