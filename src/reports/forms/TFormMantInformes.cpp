/*
 * Lists the stored layouts in a sortable table, moves them between the database and files through
 * a TMantInformes, and supplies the dialog that stores a new layout file. loadInformes refills the
 * table after changes that alter its rows. Exports and imports choose folders or files through the
 * UI dialog registry. INSTALARMANTINFORMESQT registers the two dialogs that this code and
 * TFormInformes open by name, so it has to run before either is opened.
 */
#include "reports/forms/TFormMantInformes.h"

#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "reports/TEntornoInformes.h"
#include "reports/forms/TFormInformes.h"
#include "ui/TInterfazQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

TFormMantInformes::TFormMantInformes(TPGconnection* oConfig, bool lTecnico, QWidget* oPadre)
    : TForm(oPadre, TMantInformes::TITULO, 780, 520), oMant(oConfig)
{
    // The start folder for every chooser; each successful choice moves it there.
    cPath = QDir::homePath();
    oLista = Colocar(new QTableWidget(0, 5), 10, 10, 760, 440);
    oLista->setHorizontalHeaderLabels(
        {QStringLiteral("Id"), QStringLiteral("Nombre"), QStringLiteral("Etiq/Listado"), QStringLiteral("Título"), QStringLiteral("Cliente")});
    // The client column is filled but kept hidden.
    oLista->setColumnHidden(4, true);
    oLista->verticalHeader()->hide();
    oLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    oLista->setSelectionMode(QAbstractItemView::SingleSelection);
    oLista->horizontalHeader()->setStretchLastSection(true);
    oLista->setColumnWidth(0, 60);
    oLista->setColumnWidth(1, 140);
    oLista->setColumnWidth(2, 100);
    oLista->setColumnWidth(3, 440);
    // The table starts sorted by Id, ascending.
    oLista->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    oLista->setSortingEnabled(true);

    struct TBoton {
        const char* cTexto;
        void (TFormMantInformes::*bAccion)();
        bool lSoloTecnico;
    };
    const TBoton aDef[] = {
        {"Exportar", &TFormMantInformes::exportaInforme, true},   {"Importar", &TFormMantInformes::importaInforme, false},
        {"Borrar", &TFormMantInformes::borrar, true},             {"Exportar Todos", &TFormMantInformes::exportaTodos, true},
        {"Importar Todos", &TFormMantInformes::importaTodos, false},
    };
    int x = 10;
    // Buttons are placed left to right from x 10 in steps of 124 (10, 134, 258, 382, 506); users
    // who are not technicians see only the two import buttons.
    for (const TBoton& b : aDef) {
        auto* o = Colocar(new QPushButton(QString::fromUtf8(b.cTexto)), x, 466, 118, 32);
        connect(o, &QPushButton::clicked, this, b.bAccion);
        o->setVisible(lTecnico || !b.lSoloTecnico);
        // aBotones keeps this order, with Salir last at index 5; setPermiso hides buttons by these
        // indexes.
        aBotones << o;
        x += 124;
    }
    auto* bSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 680, 466, 90, 32);
    connect(bSalir, &QPushButton::clicked, this, &TForm::reject);
    aBotones << bSalir;
    loadInformes();
}

void TFormMantInformes::loadInformes()
{
    const int nFila = oLista->currentRow();
    // Sorting is off while filling, since with it on Qt may move a row as soon as one of its items
    // is set, and later items of that row would land elsewhere.
    oLista->setSortingEnabled(false);
    oLista->setRowCount(0);
    const QList<TFilaMantInforme> a = oMant.loadInformes();
    oLista->setRowCount(int(a.size()));
    for (int i = 0; i < a.size(); ++i) {
        const TFilaMantInforme& r = a.at(i);
        auto* oId = new QTableWidgetItem();
        // The Id is stored as a number, not text, so 9 sorts before 10.
        oId->setData(Qt::DisplayRole, r.id);
        oLista->setItem(i, 0, oId);
        oLista->setItem(i, 1, new QTableWidgetItem(r.nombre));
        oLista->setItem(i, 2, new QTableWidgetItem(r.lEtiqueta ? QStringLiteral("Etiqueta") : QStringLiteral("Listado")));
        oLista->setItem(i, 3, new QTableWidgetItem(r.titulo));
        oLista->setItem(i, 4, new QTableWidgetItem(r.cliente));
    }
    oLista->setSortingEnabled(true);
    // Falls back to Id when the sort indicator points past the five columns.
    if (oLista->horizontalHeader()->sortIndicatorSection() > 4)
        oLista->sortByColumn(0, Qt::AscendingOrder);
    if (!a.isEmpty()) {
        // The previous row is kept within the new count, e.g. row 7 with five layouts selects row
        // 4; no previous row selects row 0.
        oLista->selectRow(qBound(0, nFila, int(a.size()) - 1));
        oLista->setFocus();
    }
}

void TFormMantInformes::setPermiso(const QString& cLetra)
{
    const QString c = cLetra.trimmed().toUpper();
    // C, M and N hide both import buttons (indexes 1 and 4); C and N also hide Borrar (index 2).
    // Other letters leave the buttons as they are.
    if (c == u"C" || c == u"M" || c == u"N") {
        aBotones.at(1)->hide();
        aBotones.at(4)->hide();
    }
    if (c == u"C" || c == u"N")
        aBotones.at(2)->hide();
}

long long TFormMantInformes::getIdInforme() const
{
    const int n = oLista->currentRow();
    // 0 means there is no row or no Id item, and the actions that need an id then do nothing.
    return n >= 0 && oLista->item(n, 0) ? oLista->item(n, 0)->data(Qt::DisplayRole).toLongLong() : 0;
}

QString TFormMantInformes::getNombrenforme() const
{
    const int n = oLista->currentRow();
    return n >= 0 && oLista->item(n, 1) ? oLista->item(n, 1)->text() : QString();
}

QString TFormMantInformes::elegirCarpeta(const QString& cTitulo, const QString& cCarpeta, const QString& cBoton)
{
    QVariantMap d{{QStringLiteral("titulo"), cTitulo}, {QStringLiteral("carpeta"), cCarpeta}, {QStringLiteral("boton"), cBoton}};
    // The dialog writes the chosen folder back into d; any result but IDOK gives an empty string.
    if (UI().dialogo(DIALOGO_CARPETA, d) != IDOK)
        return QString();
    return d.value(QStringLiteral("carpeta")).toString();
}

void TFormMantInformes::exportaInforme()
{
    const long long id = getIdInforme();
    if (id == 0)
        return;
    const QString c = elegirCarpeta(QStringLiteral("Exportar informe"), cPath, QStringLiteral("Exportar"));
    if (c.isEmpty())
        return;
    cPath = c;
    oMant.exportaInforme(id, c);
}

void TFormMantInformes::exportaTodos()
{
    const QString c = elegirCarpeta(QStringLiteral("Exportar todos los informes"), cPath, QStringLiteral("Exportar"));
    if (c.isEmpty())
        return;
    cPath = c;
    oMant.exportaTodos(c);
}

void TFormMantInformes::importaInforme()
{
    const QString c = UI().elegirFichero(QStringLiteral("Buscar Informe"), cPath,
                                         QStringLiteral("Informes ( *.lst );;Etiquetas (*.lbl )"), false);
    if (c.isEmpty())
        return;
    cPath = QFileInfo(c).absolutePath();
    // An overwrite changes a row in place: the list is read again only for a new one.
    const int nAntes = oLista->rowCount();
    if (oMant.importaInforme(c) && int(oMant.loadInformes().size()) != nAntes)
        loadInformes();
}

void TFormMantInformes::importaTodos()
{
    const QString c = elegirCarpeta(QStringLiteral("Importar todos los informes"), cPath, QStringLiteral("Importar"));
    if (c.isEmpty())
        return;
    cPath = c;
    // The list is refilled only when at least one file was imported.
    if (oMant.importaTodos(c) > 0)
        loadInformes();
}

void TFormMantInformes::borrar()
{
    const long long id = getIdInforme();
    if (id == 0)
        return;
    if (!MSGNOYES(QStringLiteral("Desea borrar el informe con id=") + QString::number(id), TMantInformes::TITULO_DECIDA))
        return;
    // Refilled only when the deletion succeeded.
    if (oMant.borrar(id))
        loadInformes();
}

TFormSaveInformeToSQL::TFormSaveInformeToSQL(TPGconnection* oConfig, const QString& cFull, QWidget* oPadre)
    : TForm(oPadre, TITULO, 560, 230), cFullFilename(cFull), oMant(oConfig)
{
    cFilenameOnly = QFileInfo(cFull).fileName();
    QFile f(cFull);
    // The title is read only when the file opens and is no larger than TAMANO_MAXIMO; otherwise it
    // starts empty.
    if (f.open(QIODevice::ReadOnly) && f.size() <= TMantInformes::TAMANO_MAXIMO)
        cTitulo = TMantInformes::tituloDe(f.readAll());
    Colocar(new QLabel(QStringLiteral("Nombre informe sin extensión:")), 10, 14, 210, 24);
    // The name drops the last four characters: "ventas.lst" gives "ventas", and a name of four
    // characters or fewer gives an empty edit.
    oNombre = Colocar(new QLineEdit(cFilenameOnly.left(qMax(0, int(cFilenameOnly.size()) - 4))), 225, 12, 320, 26);
    // Name and client are limited to 20 characters and the title to 70.
    oNombre->setMaxLength(20);
    Colocar(new QLabel(QStringLiteral("Titulo:")), 10, 48, 210, 24);
    oTitulo = Colocar(new QLineEdit(cTitulo), 225, 46, 320, 26);
    oTitulo->setMaxLength(70);
    oEtiqueta = Colocar(new QCheckBox(QStringLiteral("Tipo etiqueta")), 225, 80, 200, 26);
    // The box starts from the file's kind as TMantInformes::esEtiqueta judges it.
    oEtiqueta->setChecked(TMantInformes::esEtiqueta(cFull));
    Colocar(new QLabel(QStringLiteral("Cliente:")), 10, 116, 210, 24);
    oCliente = Colocar(new QLineEdit(), 225, 114, 320, 26);
    oCliente->setMaxLength(20);
    auto* bGrabar = Colocar(new QPushButton(QStringLiteral("Grabar")), 355, 180, 90, 30);
    connect(bGrabar, &QPushButton::clicked, this, &TFormSaveInformeToSQL::grabar);
    auto* bCancelar = Colocar(new QPushButton(QStringLiteral("Cancelar")), 455, 180, 90, 30);
    connect(bCancelar, &QPushButton::clicked, this, &TForm::reject);
}

void TFormSaveInformeToSQL::grabar()
{
    QString cError;
    // On failure the message is shown and the dialog stays open for another try.
    if (!oMant.guardarNuevo(cFullFilename, oNombre->text(), oTitulo->text(), oEtiqueta->isChecked(), oCliente->text(), &cError)) {
        MSGSTOP(cError, TITULO_ATENCION);
        return;
    }
    // Ends with IDOK, which the registered dialog returns to its caller.
    End(IDOK);
}

void INSTALARMANTINFORMESQT()
{
    REGISTRARDIALOGO(TFormMantInformes::DIALOGO_CARPETA, [](QVariantMap& d) {
        // A folder-only chooser whose title and start folder come from d, with the accept button
        // labelled from d or "Aceptar".
        QFileDialog f(QApplication::activeWindow(), d.value(QStringLiteral("titulo")).toString(),
                      CARPETADIALOGO(d.value(QStringLiteral("carpeta")).toString()));
        f.setFileMode(QFileDialog::Directory);
        f.setOption(QFileDialog::ShowDirsOnly, true);
        f.setLabelText(QFileDialog::Accept, d.value(QStringLiteral("boton"), QStringLiteral("Aceptar")).toString());
        // Cancelling or choosing nothing gives IDCANCEL and leaves d unchanged.
        if (f.exec() != QDialog::Accepted || f.selectedFiles().isEmpty())
            return IDCANCEL;
        d.insert(QStringLiteral("carpeta"), f.selectedFiles().constFirst());
        return IDOK;
    });
    REGISTRARDIALOGO(TFormInformes::DIALOGO_GRABAR, [](QVariantMap& d) {
        // The store dialog works on the reports environment's configuration connection and the
        // file named in d; the registered dialog returns what Activate returns.
        TFormSaveInformeToSQL f(ENTORNOINFORMES().oConfig, d.value(QStringLiteral("fichero")).toString(),
                                QApplication::activeWindow());
        return f.Activate();
    });
}
