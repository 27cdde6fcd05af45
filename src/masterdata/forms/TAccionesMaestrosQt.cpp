#include "masterdata/forms/TAccionesMaestrosQt.h"

#include "masterdata/TDialogosMaestros.h"
#include "masterdata/forms/TFormScanArt.h"
#include "masterdata/forms/TFormScanCli.h"
#include "masterdata/forms/TFormScanMovAlmacen.h"
#include "masterdata/forms/TFormScanObra.h"
#include "masterdata/forms/TFormScanPro.h"
#include "shell/TPublic.h"
#include "ui/TInterfazQt.h"

#include <QApplication>

namespace {

TPGconnection* conEmpresa()
{
    return oP ? oP->oMySQL.get() : nullptr;
}

template <class F>
void registrarBusqueda(const QString& cNombre)
{
    REGISTRARDIALOGO(cNombre, [](QVariantMap& datos) {
        F f(conEmpresa(), QApplication::activeWindow());
        return f.ejecutar(datos);
    });
}

void registrarDialogos()
{
    registrarBusqueda<TFormScanArt>(DIALOGO_SCANART);
    registrarBusqueda<TFormScanCli>(DIALOGO_SCANCLI);
    registrarBusqueda<TFormScanPro>(DIALOGO_SCANPRO);
    registrarBusqueda<TFormScanObra>(DIALOGO_SCANOBRA);
    registrarBusqueda<TFormScanMovAlmacen>(DIALOGO_SCANMOVALMACEN);
}

} // namespace

void INSTALARMAESTROSQT()
{
    registrarDialogos();
}
