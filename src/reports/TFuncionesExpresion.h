#pragma once
// Inside the expression language: the faults, the value helpers and the
// table of the functions an expression may call (TEvaluador.cpp parses and
// evaluates; TFuncionesExpresion.cpp holds the list).
#include "base/TCadenas.h"
#include "base/TValor.h"
#include "reports/TEvaluador.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

namespace expresion {

// Fault while compiling or computing; caught at the surface.
struct TFallo {
    QString cTexto;
};

[[noreturn]] inline void fallar(const QString& c)
{
    throw TFallo{c};
}

using TArgs = std::vector<TValor>;

struct TFuncion {
    int nMin;
    int nMax;
    std::function<TValor(const TArgs&, const TContextoExpresion*)> f;
};

// The functions by upper-case name (IIF is the evaluator's own).
const QHash<QString, TFuncion>& tablaFunciones();

bool esTexto(const TValor& v);
bool esNumero(const TValor& v);
bool esFecha(const TValor& v);
bool esLogico(const TValor& v);
QString nombreTipo(const TValor& v);
QString texto(const TValor& v); // a Nulo is the empty text
using ::sinBlancosFinales;
// A value of the kind an argument needs (Nulo gives the empty one); a fault otherwise.
TDecimal numero(const TValor& v, const char* cFuncion);
QString cadena(const TValor& v, const char* cFuncion);
QDate fecha(const TValor& v, const char* cFuncion);
int entero(const TValor& v, const char* cFuncion);
// The text, or a fault when it is longer than MAX_TEXTO.
TValor largoSeguro(QString c);
bool vacio(const TValor& v);
// -1, 0, 1; texts without trailing blanks unless lExacto; a fault between kinds.
int comparar(const TValor& a, const TValor& b, bool lExacto);

} // namespace expresion
