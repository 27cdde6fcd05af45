/*
 * Provides the message boxes, the yes/no question, the single-value input dialog and the
 * multi-button option dialog, each shown over the active modal dialog or, failing that, the active
 * window. TIPOVALOR sorts a QVariant into one-letter kinds. The input dialog builds a control
 * suited to that kind, reads it back in the original type, and on accept checks the value against
 * the optional "minimo"/"maximo" limits through compara. The option dialog sizes itself from its
 * texts and returns the 1-based number of the button pressed.
 */
#include "ui/TDialogosMensaje.h"

#include "base/TDecimal.h"
#include "base/TFechas.h"
#include "ui/TDateEdit.h"
#include "ui/TEdit.h"
#include "ui/TIconos.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace {

QWidget* ventanaActiva()
{
    // A modal dialog takes precedence, so the box opens over an open dialog and not over the
    // window behind it.
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

bool esNumero(const QVariant& u)
{
    // TDecimal and the integer and double types count as numbers, so TIPOVALOR and the limit
    // checks treat them alike.
    if (u.metaType() == QMetaType::fromType<TDecimal>())
        return true;
    switch (u.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

TDecimal comoDecimal(const QVariant& u)
{
    if (u.metaType() == QMetaType::fromType<TDecimal>())
        return u.value<TDecimal>();
    if (u.metaType().id() == QMetaType::Double)
        return TDecimal::fromDouble(u.toDouble());
    return TDecimal(u.toLongLong());
}

QString textoLimite(const QVariant& u)
{
    if (esNumero(u))
        return comoDecimal(u).toSQL();
    if (u.metaType().id() == QMetaType::QDate)
        return DTOC(u.toDate());
    return u.toString();
}

// -1, 0, 1; values of different kinds compare as equal (no limit applies).
int compara(const QVariant& a, const QVariant& b)
{
    if (esNumero(a) && esNumero(b)) {
        const TDecimal x = comoDecimal(a), y = comoDecimal(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.metaType().id() == QMetaType::QDate && b.metaType().id() == QMetaType::QDate) {
        if (!a.toDate().isValid() || !b.toDate().isValid())
            return 0;
        return a.toDate() < b.toDate() ? -1 : (b.toDate() < a.toDate() ? 1 : 0);
    }
    if (a.metaType().id() == QMetaType::QString && b.metaType().id() == QMetaType::QString)
        return a.toString().compare(b.toString());
    return 0;
}

} // namespace

void MENSAJEQT(TipoMensaje nTipo, const QString& cTexto, const QString& cTitulo)
{
    QMessageBox oCaja(ventanaActiva());
    oCaja.setWindowTitle(cTitulo.isEmpty() ? TITULO_DEFECTO : cTitulo);
    oCaja.setText(cTexto);
    oCaja.setIcon(nTipo == TipoMensaje::Info   ? QMessageBox::Information
                  : nTipo == TipoMensaje::Stop ? QMessageBox::Critical
                                               : QMessageBox::Warning);
    // The single button is both the default and the escape button, so Enter and Escape both close
    // the box.
    QPushButton* b = oCaja.addButton(QStringLiteral("&Aceptar"), QMessageBox::AcceptRole);
    oCaja.setDefaultButton(b);
    oCaja.setEscapeButton(b);
    oCaja.exec();
}

bool PREGUNTAQT(const QString& cTexto, const QString& cTitulo, bool lPorDefectoSi)
{
    QMessageBox oCaja(ventanaActiva());
    oCaja.setWindowTitle(cTitulo.isEmpty() ? TITULO_DEFECTO : cTitulo);
    oCaja.setText(cTexto);
    oCaja.setIcon(QMessageBox::Question);
    QPushButton* bSi = oCaja.addButton(QStringLiteral("&Sí"), QMessageBox::YesRole);
    QPushButton* bNo = oCaja.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    oCaja.setDefaultButton(lPorDefectoSi ? bSi : bNo);
    oCaja.setEscapeButton(bNo);
    oCaja.exec();
    // Escape or closing the window counts as No, because only a click on Sí returns true.
    return oCaja.clickedButton() == bSi;
}

QString TIPOVALOR(const QVariant& u)
{
    if (!u.isValid())
        return QStringLiteral("U");
    // Numbers are tested before the switch, so a TDecimal reports "N" and not "O".
    if (esNumero(u))
        return QStringLiteral("N");
    switch (u.metaType().id()) {
    case QMetaType::QString:
        return QStringLiteral("C");
    case QMetaType::QDate:
        return QStringLiteral("D");
    case QMetaType::Bool:
        return QStringLiteral("L");
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return QStringLiteral("A");
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return QStringLiteral("H");
    default:
        return QStringLiteral("O");
    }
}

QString LIMITESMSGEDIT(const QVariant& uValor, const QVariant& uMinimo, const QVariant& uMaximo)
{
    // The minimum is checked first. Example: value 5 with minimum 10 compares as -1, giving the
    // lower-limit message followed by the minimum as text. A value of a different kind than its
    // limit compares as 0 and passes.
    if (uMinimo.isValid() && compara(uValor, uMinimo) < 0)
        return MSG_LIMITE_INFERIOR + textoLimite(uMinimo);
    if (uMaximo.isValid() && compara(uValor, uMaximo) > 0)
        return MSG_LIMITE_SUPERIOR + textoLimite(uMaximo);
    return QString();
}

bool TDlgMsgEdit::editable(const QVariant& uValor)
{
    const QString c = TIPOVALOR(uValor);
    return c == u'C' || c == u'N' || c == u'D' || c == u'L';
}

TDlgMsgEdit::TDlgMsgEdit(const QString& cPrompt, const QString& cTitulo, const QVariant& uValor,
                         const QVariantMap& opciones, QWidget* oPadre)
    : TForm(oPadre, cTitulo, 400, 150), uOriginal(uValor), aOpciones(opciones)
{
    const QString cTipo = TIPOVALOR(uValor);
    const QString cImagen = opciones.value(QStringLiteral("imagen")).toString().trimmed();
    // With a picture at the left the prompt and the value move right of it.
    const int nX = cImagen.isEmpty() ? 10 : 60;
    if (!cImagen.isEmpty()) {
        oImagen = Colocar(new QLabel, 10, 12, 40, 40);
        oImagen->setAlignment(Qt::AlignCenter);
        oImagen->setPixmap(IMAGEN(cImagen, QSize(40, 40)));
    }
    // A logical value becomes a check box carrying the prompt. Other kinds get a prompt label with
    // their own control below it.
    if (cTipo == u'L') {
        auto* oCheck = Colocar(new QCheckBox(cPrompt), nX, 30, 390 - nX, 24);
        oCheck->setChecked(uValor.toBool());
        oControl = oCheck;
    } else {
        Colocar(new QLabel(cPrompt), nX, 12, 390 - nX, 20);
        if (cTipo == u'D') {
            auto* oFecha = Colocar(new TDateEdit, nX, 38, 110, 24);
            oFecha->setFecha(uValor.toDate());
            oControl = oFecha;
        } else {
            // Numbers stand right-aligned in a shorter box.
            auto* oEdit = cTipo == u'N' ? Colocar(new TEdit, 240, 38, 150, 24) : Colocar(new TEdit, nX, 38, 390 - nX, 24);
            if (opciones.value(QStringLiteral("password")).toBool())
                oEdit->setEchoMode(QLineEdit::Password);
            if (cTipo == u'N') {
                const QString cMascara = opciones.value(QStringLiteral("mascara"), QStringLiteral("@E 999,999.99")).toString();
                oEdit->setPicture(cMascara);
                oEdit->setValor(comoDecimal(uValor));
            } else {
                const QString c = uValor.toString();
                // The box cannot hold more characters than the initial text has; an empty initial
                // text leaves the length free.
                if (!c.isEmpty())
                    oEdit->setMaxLength(int(c.size()));
                oEdit->setText(c);
            }
            oControl = oEdit;
        }
    }
    const bool lSoloAceptar = opciones.value(QStringLiteral("soloAceptar")).toBool();
    // With only the accept button shown, it takes the place the cancel button would have used.
    const int nXAceptar = lSoloAceptar ? 300 : 200;
    oBtnAceptar = BotonAceptar(nXAceptar, 110);
    if (!lSoloAceptar)
        oBtnCancelar = BotonCancelar(300, 110);
    if (opciones.value(QStringLiteral("teclado")).toBool()) {
        // Same size as "&Aceptar", 10 pixels to its left, never a tab stop.
        oBtnTeclado = Colocar(new QToolButton, nXAceptar - 100, 110, 90, 28);
        oBtnTeclado->setIcon(ICONO(QStringLiteral("teclado_blanco_36x20")));
        oBtnTeclado->setIconSize(QSize(36, 20));
        oBtnTeclado->setFocusPolicy(Qt::NoFocus);
        oBtnTeclado->setVisible(lMostrarTeclado);
        // After the keyboard callback runs, the dialog takes back activation and focus, so typing
        // goes to the value again.
        connect(oBtnTeclado, &QToolButton::clicked, this, [this] {
            if (bTeclado)
                bTeclado(this);
            activateWindow();
            if (oControl)
                oControl->setFocus();
        });
    }
    if (oControl)
        oControl->setFocus();
}

QVariant TDlgMsgEdit::valor() const
{
    if (auto* c = qobject_cast<QCheckBox*>(oControl))
        return c->isChecked();
    if (auto* d = qobject_cast<TDateEdit*>(oControl))
        return d->fecha();
    auto* e = qobject_cast<TEdit*>(oControl);
    if (!e)
        return uOriginal;
    // A numeric answer goes back in the original numeric type. A value that came in as TDecimal,
    // UInt or ULongLong comes back as TDecimal.
    if (e->lNumerico()) {
        const TDecimal n = e->valor();
        switch (uOriginal.metaType().id()) {
        case QMetaType::Int:
            return n.toInt();
        case QMetaType::LongLong:
            return n.toLongLong();
        case QMetaType::Double:
            return n.toDouble();
        default:
            return QVariant::fromValue(n);
        }
    }
    return e->text();
}

void TDlgMsgEdit::accept()
{
    const QString cError =
        LIMITESMSGEDIT(valor(), aOpciones.value(QStringLiteral("minimo")), aOpciones.value(QStringLiteral("maximo")));
    // An answer out of range stops the dialog from closing. The message is shown, the control gets
    // the focus again, and its text is selected so it can be typed over.
    if (!cError.isEmpty()) {
        MSGSTOP(cError, TIT_VALOR_INCORRECTO);
        if (oControl) {
            oControl->setFocus();
            if (auto* e = qobject_cast<QLineEdit*>(oControl))
                e->selectAll();
        }
        return;
    }
    TForm::accept();
}

TDlgMsgOptions::TDlgMsgOptions(const QString& cTexto, const QString& cTitulo, const QStringList& aOpciones,
                               int nPorDefecto, int nSegundos, QWidget* oPadre, const QString& cImagen)
    : TForm(oPadre, cTitulo), aOpciones_(aOpciones)
{
    const bool lImagen = !cImagen.trimmed().isEmpty();
    const QFontMetrics fm(font());
    // The style's button margins on top of the text width, so labels fit.
    const int nMargen = 2 * style()->pixelMetric(QStyle::PM_ButtonMargin) + 4;
    // nB is the width of the widest label, without '&', plus 7 plus the style's margins, and every
    // button gets this width. nT is the width of the row of buttons with 10-pixel gaps.
    int nB = 0;
    for (const QString& o : aOpciones)
        nB = std::max(nB, fm.horizontalAdvance(QString(o).remove(u'&')) + 7 + nMargen);
    const int nT = int(aOpciones.size()) * (10 + nB);
    int nL = fm.horizontalAdvance(cTitulo) + 60;
    const QStringList aLineas = cTexto.split(u'\n');
    for (const QString& l : aLineas)
        nL = std::max(nL, fm.horizontalAdvance(l));
    nL += 10;
    // Example: three buttons of nB=80 give nT=270. With nAncho=400, the first button starts at
    // (400-270)/2+5=70 and the next at 160 and 250.
    const int nAncho = std::max(nT + 15, nL + 20 + (lImagen ? 45 : 0));
    nOrgWidth = nAncho;
    nOrgHeight = 155;
    resize(nAncho, 155);

    if (lImagen) {
        oImagen = Colocar(new QLabel, 10, 10, 40, 40);
        oImagen->setAlignment(Qt::AlignCenter);
        oImagen->setPixmap(IMAGEN(cImagen, QSize(40, 40)));
    }
    oTexto = Colocar(new QLabel(cTexto), lImagen ? 55 : 10, 10, nL, 70);
    oTexto->setAlignment(Qt::AlignCenter);
    oTexto->setWordWrap(false);
    int nX = (nAncho - nT) / 2 + 5;
    for (int i = 0; i < aOpciones.size(); ++i) {
        auto* b = Colocar(new QPushButton(aOpciones[i]), nX, 85, nB, 30);
        b->setAutoDefault(true);
        const QString cOpcion = aOpciones[i];
        // Each button closes the dialog with its 1-based position in the option list as the
        // result.
        connect(b, &QPushButton::clicked, this, [this, cOpcion] { done(int(aOpciones_.indexOf(cOpcion)) + 1); });
        aBotones << b;
        nX += nB + 10;
    }
    // A default outside 1 to the number of options leaves no button as the default.
    if (nPorDefecto >= 1 && nPorDefecto <= aBotones.size()) {
        aBotones[nPorDefecto - 1]->setDefault(true);
        aBotones[nPorDefecto - 1]->setFocus();
    }
    if (nSegundos > 0) {
        // After the time-out the default option is chosen.
        auto* oReloj = new QTimer(this);
        oReloj->setSingleShot(true);
        connect(oReloj, &QTimer::timeout, this, [this, nPorDefecto] { done(nPorDefecto); });
        oReloj->start(nSegundos * 1000);
    }
}

bool MSGEDITQT(const QString& cPrompt, const QString& cTitulo, QVariant& uValor, const QVariantMap& opciones)
{
    // Arrays, hashes, objects and invalid values are refused with a message, and uValor stays
    // unchanged.
    if (!TDlgMsgEdit::editable(uValor)) {
        MSGINFO(MSG_TIPO_NO_EDITABLE + TIPOVALOR(uValor));
        return false;
    }
    TDlgMsgEdit oDlg(cPrompt, cTitulo, uValor, opciones, ventanaActiva());
    if (oDlg.Activate() != IDOK)
        return false;
    // uValor is overwritten only when the dialog ends with OK.
    uValor = oDlg.valor();
    return true;
}

int MSGOPTIONSQT(const QString& cTexto, const QString& cTitulo, const QStringList& aOpciones, int nPorDefecto,
                 int nSegundos, const QString& cImagen)
{
    TDlgMsgOptions oDlg(cTexto, cTitulo, aOpciones, nPorDefecto, nSegundos, ventanaActiva(), cImagen);
    return oDlg.Activate();
}
