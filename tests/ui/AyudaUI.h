#pragma once
// Helpers of the screen tests: answering a real modal window from a timer,
// input as the window system sends it, and the check that nothing is cut off.
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// Runs f on the next modal window that opens (polled every 10 ms); a modal
// already open when the watch starts is not the next one. The watch ends after
// nEsperaMs without a new modal; a new modal that is open but not active yet
// is always waited for, so a loaded machine that opens it late still answers
// it instead of leaving it open for good. A modal that never opens leaves the
// flag false. With pReloj the caller may stop the watch earlier (delete the
// timer), e.g. once the action that might have opened a modal has returned
// without one.
inline std::shared_ptr<bool> ALABRIRMODAL(std::function<void(QWidget*)> f, int nEsperaMs = 5000,
                                          QPointer<QTimer>* pReloj = nullptr)
{
    auto lHecho = std::make_shared<bool>(false);
    // Owned by the application: a watch still running when the program ends
    // goes with it.
    auto* oReloj = new QTimer(QCoreApplication::instance());
    auto oInicio = std::make_shared<QElapsedTimer>();
    oInicio->start();
    QPointer<QWidget> oPrevio = QApplication::activeModalWidget();
    QObject::connect(oReloj, &QTimer::timeout, [oReloj, f, lHecho, oInicio, nEsperaMs, oPrevio] {
        QWidget* w = QApplication::activeModalWidget();
        const bool lNuevo = w && w != oPrevio.data();
        if (lNuevo && QApplication::activeWindow() == w) {
            oReloj->stop();
            oReloj->deleteLater();
            *lHecho = true;
            f(w);
        } else if (!lNuevo && oInicio->elapsed() > nEsperaMs) {
            oReloj->stop();
            oReloj->deleteLater();
        }
    });
    oReloj->start(10);
    if (pReloj)
        *pReloj = oReloj;
    return lHecho;
}

#include <QKeyEvent>
#include <ostream>

#ifndef VANTORA_PRINTTO_QSTRING
#define VANTORA_PRINTTO_QSTRING
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
#endif

// Shows a window and waits (at most a second) until it is the active one.
inline void ACTIVAR(QWidget* w)
{
    w->show();
    w->activateWindow();
    QElapsedTimer t;
    t.start();
    while (QApplication::activeWindow() != w && t.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}
#include <QMouseEvent>

// Key and mouse input sent as the window system would (the tests link no Qt Test).
inline void TECLA(QWidget* w, int nTecla, Qt::KeyboardModifiers nMods = Qt::NoModifier, const QString& cTexto = {})
{
    QString c = cTexto;
    if (c.isEmpty() && nTecla >= Qt::Key_Space && nTecla <= Qt::Key_AsciiTilde && !(nMods & Qt::ControlModifier))
        c = QChar(nTecla).toLower();
    if (nTecla == Qt::Key_Return || nTecla == Qt::Key_Enter)
        c = QStringLiteral("\r");
    if (nTecla == Qt::Key_Escape)
        c = QString(QChar(27));
    QKeyEvent oPulsa(QEvent::KeyPress, nTecla, nMods, c);
    QApplication::sendEvent(w, &oPulsa);
    QKeyEvent oSuelta(QEvent::KeyRelease, nTecla, nMods, c);
    QApplication::sendEvent(w, &oSuelta);
}

// Types a text character by character into the widget with the focus under w.
inline void TECLEAR(QWidget* w, const QString& cTexto)
{
    for (QChar ch : cTexto) {
        int nTecla = ch.toUpper().unicode();
        if (ch == u',')
            nTecla = Qt::Key_Comma;
        else if (ch == u'.')
            nTecla = Qt::Key_Period;
        else if (ch == u'-')
            nTecla = Qt::Key_Minus;
        else if (ch == u' ')
            nTecla = Qt::Key_Space;
        else if (ch.unicode() > 127)
            nTecla = Qt::Key_unknown;
        TECLA(w, nTecla, Qt::NoModifier, QString(ch));
    }
}

inline void CLIC(QWidget* w, QPoint p = QPoint(-1, -1))
{
    if (p.x() < 0)
        p = w->rect().center();
    // As the window system does: the focus first, then the press.
    if ((w->focusPolicy() & Qt::ClickFocus) && !w->hasFocus())
        w->setFocus(Qt::MouseFocusReason);
    const QPointF pg = w->mapToGlobal(QPointF(p));
    QMouseEvent oPulsa(QEvent::MouseButtonPress, QPointF(p), pg, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &oPulsa);
    QMouseEvent oSuelta(QEvent::MouseButtonRelease, QPointF(p), pg, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &oSuelta);
}

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QToolButton>

// Every visible control inside its parent, and its text fitting it.
inline void COMPROBARSINRECORTES(QWidget* oRaiz, QStringList& aErrores)
{
    for (QWidget* w : oRaiz->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(oRaiz) || w->isWindow() || !w->parentWidget())
            continue;
        // Views' own parts (headers, scroll bars, viewports) are the view's business.
        if (w->parentWidget()->inherits("QAbstractScrollArea") || w->inherits("QScrollBar") ||
            w->parentWidget()->inherits("QAbstractItemView") || w->inherits("QHeaderView"))
            continue;
        const QString cNombre = QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
        if (!w->parentWidget()->rect().contains(w->geometry()))
            aErrores << cNombre + QStringLiteral(" fuera de su contenedor");
        const QFontMetrics fm = w->fontMetrics();
        if (auto* l = qobject_cast<QLabel*>(w); l && l->textFormat() != Qt::RichText && !l->text().isEmpty()) {
            for (const QString& cLinea : l->text().split(u'\n'))
                if (fm.horizontalAdvance(cLinea) > l->contentsRect().width())
                    aErrores << cNombre + QStringLiteral(" texto cortado: ") + cLinea;
            if (fm.height() > l->height())
                aErrores << cNombre + QStringLiteral(" demasiado bajo: ") + l->text();
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            // A button draws each line of its text on its own.
            const int nMargen = 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin);
            const QStringList aLineas = QString(b->text()).remove(u'&').split(u'\n');
            int nAncho = 0;
            for (const QString& cLinea : aLineas)
                nAncho = qMax(nAncho, fm.horizontalAdvance(cLinea));
            // A picture beside the text takes its width and a small gap.
            if (!b->icon().isNull() && !b->text().isEmpty())
                nAncho += b->iconSize().width() + 4;
            if (nAncho + nMargen > b->width())
                aErrores << cNombre + QStringLiteral(" texto cortado: ") + b->text();
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) || qobject_cast<QToolButton*>(w)) {
            auto* a = static_cast<QAbstractButton*>(w);
            if (a->sizeHint().width() > a->width() || fm.height() > a->height())
                aErrores << cNombre + QStringLiteral(" texto cortado: ") + a->text();
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (fm.horizontalAdvance(e->text()) > e->contentsRect().width() - 4)
                aErrores << cNombre + QStringLiteral(" texto cortado: ") + e->text();
            if (fm.height() > e->height())
                aErrores << cNombre + QStringLiteral(" demasiado bajo");
        }
    }
}

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

// The window in the middle of a 1024x768 screen, saved beside the test program
// as cNombre + ".png", after checking that nothing is cut off and that it
// fits the screen. What is wrong, one line each (empty when nothing).
inline QStringList CAPTURA1024X768(QWidget* w, const QString& cNombre)
{
    QStringList aErrores;
    COMPROBARSINRECORTES(w, aErrores);
    if (w->frameGeometry().width() > 1024 || w->frameGeometry().height() > 768)
        aErrores << QStringLiteral("no cabe en 1024x768");
    QImage oPantalla(1024, 768, QImage::Format_RGB32);
    oPantalla.fill(QColor(58, 110, 165));
    {
        QPainter p(&oPantalla);
        p.drawPixmap((1024 - w->width()) / 2, (768 - w->height()) / 2, w->grab());
    }
    const QString cFichero = QCoreApplication::applicationDirPath() + u'/' + cNombre + QStringLiteral(".png");
    if (!oPantalla.save(cFichero))
        aErrores << QStringLiteral("no se ha guardado ") + cFichero;
    return aErrores;
}
