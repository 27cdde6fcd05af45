#pragma once
// Controls bound to the fields of a table dataset. A control takes part when
// its cargo (the screen's control name) is table + "_" + field, optionally
// followed by "_" and a combo kind ("N" item number, "C" item text, a number
// n: the first n characters of the item text); a "-" in the field part stands
// for "_". The binding moves values between the controls and the record
// buffer, enables the controls while editing and writes the row on save.
//
// Widgets are reached through TControlEnlazable, which the screens' layer
// implements, so this logic needs no widget library.
#include "db/TMySQLdataset.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

enum class TTipoControl { Edit, Fecha, Check, Combo, Hyperlink, Label, Radio, Rtf, Otro };

class TControlEnlazable {
public:
    virtual ~TControlEnlazable() = default;
    virtual TTipoControl tipo() const = 0;
    virtual QString cargo() const = 0;
    virtual bool lEnabled() const = 0;
    virtual void setEnabled(bool l) = 0;
    virtual bool lReadOnly() const { return false; }
    virtual void setReadOnly(bool) {}
    virtual void setFoco() {}
    // The value as the control holds it: edit QString, TDecimal (number edit)
    // or QDate (date edit); check box bool; radio menu and combo box the item
    // number from 1; label and hyperlink QString; rich text its RTF as QString.
    virtual QVariant valor() const = 0;
    virtual void ponerValor(const QVariant& u) = 0;
    virtual QString textoCombo() const { return {}; }
    virtual QStringList itemsCombo() const { return {}; }
    virtual void setLongitud(int) {}
    virtual void setPicture(const QString&) {}
    virtual void setNumerico(bool) {}
    // Check boxes, radio menus and combo boxes change only while this says so.
    virtual void setPermiteCambio(std::function<bool()>) {}
};

// One bound control (a row of the binding's field list).
struct TCampoControl {
    int nControl = 0;
    TControlEnlazable* oControl = nullptr;
    QString cCtrlFieldName; // field name, lower case
    QString cDataset;       // table, lower case
    bool lModified = false;
    QVariant valorBlank;    // the control's value when bound
    bool lNoEdit = false;   // disabled when bound, or switched off by the user
    bool lNoModi = false;   // editable only on new records
    int nTypeCombo = -2;    // -3 "N", -2 "C", n > 0 first n characters
    bool lNoSave = false;   // display only (labels, hyperlinks)
    std::function<TValor(const TValor&)> bOnGetData;
};

inline const QString MSG_ERROR_CARGANDO_CAMPO = QStringLiteral("Error cargando campo ");

class TMySQLcontrols : public TEnlaceControles {
public:
    explicit TMySQLcontrols(TMySQLdataset* oDs, const QList<TControlEnlazable*>& aControls = {});
    ~TMySQLcontrols() override;

    TMySQLdataset* oDataset;
    QList<TCampoControl> aCampos; // in binding order
    int nControls() const { return int(aCampos.size()); }
    bool lActivo = false;
    bool lEdit = false;
    bool lModified = false;
    bool lAppend = false;
    int nFirstCtrlAppend = 0; // binding numbers; 0 none
    int nFirstCtrlModi = 0;
    // Pictures of this binding's fields by field name (lower case), applied
    // when binding; a field without one takes the loaded picture list's.
    QHash<QString, QString> aPictures;
    // The loaded field-picture list (the company settings'; the shell sets
    // it): the picture of a field, "" for a field without one.
    static inline std::function<QString(const QString& cCampo)> bPictureCampo;
    QString pictureDe(const QString& cCampo) const;

    void AddControls(const QList<TControlEnlazable*>& aControls);
    void LoadValues(int nFila = 1);
    void Refresh(int nFila = 1) { LoadValues(nFila); }
    void Edit();
    void AddNew();
    void Append();
    void Blank();
    void cancel();
    bool Save(TMySQLdataset& ds);
    void DisableCtrls(bool lHabilitar = false);
    void EnableCtrls();

    QVariant ValueDev(const TCampoControl& c) const;
    TValor VarGet(const TCampoControl& c) const;       // the control's value as the field's type
    void VarPut(const TCampoControl& c, const TValor& u); // a field value into the control
    std::optional<TValor> VarGetByName(const QString& cCampo) const;
    std::optional<TValor> VarPutByName(const QString& cCampo, const TValor& u);
    TControlEnlazable* CtrlByName(const QString& cCampo) const;
    const TCampoControl* campoDe(const QString& cCampo) const;
    TCampoControl* campoDe(const QString& cCampo);
    QString FieldNameByCtrl(const TControlEnlazable* c) const;
    bool isValueModified(const QString& cCampo) const;
    bool isCtrlModified(const TControlEnlazable* c) const;
    void goFirst();
    void onFieldGetData(const QString& cCampo, std::function<TValor(const TValor&)> b);
    // Switches a field on or off for the user (the field configuration).
    void setNoEdit(const QString& cCampo, bool lNoEdit);

    // TEnlaceControles
    void cargar() override { LoadValues(1); }
    void editar(bool lNuevo) override;
    void cancelar() override { cancel(); }
    void blanquear() override { LoadValues(1); }
    bool grabar(TMySQLdataset& ds) override { return Save(ds); }
    std::optional<TValor> valor(const QString& cCampo) const override;
    bool ponerValor(const QString& cCampo, const TValor& v) override;

private:
    bool habilitable(const TCampoControl& c) const;
    QString tipoCampo(const QString& cCampo) const;
    void deshabilitarTodos();
};

// A control value and a field value of column type cTipoCampo, both ways:
// a check box shows checked for "S", "1", "T", ".T." and "TRUE" (any case,
// trimmed) and writes "S"/"N" into a text field; a combo box's text goes into
// a number field as its number; a text field is shown without trailing blanks.
QVariant CONVTIPOS(const TValor& u, const TCampoControl& c, const QString& cTipoCampo);
TValor CONVTIPOS(const QVariant& u, const TCampoControl& c, const QString& cTipoCampo, int nLen);
// Item number (from 1) of the first item equal to the trimmed text; 0 when none.
int SEEKINCOMBO(const QStringList& aItems, const QString& cTexto);
// True when any element differs (or the lengths do).
bool ADISTINTOS(const QList<TValor>& a1, const QList<TValor>& a2);
