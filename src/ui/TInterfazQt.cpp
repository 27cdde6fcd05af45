/*
 * Implements the interface port over Qt. Message, question, wait and option calls forward to the
 * helpers of other ui modules, and named dialogs come from a registry of factories. An
 * application-wide event filter gives each user action a new number. procesarEventos limits how
 * often pending events are processed. INSTALARINTERFAZQT ties these together around one static
 * instance.
 */
#include "ui/TInterfazQt.h"

#include "base/TProcesoHijo.h"
#include "base/TRutas.h"

#include "ui/TDialogosMensaje.h"
#include "ui/TEspera.h"
#include "ui/TFuentes.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace {

QHash<QString, TFabricaDialogo>& registro()
{
    // The registry is a function-local static, built on first use whichever initialiser registers
    // a dialog first.
    static QHash<QString, TFabricaDialogo> aRegistro;
    return aRegistro;
}

} // namespace

void REGISTRARDIALOGO(const QString& cNombre, TFabricaDialogo bFabrica)
{
    // Keys are trimmed and lowercased, so "Clientes " and "clientes" name the same dialog.
    // Registering a name again replaces the factory.
    registro().insert(cNombre.trimmed().toLower(), std::move(bFabrica));
}

bool DIALOGOREGISTRADO(const QString& cNombre)
{
    return registro().contains(cNombre.trimmed().toLower());
}

bool TInterfazQt::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
        // Counted where it enters the program (the window); on its way to
        // the widget it is sent again.
        if (nDentro_ == 0 && o && o->isWindowType())
            nAccion_ = nuevoNumeroAccion();
        break;
    default:
        break;
    }
    // The filter only counts. It never consumes an event.
    return QObject::eventFilter(o, e);
}

void TInterfazQt::mensaje(TipoMensaje tipo, const QString& texto, const QString& titulo)
{
    // The counter is incremented and decremented rather than set, so a box opened from inside
    // another one still counts as inside.
    ++nDentro_;
    MENSAJEQT(tipo, texto, titulo);
    --nDentro_;
}

bool TInterfazQt::pregunta(const QString& texto, const QString& titulo, bool porDefectoSi)
{
    ++nDentro_;
    const bool l = PREGUNTAQT(texto, titulo, porDefectoSi);
    --nDentro_;
    return l;
}

void TInterfazQt::waitOn(const QString& texto, const QString& titulo, int maximo)
{
    ESPERAON(texto, titulo, maximo);
    // Starting the clock here makes the first procesarEventos after opening wait about 33 ms.
    oReloj.start();
}

void TInterfazQt::waitOnImagen(const QString& texto, const QString& titulo, int maximo, const QString& imagen)
{
    ESPERAON(texto, titulo, maximo, imagen);
    oReloj.start();
}

void TInterfazQt::waitProgreso(int valor)
{
    if (QProgressBar* b = WAITMETER())
        b->setValue(std::min(valor, b->maximum()));
    procesarEventos();
}

void TInterfazQt::waitTitulo(const QString& titulo)
{
    if (TVentanaEspera* v = VENTANAESPERA())
        v->oTitulo->setText(titulo);
    procesarEventos();
}

void TInterfazQt::waitOff()
{
    ESPERAOFF();
}

bool TInterfazQt::waitAbierto() const
{
    return ESPERAABIERTA();
}

bool TInterfazQt::msgEdit(const QString& prompt, const QString& titulo, QVariant& valor, const QVariantMap& opciones)
{
    return MSGEDITQT(prompt, titulo, valor, opciones);
}

int TInterfazQt::msgOptions(const QString& texto, const QString& titulo, const QStringList& opciones, int porDefecto,
                            int segundos)
{
    return MSGOPTIONSQT(texto, titulo, opciones, porDefecto, segundos);
}

int TInterfazQt::msgOptionsImagen(const QString& texto, const QString& titulo, const QStringList& opciones,
                                  int porDefecto, int segundos, const QString& imagen)
{
    return MSGOPTIONSQT(texto, titulo, opciones, porDefecto, segundos, imagen);
}

void TInterfazQt::playSound(const QString& fichero)
{
    PLAYSOUNDQT(fichero);
}

bool PLAYSOUNDQT(const QString& cFichero)
{
    const QString c = cFichero.trimmed();
    if (c.isEmpty())
        return false;
    QString cRuta;
    // The name is tried as given, then under the data folder. The first regular file found is
    // passed to the player as an absolute path.
    for (const QString& r : {c, RUTADATOS(c)}) {
        if (QFileInfo(r).isFile()) {
            cRuta = QFileInfo(r).absoluteFilePath();
            break;
        }
    }
    if (cRuta.isEmpty())
        return false;
    // "--" ends the player's options, so a path beginning with "-" is read as a file.
    TProcesoHijo oPlayer(REPRODUCTORSONIDO, {QStringLiteral("-q"), QStringLiteral("--"), cRuta});
    oPlayer.lEspera = false;
    return oPlayer.ejecutar();
}

QString FILTROQT(const QString& cFiltro)
{
    // A filter without a pipe is taken to be in Qt's form already and is returned unchanged.
    if (!cFiltro.contains(u'|'))
        return cFiltro;
    const QStringList a = cFiltro.split(u'|');
    QStringList aSalida;
    for (qsizetype i = 0; i + 1 < a.size(); i += 2) {
        QString cPatron = a[i + 1].trimmed();
        cPatron.replace(u';', u' ');
        aSalida << a[i].trimmed() + QStringLiteral(" (") + cPatron + u')';
    }
    return aSalida.join(QStringLiteral(";;"));
}

QString TInterfazQt::elegirFichero(const QString& titulo, const QString& carpeta, const QString& filtro, bool guardar)
{
    // The active modal widget is preferred, so the dialog opens above an open modal. Otherwise the
    // active window is used, which may be null.
    QWidget* oPadre = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    QFileDialog oDlg(oPadre, titulo, CARPETADIALOGO(carpeta), FILTROQT(filtro));
    // Qt's own dialog is used, because the Spanish texts set below apply only to it.
    oDlg.setOption(QFileDialog::DontUseNativeDialog);
    oDlg.setAcceptMode(guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    oDlg.setFileMode(guardar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    oDlg.setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    oDlg.setLabelText(QFileDialog::FileName, QStringLiteral("Nombre:"));
    oDlg.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    oDlg.setLabelText(QFileDialog::Accept, guardar ? QStringLiteral("&Guardar") : QStringLiteral("&Abrir"));
    oDlg.setLabelText(QFileDialog::Reject, QStringLiteral("&Cancelar"));
    // Cancelling, or accepting with no file, gives an empty string.
    if (oDlg.exec() != QDialog::Accepted || oDlg.selectedFiles().isEmpty())
        return QString();
    return oDlg.selectedFiles().constFirst();
}

int TInterfazQt::dialogo(const QString& nombre, QVariantMap& datos)
{
    const auto it = registro().constFind(nombre.trimmed().toLower());
    if (it == registro().constEnd()) {
        MSGSTOP(MSG_DIALOGO_DESCONOCIDO + nombre);
        // An unknown name shows the message and returns 2, as a cancel would.
        return 2;
    }
    // A dialog whose caller's focused control went away meanwhile (a grid
    // cell editor, a page rebuilt) leaves the focus on no control of the
    // window, and every key of the form dead until a click: it goes back to
    // that control, or to the nearest of its containers still there that
    // takes the focus.
    QList<QPointer<QWidget>> aCadena;
    // The chain runs from the focused control up through its parents, stopping before the window.
    // QPointer turns each entry null if its widget is deleted during the dialog.
    for (QWidget* w = QApplication::focusWidget(); w && !w->isWindow(); w = w->parentWidget())
        aCadena << QPointer<QWidget>(w);
    const int nResultado = (*it)(datos);
    QWidget* oAhora = QApplication::focusWidget();
    // Focus is restored only when nothing has it now, or when the window itself holds it.
    if (!aCadena.isEmpty() && (!oAhora || oAhora->isWindow())) {
        for (const QPointer<QWidget>& w : aCadena) {
            // The original control is accepted whatever its focus policy. A container is accepted
            // only if it takes the focus. Any candidate must still exist and be visible and
            // enabled.
            if (w && w->isVisible() && w->isEnabled() && (w == aCadena.front() || w->focusPolicy() != Qt::NoFocus)) {
                w->setFocus();
                break;
            }
        }
    }
    return nResultado;
}

void TInterfazQt::procesarEventos()
{
    // Events are processed at most once every 33 ms, about 30 times a second. A clock that was
    // never started lets the first call through at once.
    if (!oReloj.isValid() || oReloj.elapsed() >= 33) {
        QCoreApplication::processEvents();
        oReloj.start();
    }
}

bool INSTALARTRADUCCIONESQT()
{
    // Qt's own texts (standard dialogs, context menus, buttons) in Spanish.
    static QTranslator oTraductor;
    static bool lCargado = false;
    // A successful load is done only once. A failed load leaves lCargado false, so a later call
    // tries again. Without a QApplication it returns false without trying.
    if (lCargado || !qApp)
        return lCargado;
    lCargado = oTraductor.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (lCargado)
        QCoreApplication::installTranslator(&oTraductor);
    return lCargado;
}

void INSTALARINTERFAZQT()
{
    // One port object serves the whole program. The flag keeps a repeated call from installing the
    // filter twice. The font table, the application font and setUI are applied again on each call.
    static TInterfazQt oInterfaz;
    INSTALARTRADUCCIONESQT();
    static bool lFiltro = false;
    if (!lFiltro && qApp) {
        qApp->installEventFilter(&oInterfaz);
        lFiltro = true;
    }
    INSTALARFUENTES();
    // This runs after INSTALARFUENTES, so the 9-point application font already resolves through
    // the table.
    QApplication::setFont(FUENTE(QStringLiteral("Segoe UI"), 9));
    setUI(&oInterfaz);
}
