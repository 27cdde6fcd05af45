#pragma once
// The article that a typed or scanned code means, in one statement: the
// article whose code it is, else the article whose main barcode it is, else
// the article that has it among its further barcodes, when only one has it.
// The code goes bound, as it came (scanner input is outside input); the
// three look-ups are served by the indexes on articu.codart,
// articu.codart2 and cbarras.codart2.
#include <QString>

class TPGconnection;

enum class TViaCodigo { Ninguna, Codigo, Barras, BarrasAdicional };

struct TArticuloCodigo {
    QString codart;
    TViaCodigo eVia = TViaCodigo::Ninguna;
    bool encontrado() const { return eVia != TViaCodigo::Ninguna; }
};

// The statement itself, with the code as $1 (the benchmark sends it raw).
extern const char* const SQL_BUSCACODART;

// Trailing blanks of the code are not part of it; an empty code finds nothing.
TArticuloCodigo BUSCACODART(TPGconnection* oCon, const QString& cCodigo);
