#pragma once
// What customers and suppliers share: the code of a new record and its
// check at save time, the ledger account, the bank account's check digits,
// the tax id, and the grid of special conditions per family or article
// with its three values that exclude each other, and the contacts grid.
// TmantCliente and TmantProveedor say what differs.
#include "base/TValor.h"
#include "db/TNumerador.h"

#include "documents/TColLineas.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class TColLineas;
class TMySQLdataset;
class TPGconnection;
class TZorvLineas;
class TLineasFamArt;

inline const QString MSG_CUENTA_ERRONEA = QStringLiteral("La cuenta de banco es errónea.\r\nEl Dígito de control es ");
inline const QString TIT_CUENTA_ERRONEA = QStringLiteral("¡Atención!");

struct TDefTercero {
    QString cTabla;          // "cliente", "provee"
    QString cCodigo;         // "codigoc", "codigop"
    QString cCuenta;         // ledger account column
    QString cPrefijoCuenta;  // "430", "400"
    QString cBanco;          // 20-digit bank account column
    bool lRefusaBanco;       // a wrong account stays refused (customers) or only warned (suppliers)
    QString cFichero;        // name in the message of a held series
    QString cCif;            // tax id column ("cifc", "cifp")
};

class TMantTercero {
public:
    TMantTercero(TDefTercero oDef, TMySQLdataset* oDs);
    virtual ~TMantTercero();

    TDefTercero oDef;
    TMySQLdataset* oDs;                // the record's dataset (its bound controls)
    TZorvLineas* oCondiciones = nullptr; // special prices and discounts
    TZorvLineas* oContactos = nullptr;

    TPGconnection* conexion() const;
    QString codigo() const;
    // The next free code.
    QString sigNum() const;
    // A new record: its code and ledger account.
    virtual bool OnPreNew();
    // Inside the save's transaction, before the rows: a new record whose
    // code was taken meanwhile gets the next free one (false, with the
    // message among the connection's errors, when the series is held).
    virtual bool OnPresaveRelations();
    // Each condition or contact row: the record's code and its line number.
    bool OnPresaveLinea(TMySQLdataset& oLinea);

    // Leaving the bank account: true when it may be left.
    bool checkCuentaBanco(const QString& cCuenta);
    // Leaving the tax id (the global context's check and question); an id
    // the user accepted against the check is remembered.
    bool checkNif(const QString& cNif);
    // Saving: an invalid tax id that is neither the one stored nor one the
    // user accepted is asked about again; false keeps the record unsaved.
    bool checkNifAlGrabar(const QString& cNif);

    // The conditions grid's columns (validation methods of the grid).
    bool ValidFamilia(TColLineas& oCol, TValor& uValor);
    bool validCodart(TColLineas& oCol, TValor& uValor);
    virtual bool ValidDto(TColLineas& oCol, TValor& uValor) = 0;
    virtual bool ValidPts(TColLineas& oCol, TValor& uValor) = 0;
    virtual bool ValidPvp(TColLineas& oCol, TValor& uValor) = 0;
    // The buttons of the family and article cells (the picker, the search).
    void BuscaFam(TColLineas& oCol);
    void BuscaArt(TColLineas& oCol);
    // Names the grid's methods so that its columns reach them.
    void conectarCondiciones(TZorvLineas& oGrid);

    // The grid's statement over the conditions table (the key condition is appended).
    static QString selectCondiciones(const QString& cTabla);
    // The conditions grid's columns: validations, the buttons of family and
    // article, the description shown only; prices with the company's mask n.
    static QList<TPropColumna> propiedadesCondiciones(int nMascaraPrecio);

protected:
    // The values of the current row that an entered value leaves at 0.
    void aCero(std::initializer_list<const char*> aCampos);
    // The new code when it changed at save time (customers redraw their key).
    virtual void codigoCambiado() {}

private:
    std::unique_ptr<TLineasFamArt> oFamArt_; // family or article of each condition
    QString cNifAceptado_;
};
