#pragma once
// The dialogs of the collections, payments and treasury panels, opened by
// name through the user-interface port (treasury/TMantPadreCobPag.h):
//   "TFormCobrar"          collect or pay one due, pay several, or confirm a
//                          treasury movement; in "modo" (cobrar, pagar, multi,
//                          tesoreria), "tercero", "vencimiento", "importe",
//                          "cobrado", "pendiente", "fecha", "ccaja",
//                          "documento"; out "fecha", "ccaja", "documento",
//                          "observa".
//   "TFormAsignaDocCobro"  in "multiple", "tipo", "fecha", "ccaja", "numdoc",
//                          "importe", "pendiente"; out "tipo", "fecha",
//                          "ccaja", "numdoc".
//   "TFormImportePartir"   in "vencimiento", "importe", "cobrado",
//                          "pendiente", "partir"; out "partir".
#include "treasury/TMantPadreCobPag.h"
#include "ui/TForm.h"
#include "ui/TFormBusca.h"

#include <QVariantMap>

class QComboBox;
class QLabel;
class QLineEdit;
class TDateEdit;
class TBrowse;
class TBusca;
class TEdit;
class TPGconnection;

class TFormCobrar : public TForm {
    Q_OBJECT
public:
    TFormCobrar(const QVariantMap& d, const QStringList& aCuentas, QWidget* oPadre = nullptr);
    TDateEdit* oFecha = nullptr;
    QComboBox* oCaja = nullptr;
    QLineEdit* oDocumento = nullptr;
    QLineEdit* oObserva = nullptr;
    QPushButton* oBtnCobrar = nullptr;
    void leer(QVariantMap& d) const;
};

class TFormAsignaDocCobro : public TForm {
    Q_OBJECT
public:
    TFormAsignaDocCobro(const QVariantMap& d, const QStringList& aTipos, const QStringList& aCuentas,
                        QWidget* oPadre = nullptr);
    QComboBox* oTipo = nullptr;
    TDateEdit* oFecha = nullptr;
    QComboBox* oCaja = nullptr;
    QLineEdit* oNumdoc = nullptr;
    QPushButton* oBtnAsignar = nullptr;
    void leer(QVariantMap& d) const;
};

class TFormImportePartir : public TForm {
    Q_OBJECT
public:
    TFormImportePartir(const QVariantMap& d, QWidget* oPadre = nullptr);
    TEdit* oImporte = nullptr;
    QLabel* oNuevo = nullptr;
    QPushButton* oBtnPartir = nullptr;
    // Leaving the amount: below the collected amount, zero, or the whole
    // amount or more is refused (message, value reset).
    bool validar();
    void leer(QVariantMap& d) const;

private:
    QVariantMap d_;
};

// "TFormScanCliPendientes" ("Búsqueda de  Clientes", the point of sale's
// pending collections): the generic search over the customers with their
// dues' totals, filtered by code and name or by the advanced search; out
// "codigoc", "nombre".
class TFormScanCliPendientes : public TFormBusca {
    Q_OBJECT
public:
    TFormScanCliPendientes(TPGconnection* oCon, QWidget* oPadre = nullptr);
    TEdit* oCodigo = nullptr;
    TEdit* oNombre = nullptr;
    TBusca* oBuscaCli = nullptr;
    void leer(QVariantMap& d) const;
    inline static const QString TITULO = QStringLiteral("Búsqueda de  Clientes");
};

// Registers the three dialogs (the treasury accounts and kinds from the
// global context).
void REGISTRARDIALOGOSCOBRO();

// A collection kind's cell ("Tipo"), role nRol: white text on the kind's
// colour (E cash, R receipt, H cheque, P note, T transfer; bills and the
// rest black).
QVariant rolTipoCobro(const QString& cTipo, int nRol);
