#pragma once
// Screens of the master-data tests: the check that nothing is cut off and
// the picture of a dialog or window as on a 1024 x 768 screen, saved beside
// the test program.
#include "ui/AyudaUI.h"
#include "ui/TForm.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

inline void CAPTURAR(QWidget& w, const QString& cNombre)
{
    // A dialog at its design size, as on a 1024 x 768 screen (the test screen is bigger).
    if (!w.isVisible())
        w.show();
    QApplication::processEvents();
    if (auto* f = qobject_cast<TForm*>(&w); f && f->nOrgWidth > 0)
        f->resize(f->nOrgWidth, f->nOrgHeight);
    QApplication::processEvents();
    QStringList aErrores;
    COMPROBARSINRECORTES(&w, aErrores);
    EXPECT_TRUE(aErrores.isEmpty()) << cNombre.toStdString() << ":\n" << aErrores.join(u'\n').toStdString();
    EXPECT_LE(w.width(), 1024) << cNombre.toStdString();
    EXPECT_LE(w.height(), 768) << cNombre.toStdString();
    QImage oPantalla(1024, 768, QImage::Format_RGB32);
    oPantalla.fill(QColor(58, 110, 165));
    {
        QPainter p(&oPantalla);
        p.drawPixmap(qMax(0, (1024 - w.width()) / 2), qMax(0, (768 - w.height()) / 2), w.grab());
    }
    const QString cFichero = QCoreApplication::applicationDirPath() + u'/' + cNombre + QStringLiteral("_1024x768.png");
    EXPECT_TRUE(oPantalla.save(cFichero)) << cFichero.toStdString();
}

#include "masterdata/forms/TAccionesMaestrosQt.h"
#include "shell/TFmenus.h"
#include "shell/TModulos.h"
#include "shell/TPublic.h"
#include "shell/forms/TFormMenuGestion.h"
#include "ui/TFormPanel.h"
#include "ui/TfrmPadreFicha2.h"

// The management window of an edition at 1024 x 768 with the master-data
// screens installed, for the given user; abrir runs a menu action and gives
// the record panel (or page) it opened.
struct VentanaGestion {
    std::shared_ptr<TModulos> m;
    TFormMenuGestion w;
    explicit VentanaGestion(TPublic& p, const QString& cEdicion = QStringLiteral("REDARURIZU"),
                            const QString& cUsuario = QStringLiteral("ADMIN"))
    {
        INSTALARMAESTROSQT();
        m = std::make_shared<TModulos>(p.oZorvConexion.get(), cEdicion);
        m->cUsuarioLogin = cUsuario;
        EXPECT_TRUE(m->Create());
        p.oModulos = m;
        w.setMenu(m);
        w.resize(1024, 768);
        w.oFolderResize->nAltoPantalla = 768;
        ACTIVAR(&w);
    }
    template <class P>
    P* abrir(const QString& cAccion)
    {
        EXPECT_TRUE(TFmenus(&w).run(cAccion));
        QWidget* c = w.oFolderProcesos->currentWidget();
        if (auto* pg = qobject_cast<TfrmPadreFicha2*>(c))
            return dynamic_cast<P*>(pg->oPanel);
        return qobject_cast<P*>(c);
    }
};
