#pragma once
// A company with made articles, their batches in stock and pending orders,
// for the serving tests.
#include "sales/PruebaVentas.h"

#include "masterdata/TMantLoteSelec.h"
#include "production/TMantScanPedidosZadivid.h"

// HAMB: made, by weight, 6 kg of CARNE and 4 kg of GRASA in 10 kg; BOC: made,
// by units, 0.2 kg of CARNE a unit; CARNE and GRASA by weight, HUEVO by
// units. Batches: HAMB "LH1", CARNE "LC1" (10 kg) and "LC2" (20 kg), GRASA
// "LG1", A1 "LA1". Customer order PC A/5 of C1: HAMB 4 kg, A1 3 units, a
// note; manufacturing order OF A/2: HAMB 10 kg.
inline bool DATOSFABRICA(const ContextoVentas& c)
{
    return c.ejecutar(
        "INSERT INTO articu (codart, descart, iva, fabri, umedida, pmpini, stockini) VALUES "
        "('HAMB', 'Hamburguesa', 10, 'S', 'K0150', 0, 0), ('BOC', 'Bocadillo', 10, 'S', 'U', 0, 0),"
        "('CARNE', 'Carne', 10, 'N', 'KG', 5, 0), ('GRASA', 'Grasa', 10, 'N', 'KG', 1, 0),"
        "('HUEVO', 'Huevo', 10, 'N', 'U', 1, 0);"
        "UPDATE articu SET umedida = 'U' WHERE codart = 'A1';"
        "INSERT INTO escanda (escanda, ficha, descart, tkilos) VALUES ('HAMB', 1, 'Hamburguesa', 10), "
        "('BOC', 1, 'Bocadillo', 1);"
        "INSERT INTO linesc (escanda, ficha, linea, codart, descart, cantidad) VALUES "
        "('HAMB', 1, 1, 'CARNE', 'Carne', 6), ('HAMB', 1, 2, 'GRASA', 'Grasa', 4), "
        "('BOC', 1, 1, 'CARNE', 'Carne', 0.2);"
        "INSERT INTO linmovstock (tipomov, tipodoc, e_s, numparte, lineaparte, codart, cantidad, numlotei, numlotep, "
        "fcaduca, fecha) VALUES "
        "('INV', 'CI', 'E', 901, 1, 'HAMB', 50, 'LH1', 'PH1', '2026-04-01', '2026-03-01'),"
        "('INV', 'CI', 'E', 902, 1, 'CARNE', 10, 'LC1', 'PC1', '2026-03-20', '2026-03-01'),"
        "('INV', 'CI', 'E', 903, 1, 'CARNE', 20, 'LC2', 'PC2', '2026-04-20', '2026-03-01'),"
        "('INV', 'CI', 'E', 904, 1, 'GRASA', 20, 'LG1', 'PG1', '2026-04-20', '2026-03-01'),"
        "('INV', 'CI', 'E', 905, 1, 'A1', 20, 'LA1', 'PA1', '2026-05-01', '2026-03-01');"
        "INSERT INTO precli (tipodoc, seriepre, numpre, marcapre, ffaccl, codigoc, rsocialc, dtogral, dtopp, rec, "
        "fpago, estadofab, nseriepc, observa) VALUES "
        "('PC', 'A', 5, 'F', '2026-03-01', 'C1', 'Cliente Uno', 0, 0, 'N', '3', '', '', 'Entregar antes de las 10'),"
        "('OF', 'A', 2, 'F', '2026-03-02', '', '', 0, 0, 'N', '', '', '', '');"
        "INSERT INTO lineasdoc (tipodoc, seriepre, numpre, linea, codart, concepto, cantidad, precio, iva) VALUES "
        "('PC', 'A', 5, 1, 'HAMB', 'Hamburguesa', 4, 12, 10), ('PC', 'A', 5, 2, 'A1', 'Articulo uno', 3, 2, 10),"
        "('PC', 'A', 5, 3, '', 'Nota del pedido', 0, 0, 0),"
        "('OF', 'A', 2, 1, 'HAMB', 'Hamburguesa', 10, 0, 10)");
}

// The order of the list by type and number (-1: not listed).
inline int PEDIDO(const TMantScanPedidosZadivid& m, const char* cTipo, qint64 n)
{
    for (int i = 0; i < m.aPedidos.size(); ++i)
        if (m.aPedidos[i].tipodoc == QLatin1String(cTipo) && m.aPedidos[i].numpre == n)
            return i;
    return -1;
}

// Answers the batch choice with the batch of that name.
inline std::function<int(QVariantMap&)> ELIGELOTE(const char* cLote)
{
    return [cLote](QVariantMap& d) {
        auto* o = d.value("mant").value<TMantLoteSelec*>();
        if (!o)
            return 2;
        for (int i = 0; i < o->nFilas(); ++i)
            if (o->fila(i).numlotei == QLatin1String(cLote))
                return o->seleccionaLote(i) ? 1 : 2;
        return 2;
    };
}

inline std::function<int(QVariantMap&)> CANTIDAD(const char* c)
{
    return [c](QVariantMap& d) {
        d.insert("nNuevaCantidad", QVariant::fromValue(TDecimal::val(QString::fromLatin1(c))));
        return 1;
    };
}
