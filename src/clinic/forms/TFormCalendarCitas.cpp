/*
 * Builds the calendar window over a TCalendarCitas controller. Each user action calls a controller
 * method, then refrescar or refrescarDia copies the controller's month array and day dataset back
 * into the two browses. TDelegadoMes paints the seven-column month grid from aOcitas, one TCita
 * per cell. TDelegadoDia reads each day row's band from aNumYcolorFILAcitas and its cancel flag
 * from oCitasDia. lCargando mutes the combo handlers while sincronizarListas moves the combos to
 * the controller's values, so those selections are not fed back into the controller.
 */
#include "clinic/forms/TFormCalendarCitas.h"

#include "base/TFechas.h"
#include "clinic/TTextosClinica.h"
#include "shell/forms/TImagenesMenu.h"
#include "ui/TBrowse.h"
#include "ui/TComboBox.h"
#include "ui/TControl.h"
#include "ui/TFuentes.h"
#include "ui/TIconos.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

using namespace clinica;

namespace {

// Splits a 0xRRGGBB integer into its channels: 0xC74C14 gives (199, 76, 20).
QColor color(unsigned n)
{
    return QColor((n >> 16) & 0xff, (n >> 8) & 0xff, n & 0xff);
}

// The month grid's cells: each painted by its TCita.
class TDelegadoMes : public QStyledItemDelegate {
public:
    TDelegadoMes(TCalendarCitas* c, QObject* p) : QStyledItemDelegate(p), oCal(c) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        // The cell number runs row by row over seven columns (row 2, column 3 gives 17) and
        // indexes aOcitas; cells past its end stay unpainted.
        const int n = i.row() * 7 + i.column();
        if (n < 0 || n >= oCal->aOcitas.size())
            return;
        const TCita& c = oCal->aOcitas.at(n);
        // Only the selected cell that holds a day (a non-empty TCita) is drawn as selected, so
        // blank padding cells never look selected.
        const bool lSel = n == oCal->nCitaSel && !c.isEmpty();
        p->save();
        // The column's weekday name is passed along with the selection to pick the background.
        p->fillRect(o.rect, color(c.colorFondo(lSel, TCalendarCitas::diasSemana().value(i.column()))));
        p->setPen(QColor(200, 200, 200));
        p->drawRect(o.rect.adjusted(0, 0, -1, -1));
        p->setPen(color(c.colorTexto(lSel)));
        QFont f = o.font;
        // Days with at least one appointment are drawn in bold.
        f.setBold(c.nCitas > 0);
        p->setFont(f);
        // The cell text's CRLF breaks are turned into "\n" so that drawText starts new lines.
        p->drawText(o.rect.adjusted(6, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop,
                    QString(c.texto()).replace(CRLF, QStringLiteral("\n")));
        p->restore();
    }

private:
    TCalendarCitas* oCal;
};

// The day list: the time in its band's colour, the row's place in its band
// as the row marker, and the cancel mark.
class TDelegadoDia : public QStyledItemDelegate {
public:
    TDelegadoDia(TCalendarCitas* c, int nColHora, int nColMarca, int nColAnulada, QObject* p)
        : QStyledItemDelegate(p), oCal(c), nHora(nColHora), nMarca(nColMarca), nAnulada(nColAnulada)
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        // value() gives a default-constructed band for a row past the end of aNumYcolorFILAcitas
        // instead of failing.
        const TFilaHorario h = oCal->aNumYcolorFILAcitas.value(i.row());
        if (i.column() == nMarca) {
            p->fillRect(o.rect, QColor(230, 230, 230));
            p->setPen(Qt::black);
            // A position of 0 or less leaves the marker blank.
            p->drawText(o.rect, Qt::AlignCenter, h.nPos > 0 ? QString::number(h.nPos) : QString());
            return;
        }
        if (i.column() == nAnulada) {
            // Painting with an empty index draws the cell's styled background without model text.
            // The cancel icon is then drawn on top when the row's isanulada is true.
            QStyledItemDelegate::paint(p, o, QModelIndex());
            if (oCal->oCitasDia.valor(i.row(), QStringLiteral("isanulada")).toLogico()) {
                // The icon is a centred square 4 pixels smaller than the cell's shorter side: a
                // 26×20 cell gets a 16-pixel icon.
                const int nLado = qMin(o.rect.width(), o.rect.height()) - 4;
                ICONO(QStringLiteral("cancelar_24x24"))
                    .paint(p, QRect(o.rect.center() - QPoint(nLado / 2, nLado / 2), QSize(nLado, nLado)));
            }
            return;
        }
        // Only hour cells of rows inside a band (nFila > 0) are filled with the band's colour; all
        // other cells fall through to the default painting.
        if (i.column() == nHora && h.nFila > 0) {
            p->fillRect(o.rect, color(h.nColor));
            p->setPen(Qt::black);
            p->drawText(o.rect.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, i.data().toString());
            return;
        }
        QStyledItemDelegate::paint(p, o, i);
    }

private:
    TCalendarCitas* oCal;
    int nHora, nMarca, nAnulada;
};

// The month names with the first letter capitalised, January first, so that item m of oMes is
// month m.
QStringList nombresMeses()
{
    QStringList a;
    for (int m = 1; m <= 12; ++m) {
        QString c = NOMBREMES(m);
        a << c.left(1).toUpper() + c.mid(1);
    }
    return a;
}

} // namespace

TFormCalendarCitas::TFormCalendarCitas(TPGconnection* oCon, int nTipo, const QString& cCodigoDiag,
                                       const QString& cPermiso, QWidget* oPadre)
    : TForm(oPadre, QString(), ANCHOESTANDAR, ALTOESTANDAR), oCal(oCon, nTipo, cCodigoDiag, cPermiso)
{
    // Create runs first; the title, its colour, the lists and the mode's buttons below are all
    // read from the controller after it.
    oCal.Create();
    setWindowTitle(oCal.cTitle.trimmed());
    oTitulo = Colocar(new QLabel(oCal.cTitle), 0, 0, ANCHOESTANDAR, 40);
    oTitulo->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 14));
    oTitulo->setAutoFillBackground(true);
    QPalette pal = oTitulo->palette();
    // A zero nColorTitulo falls back to rgb(199, 76, 20).
    pal.setColor(QPalette::Window, oCal.nColorTitulo ? color(oCal.nColorTitulo) : QColor(199, 76, 20));
    pal.setColor(QPalette::WindowText, Qt::white);
    oTitulo->setPalette(pal);

    // The calendar half.
    Colocar(new QLabel(QStringLiteral("Centro:")), 8, 50, 60, 26);
    oCentro = Colocar(new TComboBox, 72, 50, 300, 26);
    oMes = Colocar(new TComboBox, 8, 84, 150, 26);
    oMes->SetItems(nombresMeses());
    oAnio = Colocar(new TComboBox, 164, 84, 90, 26);
    QStringList aAnios;
    // Item n of oAnio is the year ANIOMINIMO + n - 1, the relation both the year handler and
    // sincronizarListas rely on.
    for (int a = TCalendarCitas::ANIOMINIMO; a <= TCalendarCitas::ANIOMAXIMO; ++a)
        aAnios << QString::number(a);
    oAnio->SetItems(aAnios);
    oBtnHoy = Colocar(new QPushButton(QStringLiteral("Hoy")), 262, 84, 80, 26);
    oBrw = Colocar(new TBrowse, 8, 118, 490, 444);
    oBrw->lLetrasAPagina = false;
    oBrw->lAjustarAlRecolocar = true;
    oBrw->setSelectionMode(QAbstractItemView::NoSelection);
    oBrw->setItemDelegate(new TDelegadoMes(&oCal, oBrw));
    oBrw->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    oBrw->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    oBrw->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    oBrw->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The columns d1 to d7 carry the weekday names; refrescar fills them by these keys.
    for (int c = 0; c < 7; ++c)
        oBrw->AddColumn(TCalendarCitas::diasSemana().at(c), QStringLiteral("d%1").arg(c + 1), 68);

    // The day half.
    Colocar(new QLabel(TXT_PROFESIONAL), 506, 50, 90, 26);
    oProfesional = Colocar(new TComboBox, 600, 50, 250, 26);
    oSoloProf = Colocar(new QCheckBox(TXT_SOLO_PROFESIONALES), 860, 50, 154, 26);
    oDia = Colocar(new QLabel, 506, 84, 508, 26);
    oDia->setFont(FUENTE(QStringLiteral("Segoe UI Semibold"), 12));
    oBrwCitasDia = Colocar(new TBrowse, 506, 118, 508, 444);
    oBrwCitasDia->lLetrasAPagina = false;
    const QList<QPair<QString, QString>> aCols{
        {QString(), QStringLiteral("marca")},
        {QStringLiteral("Id"), QStringLiteral("id")},
        {QStringLiteral("Centro"), QStringLiteral("centro")},
        {QStringLiteral("Fecha"), QStringLiteral("fecha")},
        {QStringLiteral("Hora"), QStringLiteral("hora")},
        {QStringLiteral("C.Diag."), QStringLiteral("codigodiag")},
        {QStringLiteral("Diagnóstico"), QStringLiteral("descdiag")},
        {QStringLiteral("C.Pac."), QStringLiteral("codigopac")},
        {QStringLiteral("Paciente"), QStringLiteral("nombrepac")},
        {QStringLiteral("C.Prof."), QStringLiteral("codigoprof")},
        {QStringLiteral("Profesional"), QStringLiteral("nombreprof")},
        {QStringLiteral("H.llega"), QStringLiteral("horallegada")},
        {QStringLiteral("H.entra"), QStringLiteral("horaentrada")},
        {QStringLiteral("H.Sale"), QStringLiteral("horasalida")},
        {QStringLiteral("A"), QStringLiteral("isanulada")},
    };
    const QList<int> aAnchos{24, 50, 50, 84, 50, 60, 160, 60, 180, 60, 160, 56, 56, 56, 26};
    for (int i = 0; i < aCols.size(); ++i)
        oBrwCitasDia->AddColumn(aCols.at(i).first, aCols.at(i).second, aAnchos.at(i));
    // The marker and cancel columns return no data, because their delegate draws the row's band
    // position and the cancel icon instead.
    oBrwCitasDia->aCols()[0].bData = [](int) { return QVariant(); };
    oBrwCitasDia->aCols()[14].bData = [](int) { return QVariant(); };
    // The hour, marker and cancel columns are given by position (4, 0, 14), so these numbers must
    // follow the order of aCols.
    oBrwCitasDia->setItemDelegate(new TDelegadoDia(&oCal, 4, 0, 14, oBrwCitasDia));

    // The buttons: the mode's, then the ones every mode has.
    int x = 8;
    // Each mode button is enabled by the controller's permission for its caption and passes that
    // caption to accion, which dispatches on the text. The buttons sit 148 pixels apart from x =
    // 8.
    for (const QString& c : oCal.botones()) {
        auto* b = Colocar(new QPushButton(c), x, 572, 140, 34);
        b->setEnabled(oCal.permite(c));
        connect(b, &QPushButton::clicked, this, [this, c] { accion(c); });
        aBotonesModo << b;
        x += 148;
    }
    oBtnImprimir = Colocar(new QPushButton(ICONOMENU(QStringLiteral("Impresoranaranja_16x16")), QStringLiteral("Imprimir")),
                           640, 572, 120, 34);
    oBtnPantalla = Colocar(new QPushButton(QStringLiteral("Pant Completa")), 768, 572, 120, 34);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 896, 572, 118, 34);

    connect(oBtnSalir, &QPushButton::clicked, this, [this] { End(IDOK); });
    connect(oBtnHoy, &QPushButton::clicked, this, [this] {
        oCal.setHoy();
        refrescar();
    });
    connect(oBtnPantalla, &QPushButton::clicked, this, &TFormCalendarCitas::pantallaCompleta);
    connect(oBtnImprimir, &QPushButton::clicked, this, [this] { oCal.informeCitasCalendario(); });
    connect(oBrw, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        // The grid's 0-based index becomes the controller's 1-based row and column.
        oCal.onClickBrw(i.row() + 1, i.column() + 1);
        refrescar();
    });
    // TBrowse reports the row 1-based; the controller keeps the selected appointment 0-based.
    connect(oBrwCitasDia, &TBrowse::filaCambiada, this, [this](int n) { oCal.nFilaCitaSel = n - 1; });
    connect(oMes, &TComboBox::cambiado, this, [this](int n) {
        // Ignored while sincronizarListas is setting the combos.
        if (lCargando)
            return;
        oCal.onChangeMes(n);
        refrescar();
    });
    connect(oAnio, &TComboBox::cambiado, this, [this](int n) {
        if (lCargando)
            return;
        // The item number is turned back into its year.
        oCal.onChangeAnio(TCalendarCitas::ANIOMINIMO + n - 1);
        refrescar();
    });
    connect(oCentro, &TComboBox::cambiado, this, [this] {
        if (lCargando)
            return;
        oCal.setCentro(oCentro->currentText());
        refrescar();
    });
    connect(oProfesional, &TComboBox::cambiado, this, [this] {
        if (lCargando)
            return;
        oCal.setProfesional(oProfesional->currentText());
        refrescar();
    });
    connect(oSoloProf, &QCheckBox::toggled, this, [this](bool l) {
        // Only the day list is refreshed, since the month grid is not redrawn for this filter.
        oCal.filtraSoloProfesionales(l);
        refrescarDia();
    });
    // The items are filled before the first refrescar, which then selects the controller's centre
    // and professional among them.
    oCentro->SetItems(oCal.aCentros);
    oProfesional->SetItems(oCal.aProfesionales);
    refrescar();
}

// Searches every child button by caption; the first match wins, and null is returned when none has
// that text.
QPushButton* TFormCalendarCitas::boton(const QString& cTexto) const
{
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == cTexto)
            return b;
    return nullptr;
}

void TFormCalendarCitas::sincronizarListas()
{
    lCargando = true;
    // An item missing from the list gives indexOf -1, so Select receives 0.
    oCentro->Select(int(oCal.aCentros.indexOf(oCal.cItemCentro)) + 1);
    oProfesional->Select(int(oCal.aProfesionales.indexOf(oCal.cItemProfesional)) + 1);
    oMes->Select(oCal.mes);
    oAnio->Select(oCal.anio - TCalendarCitas::ANIOMINIMO + 1);
    lCargando = false;
}

void TFormCalendarCitas::refrescar()
{
    // The combos are moved to the controller's values first, so they show the same month and year
    // as the grid filled below.
    sincronizarListas();
    QList<QVariantList> aFilas;
    // Each row of aMonth becomes a row of QVariants keyed d1 to d7.
    for (const QStringList& f : oCal.aMonth) {
        QVariantList v;
        for (const QString& c : f)
            v << c;
        aFilas << v;
    }
    oBrw->setArray({QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("d3"), QStringLiteral("d4"),
                    QStringLiteral("d5"), QStringLiteral("d6"), QStringLiteral("d7")},
                   aFilas);
    // The delegate paints from aOcitas rather than from the array, so the viewport is repainted
    // explicitly to pick up its changes.
    oBrw->viewport()->update();
    refrescarDia();
}

void TFormCalendarCitas::refrescarDia()
{
    oDia->setText(oCal.cabeceraDia());
    // The selection is saved before setArray reloads the browse. It is restored only while it fits
    // the new row count. The controller's selection is then read back from the browse, or set to
    // -1 when the day has no appointments.
    const int nSel = oCal.nFilaCitaSel;
    oBrwCitasDia->setArray(oCal.oCitasDia.aCampos, oCal.oCitasDia.variantes());
    if (nSel >= 0 && nSel < oBrwCitasDia->nLen())
        oBrwCitasDia->GoTo(nSel + 1);
    oCal.nFilaCitaSel = oBrwCitasDia->nLen() > 0 ? oBrwCitasDia->nAt() - 1 : -1;
    oBrwCitasDia->viewport()->update();
}

void TFormCalendarCitas::accion(const QString& c)
{
    // Giving or deleting an appointment changes the month grid too, so a full refrescar follows a
    // success. Every action ends with the day list being refreshed.
    if (c == TCalendarCitas::BTN_DAR) {
        if (oCal.darCita())
            refrescar();
    } else if (c == TCalendarCitas::BTN_ELIMINAR) {
        if (oCal.delCita())
            refrescar();
    } else if (c == TCalendarCitas::BTN_CANCELAR) {
        oCal.cancelCita();
    } else if (c == TCalendarCitas::BTN_LLEGADA) {
        oCal.llegada();
    } else if (c == TCalendarCitas::BTN_ANULA_LLEGADA) {
        oCal.delLlegada();
    }
    refrescarDia();
}

void TFormCalendarCitas::pantallaCompleta()
{
    // Toggles the mode: the month grid, month, year and "Hoy" controls are hidden, and the day
    // list and its heading are laid out over the full width, or back over their half.
    lPantallaCompleta = !lPantallaCompleta;
    for (QWidget* w : QList<QWidget*>{oBrw, oMes, oAnio, oBtnHoy})
        w->setVisible(!lPantallaCompleta);
    // The day list takes the whole width, or its half again.
    const QRect r = lPantallaCompleta ? QRect(8, 118, ANCHOESTANDAR - 16, 444) : QRect(506, 118, 508, 444);
    // The rectangle is given in the form's unscaled coordinates, with factorX passed along for
    // placing it.
    TControl::Create(oBrwCitasDia, r, factorX());
    TControl::Create(oDia, QRect(r.left(), 84, r.width(), 26), factorX());
}
