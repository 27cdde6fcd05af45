#pragma once
// The warehouses of the company (table "almacenes") and the terminal's
// default warehouse (column calm of its row in "confitpv" of the
// configuration schema). The central warehouse's code is two blanks and
// it cannot be deleted. The global context holds one instance
// (oP->oAlmacenes, made by oP->loadAlmacenes).
#include "base/TValor.h"
#include "db/TMarrayDataSet.h"

#include <QList>
#include <QString>
#include <QStringList>

class TPGconnection;

inline const QString CODIGO_CENTRAL = QStringLiteral("  ");
inline const QString NOMBRE_CENTRAL = QStringLiteral("Almacén CENTRAL");
inline const QString NOMBRE_NUEVO_ALMACEN = QStringLiteral("Nuevo Almacen [ %1 ]");
inline const QString TITULO_ALMACENES = QStringLiteral("Fichero de Almacenes");
inline const QString MSG_SIN_ALMACENES = QStringLiteral("Debe crear una Almacen por lo menos, para este terminal");
inline const QString TITULO_STOCK_ALMACENES = QStringLiteral("Stock por Almacenes");
inline const QString MSG_SIN_MOVIMIENTOS = QStringLiteral("No existen movimientos");
inline const QString MSG_NO_BORRAR_CENTRAL = QStringLiteral("No se puede eliminar el [ Almacén CENTRAL ]");
inline const QString MSG_ALMACEN_YA_NO_EXISTE = QStringLiteral("El almacén [%1] ya no existe: se ha borrado desde otro terminal");

class TAlmacenes {
public:
    // The company connection and the configuration connection (the global
    // context's when not given) and the terminal's identity (this
    // terminal's when empty). A company without the table gets its schema
    // checked; an empty table gets the terminal's warehouse at once.
    explicit TAlmacenes(TPGconnection* oCon = nullptr, TPGconnection* oConfig = nullptr,
                        const QString& cTerminal = QString());

    // Every warehouse by code into oMem; true when there is one at least.
    bool load();
    void initEmpresa();
    // The terminal's calm when it has one not blank, else the central code.
    QString geTAlmacenesTerminal();
    // The terminal's warehouse, created first when it does not exist.
    QString getDefault();
    QStringList getAalmacenes();
    // {code, name} of the warehouses of getAalmacenes / of the company.
    QList<QStringList> getAalmacenesBrw();
    QList<QStringList> getAalmacenesEmpresa();
    // Blanks: whether the central warehouse exists; an empty code: false.
    bool isExist(const QString& cAlm);
    // Creates the warehouse unless it exists (terminals starting together
    // create it once); the name defaults to "Almacén CENTRAL" for the
    // central code and "Nuevo Almacen [ code ]" otherwise.
    bool add(const QString& cAlm, const QString& cNombre = QString());
    bool modi(const QString& cAlm, const QString& cNombre);
    // The central warehouse is refused with a message. The code leaves
    // every terminal's configuration too, so that no terminal brings it
    // back at its next start.
    bool del(const QString& cAlm);

    // The pick list "Fichero de Almacenes": the code padded to two, "" when
    // nothing was chosen (a message when there is nothing to choose).
    QString selectAlmacen();
    bool selectAlmacenEdit(QString& cEdit);
    // Leaving a warehouse edit: empty or existing codes pass; any other
    // opens the pick list and a choice replaces the text.
    bool onExitEdit(QString& cEdit);
    // The name of the warehouse (the terminal's when none is given); "" when unknown.
    QString getNombreAlmacen(const QString& cAlm);
    QString getNombreAlmacen() { return getNombreAlmacen(geTAlmacenesTerminal()); }

    // The article's stock per warehouse, in warehouse order: alm, nombre,
    // tentradas, tsalidas, stock, tentradasuds, tsalidasuds, stockuds; the
    // article's description in cDescart.
    QList<TFila> stockArticulo(const QString& cCodart, QString* cDescart = nullptr);

    TPGconnection* oCon() const { return oCon_; }
    TMarrayDataSet oMem; // alm, nombre
    bool lAllAlmacenes = false;
    QString cTerminal;

    inline static const QString DIALOGO_LISTA = QStringLiteral("scanmini");

private:
    QList<QStringList> filas(const QString& cWhere, const QList<TValor>& aParams);
    static QString clave(const QString& cAlm);

    TPGconnection* oCon_;
    TPGconnection* oConfig_;
};

class TPublic;
// The global context's warehouses (oP->loadAlmacenes).
void CARGAALMACENES(TPublic& p);
