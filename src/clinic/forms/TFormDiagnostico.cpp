/*
 * Builds the diagnosis record panel: description, patient and treatment codes with their search
 * buttons, the insurer combo, price, flags and an appointments tab. Every lookup, check and
 * appointment change is passed to the TmantDiagnostico controller returned by oMant(), and the
 * form then redraws from that controller's state. The base panel calls crearControles once and
 * then binds the named controls. After each dataset change it calls alCambiar, which reloads the
 * insurers while editing and the appointments list otherwise. The page's permission letter is
 * copied to the controller and decides which appointment buttons are enabled.
 */
#include "clinic/forms/TFormDiagnostico.h"

#include "base/TInterfaz.h"
#include "clinic/TTextosClinica.h"
#include "db/TMySQLdataset.h"
#include "ui/TBrowse.h"
#include "ui/TComboBox.h"
#include "ui/TEdit.h"
#include "ui/TFuentes.h"
#include "ui/TfrmPadreFicha2.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace clinica;

// The controller is created here and owned by the base panel, which also receives the page title
// and the heading text.
TFormDiagnostico::TFormDiagnostico(TfrmPadreFicha2* p, TPGconnection* oCon)
    : TFormFichaClinica(p, std::make_unique<TmantDiagnostico>(oCon), QStringLiteral("Diagnosticos"),
                        QStringLiteral("  Diagnósticos y citas / sesiones"))
{
}

void TFormDiagnostico::crearControles()
{
    codigo(10, 46);
    campo(QStringLiteral("Descripción:"), QStringLiteral("descdiag"), 10, 78, 110, 400);

    // Makes a 30x24 "..." button that never takes the focus, so tabbing goes from one code field
    // to the next; the caller connects its click.
    auto botonBusca = [this](int x, int y) {
        auto* b = Colocar(new QPushButton(QStringLiteral("...")), x, y, 30, 24);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(QStringLiteral("Buscar [F2]"));
        return b;
    };
    oCodigoPac = campo(QStringLiteral("Cód. Paciente:"), QStringLiteral("codigopac"), 10, 110, 110, 90);
    // The form's eventFilter catches F2 in this field to open the patient search.
    oCodigoPac->installEventFilter(this);
    // Checked on leaving the field; the bool result is dropped here and only matters for the focus
    // it puts back.
    connect(oCodigoPac, &QLineEdit::editingFinished, this, &TFormDiagnostico::salirPaciente);
    connect(botonBusca(218, 110), &QPushButton::clicked, this, &TFormDiagnostico::buscaPaciente);
    // Bound to its column by name but disabled, so it only shows the value.
    campo(QStringLiteral("Nombre Paciente:"), QStringLiteral("nombrepac"), 300, 110, 140, 360)->setEnabled(false);

    campo(QStringLiteral("Cód. Compañía:"), QStringLiteral("codigocomp"), 10, 142, 110, 90)->setEnabled(false);
    etiqueta(QStringLiteral("Compañía:"), 300, 142, 140);
    // Named like a column, so the binding created after crearControles treats it as one.
    oCompania = Colocar(new TComboBox, 444, 142, 360, 26);
    oCompania->setObjectName(nombreCampo(QStringLiteral("nombrecomp")));
    cargarCompanias(oCompania);
    // Only while editing, so a combo refilled or moved by loading a record never writes an insurer
    // into the controller.
    connect(oCompania, &TComboBox::cambiado, this, [this] {
        if (lEditando())
            oMant()->setCompania(oCompania->currentText());
    });

    oCodigoTrat = campo(QStringLiteral("Cód. Tratamiento:"), QStringLiteral("codigotrat"), 10, 174, 110, 90);
    oCodigoTrat->installEventFilter(this);
    connect(oCodigoTrat, &QLineEdit::editingFinished, this, &TFormDiagnostico::salirTratamiento);
    connect(botonBusca(218, 174), &QPushButton::clicked, this, &TFormDiagnostico::buscaTratamiento);
    campo(QStringLiteral("Desc. Tratamiento:"), QStringLiteral("desctrat"), 300, 174, 140, 360)->setEnabled(false);

    campo(QStringLiteral("Precio:"), QStringLiteral("preciodiag"), 10, 206, 110, 110)->setEnabled(false);
    // The picture must be in aPictures before CreateForm builds the binding from it.
    aPictures.insert(QStringLiteral("preciodiag"), QStringLiteral("@E 99,999,999.99"));
    auto* oTrafico = Colocar(new QCheckBox(QStringLiteral("Unidad de TRAFICO")), 300, 206, 200, 24);
    oTrafico->setObjectName(nombreCampo(QStringLiteral("isunidadtrafico")));
    oTerminado = Colocar(new QCheckBox(QStringLiteral("TERMINADO")), 520, 206, 160, 24);
    oTerminado->setObjectName(nombreCampo(QStringLiteral("isterminado")));
    // Toggling the flag shows or hides the banner straight away, not only on the next record move.
    connect(oTerminado, &QCheckBox::toggled, this, &TFormDiagnostico::mostrarFinalizado);
    // The banner starts hidden; mostrarFinalizado shows it only while "TERMINADO" is checked.
    oFinalizado = Colocar(new QLabel(TXT_FINALIZADO), 600, 40, 210, 40);
    oFinalizado->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 18));
    oFinalizado->setAlignment(Qt::AlignCenter);
    oFinalizado->setStyleSheet(QStringLiteral("color: white; background-color: rgb(199, 76, 20);"));
    oFinalizado->hide();

    QTabWidget* t = pestanas({QStringLiteral("&1. Citas y Sesiones")});
    QWidget* g = t->widget(0);
    oBrwCitas = Colocar(new TBrowse, 8, 8, 780, 290, g);
    oBrwCitas->lLetrasAPagina = false;
    oBrwCitas->AddColumn(QStringLiteral("Id"), QStringLiteral("id"), 60);
    oBrwCitas->AddColumn(QStringLiteral("Centro"), QStringLiteral("centro"), 60);
    oBrwCitas->AddColumn(QStringLiteral("Fecha"), QStringLiteral("fecha"), 100);
    oBrwCitas->AddColumn(QStringLiteral("Hora"), QStringLiteral("hora"), 60);
    oBrwCitas->AddColumn(QStringLiteral("Profesional"), QStringLiteral("nombreprof"), 250);
    oBrwCitas->AddColumn(QStringLiteral("H.llega"), QStringLiteral("horallegada"), 70);
    oBrwCitas->AddColumn(QStringLiteral("H.entra"), QStringLiteral("horaentrada"), 70);
    oBrwCitas->AddColumn(QStringLiteral("H.Sale"), QStringLiteral("horasalida"), 70);
    oBtnNuevaCita = Colocar(new QPushButton(QStringLiteral("Nueva Cita")), 8, 306, 140, 30, g);
    oBtnEliminarCita = Colocar(new QPushButton(QStringLiteral("Eliminar Cita")), 156, 306, 140, 30, g);
    // Giving appointments is a new record; deleting one a change.
    const QString cLetra = oPadre->cPermiso;
    oMant()->cPermiso = cLetra;
    oBtnNuevaCita->setEnabled(cLetra != u'C' && cLetra != u'M');
    oBtnEliminarCita->setEnabled(cLetra != u'C' && cLetra != u'N');
    connect(oBtnNuevaCita, &QPushButton::clicked, this, &TFormDiagnostico::nuevaCita);
    connect(oBtnEliminarCita, &QPushButton::clicked, this, &TFormDiagnostico::eliminarCita);
}

// The checkbox is wired before the banner exists, so the banner can still be null here.
void TFormDiagnostico::mostrarFinalizado()
{
    if (oFinalizado)
        oFinalizado->setVisible(oTerminado->isChecked());
}

// Runs after every dataset change. While editing, the insurer list is refreshed and the
// appointments are left as they are. Otherwise the appointments of the record now shown are
// reloaded.
void TFormDiagnostico::alCambiar()
{
    mostrarFinalizado();
    if (lEditando()) {
        cargarCompanias(oCompania);
        return;
    }
    refreshCitas();
}

// The controller reloads its appointment array, and the browse is then given that array's column
// names and rows.
void TFormDiagnostico::refreshCitas()
{
    oMant()->refreshCitas();
    oBrwCitas->setArray(oMant()->aCitas.aCampos, oMant()->aCitas.variantes());
}

// Accepts anything outside edit mode. An unknown code shows the message and puts the focus back
// through a queued call, so it runs after Qt has finished moving the focus away.
bool TFormDiagnostico::salirPaciente()
{
    if (!lEditando())
        return true;
    const QString c = oCodigoPac->text();
    if (oMant()->validPaciente(c))
        return true;
    // The trimmed code is appended to the message, so "  12 " shows as "No existe el código 12".
    MSGALERT(MSG_NO_EXISTE + c.trimmed(), TIT_ATENCION);
    QMetaObject::invokeMethod(oCodigoPac, [this] { oCodigoPac->setFocus(); }, Qt::QueuedConnection);
    return false;
}

bool TFormDiagnostico::salirTratamiento()
{
    if (!lEditando())
        return true;
    const QString c = oCodigoTrat->text();
    if (oMant()->validTratamiento(c))
        return true;
    MSGALERT(MSG_NO_EXISTE + c.trimmed(), TIT_ATENCION);
    QMetaObject::invokeMethod(oCodigoTrat, [this] { oCodigoTrat->setFocus(); }, Qt::QueuedConnection);
    return false;
}

// Does nothing unless the record is being edited, for both the button and F2.
void TFormDiagnostico::buscaPaciente()
{
    if (lEditando())
        oMant()->BuscaPac();
}

void TFormDiagnostico::buscaTratamiento()
{
    if (lEditando())
        oMant()->BuscaTrat();
}

// The browse is refilled from the controller's array after the new appointment, whether or not one
// was added.
void TFormDiagnostico::nuevaCita()
{
    oMant()->nuevaCita();
    oBrwCitas->setArray(oMant()->aCitas.aCampos, oMant()->aCitas.variantes());
}

// nAt is read as 1-based, so row 3 reads the id at index 2. With no row selected nAt is 0 and
// delCita receives 0.
void TFormDiagnostico::eliminarCita()
{
    const int n = oBrwCitas->nAt();
    // The id column is read as a decimal and narrowed to long long.
    const long long nId = n > 0 ? oMant()->aCitas.valor(n - 1, QStringLiteral("id")).toDecimal().toLongLong() : 0;
    oMant()->delCita(nId);
    oBrwCitas->setArray(oMant()->aCitas.aCampos, oMant()->aCitas.variantes());
}

// F2 in either code field runs that field's search and eats the key. Other keys, fields and events
// go on to the base panel.
bool TFormDiagnostico::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        if (o == oCodigoPac) {
            buscaPaciente();
            return true;
        }
        if (o == oCodigoTrat) {
            buscaTratamiento();
            return true;
        }
    }
    return TFormFichaClinica::eventFilter(o, e);
}
