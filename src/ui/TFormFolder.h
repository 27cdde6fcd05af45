#pragma once
// Pages of the main window's process folder. Maintenance screens open as a
// page (tab) rather than a window: TFormFolder is the base of such a page and
// TFolderResize the manager that adds pages and sizes the folder to the
// standard 1022 x 664 area (grown on tall screens) or to the whole client area.
#include "ui/TControl.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>
#include <functional>

class TDatasetPagina;
class TFolderResize;

class TFormFolder : public QWidget {
    Q_OBJECT
public:
    // Design size of a page: the standard area less the folder's tabs and frame.
    static constexpr int ANCHOPAGINA = 1016;
    static constexpr int ALTOPAGINA = 634;

    explicit TFormFolder(QTabWidget* oFolder, const QString& cTitulo = QStringLiteral("Nuevo Proceso"));
    ~TFormFolder() override;

    QList<QObject*> aComponents; // owned objects, ended last first
    bool lOpen = false;
    QTabWidget* oFolder = nullptr;
    TFormFolder* oPestActual = nullptr;
    std::function<void(TFormFolder*)> bPostCreate;
    bool lFullSize = false;
    bool lFullHeight1024 = false;
    TFolderResize* oFolderResize = nullptr;
    std::function<bool(QTabWidget*, int, TFormFolder*)> bPreChangeResize;
    std::function<bool(QTabWidget*, int, TFormFolder*)> bPostChangeResize;
    QStringList aSetOrder;
    TDatasetPagina* oDataSet = nullptr;
    QPointer<QWidget> oCtrlAnt; // the control that last had the focus; the page passes it on

    void setTitleMant(const QString& c);
    const QString& cTitleMant() const { return cTitleMant_; }

    // Adds the page to its folder, builds its controls, fires OnInitialize.
    void New();
    virtual void Create(); // selects it, lOpen
    void Close();  // deletes the page
    void Select(); // selects it and gives it the focus
    void InsertComponent(QObject* o);
    void RemoveComponent(QObject* o);
    void Free();

    double factor() const; // current size against the design size
    template <class W>
    W* Colocar(W* oControl, int nLeft, int nTop, int nAncho, int nAlto, QWidget* oPadre = nullptr)
    {
        return COLOCAR(oPadre ? oPadre : this, oControl, nLeft, nTop, nAncho, nAlto, factor());
    }

protected:
    virtual void CreateForm() {}
    virtual void OnInitialize() {}
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    QString cTitleMant_;
};

class TFolderResize : public QObject {
    Q_OBJECT
public:
    TFolderResize(QWidget* oForm, QTabWidget* oFolder);

    QWidget* oForm;     // the main window's client area holding the folder
    QTabWidget* oFolder;
    int nLeftOrig = 0;
    int nTopOrig = 1;
    int nWidthOrig = ANCHOESTANDAR;
    int nHeightOrig = ALTOESTANDAR;

    void Create(); // applies the standard size
    // Adds a page; oPanel (when given) builds the page's record panel.
    void addPest(TFormFolder* oPag, bool lFullSize = false, bool lFullHeight = true,
                 const std::function<void(TFormFolder*)>& bPanel = {});
    void select(int nIndice);
    void setFullSize();
    void setStandarSize(bool lFullHeight = false);
    void show();
    void hide();

    // Screen height that decides the tall-screen sizing (0: the screen's own).
    int nAltoPantalla = 0;
};
