#pragma once
// The import side of the link with the older DBF-based edition: articles,
// customers and special prices of its company folder are brought into this
// company (updated when present, inserted when not), and, when asked,
// local articles that the older edition no longer has (or of one family) are
// deleted. Values are bound; the code lists of the deletions go as arrays.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class TPGconnection;

class TImportVantora {
public:
    explicit TImportVantora(TPGconnection* oCon);

    // Runs the chosen imports from cEmpresa. lDisco: deletions are allowed
    // (never after a package is received). True when it ran.
    bool importar(bool lDisco);

    QString cEmpresa;
    bool lArticulos = false, lBorrarArticulos = false, lNoFamilia = false, lClientes = false, lPrecios = false;
    QString cFamilia;
    QDate dFechaMod; // articles modified before it are left; null: all
    int nNuevos = 0, nModificados = 0, nBorrados = 0;
    std::function<void(const QString&, int, int)> bProgreso;

    // A PostgreSQL array literal of texts ({"a","b"}), for one bound parameter.

    inline static const QString MSG_OK = QStringLiteral("¡ Importación realizada satisfactoriamente !");
    inline static const QString TIT_OK = QStringLiteral("Resultado...");
    inline static const QString MSG_VACIO = QStringLiteral(
        "El fichero de artículos de Vantora no tiene registros: no se importa ni se borra nada");

private:
    // Updates the matched rows and inserts the others; false on a failure
    // (the table's transaction is rolled back).
    bool actualizar(const QString& cDbf, const QString& cTabla, const QStringList& aClave, bool lFecha);
    bool borrarArticulos();

    TPGconnection* oCon_ = nullptr;
};
