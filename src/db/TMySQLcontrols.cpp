/*
 * Binds a dataset's fields to form controls. The constructor registers itself on the dataset, and
 * AddControls keeps the controls whose cargo names the dataset (or its control alias) and a field,
 * recording for each a TCampoControl with its edit rules and combo kind. LoadValues copies the
 * current buffer row into the controls through VarPut and the first CONVTIPOS; Save reads them
 * back through VarGet and the second CONVTIPOS, puts the changed ones into the buffer and then
 * appends or replaces the record. Edit, Append and cancel move between viewing and editing,
 * switching controls on and off; lEdit, lAppend and lModified are the state they share with Save.
 */
#include "db/TMySQLcontrols.h"

#include "base/TInterfaz.h"

namespace {

// The parts of a cargo after the table: field (with "-" for "_") and combo kind.
bool analizarCargo(const QString& cCargo, const QString& cTabla, QString* cCampo, int* nTipoCombo)
{
    // The cargo reads "<table>_<field>[_<kind>]", the table matched without regard to case. For
    // table "art", "art_precio-venta_N" gives field "precio_venta" and kind -3; kind -2 (also the
    // default) matches combo items by text, -3 by position, and a positive n by the first n
    // characters.
    const QString cPrefijo = cTabla.trimmed() + u'_';
    if (cTabla.trimmed().isEmpty() || !cCargo.startsWith(cPrefijo, Qt::CaseInsensitive))
        return false;
    const QString cResto = cCargo.mid(cPrefijo.size());
    const QStringList a = cResto.split(u'_');
    if (a.isEmpty() || a[0].trimmed().isEmpty())
        return false;
    *cCampo = QString(a[0]).replace(u'-', u'_').trimmed().toLower();
    *nTipoCombo = -2;
    // Any other kind text keeps -2.
    if (a.size() > 1) {
        const QString k = a[1].trimmed().toUpper();
        if (k == u'N')
            *nTipoCombo = -3;
        else if (k == u'C')
            *nTipoCombo = -2;
        else if (k.toInt() > 0)
            *nTipoCombo = k.toInt();
    }
    return true;
}

// Only trailing blanks go; leading ones are part of the shown value.
QString recortarDerecha(QString c)
{
    while (c.endsWith(u' '))
        c.chop(1);
    return c;
}

bool esTexto(const QString& cTipo)
{
    return cTipo == u'C' || cTipo == u'M';
}

} // namespace

// Returns the 1-based position of the first item equal to the text after trimming both, or 0 when
// none matches.
int SEEKINCOMBO(const QStringList& aItems, const QString& cTexto)
{
    const QString c = cTexto.trimmed();
    for (int i = 0; i < aItems.size(); ++i) {
        if (aItems[i].trimmed() == c)
            return i + 1;
    }
    return 0;
}

// True when the sizes differ or any pair at the same position differs.
bool ADISTINTOS(const QList<TValor>& a1, const QList<TValor>& a2)
{
    if (a1.size() != a2.size())
        return true;
    for (int i = 0; i < a1.size(); ++i) {
        if (!(a1[i] == a2[i]))
            return true;
    }
    return false;
}

// Turns a field value into what the control shows. The control kind decides first; kinds not
// listed fall through to the field type letter. A combo of kind -3 gets the value as its position;
// a positive kind finds the first item sharing the value's first n characters; any other combo
// looks for the exact text. Both text searches fall back to item 1 when nothing matches, so an
// unknown value shows the first item.
QVariant CONVTIPOS(const TValor& u, const TCampoControl& c, const QString& cTipoCampo)
{
    switch (c.oControl->tipo()) {
    case TTipoControl::Check: {
        if (u.tipo() == TValor::Tipo::Logico)
            return u.toLogico();
        if (u.tipo() == TValor::Tipo::Decimal)
            return !u.toDecimal().isZero();
        static const QStringList aSi{QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("T"),
                                     QStringLiteral(".T."), QStringLiteral("TRUE")};
        return aSi.contains(u.toTexto().trimmed().toUpper());
    }
    case TTipoControl::Radio:
        return u.toDecimal().toInt();
    case TTipoControl::Combo: {
        const QStringList aItems = c.oControl->itemsCombo();
        if (c.nTypeCombo == -3)
            return u.toDecimal().toInt();
        QString cValor = u.tipo() == TValor::Tipo::Decimal ? u.toDecimal().toSQL() : u.toTexto().trimmed();
        if (c.nTypeCombo > 0) {
            const QString cPrefijo = cValor.left(c.nTypeCombo);
            if (cPrefijo.trimmed().isEmpty())
                return 1;
            for (int i = 0; i < aItems.size(); ++i) {
                if (aItems[i].left(c.nTypeCombo) == cPrefijo)
                    return i + 1;
            }
            return 1;
        }
        const int n = SEEKINCOMBO(aItems, cValor);
        return n > 0 ? n : 1;
    }
    case TTipoControl::Hyperlink: {
        const QString cTexto = u.toTexto().trimmed();
        // A text with @ becomes a mailto link unless it already is one.
        return cTexto.contains(u'@') && !cTexto.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive)
                   ? QStringLiteral("mailto:") + cTexto
                   : cTexto;
    }
    case TTipoControl::Label:
    case TTipoControl::Rtf:
        return recortarDerecha(u.toTexto());
    case TTipoControl::Fecha:
        return u.toFecha();
    default:
        break;
    }
    if (cTipoCampo == u'N')
        return QVariant::fromValue(u.toDecimal());
    if (cTipoCampo == u'D')
        return u.toFecha();
    if (cTipoCampo == u'L')
        return u.toLogico();
    return recortarDerecha(u.toTexto());
}

// Turns what a control holds back into a field value. A check box is stored as "S"/"N" in text
// fields, 1/0 in numeric ones and a logical otherwise; other controls are converted by the field
// type, numbers given to text fields are written in SQL form, and C text is cut to the field's
// length when that is positive.
TValor CONVTIPOS(const QVariant& u, const TCampoControl& c, const QString& cTipoCampo, int nLen)
{
    TValor v;
    switch (c.oControl->tipo()) {
    case TTipoControl::Check:
        if (esTexto(cTipoCampo))
            return TValor(u.toBool() ? QStringLiteral("S") : QStringLiteral("N"));
        if (cTipoCampo == u'N')
            return TValor(u.toBool() ? 1 : 0);
        return TValor(u.toBool());
    case TTipoControl::Combo:
        if (c.nTypeCombo == -3)
            v = TValor(u.toInt());
        else
            v = TValor(u.toString());
        break;
    case TTipoControl::Radio:
        v = TValor(u.toInt());
        break;
    default:
        v = TValor::fromVariant(u);
        break;
    }
    if (cTipoCampo == u'N')
        return TValor(v.toDecimal());
    if (cTipoCampo == u'D')
        return TValor(v.toFecha());
    if (cTipoCampo == u'L')
        return TValor(v.toLogico());
    if (cTipoCampo == u'M')
        return TValor::memo(v.tipo() == TValor::Tipo::Decimal ? v.toDecimal().toSQL() : v.toTexto());
    if (cTipoCampo == u'C') {
        QString cTexto = v.tipo() == TValor::Tipo::Decimal ? v.toDecimal().toSQL() : v.toTexto();
        if (nLen > 0)
            cTexto = cTexto.left(nLen);
        return TValor(cTexto);
    }
    return v;
}

// The dataset points back to this object while it lives; the destructor clears that pointer only
// if it still points here, so a newer binder on the same dataset is left in place.
TMySQLcontrols::TMySQLcontrols(TMySQLdataset* oDs, const QList<TControlEnlazable*>& aControls) : oDataset(oDs)
{
    oDataset->oControls = this;
    AddControls(aControls);
}

TMySQLcontrols::~TMySQLcontrols()
{
    if (oDataset && oDataset->oControls == this)
        oDataset->oControls = nullptr;
}

// Field numbers start at 1; 0 or less means the dataset has no such field, which gives an empty
// type.
QString TMySQLcontrols::tipoCampo(const QString& cCampo) const
{
    const int n = oDataset->nFieldByName(cCampo);
    return n > 0 ? oDataset->FieldType(n) : QString();
}

// Control numbers are 1-based positions in aCampos, which goFirst turns back into an index.
void TMySQLcontrols::AddControls(const QList<TControlEnlazable*>& aControls)
{
    const QString cTabla = oDataset->cAliasControl.isEmpty() ? oDataset->cName() : oDataset->cAliasControl;
    for (TControlEnlazable* o : aControls) {
        if (!o || o->tipo() == TTipoControl::Otro)
            continue;
        QString cCampo;
        int nTipoCombo = -2;
        if (!analizarCargo(o->cargo(), cTabla, &cCampo, &nTipoCombo))
            continue;
        TCampoControl c;
        c.nControl = int(aCampos.size()) + 1;
        c.oControl = o;
        c.cCtrlFieldName = cCampo;
        c.cDataset = cTabla.trimmed().toLower();
        c.lNoEdit = !o->lEnabled();
        c.nTypeCombo = nTipoCombo;
        const QString cTipo = tipoCampo(cCampo);
        const int nCampo = oDataset->nFieldByName(cCampo);
        switch (o->tipo()) {
        // A read-only edit is taken as editable only on new records: the flag goes into lNoModi
        // and the control itself is opened, editing then being governed by enabling.
        case TTipoControl::Edit: {
            // The field's picture, when it has one; text fields are then
            // limited to the field's length.
            const QString cPicture = pictureDe(cCampo);
            if (cTipo == u'N')
                o->setNumerico(true);
            if (!cPicture.isEmpty())
                o->setPicture(cPicture);
            if (cTipo == u'C' && nCampo > 0)
                o->setLongitud(oDataset->FieldLen(nCampo));
            c.lNoModi = o->lReadOnly();
            o->setReadOnly(false);
            break;
        }
        case TTipoControl::Rtf:
            if (cTipo == u'C' && nCampo > 0)
                o->setLongitud(oDataset->FieldLen(nCampo));
            c.lNoModi = o->lReadOnly();
            break;
        case TTipoControl::Combo:
            c.lNoModi = o->lReadOnly();
            o->setPermiteCambio([this] { return lEdit; });
            break;
        case TTipoControl::Check:
        case TTipoControl::Radio:
            o->setPermiteCambio([this] { return lEdit; });
            break;
        case TTipoControl::Hyperlink:
        case TTipoControl::Label:
            c.lNoSave = true;
            break;
        default:
            c.lNoModi = o->lReadOnly();
            o->setReadOnly(false);
            break;
        }
        // The value the control holds when it is registered is kept as its blank value.
        c.valorBlank = o->valor();
        aCampos.append(c);
        // Focus targets: first control editable in both modes, else the first
        // one editable only on new records.
        const bool lFoco = !c.lNoEdit && !c.lNoSave && o->tipo() != TTipoControl::Label;
        if (lFoco && !c.lNoModi) {
            if (nFirstCtrlAppend == 0)
                nFirstCtrlAppend = c.nControl;
            if (nFirstCtrlModi == 0)
                nFirstCtrlModi = c.nControl;
        } else if (lFoco && c.lNoModi && nFirstCtrlAppend == 0) {
            nFirstCtrlAppend = c.nControl;
        }
    }
    // Everything starts disabled; with no control matched lActivo stays false and LoadValues and
    // Edit do nothing.
    deshabilitarTodos();
    lActivo = !aCampos.isEmpty();
}

// Picture names are compared trimmed and lower-cased; the callback is asked only when the map has
// none.
QString TMySQLcontrols::pictureDe(const QString& cCampo) const
{
    const QString c = cCampo.trimmed().toLower();
    for (auto it = aPictures.constBegin(); it != aPictures.constEnd(); ++it) {
        if (it.key().trimmed().toLower() == c)
            return it.value();
    }
    return bPictureCampo ? bPictureCampo(c) : QString();
}

bool TMySQLcontrols::habilitable(const TCampoControl& c) const
{
    // Check boxes, radio menus, labels and hyperlinks stay enabled (their
    // changes are refused outside editing); the rest follow editing.
    switch (c.oControl->tipo()) {
    case TTipoControl::Check:
    case TTipoControl::Radio:
    case TTipoControl::Label:
    case TTipoControl::Hyperlink:
        return false;
    default:
        return true;
    }
}

void TMySQLcontrols::deshabilitarTodos()
{
    for (const TCampoControl& c : aCampos) {
        if (!habilitable(c))
            continue;
        if (c.oControl->tipo() == TTipoControl::Rtf)
            c.oControl->setReadOnly(true);
        else
            c.oControl->setEnabled(false);
    }
}

// An out-of-range row number leaves the buffer where it is; a control whose field is missing is
// reported and skipped while the others load.
void TMySQLcontrols::LoadValues(int nFila)
{
    if (!lActivo)
        return;
    if (nFila >= 1 && nFila <= oDataset->oMemDataReg.RecCount())
        oDataset->oMemDataReg.goTo(nFila);
    for (const TCampoControl& c : aCampos) {
        if (!oDataset->FieldExist(c.cCtrlFieldName)) {
            MSGALERT(MSG_ERROR_CARGANDO_CAMPO + c.cCtrlFieldName);
            continue;
        }
        VarPut(c, oDataset->oMemDataReg.fieldGetByName(c.cCtrlFieldName));
    }
}

// The field's bOnGetData hook can change the value before it is converted for the control.
void TMySQLcontrols::VarPut(const TCampoControl& c, const TValor& u)
{
    const TValor v = c.bOnGetData ? c.bOnGetData(u) : u;
    c.oControl->ponerValor(CONVTIPOS(v, c, tipoCampo(c.cCtrlFieldName)));
}

// A combo returns its position for kind -3, the first n characters of its text for a positive
// kind, and the whole text otherwise: the same forms the first CONVTIPOS matches against.
QVariant TMySQLcontrols::ValueDev(const TCampoControl& c) const
{
    if (c.oControl->tipo() == TTipoControl::Combo) {
        if (c.nTypeCombo == -3)
            return c.oControl->valor().toInt();
        const QString cTexto = c.oControl->textoCombo();
        return c.nTypeCombo > 0 ? cTexto.left(c.nTypeCombo) : cTexto;
    }
    return c.oControl->valor();
}

TValor TMySQLcontrols::VarGet(const TCampoControl& c) const
{
    const int n = oDataset->nFieldByName(c.cCtrlFieldName);
    const QString cTipo = n > 0 ? oDataset->FieldType(n) : QString();
    return CONVTIPOS(ValueDev(c), c, cTipo, n > 0 ? oDataset->FieldLen(n) : 0);
}

// Field names are stored lower-cased, so the lookup lower-cases too; the pointer is into aCampos
// and holds only while that list is not appended to.
const TCampoControl* TMySQLcontrols::campoDe(const QString& cCampo) const
{
    const QString c = cCampo.trimmed().toLower();
    for (const TCampoControl& f : aCampos) {
        if (f.cCtrlFieldName == c)
            return &f;
    }
    return nullptr;
}

TCampoControl* TMySQLcontrols::campoDe(const QString& cCampo)
{
    return const_cast<TCampoControl*>(std::as_const(*this).campoDe(cCampo));
}

std::optional<TValor> TMySQLcontrols::VarGetByName(const QString& cCampo) const
{
    const TCampoControl* c = campoDe(cCampo);
    if (!c)
        return std::nullopt;
    return VarGet(*c);
}

// Returns the value given when a control shows the field, and nullopt otherwise.
std::optional<TValor> TMySQLcontrols::VarPutByName(const QString& cCampo, const TValor& u)
{
    const TCampoControl* c = campoDe(cCampo);
    if (!c)
        return std::nullopt;
    VarPut(*c, u);
    return u;
}

TControlEnlazable* TMySQLcontrols::CtrlByName(const QString& cCampo) const
{
    const TCampoControl* c = campoDe(cCampo);
    return c ? c->oControl : nullptr;
}

QString TMySQLcontrols::FieldNameByCtrl(const TControlEnlazable* o) const
{
    for (const TCampoControl& c : aCampos) {
        if (c.oControl == o)
            return c.cCtrlFieldName;
    }
    return {};
}

// Compares the control's converted value with the record as it was loaded (oMemDataOrig); texts
// are compared trimmed, so trailing padding is not a change.
bool TMySQLcontrols::isValueModified(const QString& cCampo) const
{
    const TCampoControl* c = campoDe(cCampo);
    if (!c)
        return false;
    const TValor vCtrl = VarGet(*c);
    const TValor vOrig = oDataset->oMemDataOrig.FieldExist(cCampo) ? oDataset->oMemDataOrig.fieldGetByName(cCampo)
                                                                   : TValor();
    if (esTexto(tipoCampo(cCampo)))
        return vCtrl.toTexto().trimmed() != vOrig.toTexto().trimmed();
    return !(vCtrl == vOrig);
}

bool TMySQLcontrols::isCtrlModified(const TControlEnlazable* o) const
{
    return isValueModified(FieldNameByCtrl(o));
}

// The target depends on new-record mode; 0 means no control qualified, and focus is left alone.
void TMySQLcontrols::goFirst()
{
    const int n = lAppend ? nFirstCtrlAppend : nFirstCtrlModi;
    if (n > 0)
        aCampos[n - 1].oControl->setFoco();
}

void TMySQLcontrols::onFieldGetData(const QString& cCampo, std::function<TValor(const TValor&)> b)
{
    if (TCampoControl* c = campoDe(cCampo))
        c->bOnGetData = std::move(b);
}

// During editing a control that follows editing is enabled unless lNoEdit is set or, outside new
// records, lNoModi is; controls that stay enabled follow lNoEdit alone, at any time.
void TMySQLcontrols::setNoEdit(const QString& cCampo, bool lNoEdit)
{
    TCampoControl* c = campoDe(cCampo);
    if (!c)
        return;
    c->lNoEdit = lNoEdit;
    if (lEdit && habilitable(*c))
        c->oControl->setEnabled(!lNoEdit && !(c->lNoModi && !lAppend));
    else if (!habilitable(*c))
        c->oControl->setEnabled(!lNoEdit);
}

void TMySQLcontrols::editar(bool lNuevo)
{
    lAppend = lNuevo;
    Edit();
}

// Controls are enabled only when the dataset's lUpdLinked is set; otherwise editing starts with
// them as they were.
void TMySQLcontrols::Edit()
{
    if (!lActivo)
        return;
    LoadValues(1);
    lEdit = true;
    lModified = false;
    if (oDataset->lUpdLinked)
        EnableCtrls();
    goFirst();
}

// Rtf controls switch read-only instead of enabled; a field locked by lNoModi opens only on new
// records.
void TMySQLcontrols::EnableCtrls()
{
    for (const TCampoControl& c : aCampos) {
        const bool lSi = !c.lNoEdit && (lAppend || !c.lNoModi);
        if (c.oControl->tipo() == TTipoControl::Rtf)
            c.oControl->setReadOnly(!lSi);
        else if (habilitable(c))
            c.oControl->setEnabled(lSi);
    }
}

void TMySQLcontrols::DisableCtrls(bool lHabilitar)
{
    if (lHabilitar)
        EnableCtrls();
    else
        deshabilitarTodos();
}

// Append sets lAppend before Edit, so enabling and focus follow the new-record rules.
void TMySQLcontrols::AddNew()
{
    Append();
    Edit();
}

void TMySQLcontrols::Append()
{
    Blank();
    lAppend = true;
}

void TMySQLcontrols::Blank()
{
    // The dataset blanks its buffer (defaults included); the controls show it.
    LoadValues(1);
}

// Reloading shows the buffer again, dropping whatever was typed.
void TMySQLcontrols::cancel()
{
    lEdit = false;
    lModified = false;
    lAppend = false;
    deshabilitarTodos();
    LoadValues(1);
}

// Only while editing are the controls read back: fields marked lNoSave or missing from the dataset
// are skipped, texts are trimmed before comparing and storing (memo kept as memo), and only values
// that differ from the buffer are written and marked modified.
bool TMySQLcontrols::Save(TMySQLdataset& ds)
{
    if (lEdit) {
        goFirst();
        for (TCampoControl& c : aCampos) {
            if (c.lNoSave)
                continue;
            const int n = ds.nFieldByName(c.cCtrlFieldName);
            if (n <= 0)
                continue;
            const QString cTipo = ds.FieldType(n);
            TValor vNuevo = VarGet(c);
            const TValor vBuffer = ds.oMemDataReg.fieldGet(n);
            bool lDistinto;
            if (esTexto(cTipo)) {
                const QString cNuevo = vNuevo.toTexto().trimmed();
                vNuevo = cTipo == u'M' ? TValor::memo(cNuevo) : TValor(cNuevo);
                lDistinto = cNuevo != vBuffer.toTexto().trimmed();
            } else {
                lDistinto = !(vNuevo == vBuffer);
            }
            if (lDistinto) {
                ds.oMemDataReg.fieldPut(n, vNuevo);
                c.lModified = true;
                lModified = true;
            }
        }
        deshabilitarTodos();
    }
    bool lOk = true;
    // Values the program put into fields without a control count as changes too.
    const bool lEscribir = !lEdit || lModified || ds.lModified;
    // Called outside editing it always writes; a new record is appended when either this object or
    // the dataset is in append mode, otherwise the record is replaced. When nothing is written the
    // dataset's bPreSave hook still runs.
    if (lEscribir) {
        lEdit = false;
        lOk = lAppend || ds.lAppend ? ds.AppendReg(true) : ds.ReplaceReg(true);
    } else if (ds.bPreSave) {
        ds.bPreSave(ds);
    }
    // The editing state is reset whether or not the write succeeded; the result only reports it.
    lEdit = false;
    lModified = false;
    lAppend = false;
    for (TCampoControl& c : aCampos)
        c.lModified = false;
    return lOk;
}

std::optional<TValor> TMySQLcontrols::valor(const QString& cCampo) const
{
    return VarGetByName(cCampo);
}

bool TMySQLcontrols::ponerValor(const QString& cCampo, const TValor& v)
{
    return VarPutByName(cCampo, v).has_value();
}
