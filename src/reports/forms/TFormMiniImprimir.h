#pragma once
// The print dialog ("Elija impresora", then the layout's title): the
// system's printers, the chosen one's paper, copies, and the buttons that
// print, preview or export; technicians also design, edit and export the
// layout. It only gathers the choice; the runner does the work.
#include "ui/TForm.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QSpinBox;

class TFormMiniImprimir : public TForm {
    Q_OBJECT
public:
    TFormMiniImprimir(const QString& cTitulo, const QStringList& aImpresoras, int nActual, bool lTecnico,
                      QWidget* oPadre = nullptr);

    QString cAccion() const { return cAccion_; }
    QString cImpresora() const;
    int nCopias() const;
    QListWidget* lista() const { return oLista_; }
    QSpinBox* copias() const { return oCopias_; }
    QLabel* papel() const { return oPapel_; }

    // Item text of printer n (from 1): position in two characters, " .- ", name.
    static QString textoImpresora(int n, const QString& cNombre);
    // "Papel en mm:" CR LF "Ancho " + w + "   Alto " + h.
    static QString textoPapel(double nAnchoMm, double nAltoMm);

private:
    void elegida();
    void cerrarCon(const QString& cAccion);

    QStringList aImpresoras_;
    QListWidget* oLista_ = nullptr;
    QLabel* oPapel_ = nullptr;
    QWidget* oDibujoPapel_ = nullptr;
    QSpinBox* oCopias_ = nullptr;
    QString cAccion_;
};
