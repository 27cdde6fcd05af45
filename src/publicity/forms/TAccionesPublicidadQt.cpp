#include "publicity/forms/TAccionesPublicidadQt.h"

#include "publicity/forms/TFormListaPubli.h"
#include "publicity/forms/TFormVisorFilesPubli.h"
#include "shell/forms/TFormMenuTACTILbalanza.h"

void INSTALARPUBLICIDADQT()
{
    TFormMenuTACTILbalanza::bListaPublicidad = [](QWidget* oPropietario) {
        auto* f = new TFormListaPubli(oPropietario);
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->show();
    };
    TFormMenuTACTILbalanza::bCrearVisorPubli = [](QWidget*) -> QObject* {
        // A window of its own on the customer display, not owned by the menu window.
        auto* v = new TFormVisorFilesPubli(nullptr);
        v->iniciar();
        return v;
    };
    // The viewer may be in the middle of its own event pass (it lets a drawn
    // project settle before the capture): it goes once that pass is over.
    TFormMenuTACTILbalanza::bTerminarVisorPubli = [](QObject* oVisor) {
        if (auto* v = qobject_cast<TFormVisorFilesPubli*>(oVisor))
            v->terminar();
        oVisor->deleteLater();
    };
}
