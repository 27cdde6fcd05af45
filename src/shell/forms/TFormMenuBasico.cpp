/*
 * Builds the plain main window: a large company label over the logo and the list of pending
 * features, and a status bar with a free status item and the company and user footers. Footer
 * clicks reach the handlers given through alPulsarPies via eventFilter. The other setters only put
 * text into their labels.
 */
#include "shell/forms/TFormMenuBasico.h"

#include "shell/forms/TFormAcercaDeTesmora.h"
#include "ui/TFinForm.h"

#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

TFormMenuBasico::~TFormMenuBasico()
{
    FINFORM(this);
}

TFormMenuBasico::TFormMenuBasico(const TEleccionVentana& e, QWidget* oParent) : QMainWindow(oParent)
{
    setWindowTitle(QStringLiteral("Vantora PRO"));
    resize(1024, 768);
    auto* oCentro = new QWidget(this);
    auto* l = new QVBoxLayout(oCentro);
    oLabelEmpresaActual = new QLabel(oCentro);
    oLabelEmpresaActual->setObjectName(QStringLiteral("oLabelEmpresaActual"));
    QFont f = oLabelEmpresaActual->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    oLabelEmpresaActual->setFont(f);
    oLogo = new QLabel(oCentro);
    oLogo->setAlignment(Qt::AlignCenter);
    // A default logo is set first; ajustar at the end replaces it only when the choice names a
    // logo.
    oLogo->setPixmap(IMAGENVANTORA(QStringLiteral("AcercaDeInicio1"), QSize(420, 240)));
    oLabelPendientes = new QLabel(oCentro);
    oLabelPendientes->setObjectName(QStringLiteral("oLabelPendientes"));
    oLabelPendientes->setWordWrap(true);
    oLabelPendientes->setAlignment(Qt::AlignCenter);
    l->addWidget(oLabelEmpresaActual);
    // Stretches of 1 above and 2 below keep the logo and the list above the middle of the window.
    l->addStretch(1);
    l->addWidget(oLogo);
    l->addWidget(oLabelPendientes);
    l->addStretch(2);
    setCentralWidget(oCentro);

    auto* oStatusBar1 = new QStatusBar(this);
    oStatusBar1->setObjectName(QStringLiteral("oStatusBar1"));
    oStatusItem = new QLabel(oStatusBar1);
    oTexto2 = new QLabel(oStatusBar1);
    oTexto2->setObjectName(QStringLiteral("oTexto2"));
    oLabelNombreUsu = new QLabel(oStatusBar1);
    oLabelNombreUsu->setObjectName(QStringLiteral("oLabelNombreUsu"));
    for (QLabel* p : {oTexto2, oLabelNombreUsu}) {
        p->setCursor(Qt::PointingHandCursor);
        p->installEventFilter(this);
    }
    // Stretch 1 makes the status item take the spare width. The permanent widgets sit at the
    // right, company before user.
    oStatusBar1->addWidget(oStatusItem, 1);
    oStatusBar1->addPermanentWidget(oTexto2);
    oStatusBar1->addPermanentWidget(oLabelNombreUsu);
    setStatusBar(oStatusBar1);
    ajustar(e);
}

void TFormMenuBasico::setTextoEmpresaActual(const QString& c)
{
    oLabelEmpresaActual->setText(c);
}

void TFormMenuBasico::setPieEmpresa(const QString& c)
{
    oTexto2->setText(c);
}

void TFormMenuBasico::setPieUsuario(const QString& c)
{
    oLabelNombreUsu->setText(c);
}

void TFormMenuBasico::setEstado(const QString& c)
{
    oStatusItem->setText(c);
}

void TFormMenuBasico::alPulsarPies(std::function<void()> bEmpresa, std::function<void()> bUsuario)
{
    bEmpresa_ = std::move(bEmpresa);
    bUsuario_ = std::move(bUsuario);
}

void TFormMenuBasico::ajustar(const TEleccionVentana& e)
{
    if (!e.cLogo.isEmpty())
        oLogo->setPixmap(IMAGENVANTORA(e.cLogo, QSize(420, 240)));
}

void TFormMenuBasico::setPendientes(const QStringList& a)
{
    // An empty list clears the text. A list of "A" and "B" gives the heading followed by A and B,
    // each on its own line.
    oLabelPendientes->setText(a.isEmpty() ? QString() : QStringLiteral("Pendiente en esta versión:\n") + a.join(u'\n'));
}

bool TFormMenuBasico::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        // A click is consumed only when its handler is set; otherwise it goes on to QMainWindow's
        // filter.
        if (o == oTexto2 && bEmpresa_) {
            bEmpresa_();
            return true;
        }
        if (o == oLabelNombreUsu && bUsuario_) {
            bUsuario_();
            return true;
        }
    }
    return QMainWindow::eventFilter(o, e);
}
