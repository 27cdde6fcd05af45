#pragma once
// A grid of lines meant for an article family or for one article (special
// conditions of customers and suppliers, salesmen's commissions): a valid
// article clears the family, the family picker clears the article; a code
// that does not exist is refused and clears the other code, the
// description and the line's values (aValores). Whether a family typed in
// its cell clears the article depends on the grid (lFamiliaLimpiaArticulo).
#include "base/TValor.h"

#include <QString>
#include <QStringList>
#include <functional>

class TColLineas;
class TPGconnection;
class TZorvLineas;

class TLineasFamArt {
public:
    std::function<TPGconnection*()> bConexion;
    TZorvLineas* oGrid = nullptr;
    // The line's value columns that a refused code leaves at 0 (none: the
    // values stay as they were).
    QStringList aValores;
    // A valid family typed in its cell empties the article (the picker's
    // family always does).
    bool lFamiliaLimpiaArticulo = true;

    bool ValidFamilia(TColLineas& oCol, TValor& uValor);
    bool validCodart(TColLineas& oCol, TValor& uValor);
    // The buttons of the family and article cells (the picker, the search).
    void BuscaFam(TColLineas& oCol);
    void BuscaArt(TColLineas& oCol);
    // Names the four methods in the grid, whose columns reach them.
    void conectar(TZorvLineas& g);

    // "SELECT a.*, <the article's name or the family's four levels joined
    // by ' : '> AS descripcion FROM table a LEFT JOIN ... WHERE" (the key
    // condition is appended by the grid). The table is one of the program's own.
    static QString selectLineas(const QString& cTabla);
    // The four level names of a family joined by " : " (cAlias "c." or "").
    static QString sqlNombresFamilia(const QString& cAlias);

private:
    void aCero();
};
