#pragma once
// The record panel every clinic file shares: the heading, the controls bound
// to the file's table by name ("PACIENTE_nombrepac"), the plain-text memos,
// and the record page's hooks answered by the file's controller (the
// proposed code of a new record, the search, the checks before saving).
#include "clinic/TFichaClinica.h"
#include "ui/TControlesQt.h"
#include "ui/TFormPanel.h"

#include <QList>
#include <QPair>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class TComboBox;
class TEdit;

class TFormFichaClinica : public TFormPanel {
    Q_OBJECT
public:
    // oMant: the file's controller (owned by the panel).
    TFormFichaClinica(TfrmPadreFicha2* oPagina, std::unique_ptr<TMantFichaClinica> oMant, const QString& cTitulo,
                      const QString& cCabecera);
    ~TFormFichaClinica() override;

    TMantFichaClinica* mant() const { return oMantFicha.get(); }
    TMySQLdataset* oSQL() const { return oMantFicha->oSQL.get(); }
    TMySQLcontrols* oControls() const { return oEnlace ? oEnlace->oControls.get() : nullptr; }
    TEdit* oCodigo = nullptr;
    QLabel* oCabecera = nullptr;

    bool OnPreNew(TfrmPadreFicha2* p, QTabWidget* f) override;
    bool OnPreSave(TfrmPadreFicha2* p, QTabWidget* f) override;
    bool OnBuscar(TfrmPadreFicha2* p, QTabWidget* f) override;

    // Pictures of the file's fields (number and digit fields).
    QHash<QString, QString> aPictures;

protected:
    // Builds the file's controls (subclasses), then binds them.
    virtual void crearControles() = 0;
    // After every move, blank, cancel or save of the table (age, lists ...).
    virtual void alCambiar() {}
    void CreateForm() override;

    // A label and a bound edit ("TABLA_campo") at design bounds.
    TEdit* campo(const QString& cEtiqueta, const QString& cCampo, int x, int y, int nAnchoEtiqueta, int nAncho,
                 QWidget* oEn = nullptr);
    QLabel* etiqueta(const QString& cTexto, int x, int y, int nAncho, QWidget* oEn = nullptr);
    // A plain-text memo of a memo column (kept apart from the binding).
    QPlainTextEdit* memo(const QString& cCampo, int x, int y, int nAncho, int nAlto, QWidget* oEn = nullptr);
    // The code field: read-only; leaving it in a new record takes a free code.
    void codigo(int x, int y);
    // Code, name, address, town, post code, province, tax id and e-mail of
    // a file whose columns end in cSufijo ("pac": nombrepac ...).
    void bloqueContacto(const QString& cSufijo);
    // The tab folder below the contact block, with one page per caption.
    QTabWidget* pestanas(const QStringList& aTitulos, int y = 242);
    // The insurers' names (after an empty item) into a combo, keeping its text.
    void cargarCompanias(TComboBox* oCombo);
    // An edit that checks the bank account on leaving it (focus kept when wrong).
    void vigilarCuentaBanco(TEdit* oEdit);
    // Takes the next free code when the proposed one was taken meanwhile.
    void comprobarCodigoLibre();
    QString nombreCampo(const QString& cCampo) const; // "PACIENTE_" + field
    bool lEditando() const;

private:
    void cargarMemos();
    std::unique_ptr<TMantFichaClinica> oMantFicha;
    std::unique_ptr<TDatasetPaginaSQL> oPagina;
    std::unique_ptr<TEnlaceControlesQt> oEnlace;
    QList<QPair<QPlainTextEdit*, QString>> aMemos;
    QString cTitulo;
    QString cTextoCabecera;
    QList<TEdit*> aCuentas;
    int nOyente = 0;
};
