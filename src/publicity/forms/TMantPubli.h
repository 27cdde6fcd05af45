#pragma once
// The engine of a publicity screen: builds the canvas of a project file
// (background, texts, pictures, figures) on a window, fits it to the monitor,
// lets the elements be selected, dragged and retitled while editing, and
// writes the project back. The preview, the editing window and the display
// viewer all draw projects through it.
#include "publicity/TPubliGestionProyectos.h"
#include "publicity/TPubliProyecto.h"
#include "publicity/forms/TPubliFiguras.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>


// The window surface the canvas is drawn on: the background (one colour or a
// gradient) over the canvas rectangle, the elements as its children.
class TLienzoPubli : public QWidget {
    Q_OBJECT
public:
    explicit TLienzoPubli(QWidget* oPadre = nullptr);
    TMantPubli* oMant = nullptr;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class TMantPubli {
public:
    // cBase: the folder holding "publi-zorv" (the data folder when empty).
    explicit TMantPubli(TLienzoPubli* oWnd, const QString& cBase = QString());
    ~TMantPubli();
    TMantPubli(const TMantPubli&) = delete;
    TMantPubli& operator=(const TMantPubli&) = delete;

    TLienzoPubli* oWnd = nullptr;
    TPubliGestionProyectos oProyecto;
    TMarrayDataSet oMemDataControls;

    bool lModoShow = false;    // render only
    bool lModoUsuario = false; // touch editing
    QString cFileUsuario;      // the project file to edit
    bool lDirVisor = false;    // read it from the display folder

    QString cName;             // the project's title
    qint64 nColor1 = 16777215; // background colours
    qint64 nColor2 = 16777215;
    int nDegradado = 0;        // 0 none, 1 horizontal, 2 vertical
    inline static const QList<int> aGradiente{0, 1, 2};
    inline static const QStringList aNombresGradiente{QStringLiteral("Ninguno"), QStringLiteral("Horizontal"),
                                                      QStringLiteral("Vertical")};

    // Geometry: the target screen as fitted to the monitor.
    TPubliGeometria oGeo;
    double relacionAspectoVisor() const { return oGeo.r; }
    double nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0; // the canvas rectangle
    double loadDesplazaNtop = 0;
    // Height of what the editing window keeps above the canvas (its bar and
    // separator).
    int nAltoCabecera = 0;

    // Elements.
    QList<TPubliTexto*> aTextos;
    QList<TPubliImagen*> aImages;
    QList<TPubliFiguras*> aFiguras;
    QList<TPubliElemento*> aControles; // in order number
    QPointer<TPubliElemento> oCtrlSelected;
    QPointer<TPubliElemento> oCtrlPrevSelected;
    QPoint desplazaDragDrop;

    // Told to the editing window.
    std::function<void(const QString&)> bSeleccion; // the selection label's text
    std::function<void(int)> bGradiente;            // position of the gradient choice
    std::function<void()> bCerrar;                  // closes the editing window after saving

    // Folders; in editing mode the editing geometry and the project; in
    // render mode the window at left 0 below the band.
    void create();
    // Render geometry for a target size on monitor nMonitor (from 0): that
    // one when present, else the second when there are two or more, else
    // the first; the window goes to (0, 0) with the canvas as client area.
    void setResolucionShow(const QSize& oTarget, int nMonitor = -1);
    // Editing geometry: the target from the monitors, measured on the first.
    void setResolucion();
    QString cResolucionTarget;   // "1280x960" ...
    QString cResolucionMonitor;  // "1024x768" ...

    bool loadPubliToForm(const QString& cFichero);
    // The file of the project to edit; empty (and a message for a name that
    // is not a project) when there is nothing to load.
    QString loadUsuario(const QString& cFichero);
    void loadProyectoMemToPant();
    // Editing a project that could not be read saves nothing (told to the
    // user): its file stays as it is.
    bool saveProyectoPantToMem();
    void resetForm();
    void borrarControles();
    void addControlFromMem(TMarrayDataSet& oMem);
    void addCtrl(TPubliElemento* o);
    void recalcDimensionesControles();
    int Reccount() const { return int(aControles.size()); }
    int numSigOrder() const { return Reccount() + 1; }
    // The canvas rectangle in window coordinates.
    QRectF rectLienzo() const { return QRectF(nLeft, nTop, nWidth, nHeight); }

    // Editing.
    void oCtrlClick(TPubliElemento* o);
    void oParentClick();
    void inicioArrastre(TPubliElemento* o, const QPoint& oCursor);
    void arrastrar(TPubliElemento* o, const QPoint& oCursor);
    void finArrastre(TPubliElemento* o);
    // The texts of the selected element for the text dialog ({old, new}),
    // and the new wording applied ("Modificar").
    void modiTextoTactil(const std::function<bool(QList<QStringList>&)>& bDialogo);
    bool lArrastrando() const { return oArrastrado_ != nullptr; }

    inline static const QString MSG_NO_VALIDO = QStringLiteral("Ha elegido un fichero de Publicidad no válido");
    inline static const QString TITULO_NO_VALIDO = QStringLiteral("Imposible leer el fichero");
    inline static const QString MSG_EXPORTANDO = QStringLiteral("Realizando exportación del proyecto de publicidad");
    inline static const QString SIN_SELECCION = QStringLiteral("Ningún Objeto Seleccionado");
    inline static const QString MSG_NO_GRABADO = QStringLiteral("No se ha podido grabar el proyecto de publicidad ");
    inline static const QString MSG_NO_LEIDO =
        QStringLiteral("No se pudo leer el proyecto de publicidad: no se guarda, para no perder el fichero ");

private:
    void construir(TMarrayDataSet& oMem);
    // Builds the elements of a project file; false when it holds no project.
    bool cargar(const QString& cFichero, bool lVaciar);
    QPointer<TPubliElemento> oArrastrado_;
    bool lCargado_ = false; // the project being edited was read
};
