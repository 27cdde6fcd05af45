#pragma once
// The record pages of customer documents typed in the office: quotes and
// orders (TFormPrecli), delivery notes (TFormAlbcli) and invoices
// (TFormFaccli). This base lays out what the three share on the document
// page: the header (series, number, date, customer, salesman, state), the
// conditions and totals, the field checks and the search; each adds its own
// buttons, keys and checks.
#include "documents/TMantTPV.h"
#include "documents/forms/TFormDocumento.h"
#include "documents/forms/TZorvLineasQt.h"

class QLabel;

struct TDefFormVenta {
    TDefFormDocumento oDoc;
    QString cCampoSerie, cCampoNumero;
    QString cTituloNumero;              // "Nº Pedido"
    QString cCampoEstado;               // "marcapre", "marcafac", "tipofcl"
    QString cTituloEstado = QStringLiteral("Situación");
    QStringList aEstados;
    QString cDialogoBusca;              // the search dialog (user-interface port)
    bool lCondicionesCobro = false;     // due-date conditions (invoices)
};

// The lines grid of a customer document: article (F2 search), warehouse,
// concept, quantity, then aTrasCantidad, discount, prices, VAT and line
// totals, then the links aEnlace, the weighing and batch columns, then
// aTrasCaducidad and the units; every column named in the lists is read only.
void LINEASVENTA(TDefFormDocumento& d, const QStringList& aTrasCantidad, const QStringList& aEnlace,
                 const QStringList& aTrasCaducidad);

class TFormDocVenta : public TFormDocumento {
    Q_OBJECT
public:
    TFormDocVenta(TfrmPadreFicha2* oPagina, TDefFormVenta oDef);

    TMantTPV* mant() const { return static_cast<TMantTPV*>(oMantDoc.get()); }
    TEdit* oTotal = nullptr;
    QLabel* oPendiente = nullptr;

    bool OnBuscar(TfrmPadreFicha2*, QTabWidget*) override;
    void mostrarPendiente(const QString& c) override;

    // F6 and F7 on the current line's article.
    void ultimosPrecios();
    void stockAlmacenes();
    // The number cell left on a new header.
    virtual bool validNumero(qint64 nNumero) = 0;

protected:
    void crearCabecera(QWidget* g) override;
    void crearDatos(QWidget* oPag) override;
    void enlazarEventos() override;
    QHash<QString, QString> pictures() const override;

    TDefFormVenta oVenta_;
};
