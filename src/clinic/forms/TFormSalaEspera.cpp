/*
 * Builds the waiting-room window on top of a TMantSalaEspera object, which holds the day's
 * appointments, the selection and the attendance steps, while the form only lays out and refreshes
 * controls. The constructor places a coloured title, two centre and professional combos that are
 * display-only, the appointment grid, the patient line, the protocol text, four state counters and
 * one button per step that botones() returns. Each step button goes through accion to the matching
 * TMantSalaEspera call and then to refrescar, which reloads the grid from oMemCitas, restores the
 * selected row and updates the detail through refrescarDetalle. The model keeps the selection
 * 0-based in nFilaSel, while the browse counts rows from 1 (GoTo, nAt, filaCambiada), so ±1
 * conversions run through every method.
 */
#include "clinic/forms/TFormSalaEspera.h"

#include "clinic/TTextosClinica.h"
#include "ui/TBrowse.h"
#include "ui/TComboBox.h"
#include "ui/TControl.h"
#include "ui/TFuentes.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace clinica;

TFormSalaEspera::TFormSalaEspera(TPGconnection* oCon, const QString& centro, const QString& codigoprof,
                                 const QString& nombreprof, const QString& cPermiso, QWidget* oPadre)
    : TForm(oPadre, QString(), ANCHOESTANDAR, ALTOESTANDAR), oSalaEspera(oCon, centro, codigoprof, nombreprof, cPermiso)
{
    // Create runs before any of oSalaEspera's members are read for the title, the day header, the
    // lists and the buttons below.
    oSalaEspera.Create();
    setWindowTitle(oSalaEspera.cTitle);
    oTitulo = Colocar(new QLabel(oSalaEspera.cTitle), 0, 0, ANCHOESTANDAR, 40);
    oTitulo->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 14));
    oTitulo->setAutoFillBackground(true);
    QPalette pal = oTitulo->palette();
    // nColorTitulo is taken as a packed RGB value by QColor::fromRgb, and the title text is forced
    // to white over it.
    pal.setColor(QPalette::Window, QColor::fromRgb(oSalaEspera.nColorTitulo));
    pal.setColor(QPalette::WindowText, Qt::white);
    oTitulo->setPalette(pal);

    Colocar(new QLabel(QStringLiteral("Centro:")), 8, 48, 60, 26);
    oCentro = Colocar(new TComboBox, 72, 48, 260, 26);
    Colocar(new QLabel(QStringLiteral("Profesional:")), 344, 48, 90, 26);
    oProfesional = Colocar(new TComboBox, 436, 48, 280, 26);
    oDia = Colocar(new QLabel(oSalaEspera.cabeceraDia()), 726, 48, 288, 26);
    oDia->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 12));
    oDia->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    oBrwCitasDia = Colocar(new TBrowse, 8, 82, 664, 458);
    oBrwCitasDia->lLetrasAPagina = false;
    const struct {
        const char* cTitulo;
        const char* cCampo;
        int nAncho;
        bool lColor;
    } aCols[] = {
        {"id", "id", 40, false},          {"centro", "centro", 40, false},
        {"fecha", "fecha", 70, false},    {"Hora", "hora", 50, true},
        {"codigopac", "codigopac", 50, false}, {"Paciente", "nombrepac", 160, true},
        {"codigodiag", "codigodiag", 50, false}, {"Diagnóstico", "descdiag", 130, true},
        {"codigoprof", "codigoprof", 50, false}, {"Profesional", "nombreprof", 110, true},
        {"H.llega", "horallegada", 52, true}, {"H.entra", "horaentrada", 52, true},
        {"H.Sale", "horasalida", 52, true},   {"isAnulada", "isanulada", 30, false},
    };
    for (const auto& c : aCols) {
        // Columns are added in the order of aCols, each bound to its field name, and the returned
        // reference is used to configure that column.
        TColumnaBrowse& col = oBrwCitasDia->AddColumn(QString::fromUtf8(c.cTitulo), QString::fromLatin1(c.cCampo), c.nAncho);
        const QString cCampo = QString::fromLatin1(c.cCampo);
        // Hidden: the date (always today) and the codes behind the names.
        col.lVisible = !QStringList{QStringLiteral("fecha"), QStringLiteral("codigopac"), QStringLiteral("codigodiag"),
                                    QStringLiteral("codigoprof"), QStringLiteral("isanulada")}
                            .contains(cCampo);
        // In the coloured columns the text takes the colour of the row's attendance state. The
        // selected-row role uses the same colour so that selection does not hide the state, and
        // every other role returns an empty value so the browse keeps its defaults.
        if (c.lColor)
            col.bRol = [this](int nFila, int nRol) -> QVariant {
                if (nRol == Qt::ForegroundRole || nRol == ROL_TEXTO_SELECCION)
                    return QColor::fromRgb(TMantSalaEspera::colorEstado(oSalaEspera.estadoFila(nFila)));
                return {};
            };
    }

    oPaciente = Colocar(new QLabel, 680, 82, 334, 48);
    oPaciente->setWordWrap(true);
    oPaciente->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 10));
    oProtocolo = Colocar(new QPlainTextEdit, 680, 134, 334, 406);
    oProtocolo->setReadOnly(true);

    // Four counters start at x 8, 176, 344 and 512. The first three are 164 wide; the last is 502
    // wide, so it ends at 1014, the same right edge as the detail panel (680 + 334).
    const QList<int> aX{8, 176, 344, 512};
    for (int i = 0; i < 4; ++i) {
        auto* l = Colocar(new QLabel, aX.at(i), 548, i == 3 ? 502 : 164, 26);
        QPalette p = l->palette();
        // Counter i uses colorEstado(i), the same colour the grid gives rows in state i;
        // refrescarDetalle sets its text.
        p.setColor(QPalette::WindowText, QColor::fromRgb(TMantSalaEspera::colorEstado(i)));
        l->setPalette(p);
        l->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 10));
        aContadores << l;
    }

    // Step buttons are 124 wide and placed every 130 from x 8, so a sixth button starts at 658 and
    // ends at 782, left of ▲ at 800.
    int x = 8;
    for (const QString& c : oSalaEspera.botones()) {
        auto* b = Colocar(new QPushButton(c), x, 586, 124, 44);
        // Every step button takes its enabled state from permite() once, here; refrescar does not
        // re-evaluate it.
        b->setEnabled(oSalaEspera.permite());
        // The button text is captured by value and used as the command, so a text from botones()
        // that matches no BTN_ constant only causes a refresh.
        connect(b, &QPushButton::clicked, this, [this, c] { accion(c); });
        aBotones << b;
        x += 130;
    }
    oBtnArriba = Colocar(new QPushButton(QStringLiteral("▲")), 800, 586, 50, 44);
    oBtnAbajo = Colocar(new QPushButton(QStringLiteral("▼")), 856, 586, 50, 44);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 914, 586, 100, 44);
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { End(IDOK); });
    connect(oBtnArriba, &QPushButton::clicked, this, [this] { pagina(-1); });
    connect(oBtnAbajo, &QPushButton::clicked, this, [this] { pagina(1); });
    // filaCambiada reports 1-based rows. Comparing n - 1 with nFilaSel makes a signal for the row
    // that is already selected do nothing.
    connect(oBrwCitasDia, &TBrowse::filaCambiada, this, [this](int n) {
        if (n - 1 != oSalaEspera.nFilaSel) {
            oSalaEspera.setFilaSel(n - 1);
            refrescarDetalle();
        }
    });

    oCentro->SetItems(oSalaEspera.aCentros);
    // indexOf gives the 0-based position, or -1 when the item is absent; +1 converts it to
    // Select's 1-based numbering.
    oCentro->Select(int(oSalaEspera.aCentros.indexOf(oSalaEspera.cItemCentro)) + 1);
    oCentro->setEnabled(false);
    oProfesional->SetItems(oSalaEspera.aProfesionales);
    oProfesional->Select(int(oSalaEspera.aProfesionales.indexOf(oSalaEspera.cItemProfesional)) + 1);
    oProfesional->setEnabled(false);
    refrescar();
}

QPushButton* TFormSalaEspera::boton(const QString& cTexto) const
{
    // Searches every child QPushButton, including ▲, ▼ and Salir, and returns the first one whose
    // text matches exactly, or nullptr when none does.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == cTexto)
            return b;
    return nullptr;
}

void TFormSalaEspera::refrescar()
{
    // The selection is saved before setArray, because reloading the grid can move its current row.
    const int nSel = oSalaEspera.nFilaSel;
    oBrwCitasDia->setArray(oSalaEspera.oMemCitas.aCampos, oSalaEspera.oMemCitas.variantes());
    // The old row is restored only when it still exists. For example, nSel 7 with only 5 rows left
    // skips GoTo, and the next line syncs the model to wherever the browse stands.
    if (nSel >= 0 && nSel < oBrwCitasDia->nLen())
        oBrwCitasDia->GoTo(nSel + 1);
    // An empty grid leaves the model with -1; otherwise the model takes the browse's current row,
    // 0-based.
    oSalaEspera.setFilaSel(oBrwCitasDia->nLen() > 0 ? oBrwCitasDia->nAt() - 1 : -1);
    // Repainting makes the bRol lambdas re-read each row's state colour.
    oBrwCitasDia->viewport()->update();
    refrescarDetalle();
}

void TFormSalaEspera::refrescarDetalle()
{
    oPaciente->setText(oSalaEspera.cLineaPaciente);
    // The protocol is copied before replace, so the CRLF line ends become "\n" for the text box
    // without changing the model's string.
    oProtocolo->setPlainText(QString(oSalaEspera.cProtocolo).replace(CRLF, QStringLiteral("\n")));
    for (int i = 0; i < aContadores.size(); ++i)
        aContadores.at(i)->setText(oSalaEspera.textoContador(i));
}

void TFormSalaEspera::accion(const QString& c)
{
    if (c == TMantSalaEspera::BTN_LLEGADA)
        oSalaEspera.llegada();
    else if (c == TMantSalaEspera::BTN_ANULA_LLEGADA)
        oSalaEspera.delLlegada();
    else if (c == TMantSalaEspera::BTN_ENTRAR)
        oSalaEspera.entraConsulta();
    else if (c == TMantSalaEspera::BTN_SALIR_CONSULTA)
        oSalaEspera.saleConsulta();
    else if (c == TMantSalaEspera::BTN_ANULA_ENTRADA)
        oSalaEspera.delEntraConsulta();
    else if (c == TMantSalaEspera::BTN_ANULA_SALIDA)
        oSalaEspera.delSaleConsulta();
    // The cells of the row may have changed even when the step was refused
    // (another tablet moved the appointment meanwhile).
    refrescar();
}

void TFormSalaEspera::pagina(int nSentido)
{
    if (oBrwCitasDia->nLen() == 0)
        return;
    // Rows per page are the viewport height divided by the default row height, with both clamped
    // to at least 1. For example, 440 / 22 = 20; from row 5, ▲ gives qBound(1, -15, nLen) = 1.
    const int nVisibles = qMax(1, oBrwCitasDia->viewport()->height() / qMax(1, oBrwCitasDia->verticalHeader()->defaultSectionSize()));
    oBrwCitasDia->GoTo(qBound(1, oBrwCitasDia->nAt() + nSentido * nVisibles, oBrwCitasDia->nLen()));
}
