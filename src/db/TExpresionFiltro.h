#pragma once
// The filter expressions of memory datasets, as callers write them:
// field names, quoted texts ('PAN' or "PAN"), numbers, .T./.F., comparisons
// (= == <> != # < <= > >=), "$" (contained in), + and -, AND/OR/NOT (also
// .AND. .OR. .NOT. and !), parentheses and a closed list of functions:
// upper, lower, alltrim, trim, rtrim, ltrim, left, right, substr, len, empty,
// dtos, val. Nothing else can be called, so a text that reaches an
// expression can never run anything.
//
// Texts compare without their trailing blanks ("PAN   " = "PAN"), except
// "==", which compares them exactly.
#include "base/TValor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class TExpresionFiltro {
public:
    // Error codes reported with the description.
    enum Codigo { SinError = 0, Sintaxis = 1, CampoDesconocido = 2, FuncionDesconocida = 3, Tipos = 4, NoLogica = 5 };

    TExpresionFiltro();
    ~TExpresionFiltro();
    TExpresionFiltro(TExpresionFiltro&&) noexcept;
    TExpresionFiltro& operator=(TExpresionFiltro&&) noexcept;

    // Compiles the expression against the field names (any case, in
    // position order). False with the error set when it cannot be read.
    bool compilar(const QString& cExpr, const QStringList& aCampos);
    // Evaluates on one row; nullopt with the error set when it fails (for
    // example a comparison of a text with a number, or a result that is not
    // logical).
    std::optional<bool> evaluar(const QList<TValor>& aFila) const;

    QString cError() const { return cError_; }
    int nCodigo() const { return nCodigo_; }

    struct Nodo;

private:
    std::unique_ptr<Nodo> raiz_;
    mutable QString cError_;
    mutable int nCodigo_ = SinError;
};
