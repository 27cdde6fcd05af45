#pragma once
// The Qt drawing side of the report engine: printers through QPrinter
// (CUPS), the preview, PDF through QPdfWriter, pictures through QImage on a
// pure white background, the progress box and the designer.
// INSTALARINFORMESQT() sets it and registers the report dialogs.
#include "reports/TBackendInformes.h"
#include "reports/forms/TPintorInforme.h"

#include <QList>
#include <memory>

class TBackendInformesQt : public TBackendInformes {
public:
    QStringList impresoras() override;
    QString impresoraDefecto() override;
    QSizeF papelImpresora(const QString& cImpresora) override;
    std::unique_ptr<TSalidaPaginas> salida(const TDestinoInforme& d, QString* cError) override;
    TMedidorTexto* medidor() override { return &medidor_; }
    std::unique_ptr<TCajaProgreso> progreso(const QString& cTitulo) override;
    bool disenar(const QString& cFichero, const QString& cTitulo, const TMotorInforme& muestra) override;
    bool recortarMitadSuperior(const QString& cFichero) override;

    // Shows the finished pages of a preview (modal).
    virtual void mostrarVista(QList<TPaginaInforme> aPaginas, const QString& cTitulo);

private:
    TMedidorQt medidor_;
};

// Outputs, usable on their own.
std::unique_ptr<TSalidaPaginas> SALIDAPDF(const QString& cFichero, const QString& cTitulo, QString* cError);
// Pictures: the first page under cFichero, page n under name_n.ext.
std::unique_ptr<TSalidaPaginas> SALIDAIMAGEN(const QString& cFichero, const QString& cFormato, int nDpi, int nCalidad,
                                             QString* cError);
// A printer by name; with cFicheroPdf set, the printer writes that PDF
// instead (tests, and printing to a file).
std::unique_ptr<TSalidaPaginas> SALIDAIMPRESORA(const QString& cImpresora, int nCopias, const QString& cTitulo,
                                                QString* cError, const QString& cFicheroPdf = QString());
// Name of the picture of page n (from 1) of an export to cFichero.
QString FICHEROPAGINA(const QString& cFichero, int n);

// Sets the Qt back-end and registers "EligeInforme", "MiniImprimir",
// "EditarDefinicion" and "PrimeraEtiqueta" with the user-interface port,
// and opens the menus' report entries; once at start-up.
void INSTALARINFORMESQT();
