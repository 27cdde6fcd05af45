/*
 * Adapts the program's widgets to the field-binding layer and feeds grids from datasets.
 * TControlQt wraps one widget: its type is fixed once by tipoDe, and each read, write or setting
 * is routed by checking the widget's class, most specific first. TEnlaceControlesQt walks a
 * container, makes an adapter for each named widget of a known type, hands them all to one
 * TMySQLcontrols and shows the dataset's current row. TRejillaBrowse copies a grid's rows to and
 * from value lists by column cargo. TFuenteMemoria and TFuenteTabla give a grid its rows, turning
 * the grid's 0-based row numbers into the datasets' 1-based record numbers.
 */
#include "ui/TControlesQt.h"

#include "ui/TComboBox.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TRadioMenu.h"
#include "ui/TRtf.h"

#include <QCheckBox>
#include <QEvent>
#include <QMouseEvent>

THyperLink::THyperLink(QWidget* oPadre) : QLabel(oPadre)
{
    setTextFormat(Qt::RichText);
    setOpenExternalLinks(true);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
}

void THyperLink::setDireccion(const QString& c)
{
    cDireccion_ = c;
    QString cVer = c;
    if (cVer.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        cVer = cVer.mid(7);
    // The link keeps the full address as its target, while the visible text drops a leading
    // "mailto:" (seven characters), so "mailto:a@b" shows as "a@b". Both parts are HTML-escaped so
    // that quotes or angle brackets cannot break the markup.
    setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(c.toHtmlEscaped(), cVer.toHtmlEscaped()));
}

namespace {

// Undoes a check box click when the binding does not allow a change.
class TGuardiaCheck : public QObject {
public:
    TGuardiaCheck(QCheckBox* c, std::function<bool()> b) : QObject(c), bPermite(std::move(b)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Clicks, double clicks and key presses are blocked only while the binding's check returns
        // false. Returning true swallows the event, so the box keeps its state.
        const auto t = e->type();
        if ((t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick ||
             t == QEvent::KeyPress) &&
            bPermite && !bPermite()) {
            // Among keys, only Space and Select toggle a check box; all other keys go through so
            // that Tab and similar keys still work.
            if (t == QEvent::KeyPress) {
                auto* k = static_cast<QKeyEvent*>(e);
                if (k->key() != Qt::Key_Space && k->key() != Qt::Key_Select)
                    return QObject::eventFilter(o, e);
            }
            return true;
        }
        return QObject::eventFilter(o, e);
    }
    std::function<bool()> bPermite;
};

} // namespace

TControlQt::TControlQt(QWidget* w) : w_(w), nTipo(tipoDe(w)) {}

// Order matters: a date edit is also a line edit and a hyperlink is also a label, so the more
// specific class must be tested first or it would be typed as the general one.
TTipoControl TControlQt::tipoDe(const QWidget* w)
{
    if (qobject_cast<const TDateEdit*>(w))
        return TTipoControl::Fecha;
    if (qobject_cast<const QLineEdit*>(w))
        return TTipoControl::Edit;
    if (qobject_cast<const QCheckBox*>(w))
        return TTipoControl::Check;
    if (qobject_cast<const TComboBox*>(w))
        return TTipoControl::Combo;
    if (qobject_cast<const TRadioMenu*>(w))
        return TTipoControl::Radio;
    if (qobject_cast<const THyperLink*>(w))
        return TTipoControl::Hyperlink;
    if (qobject_cast<const TRichEdit*>(w))
        return TTipoControl::Rtf;
    if (qobject_cast<const QLabel*>(w))
        return TTipoControl::Label;
    return TTipoControl::Otro;
}

QString TControlQt::cargo() const
{
    return w_ ? w_->objectName() : QString();
}

bool TControlQt::lEnabled() const
{
    return w_ && w_->isEnabled();
}

void TControlQt::setEnabled(bool l)
{
    if (w_)
        w_->setEnabled(l);
}

bool TControlQt::lReadOnly() const
{
    if (auto* e = qobject_cast<QLineEdit*>(w_))
        return e->isReadOnly();
    if (auto* c = qobject_cast<TComboBox*>(w_))
        return c->lReadOnly;
    if (auto* r = qobject_cast<TRichEdit*>(w_))
        return r->isReadOnly();
    return false;
}

void TControlQt::setReadOnly(bool l)
{
    if (auto* e = qobject_cast<QLineEdit*>(w_))
        e->setReadOnly(l);
    else if (auto* c = qobject_cast<TComboBox*>(w_))
        c->lReadOnly = l;
    else if (auto* r = qobject_cast<TRichEdit*>(w_))
        r->setReadOnly(l);
}

void TControlQt::setFoco()
{
    if (w_ && w_->isEnabled())
        w_->setFocus();
}

QVariant TControlQt::valor() const
{
    if (!w_)
        return {};
    if (auto* d = qobject_cast<TDateEdit*>(w_))
        return d->fecha();
    if (auto* e = qobject_cast<TEdit*>(w_))
        return e->value();
    if (auto* e = qobject_cast<QLineEdit*>(w_))
        return e->text();
    if (auto* c = qobject_cast<QCheckBox*>(w_))
        return c->isChecked();
    if (auto* c = qobject_cast<TComboBox*>(w_))
        return c->nAt();
    if (auto* r = qobject_cast<TRadioMenu*>(w_))
        return r->nOption();
    if (auto* h = qobject_cast<THyperLink*>(w_))
        return h->cDireccion();
    // The RTF bytes travel as a Latin-1 string, and ponerValor turns them back with toLatin1, so
    // the text round-trips byte for byte.
    if (auto* r = qobject_cast<TRichEdit*>(w_))
        return QString::fromLatin1(r->rtf());
    if (auto* l = qobject_cast<QLabel*>(w_))
        return l->text();
    return {};
}

void TControlQt::ponerValor(const QVariant& u)
{
    if (!w_)
        return;
    if (auto* d = qobject_cast<TDateEdit*>(w_))
        d->setFecha(u.toDate());
    else if (auto* e = qobject_cast<TEdit*>(w_))
        e->setValue(u);
    else if (auto* e = qobject_cast<QLineEdit*>(w_))
        e->setText(u.toString());
    else if (auto* c = qobject_cast<QCheckBox*>(w_)) {
        c->setChecked(u.toBool());
        c->update();
    } else if (auto* c = qobject_cast<TComboBox*>(w_))
        c->Select(u.toInt());
    else if (auto* r = qobject_cast<TRadioMenu*>(w_))
        r->SetOption(u.toInt());
    else if (auto* h = qobject_cast<THyperLink*>(w_))
        h->setDireccion(u.toString());
    else if (auto* r = qobject_cast<TRichEdit*>(w_))
        r->setRtf(u.toString().toLatin1());
    else if (auto* l = qobject_cast<QLabel*>(w_))
        l->setText(u.toString());
}

QString TControlQt::textoCombo() const
{
    auto* c = qobject_cast<TComboBox*>(w_);
    return c ? c->currentText() : QString();
}

QStringList TControlQt::itemsCombo() const
{
    QStringList a;
    if (auto* c = qobject_cast<TComboBox*>(w_)) {
        for (int i = 0; i < c->count(); ++i)
            a << c->itemText(i);
    }
    return a;
}

void TControlQt::setLongitud(int n)
{
    // An "@R" picture shows more characters than the field keeps: its
    // template gives the length.
    if (auto* t = qobject_cast<TEdit*>(w_); t && t->mascara().lSinLiterales())
        return;
    // Only positive lengths are applied. Date edits are left alone because their input mask
    // already fixes the length.
    if (auto* e = qobject_cast<QLineEdit*>(w_); e && n > 0 && !qobject_cast<TDateEdit*>(w_))
        e->setMaxLength(n);
}

void TControlQt::setPicture(const QString& c)
{
    if (auto* e = qobject_cast<TEdit*>(w_); e && !qobject_cast<TDateEdit*>(w_)) {
        e->setPicture(c);
        // A picture containing '9' is taken as numeric, so the value is aligned to the right.
        if (c.contains(u'9'))
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void TControlQt::setNumerico(bool l)
{
    if (auto* e = qobject_cast<TEdit*>(w_); e && !qobject_cast<TDateEdit*>(w_))
        e->setNumerico(l);
}

// The check is kept here and also installed on the widget. The combo and radio callbacks ignore
// the index they are given. For check boxes the guard is parented to the box, so it is destroyed
// with it.
void TControlQt::setPermiteCambio(std::function<bool()> b)
{
    bPermite = b;
    if (auto* c = qobject_cast<TComboBox*>(w_))
        c->bPermiteChange = [b](int) { return b(); };
    else if (auto* r = qobject_cast<TRadioMenu*>(w_))
        r->bPermiteChange = [b](int) { return b(); };
    else if (auto* c = qobject_cast<QCheckBox*>(w_))
        c->installEventFilter(new TGuardiaCheck(c, b));
}

TEnlaceControlesQt::TEnlaceControlesQt(TMySQLdataset* oDataset, QWidget* oContenedor,
                                       const QHash<QString, QString>& aPictures)
{
    // Widgets without an object name, or of a type tipoDe cannot place, are never bound. The
    // adapters are owned by aAdaptadores, and the binding gets raw pointers to them, so they stay
    // valid as long as this object lives.
    QList<TControlEnlazable*> aControles;
    // Creation order: the order the screen made its controls in.
    for (QWidget* w : oContenedor->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || TControlQt::tipoDe(w) == TTipoControl::Otro)
            continue;
        aAdaptadores.push_back(std::make_unique<TControlQt>(w));
        aControles << aAdaptadores.back().get();
    }
    oControls = std::make_unique<TMySQLcontrols>(oDataset);
    oControls->aPictures = aPictures;
    oControls->AddControls(aControles);
    // The row the dataset holds now shows at once.
    if (oDataset->lOpen())
        oControls->LoadValues(oDataset->oMemDataReg.RecNo() > 0 ? oDataset->oMemDataReg.RecNo() : 1);
}

TControlQt* TEnlaceControlesQt::adaptador(const QWidget* w) const
{
    // Linear search by widget. It returns null for a widget that was not bound.
    for (const auto& a : aAdaptadores) {
        if (a->widget() == w)
            return a.get();
    }
    return nullptr;
}

QStringList TRejillaBrowse::cargos() const
{
    QStringList a;
    for (const TColumnaBrowse& c : oBrw_->aCols())
        a << c.cCargo;
    return a;
}

// Builds one row per grid line, with values in the same order as cargos(). setFilas reverses this,
// passing the same cargos to setArray so the columns line up.
QList<TFila> TRejillaBrowse::filas() const
{
    QList<TFila> a;
    const QStringList aCargos = cargos();
    for (int f = 0; f < oBrw_->nLen(); ++f) {
        TFila fila;
        for (const QString& c : aCargos)
            fila << TValor::fromVariant(oBrw_->fuente()->valor(f, c));
        a << fila;
    }
    return a;
}

void TRejillaBrowse::setFilas(const QList<TFila>& aFilas)
{
    QList<QVariantList> aDatos;
    for (const TFila& f : aFilas) {
        QVariantList v;
        for (const TValor& x : f)
            v << x.toVariant();
        aDatos << v;
    }
    oBrw_->setArray(cargos(), aDatos);
}

void TRejillaBrowse::refrescado()
{
    // Only runs the browse's refresh callback when one is set.
    if (oBrw_->bOnRefreshDatas)
        oBrw_->bOnRefreshDatas(oBrw_);
}

QVariant TFuenteMemoria::valor(int nFila, const QString& cCampo) const
{
    const int n = oMem_->fieldPos(cCampo);
    // fieldPos returns a 1-based position, so 0 or less means an unknown field and yields a null
    // QVariant. A grid row of 0 is record 1.
    return n > 0 ? oMem_->fieldGetFromRecno(n, nFila + 1).toVariant() : QVariant();
}

TFuenteTabla::TFuenteTabla(TMySQLdataset* oDs, const QString& cWhere, const QString& cOrden,
                           const QList<TValor>& aParams)
    : oDs_(oDs), cWhere_(cWhere), cOrden_(cOrden), aParams_(aParams)
{
    releer();
}

void TFuenteTabla::releer()
{
    // The filtered rows are copied into oFilas, so the grid reads from this copy, not from the
    // table dataset's own buffer.
    oFilas = oDs_->SetFilter(cWhere_, cOrden_, aParams_);
    // No rows leaves one blank row (id 0) in the buffer.
    lVacio = oFilas.RecCount() == 0 ||
             (oFilas.RecCount() == 1 && oFilas.fieldGetByName(QStringLiteral("id")).toDecimal().isZero());
}

int TFuenteTabla::nFilas() const
{
    // When the result is empty, the buffer still holds one blank record, but the grid is told
    // there are no rows.
    return lVacio ? 0 : oFilas.RecCount();
}

QVariant TFuenteTabla::valor(int nFila, const QString& cCampo) const
{
    const int n = oFilas.fieldPos(cCampo);
    return n > 0 ? oFilas.fieldGetFromRecno(n, nFila + 1).toVariant() : QVariant();
}

void TFuenteTabla::irA(int nFila)
{
    // Out-of-range rows are ignored, which includes every row when the result is empty. Otherwise
    // the copy moves to that record and the table dataset loads the same row by its id.
    if (nFila < 0 || nFila >= nFilas())
        return;
    oFilas.goTo(nFila + 1);
    oDs_->LoadReg(oFilas.fieldGetByName(QStringLiteral("id")).toDecimal().toLongLong());
}

int TFuenteTabla::filaActual() const
{
    return oFilas.RecNo() - 1;
}
