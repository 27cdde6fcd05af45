/*
 * Lets an administrator switch bound fields of a screen on or off and set their default values,
 * and keeps these settings in "configlineas" under the screen's name. The constructor installs
 * itself as event filter on each control's widget and that widget's parent, builds the context
 * menu and applies the stored settings. A Shift-click release selects a control and pops the menu
 * up; each menu action runs ConfigControl. ConfigControl checks permission, changes the control
 * and the dataset default, records the entry in aCtrlsConfigurados, and writes that whole list
 * back as one JSON row.
 */
#include "ui/TMySQLcontrolsConfig.h"

#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "ui/TControlesQt.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

namespace {

QWidget* widgetDe(TControlEnlazable* c)
{
    auto* q = dynamic_cast<TControlQt*>(c);
    return q ? q->widget() : nullptr;
}

} // namespace

// Without a screen name, the dataset's name, trimmed and lower-cased, identifies the row.
TMySQLcontrolsConfig::TMySQLcontrolsConfig(TMySQLcontrols* oCtrls, TPGconnection* oConexion, const QString& cPantalla)
    : oControls(oCtrls), oCon(oConexion),
      cNamePant(cPantalla.isEmpty() ? oCtrls->oDataset->cName().trimmed().toLower() : cPantalla.trimmed())
{
    for (const TCampoControl& c : oControls->aCampos) {
        if (QWidget* w = widgetDe(c.oControl)) {
            w->installEventFilter(this);
            if (w->parentWidget())
                w->parentWidget()->installEventFilter(this);
        }
    }
    oMenuConfig = new QMenu();
    // The menu has no parent, so it is deleted through this object's destroyed signal.
    connect(this, &QObject::destroyed, oMenuConfig, &QObject::deleteLater);
    connect(oMenuConfig->addAction(OPC_ACTIVAR_DESACTIVAR), &QAction::triggered, this,
            [this] { ConfigControl(Accion::ActivarDesactivar); });
    connect(oMenuConfig->addAction(OPC_VALOR_DEFECTO), &QAction::triggered, this,
            [this] { ConfigControl(Accion::ValorDefecto); });
    oMenuConfig->addSeparator();
    connect(oMenuConfig->addAction(OPC_RESET_FABRICA), &QAction::triggered, this,
            [this] { ConfigControl(Accion::Reset); });
    restoreStateCtrls(cNamePant);
}

bool TMySQLcontrolsConfig::permitido() const
{
    // An unset bEsAdministrador counts as "not an administrator".
    if (bEsAdministrador && bEsAdministrador())
        return true;
    MSGALERT(MSG_SOLO_ADMINISTRADOR, TITULO_ATENCION);
    return false;
}

bool TMySQLcontrolsConfig::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::MouseButtonRelease)
        return QObject::eventFilter(o, e);
    auto* m = static_cast<QMouseEvent*>(e);
    if (!(m->modifiers() & Qt::ShiftModifier))
        return QObject::eventFilter(o, e);
    auto* w = qobject_cast<QWidget*>(o);
    // A click on the container stands for the (perhaps disabled) control under it.
    for (const TCampoControl& c : oControls->aCampos) {
        QWidget* wc = widgetDe(c.oControl);
        if (!wc)
            continue;
        const bool lEsEdit = c.oControl->tipo() == TTipoControl::Edit || c.oControl->tipo() == TTipoControl::Fecha;
        // Edit and date controls answer the left button; all other controls answer the right one.
        const bool lBoton = lEsEdit ? m->button() == Qt::LeftButton : m->button() == Qt::RightButton;
        // A disabled widget gets no mouse events, so a left click on the parent inside the
        // widget's geometry (parent coordinates) also selects it. Returning true swallows the
        // release.
        const bool lSobre = wc == w || (w == wc->parentWidget() && m->button() == Qt::LeftButton &&
                                        wc->geometry().contains(m->position().toPoint()));
        if (lSobre && (lBoton || wc != w)) {
            ClickConfig(c.oControl, m->globalPosition().toPoint());
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

void TMySQLcontrolsConfig::ClickConfig(TControlEnlazable* oControl, const QPoint& pGlobal)
{
    oControlSeleccionado = oControl;
    oMenuConfig->popup(pGlobal);
}

// Converts a stored or current value to the type letter of the field: "C"/"M" text, "N" decimal,
// "D" date, "L" logical. A field the dataset does not find is treated as "C". Example: a logical
// true meant for a "C" field becomes "true", and a decimal becomes its toSQL text.
TValor TMySQLcontrolsConfig::valorParaCampo(const QVariant& u, const QString& cCampo) const
{
    TMySQLdataset* ds = oControls->oDataset;
    const int n = ds->nFieldByName(cCampo);
    const QString cTipo = n > 0 ? ds->FieldType(n) : QStringLiteral("C");
    const TValor v = TValor::fromVariant(u);
    if (cTipo == u'C' || cTipo == u'M') {
        if (v.tipo() == TValor::Tipo::Logico)
            return TValor(v.toLogico() ? QStringLiteral("true") : QStringLiteral("false"));
        return TValor(v.tipo() == TValor::Tipo::Decimal ? v.toDecimal().toSQL() : v.toTexto());
    }
    if (cTipo == u'N')
        return TValor(v.toDecimal());
    if (cTipo == u'D')
        return TValor(v.toFecha()); // texts in yyyymmdd among the forms read
    if (cTipo == u'L')
        return TValor(v.toLogico());
    return v;
}

// Field names match without case, so the list holds at most one entry per field.
void TMySQLcontrolsConfig::apuntar(const TEntrada& e)
{
    for (TEntrada& x : aCtrlsConfigurados) {
        if (x.cCampo.compare(e.cCampo, Qt::CaseInsensitive) == 0) {
            x = e;
            return;
        }
    }
    aCtrlsConfigurados.append(e);
}

bool TMySQLcontrolsConfig::ConfigControl(Accion nAccion)
{
    if (!permitido())
        return false;
    if (nAccion == Accion::Reset)
        return resetFabricaCtrls(cNamePant);
    if (!oControlSeleccionado)
        return false;
    const QString cCampo = oControls->FieldNameByCtrl(oControlSeleccionado);
    const TCampoControl* c = oControls->campoDe(cCampo);
    if (!c)
        return false;
    // The entry starts from the field's current state, so toggling keeps its recorded default and
    // setting a default keeps its enabled flag. Answering No returns false with nothing changed.
    TEntrada e;
    e.cCampo = cCampo;
    e.lActivo = !c->lNoEdit;
    for (const TEntrada& x : aCtrlsConfigurados) {
        if (x.cCampo == cCampo)
            e.uDefecto = x.uDefecto;
    }
    if (nAccion == Accion::ActivarDesactivar) {
        if (!c->lNoEdit) {
            if (!MSGYESNO(MSG_DESACTIVAR_CAMPO + QStringLiteral("\r\n\r\n") + cCampo, TIT_ELIJA))
                return false;
            disableCtrl(oControlSeleccionado);
            e.lActivo = false;
        } else {
            if (!MSGYESNO(MSG_ACTIVAR_CAMPO + QStringLiteral("\r\n\r\n") + cCampo, TIT_ELIJA))
                return false;
            enableCtrl(oControlSeleccionado);
            e.lActivo = true;
        }
    } else {
        const TValor vActual = oControls->VarGet(*c);
        const QString cTexto = vActual.tipo() == TValor::Tipo::Decimal ? vActual.toDecimal().toSQL()
                               : vActual.tipo() == TValor::Tipo::Fecha
                                   ? vActual.toFecha().toString(QStringLiteral("dd/MM/yyyy"))
                                   : vActual.toTexto();
        if (!MSGYESNO(MSG_VALOR_DEFECTO + cCampo + QStringLiteral(" ?\r\n\r\n") + cTexto, TIT_ELIJA))
            return false;
        setDefaultValue(oControlSeleccionado, vActual);
        // Dates are stored as yyyyMMdd text and decimals as SQL text; valorParaCampo turns them
        // back by field type when the settings are restored.
        e.uDefecto = vActual.tipo() == TValor::Tipo::Fecha
                         ? QVariant(vActual.toFecha().toString(QStringLiteral("yyyyMMdd")))
                         : vActual.tipo() == TValor::Tipo::Decimal ? QVariant(vActual.toDecimal().toSQL())
                                                                   : vActual.toVariant();
    }
    apuntar(e);
    if (!saveStateCtrls(cNamePant))
        return false;
    MSGINFO(MSG_CONFIG_GUARDADA);
    return true;
}

// Example output: [["precio",true,"12.50"],["fecha",false,null]]; an invalid default becomes null.
QByteArray TMySQLcontrolsConfig::aJson(const QList<TEntrada>& a)
{
    QJsonArray j;
    for (const TEntrada& e : a) {
        QJsonArray x;
        x.append(e.cCampo);
        x.append(e.lActivo);
        x.append(e.uDefecto.isValid() ? QJsonValue::fromVariant(e.uDefecto) : QJsonValue(QJsonValue::Null));
        j.append(x);
    }
    return QJsonDocument(j).toJson(QJsonDocument::Compact);
}

// Names are lower-cased. Entries with fewer than two items or without a string name are skipped. A
// missing or non-boolean flag means enabled. Text that is not a JSON array yields an empty list.
QList<TMySQLcontrolsConfig::TEntrada> TMySQLcontrolsConfig::deJson(const QByteArray& c)
{
    QList<TEntrada> a;
    const QJsonDocument d = QJsonDocument::fromJson(c.trimmed());
    for (const QJsonValue& v : d.array()) {
        const QJsonArray x = v.toArray();
        if (x.size() < 2 || !x[0].isString())
            continue;
        TEntrada e;
        e.cCampo = x[0].toString().trimmed().toLower();
        e.lActivo = x[1].toBool(true);
        if (x.size() > 2 && !x[2].isNull() && !x[2].isUndefined())
            e.uDefecto = x[2].toVariant();
        a.append(e);
    }
    return a;
}

// Returns an empty list when the query fails or the screen has no row, so the screen keeps its
// built-in behaviour.
QList<TMySQLcontrolsConfig::TEntrada> TMySQLcontrolsConfig::getValuesConfCTRLS(const QString& cPantalla) const
{
    TQuery q(oCon);
    if (!q.Query(QStringLiteral("SELECT valuespant FROM configlineas WHERE namepant=$1"), {cPantalla.trimmed()}) ||
        q.nRows() == 0)
        return {};
    return deJson(q.valor(0, 0).toTexto().toUtf8());
}

bool TMySQLcontrolsConfig::saveStateCtrls(const QString& cPantalla)
{
    const QString cJson = QString::fromUtf8(aJson(aCtrlsConfigurados));
    TQuery q(oCon);
    // One row per screen: the unique name decides between insert and update.
    const bool lOk = q.Query(QStringLiteral("INSERT INTO configlineas (namepant, valuespant) VALUES ($1, $2) "
                                            "ON CONFLICT (namepant) DO UPDATE SET valuespant = EXCLUDED.valuespant"),
                             {cPantalla.trimmed(), cJson});
    if (!lOk)
        MSGSTOP(q.cError());
    return lOk;
}

// Only the row and the list are cleared; controls on screen and dataset defaults keep their
// current state until the screen is opened again.
bool TMySQLcontrolsConfig::resetFabricaCtrls(const QString& cPantalla)
{
    TQuery q(oCon);
    if (!q.Query(QStringLiteral("DELETE FROM configlineas WHERE namepant=$1"), {cPantalla.trimmed()})) {
        MSGSTOP(q.cError());
        return false;
    }
    aCtrlsConfigurados.clear();
    MSGINFO(MSG_RESET_FABRICA);
    return true;
}

// Entries whose field has no control here are skipped but stay in the list, so the next save
// writes them back unchanged.
void TMySQLcontrolsConfig::restoreStateCtrls(const QString& cPantalla)
{
    aCtrlsConfigurados = getValuesConfCTRLS(cPantalla);
    for (const TEntrada& e : aCtrlsConfigurados) {
        TControlEnlazable* c = oControls->CtrlByName(e.cCampo);
        if (!c)
            continue;
        if (e.lActivo)
            enableCtrl(c);
        else
            disableCtrl(c);
        if (e.uDefecto.isValid())
            setDefaultValue(c, valorParaCampo(e.uDefecto, e.cCampo));
    }
}

// Reapplies only the defaults; it changes neither the enabled state nor aCtrlsConfigurados.
void TMySQLcontrolsConfig::restoreSetDefaultCtrls(const QString& cPantalla)
{
    for (const TEntrada& e : getValuesConfCTRLS(cPantalla)) {
        if (TControlEnlazable* c = oControls->CtrlByName(e.cCampo); c && e.uDefecto.isValid())
            setDefaultValue(c, valorParaCampo(e.uDefecto, e.cCampo));
    }
}

void TMySQLcontrolsConfig::disableCtrl(TControlEnlazable* c)
{
    oControls->setNoEdit(oControls->FieldNameByCtrl(c), true);
    c->setEnabled(false);
}

// The widget is enabled only while the binding is editing, or for checks and radios.
void TMySQLcontrolsConfig::enableCtrl(TControlEnlazable* c)
{
    oControls->setNoEdit(oControls->FieldNameByCtrl(c), false);
    // Outside editing the binding keeps its controls disabled.
    if (oControls->lEdit || c->tipo() == TTipoControl::Check || c->tipo() == TTipoControl::Radio)
        c->setEnabled(true);
}

void TMySQLcontrolsConfig::setDefaultValue(TControlEnlazable* c, const TValor& u)
{
    const QString cCampo = oControls->FieldNameByCtrl(c);
    oControls->oDataset->SetDefaultValue(cCampo, valorParaCampo(u.toVariant(), cCampo));
}

TValor TMySQLcontrolsConfig::getDefaultValue(TControlEnlazable* c) const
{
    return oControls->oDataset->getDefaultValue(oControls->FieldNameByCtrl(c));
}
