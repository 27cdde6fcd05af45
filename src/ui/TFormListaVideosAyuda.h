#pragma once
// "Listado de Videos Ayuda": the help videos as big touch cards; "Ver" plays
// the chosen one full screen, the window hiding while the player runs.
#include "ui/TForm.h"
#include "ui/TListaVideosAyuda.h"

class QLabel;
class QListWidget;
class QProcess;
class QPushButton;
class QToolButton;

class TFormListaVideosAyuda : public TForm {
    Q_OBJECT
public:
    explicit TFormListaVideosAyuda(QWidget* oParent = nullptr, const QString& cCarpeta = QString());

    TListaVideosAyuda oLista;
    QLabel* oCabecera = nullptr;
    QListWidget* oCardBox1 = nullptr;
    QToolButton* oBtnArriba = nullptr;
    QToolButton* oBtnVer = nullptr;
    QToolButton* oBtnAbajo = nullptr;
    QPushButton* oBtnSalir = nullptr;
    QProcess* oPlayer = nullptr; // the player while it runs

    void FormInitialize();
    void PaginaArriba();
    void PaginaAbajo();
    // Plays the selected video; false when there is none or the player did not start.
    bool FlatBtnPlayClick();
    bool isExistCuentas() const { return oLista.isExistCuentas(); }

    inline static const QString TITULO = QStringLiteral("Listado de Videos Ayuda");
    inline static const QString CABECERA = QStringLiteral("Listado de Videos de Ayuda");
    inline static const QString MSG_NO_REPRODUCE = QStringLiteral("No se ha podido reproducir el vídeo ");

private:
    int porPagina() const;
    void finReproduccion();
};
