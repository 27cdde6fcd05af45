/*
 * Supplies default implementations for the start-up slots and the shell's global hooks. Each one
 * is set only when the slot is still empty, so whatever a module installed earlier takes
 * precedence. GIRARLOGOQT is the logo rotation hooked into TDatosemp.
 */
#include "shell/forms/TArranqueQt.h"

#include "db/forms/TFormConfigSQL.h"
#include "shell/TDatosemp.h"
#include "shell/TPasosArranque.h"
#include "shell/TPublic.h"
#include "shell/TcheckIntall.h"
#include "shell/forms/TFormMenuBasico.h"
#include "ui/TDialogosPequenos.h"
#include "ui/TFormPideClave.h"
#include "ui/TFormScanMini.h"
#include "ui/TMySQLcontrolsConfig.h"
#include "ui/TPintados.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QScreen>
#include <QTransform>

bool GIRARLOGOQT(const QString& cOrigen, const QString& cDestino)
{
    const QImage i(cOrigen);
    // Gives false when the source cannot be read as an image or when the rotated copy cannot be
    // saved.
    return !i.isNull() && i.transformed(QTransform().rotate(270)).save(cDestino, "JPG", 100);
}

void INSTALARARRANQUEQT()
{
    TPasosArranque& p = PASOSARRANQUE();
    if (!p.bConfigServidor)
        p.bConfigServidor = CONFIGSERVIDORQT;
    if (!p.bCrearVentana)
        p.bCrearVentana = [](const TEleccionVentana& e) -> TVentanaPrincipal* { return new TFormMenuBasico(e); };
    if (!p.bElegir)
        p.bElegir = [](const QString& cTitulo, const QStringList& aCabeceras, const QList<QStringList>& aFilas) {
            TFormScanMini f(QApplication::activeWindow());
            f.oLabel1->setText(cTitulo);
            QList<QVariantList> a;
            for (const QStringList& r : aFilas)
                a << QVariantList(r.begin(), r.end());
            f.SetArray(a, aCabeceras);
            return f.Activate() == IDOK ? f.valor(1) : QString();
        };
    if (!TPublic::bPideClave)
        TPublic::bPideClave = PIDECLAVEQT;
    if (!TPublic::bAnchoPantalla)
        TPublic::bAnchoPantalla = [] {
            const QScreen* s = QGuiApplication::primaryScreen();
            // Reports 1024 when there is no primary screen.
            return s ? s->geometry().width() : 1024;
        };
    // Screen and grid settings are shared by every terminal: a technician,
    // or whoever types the terminal's administrator code, changes them.
    if (!TMySQLcontrolsConfig::bEsAdministrador)
        TMySQLcontrolsConfig::bEsAdministrador = [] { return oP && (oP->lTecnico || oP->checkClave()); };
    if (!TDatosemp::bGirarLogo)
        TDatosemp::bGirarLogo = GIRARLOGOQT;
    if (!TcheckIntall::bFuenteInstalada)
        TcheckIntall::bFuenteInstalada = [](const QString& cFichero) { QFontDatabase::addApplicationFont(cFichero); };
}
