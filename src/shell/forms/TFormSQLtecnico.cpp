/*
 * Runs the technician's SQL console on top of TSQLtecnico, which holds the connection, checks the
 * code and keeps lClaveAceptada. Until that flag is set, habilitar leaves the editor and the three
 * buttons disabled, and each action checks the flag again. The structure button fills the grid
 * from one row per field. Datos writes the table's query into the editor and runs it. Ejecutar
 * runs the editor's text through TMySQLquery: the rows reach the grid by way of oConsulta_, and
 * the messages go to the information label.
 */
#include "shell/forms/TFormSQLtecnico.h"

#include "base/TInterfaz.h"
#include "db/TMySQLquery.h"
#include "ui/TBrowse.h"
#include "ui/TBrowseConsulta.h"
#include "ui/TFuentes.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

TFormSQLtecnico::TFormSQLtecnico(TPGconnection* oCon, std::function<bool(const QString&)> bClave, QWidget* oParent)
    : TForm(oParent, TSQLtecnico::TITULO, 733, 592), oLogica(oCon, std::move(bClave))
{
    setFont(FUENTE(QStringLiteral("MS Sans Serif"), 8));
    oEdit1 = Colocar(new QLineEdit, 8, 8, 90, 24);
    oEdit1->setEchoMode(QLineEdit::Password);
    oEdit1->installEventFilter(this);
    oCombobox1 = Colocar(new QComboBox, 108, 8, 250, 26);
    oCombobox1->setFont(FUENTE(QStringLiteral("Trebuchet MS"), 10, true));
    oBtnBmp1 = Colocar(new QToolButton, 366, 6, 32, 30);
    oBtnBmp1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    oBtnBmp1->setToolTip(QStringLiteral("Estructura de la tabla"));
    oButton2 = Colocar(new QPushButton(QStringLiteral("Datos")), 406, 6, 90, 30);
    oButton1 = Colocar(new QPushButton(QStringLiteral("Ejecutar (F5)")), 504, 6, 120, 30);
    oMemo1 = Colocar(new QPlainTextEdit, 8, 42, 717, 150);
    oMemo1->setFont(FUENTE(QStringLiteral("Trebuchet MS"), 12, true));
    oLabel1 = Colocar(new QLabel(QStringLiteral("Información")), 8, 198, 717, 22);
    oArrayBrowse1 = Colocar(new TBrowse, 8, 222, 717, 362);
    oArrayBrowse1->setRecordSelector(true);
    oArrayBrowse1->lLetrasAPagina = false;
    oArrayBrowse1->setAlternatingRowColors(true);
    oArrayBrowse1->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: rgb(226,226,226); "
                                                "selection-background-color: rgb(0,128,192); }"));
    // The query adapter is bound to the grid here and owned by the form. Its destructor is defined
    // out of line, in this file, where TBrowseConsulta is a complete type.
    oConsulta_ = std::make_unique<TBrowseConsulta>(oArrayBrowse1);

    connect(oBtnBmp1, &QToolButton::clicked, this, &TFormSQLtecnico::BtnBmp1Click);
    connect(oButton2, &QPushButton::clicked, this, &TFormSQLtecnico::Button2Click);
    connect(oButton1, &QPushButton::clicked, this, &TFormSQLtecnico::Button1Click);

    // The table list is filled before the code is checked, so it can be browsed while everything
    // else is locked.
    oCombobox1->addItems(oLogica.tablas());
    habilitar();
    oEdit1->setFocus();
}

TFormSQLtecnico::~TFormSQLtecnico() = default;

void TFormSQLtecnico::habilitar()
{
    const bool l = oLogica.lClaveAceptada;
    oMemo1->setEnabled(l);
    oBtnBmp1->setEnabled(l);
    oButton1->setEnabled(l);
    oButton2->setEnabled(l);
}

bool TFormSQLtecnico::Edit1Exit()
{
    if (oLogica.checkClave(oEdit1->text())) {
        habilitar();
        return true;
    }
    oEdit1->clear();
    return false;
}

bool TFormSQLtecnico::eventFilter(QObject* o, QEvent* e)
{
    // The check runs only while the console is locked and the window visible, so hiding or closing
    // the window never tests the code. The refocus is posted to the event loop because the focus
    // change is still under way when this runs.
    if (o == oEdit1 && e->type() == QEvent::FocusOut && !oLogica.lClaveAceptada && isVisible()) {
        // A wrong code never leaves the field.
        if (!Edit1Exit())
            QTimer::singleShot(0, oEdit1, [this] { oEdit1->setFocus(); });
    }
    if (o == oEdit1 && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // A right code on Enter, Return or Tab moves the focus to the editor and swallows the key.
        // With a wrong code the field has already been emptied, and the key goes on to the base
        // class.
        if ((k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab) && Edit1Exit()) {
            oMemo1->setFocus();
            return true;
        }
    }
    return TForm::eventFilter(o, e);
}

void TFormSQLtecnico::keyPressEvent(QKeyEvent* e)
{
    // Alt+F5 is left to the base class.
    if (e->key() == Qt::Key_F5 && !(e->modifiers() & Qt::AltModifier)) {
        Button1Click();
        e->accept();
        return;
    }
    TForm::keyPressEvent(e);
}

void TFormSQLtecnico::BtnBmp1Click()
{
    if (!oLogica.lClaveAceptada || oCombobox1->currentText().isEmpty())
        return;
    QList<QVariantList> aFilas;
    for (const TCampoSQL& c : oLogica.estructura(oCombobox1->currentText()))
        aFilas << QVariantList{c.cNombre, c.cTipo, c.nLen, c.nDec};
    oArrayBrowse1->ClearColumns();
    oArrayBrowse1->AddColumn(QStringLiteral("Campo"), QStringLiteral("campo"), 200);
    oArrayBrowse1->AddColumn(QStringLiteral("T"), QStringLiteral("t"), 60);
    oArrayBrowse1->AddColumn(QStringLiteral("Len"), QStringLiteral("len"), 70);
    oArrayBrowse1->AddColumn(QStringLiteral("Dec"), QStringLiteral("dec"), 70);
    // The keys tie each column to its value in every row: name, type, length and decimals.
    oArrayBrowse1->setArray({QStringLiteral("campo"), QStringLiteral("t"), QStringLiteral("len"), QStringLiteral("dec")},
                            aFilas);
    ORDENPORCABECERA(oArrayBrowse1);
    oArrayBrowse1->setFocus();
}

void TFormSQLtecnico::Button2Click()
{
    if (!oLogica.lClaveAceptada || oCombobox1->currentText().isEmpty())
        return;
    // The statement shows in the editor before it runs, so the technician can change it and run it
    // again with F5.
    oMemo1->setPlainText(TSQLtecnico::sqlDatos(oCombobox1->currentText()));
    Button1Click();
}

void TFormSQLtecnico::Button1Click()
{
    // Surrounding blanks are dropped, so an editor holding only blanks runs nothing.
    const QString cSql = oMemo1->toPlainText().trimmed();
    if (!oLogica.lClaveAceptada || cSql.isEmpty())
        return;
    WAITON(TSQLtecnico::MSG_EJECUTANDO);
    TMySQLquery q(oLogica.oCon);
    q.cSelect = cSql;
    q.RunQuery(oConsulta_.get(), [this](const QString& t) { oLabel1->setText(t); }, false, true);
    WAITOFF();
    oArrayBrowse1->setFocus();
}
