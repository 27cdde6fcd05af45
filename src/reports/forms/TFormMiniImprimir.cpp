/*
 * Builds the print dialog: a numbered list of the given printer names, a label and a scaled
 * drawing of the selected printer's paper, a copies box and the action buttons. Each action button
 * stores its action word and accepts, so the caller reads cAccion, cImpresora and nCopias after
 * exec; Salir rejects and leaves the action empty. Changing the row asks the report backend for
 * that printer's paper and refreshes both the label and the drawing.
 */
#include "reports/forms/TFormMiniImprimir.h"

#include "reports/TBackendInformes.h"
#include "reports/TInformeSQL.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The chosen printer's paper drawn to scale.
class TDibujoPapel : public QWidget {
public:
    // Set by elegida; an invalid or empty size draws only the background.
    QSizeF papel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        if (!papel.isValid() || papel.isEmpty())
            return;
        // Fits the paper into the widget less 5 pixels a side, keeping its shape: 210×297 in the
        // 200×205 widget becomes about 138×195, then centred.
        const QSizeF t = papel.scaled(QSizeF(width() - 10, height() - 10), Qt::KeepAspectRatio);
        const QRectF r((width() - t.width()) / 2, (height() - t.height()) / 2, t.width(), t.height());
        // The grey copy, 3 pixels down and right and drawn first, shows as a shadow under the
        // white sheet.
        p.fillRect(r.translated(3, 3), Qt::gray);
        p.fillRect(r, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(r);
    }
};

} // namespace

QString TFormMiniImprimir::textoImpresora(int n, const QString& cNombre)
{
    // 3 and "Laser" give " 3 .- Laser", so names line up up to 99 printers.
    return QString::number(n).rightJustified(2, u' ') + QStringLiteral(" .- ") + cNombre;
}

QString TFormMiniImprimir::textoPapel(double nAnchoMm, double nAltoMm)
{
    // Rounds to whole millimetres: 209.9 by 297.04 gives "Ancho 210   Alto 297".
    return QStringLiteral("Papel en mm:\r\nAncho %1   Alto %2").arg(qRound(nAnchoMm)).arg(qRound(nAltoMm));
}

TFormMiniImprimir::TFormMiniImprimir(const QString& cTitulo, const QStringList& aImpresoras, int nActual, bool lTecnico,
                                     QWidget* oPadre)
    : TForm(oPadre, cTitulo.isEmpty() ? TInformeSQL::TITULO_IMPRIMIR : cTitulo, 560, 360), aImpresoras_(aImpresoras)
{
    // Each item is built from its position plus one, so row i is always aImpresoras[i].
    oLista_ = Colocar(new QListWidget(), 10, 10, 330, 250);
    for (int i = 0; i < aImpresoras.size(); ++i)
        oLista_->addItem(textoImpresora(i + 1, aImpresoras.at(i)));
    oPapel_ = Colocar(new QLabel(), 350, 10, 200, 40);
    auto* oDibujo = new TDibujoPapel();
    oDibujoPapel_ = Colocar(oDibujo, 350, 55, 200, 205);
    Colocar(new QLabel(QStringLiteral("Copias")), 10, 272, 60, 24);
    oCopias_ = Colocar(new QSpinBox(), 70, 270, 60, 26);
    oCopias_->setRange(1, 99);
    oCopias_->setValue(1);

    struct TBoton {
        const char* cTexto;
        const char* cAccion;
    };
    const TBoton aBotones[] = {{"&Imprimir", "imprimir"}, {"&Pantalla", "pantalla"}, {"&Exportar", "exportar"}};
    // Starts at x 150 and steps 100: Imprimir, Pantalla and Exportar sit at 150, 250 and 350,
    // right of the copies box.
    int x = 150;
    for (const TBoton& b : aBotones) {
        auto* o = Colocar(new QPushButton(QString::fromUtf8(b.cTexto)), x, 270, 90, 28);
        const QString cAccion = QLatin1String(b.cAccion);
        // The word is captured by value, because the array is gone by the time the button is
        // clicked.
        connect(o, &QPushButton::clicked, this, [this, cAccion] { cerrarCon(cAccion); });
        x += 100;
    }
    auto* bSalir = Colocar(new QPushButton(QStringLiteral("&Salir")), 460, 320, 90, 28);
    connect(bSalir, &QPushButton::clicked, this, &TForm::reject);
    if (lTecnico) {
        // Technician buttons go on the bottom row at 10, 110 and 210, left of Salir at 460.
        const TBoton aTecnico[] = {{"Diseñar", "disenar"}, {"Editar", "editar"}, {"Exportar", "exportarinforme"}};
        x = 10;
        for (const TBoton& b : aTecnico) {
            auto* o = Colocar(new QPushButton(QString::fromUtf8(b.cTexto)), x, 320, 90, 28);
            const QString cAccion = QLatin1String(b.cAccion);
            connect(o, &QPushButton::clicked, this, [this, cAccion] { cerrarCon(cAccion); });
            x += 100;
        }
    }
    connect(oLista_, &QListWidget::currentRowChanged, this, &TFormMiniImprimir::elegida);
    // An out-of-range nActual is clamped: 7 with 3 printers selects the third.
    oLista_->setCurrentRow(qBound(0, nActual, int(aImpresoras.size()) - 1));
    // Also called directly, so the label and drawing are filled even when setting the row emits no
    // change.
    elegida();
    oLista_->setFocus();
}

void TFormMiniImprimir::elegida()
{
    const QString c = cImpresora();
    // With no selection the backend is not asked; an invalid size blanks both label and drawing.
    const QSizeF p = c.isEmpty() ? QSizeF() : BACKENDINFORMES().papelImpresora(c);
    oPapel_->setText(p.isValid() ? textoPapel(p.width(), p.height()) : QString());
    // The cast holds because the constructor puts a TDibujoPapel in this member and nothing else
    // changes it.
    static_cast<TDibujoPapel*>(oDibujoPapel_)->papel = p;
    oDibujoPapel_->update();
}

QString TFormMiniImprimir::cImpresora() const
{
    // value gives an empty string for row -1, when nothing is selected.
    return aImpresoras_.value(oLista_->currentRow());
}

int TFormMiniImprimir::nCopias() const
{
    const int n = oCopias_->value();
    // Anything outside 1..99 counts as 1.
    return n < 1 || n > 99 ? 1 : n;
}

void TFormMiniImprimir::cerrarCon(const QString& cAccion)
{
    cAccion_ = cAccion;
    accept();
}
