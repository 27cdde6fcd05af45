#pragma once
// Master rows the document tests type their lines and customers from.
#include "base/TDecimal.h"
#include "base/TFechas.h"
#include "support/BaseDatosPrueba.h"

inline TDecimal D(const char* c)
{
    return TDecimal::val(QString::fromLatin1(c));
}

// The clock fixed on a working day of 2026 while it lives.
class RelojFijo {
public:
    RelojFijo() { TReloj::fijar(QDateTime(QDate(2026, 3, 10), QTime(10, 15, 30))); }
    ~RelojFijo() { TReloj::fijar(QDateTime()); }
};

// The top of a document test: its database with the master rows, the clock
// and the scripted user interface "ui".
#define PREPARA(bd)                                                                                                  \
    BaseDatosPrueba bd;                                                                                              \
    REQUIERE_BD(bd);                                                                                                 \
    {                                                                                                                \
        QString cErrorDatos;                                                                                         \
        ASSERT_TRUE(DATOSDOCUMENTOS(bd, &cErrorDatos)) << cErrorDatos.toStdString();                                \
    }                                                                                                                \
    RelojFijo oReloj;                                                                                                \
    GuionPrueba ui

// Articles: A1 by weight at 10 % (2.20 with VAT), A2 by units at 21 %
// (12.10, second code "VINO", photo 7), A3 at 4 % without VAT in its price,
// MENU a compound article of A1 and A3; barcodes: one of A1 alone, one
// shared by A1 and A2. Customers C1 (deferred, two due dates, payment day 5,
// with remarks) and C2 (cash, with surcharge). Salesmen 01 and 02.
inline bool DATOSDOCUMENTOS(const BaseDatosPrueba& bd, QString* cError = nullptr)
{
    return bd.ejecutar(
        "INSERT INTO empresa_empresa.articu (codart, descart, iva, ivainc, pvp1, pvp2, pvp3, umedida, codart2, "
        "captura, numfoto, stock) VALUES "
        "('A1', 'Manzanas', 10, 'S', 2.2, 2.5, 3, 'KG', '', '', 0, 40),"
        "('A2', 'Vino tinto', 21, 'S', 12.1, 13, 14, 'U', 'VINO', '', 7, 12),"
        "('A3', 'Pan', 4, 'N', 1, 2, 3, 'U', '', '', 0, 0),"
        "('MENU', 'Menú del día', 10, 'S', 0, 0, 0, 'U', '', 'S', 0, 0);"
        "INSERT INTO empresa_empresa.linesc (escanda, ficha, linea, codart, cantidad) VALUES "
        "('MENU', 1, 1, 'A1', 0.5), ('MENU', 1, 2, 'A3', 2);"
        "INSERT INTO empresa_empresa.cbarras (codart, linea, codart2) VALUES "
        "('A1', 1, '8400000000011'), ('A1', 2, '8400000000099'), ('A2', 1, '8400000000099');"
        "INSERT INTO empresa_empresa.cliente (codigoc, rsocialc, cifc, tfno1c, fpago, tarifa, rec, observac, nvenci, "
        "dias1, dias2, diapago1, tipocobr, dtogral, dtopp) VALUES "
        "('C1', 'Cliente Uno', 'B12345674', '600000001', '3', '1', 'N', 'paga tarde', 2, 30, 30, 5, 'T', 0, 0),"
        "('C2', 'Cliente Dos', '12345678Z', '600000002', '2', '2', 'S', '', 1, 0, 0, 0, 'E', 0, 0);"
        "INSERT INTO empresa_empresa.vende (vende, nomvende) VALUES ('01', 'Ana'), ('02', 'Luis');",
        cError);
}
