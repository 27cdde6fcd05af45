/*
 * Builds a report page in three columns (printers, prompts and layouts) and drives a TInformeSQL
 * that holds the kind's layout rows and runs the chosen one. OnInitialize uses the widgets
 * CreateForm makes: it fills the printers, creates the runner on the prompts box and loads the
 * list. Choosing a row rebuilds the prompts through refreshInforme. Print, preview and export run
 * the built layout in a mode. The technician tools change the stored layouts and then reload the
 * list at the same position.
 */
#include "reports/forms/TFormInformes.h"

#include "base/TInterfaz.h"
#include "reports/TBackendInformes.h"
#include "reports/TEntornoInformes.h"
#include "reports/TMantInformes.h"
#include "reports/forms/TPromptsInforme.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QInputDevice>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// A centred, bold, white-on-blue strip used as a section header.
QLabel* banda(const QString& c)
{
    auto* l = new QLabel(c);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("QLabel { background: rgb(79,121,151); color: white; font-weight: bold; }"));
    return l;
}

} // namespace

bool TFormInformes::pantallaTactil()
{
    // True as soon as any input device reports a touch screen.
    for (const QInputDevice* d : QInputDevice::devices())
        if (d->type() == QInputDevice::DeviceType::TouchScreen)
            return true;
    return false;
}

TFormInformes::TFormInformes(QTabWidget* oFolder, const QString& cKind, bool lTec)
    : TFormFolder(oFolder, QStringLiteral("Informes")), cNameInforme(cKind), lTecnico(lTec)
{
    // The starting folder for the "+" file chooser; anadir moves it to the folder of each file
    // chosen.
    cPath = QDir::homePath();
}

TFormInformes::~TFormInformes() = default;

void TFormInformes::CreateForm()
{
    setTitleMant(cTituloPest);
    Colocar(banda(QStringLiteral("Selección de Impresora")), 5, 5, 245, 30);
    Colocar(new QLabel(QStringLiteral("Impresora seleccionada")), 10, 42, 235, 22);
    oImpresora = Colocar(new QLabel(), 10, 64, 235, 22);
    oImpresora->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    oImpresoras = Colocar(new QListWidget(), 10, 90, 235, 330);
    connect(oImpresoras, &QListWidget::currentRowChanged, this, &TFormInformes::elegirImpresora);
    Colocar(new QLabel(QStringLiteral("Papel:")), 10, 428, 235, 22);
    oPapel = Colocar(new QLabel(), 10, 450, 235, 44);

    oTitulo = Colocar(banda(QString()), 260, 5, 750, 30);
    oGrupo = Colocar(new QGroupBox(TLlabel::TITULO_PROMPTS), 260, 40, 750, 250);
    oPrompts = new TPromptsInforme(oGrupo);
    auto* bExportar = Colocar(new QPushButton(QStringLiteral("Exportar")), 640, 210, 100, 30, oGrupo);
    connect(bExportar, &QPushButton::clicked, this, &TFormInformes::exportar);

    Colocar(banda(QStringLiteral("Elija informe para imprimir")), 260, 298, 750, 26);
    oLista = Colocar(new QListWidget(), 260, 324, 750, 250);
    // Clearing the list emits row -1; only real rows rebuild the prompts.
    connect(oLista, &QListWidget::currentRowChanged, this, [this](int n) {
        if (n >= 0)
            refreshInforme();
    });

    auto* bImprimir = Colocar(new QPushButton(QStringLiteral("Imprimir")), 260, 588, 110, 34);
    connect(bImprimir, &QPushButton::clicked, this, &TFormInformes::imprimir);
    auto* bPantalla = Colocar(new QPushButton(QStringLiteral("Pantalla")), 375, 588, 110, 34);
    connect(bPantalla, &QPushButton::clicked, this, &TFormInformes::pantalla);
    auto* bSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 900, 588, 110, 34);
    connect(bSalir, &QPushButton::clicked, this, &TFormInformes::salir);
    aBotones = {bImprimir, bPantalla, bExportar, bSalir};

    oBtnTeclado = Colocar(new QPushButton(QStringLiteral("Teclado")), 10, 588, 90, 34);
    // Shown only when a keyboard hook is set and the user is a technician or the terminal has a
    // touch screen.
    oBtnTeclado->setVisible(bTeclado && (lTecnico || pantallaTactil()));
    connect(oBtnTeclado, &QPushButton::clicked, this, [this] {
        // Clicking the button can take the focus, so the field that had it is remembered and given
        // it back after the keyboard is opened.
        QWidget* f = focusWidget();
        if (bTeclado)
            bTeclado(this);
        if (f)
            f->setFocus();
    });

    struct TBoton {
        const char* cTexto;
        void (TFormInformes::*bAccion)();
        int x;
        int w;
    };
    // Each entry gives the caption, the slot, and the x and width on the bottom row; only
    // technicians see these buttons.
    const TBoton aTecnico[] = {{"Diseñar", &TFormInformes::disenar, 495, 80},  {"Convertir", &TFormInformes::convertir, 580, 80},
                               {"Editar", &TFormInformes::editar, 665, 70},    {"+", &TFormInformes::anadir, 740, 35},
                               {"-", &TFormInformes::quitar, 780, 35},         {"Exportar", &TFormInformes::exportarInforme, 820, 75}};
    for (const TBoton& b : aTecnico) {
        auto* o = Colocar(new QPushButton(QString::fromUtf8(b.cTexto)), b.x, 588, b.w, 34);
        connect(o, &QPushButton::clicked, this, b.bAccion);
        o->setVisible(lTecnico);
        aBotonesTecnico << o;
    }
}

void TFormInformes::OnInitialize()
{
    // The printers, with the current one chosen; the built-in "PDF" printer
    // is always there, so a machine without printers still previews and exports.
    const QStringList aImpresoras = IMPRESORASDIALOGO();
    // The list's signals are blocked while it is filled, so elegirImpresora is not called for each
    // row added; it is called once below.
    const QSignalBlocker b(oImpresoras);
    oImpresoras->clear();
    if (aImpresoras.isEmpty()) {
        oImpresoras->addItem(SIN_IMPRESORAS);
    } else {
        oImpresoras->addItems(aImpresoras);
        int n = int(aImpresoras.indexOf(IMPRESORAACTUAL()));
        // Falls back to the backend's default printer, and to the first row when neither is in the
        // list, since indexOf gives -1.
        if (n < 0)
            n = qMax(0, int(aImpresoras.indexOf(BACKENDINFORMES().impresoraDefecto())));
        oImpresoras->setCurrentRow(n);
        elegirImpresora(n);
    }
    // The runner is given the prompts box it fills; loadBrowse then lists its rows.
    oInforme = std::make_unique<TInformeSQL>(cNameInforme, oPrompts);
    loadBrowse();
    if (lRrefreshAuto)
        refreshInforme();
}

void TFormInformes::elegirImpresora(int nFila)
{
    const QStringList aImpresoras = IMPRESORASDIALOGO();
    // Rows outside the printer list are ignored, which includes the placeholder row shown when
    // there are no printers.
    if (nFila < 0 || nFila >= aImpresoras.size())
        return;
    const QString c = aImpresoras.at(nFila);
    SETIMPRESORAACTUAL(c);
    oImpresora->setText(c);
    const QSizeF p = BACKENDINFORMES().papelImpresora(c);
    // An invalid size leaves the paper line blank; a valid one is rounded to whole millimetres,
    // e.g. 209.9 × 297.0 shows "Ancho 210 mm   Alto 297 mm".
    oPapel->setText(p.isValid() ? QStringLiteral("Ancho %1 mm   Alto %2 mm").arg(qRound(p.width())).arg(qRound(p.height()))
                                : QString());
}

int TFormInformes::posicion() const
{
    // The runner counts layouts from 1: row 0 is position 1, and no row (-1) gives 0.
    return oLista->currentRow() + 1;
}

void TFormInformes::loadBrowse()
{
    // Blocked so the rebuild does not fire currentRowChanged and rerun the layout; callers refresh
    // when they need to.
    const QSignalBlocker b(oLista);
    const int n = oLista->currentRow();
    oLista->clear();
    if (!oInforme)
        return;
    for (const TFilaInforme& r : oInforme->aInformes)
        oLista->addItem(r.titulo.trimmed());
    if (oLista->count() > 0)
        oLista->setCurrentRow(qBound(0, n, oLista->count() - 1));
}

bool TFormInformes::refreshInforme()
{
    if (!oInforme || oInforme->aInformes.isEmpty())
        return false;
    if (oLista->currentRow() < 0)
        oLista->setCurrentRow(0);
    // run rebuilds the prompts; the title strip changes only when it succeeds.
    if (!oInforme->run(posicion()))
        return false;
    oTitulo->setText(oInforme->oLL.getTitulo());
    return true;
}

bool TFormInformes::ejecutar(int nModo)
{
    if (!oInforme || oInforme->aInformes.isEmpty() || oLista->currentRow() < 0)
        return false;
    // True only when the layout run gave a result; of the callers, only disenar uses it.
    return oInforme->oLL.run(nModo).has_value();
}

void TFormInformes::imprimir()
{
    ejecutar(TLlabel::MODO_IMPRIMIR);
}

void TFormInformes::pantalla()
{
    ejecutar(TLlabel::MODO_PANTALLA);
}

void TFormInformes::exportar()
{
    ejecutar(TLlabel::MODO_EXPORTAR);
}

void TFormInformes::salir()
{
    QTabWidget* f = oFolder;
    // The folder is taken before Close so it can still be checked once the page is closed.
    Close();
    // A folder left without pages is hidden.
    if (f && f->count() == 0)
        f->hide();
}

void TFormInformes::recargar(int nPos)
{
    // Rereads the runner's rows, selects nPos clamped to the new list with signals blocked, then
    // runs the layout once: position 4, after the last of four rows is removed, selects row 2.
    oInforme->getAinformes();
    loadBrowse();
    if (oLista->count() > 0) {
        const QSignalBlocker b(oLista);
        oLista->setCurrentRow(qBound(0, nPos - 1, oLista->count() - 1));
    }
    refreshInforme();
}

void TFormInformes::disenar()
{
    // The stored layout is taken back from disk only when the design run returned a result.
    if (!lTecnico || !ejecutar(TLlabel::MODO_DISENO))
        return;
    oInforme->saveDiskToSQL();
    recargar(posicion());
}

void TFormInformes::convertir()
{
    if (lTecnico && oInforme && !oInforme->aInformes.isEmpty())
        TMantInformes::convertir(oInforme->getFullName());
}

void TFormInformes::editar()
{
    if (!lTecnico || !oInforme || oInforme->aInformes.isEmpty())
        return;
    QVariantMap d{{QStringLiteral("fichero"), oInforme->getFullName()}, {QStringLiteral("titulo"), oInforme->oLL.getTitulo()}};
    // Any result other than 1 leaves the stored layout as it is.
    if (UI().dialogo(TInformeSQL::DIALOGO_EDITAR, d) != 1)
        return;
    oInforme->saveDiskToSQL();
    recargar(posicion());
}

void TFormInformes::anadir()
{
    if (!lTecnico)
        return;
    const QString c = UI().elegirFichero(QStringLiteral("Buscar Informe"), cPath,
                                         QStringLiteral("Informes (*.lst);;Etiquetas (*.lbl)"), false);
    if (c.isEmpty())
        return;
    cPath = QFileInfo(c).absolutePath();
    QVariantMap d{{QStringLiteral("fichero"), c}};
    // This opens the store dialog registered in INSTALARMANTINFORMESQT, which asks for name,
    // title, kind and client; only result 1 reloads the list.
    if (UI().dialogo(DIALOGO_GRABAR, d) != 1)
        return;
    recargar(posicion());
}

void TFormInformes::quitar()
{
    if (!lTecnico || !oInforme || oLista->currentRow() < 0 || oInforme->aInformes.isEmpty())
        return;
    // The row is copied before deletion so its title and id stay at hand; value gives a default
    // row for an index outside the list.
    const TFilaInforme r = oInforme->aInformes.value(oLista->currentRow());
    if (!MSGNOYES(QStringLiteral("¿ Seguro que desea eliminar el informe \r\n") + r.titulo.trimmed(), QStringLiteral("¡Atención!")))
        return;
    oInforme->del(r.id);
    recargar(posicion());
}

void TFormInformes::exportarInforme()
{
    if (lTecnico && oInforme && !oInforme->aInformes.isEmpty())
        oInforme->exportarInforme();
}
