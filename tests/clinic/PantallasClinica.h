#pragma once
// What the clinic's screen tests share: pictures at 1024x768 saved next to
// the test program, the check that nothing is cut off, and the clinic
// edition's window with the clinic installed.
#include "ClinicaPrueba.h"
#include "menus/MenusPrueba.h"

#include "app/TAplicacion.h"
#include "shell/forms/TFormMenuGestion.h"
#include "ui/TFuentes.h"
#include "ui/TfrmPadreFicha2.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTabWidget>

// A picture of the widget in the middle of a 1024x768 screen.
inline void guardarPantalla(QWidget* w, const QString& cNombre)
{
    QApplication::processEvents();
    QImage oPantalla(1024, 768, QImage::Format_RGB32);
    oPantalla.fill(QColor(58, 110, 165));
    {
        QPainter p(&oPantalla);
        const QPixmap px = w->grab();
        p.drawPixmap(qMax(0, (1024 - px.width()) / 2), qMax(0, (768 - px.height()) / 2), px);
    }
    const QString cFichero = QCoreApplication::applicationDirPath() + u'/' + cNombre + QStringLiteral("_1024x768.png");
    EXPECT_TRUE(oPantalla.save(cFichero)) << cFichero.toStdString();
}

inline void sinRecortes(QWidget* w)
{
    QStringList aErrores;
    COMPROBARSINRECORTES(w, aErrores);
    EXPECT_TRUE(aErrores.isEmpty()) << aErrores.join(u'\n').toStdString();
}

// The clinic edition's window on a 1024x768 screen, with the clinic installed.
struct VentanaClinica {
    ContextoMenus c;
    GuionPrueba ui;
    std::unique_ptr<TFormMenuGestion> w;
    QFont fAntes = QApplication::font();
    VentanaClinica()
    {
        if (!c.bd.ok())
            return;
        INSTALARFUENTES();
        QApplication::setFont(FUENTE(QStringLiteral("Segoe UI"), 9));
        INSTALARMODULOSQT();
    }
    ~VentanaClinica()
    {
        w.reset();
        QApplication::setFont(fAntes);
    }
    void abrir(const QString& cUsuario = QStringLiteral("ADMIN"))
    {
        w = std::make_unique<TFormMenuGestion>();
        w->setMenu(c.modulos(QStringLiteral("CLINICAS"), cUsuario));
        w->resize(1024, 768);
        // A 1024x768 screen: the standard area, not grown for a tall screen.
        w->oFolderResize->nAltoPantalla = 768;
        ACTIVAR(w.get());
        w->oFolderResize->Create();
    }
    void empresa(const QString& cSql) { c.sql(QStringLiteral("SET search_path TO empresa_empresa; ") + cSql); }
    TfrmPadreFicha2* pagina() const
    {
        QTabWidget* f = w->oFolderProcesos;
        return f && f->count() > 0 ? qobject_cast<TfrmPadreFicha2*>(f->widget(f->count() - 1)) : nullptr;
    }
};

