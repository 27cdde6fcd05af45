#pragma once
// The drawing side of the report engine, reached from the logic through one
// object that the program sets at start-up (reports/forms installs the Qt
// one): printers, outputs (printer, preview, PDF, pictures), the text
// measurer, the progress box and the layout designer. Without one, there are
// no printers and every output fails with a message.
#include "reports/TPaginaInforme.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>

class TMotorInforme;

struct TDestinoInforme {
    enum class Tipo { Impresora, Vista, Pdf, Imagen };
    Tipo tipo = Tipo::Vista;
    QString cTitulo;
    QString cImpresora;  // printer by name
    int nCopias = 1;
    QString cFichero;    // PDF, or the picture of the first page (later pages: name_2.ext ...)
    QString cFormato;    // pictures: "PNG", "BMP" or "JPEG"
    int nResolucion = 96; // pictures, dots per inch
    int nCalidad = 100;   // JPEG quality
};

// The progress box of a print: line and page counters and a cancel button.
class TCajaProgreso {
public:
    virtual ~TCajaProgreso() = default;
    // Shows the text; true once the user has cancelled.
    virtual bool actualizar(const QString& cTexto) = 0;
};

class TBackendInformes {
public:
    virtual ~TBackendInformes() = default;
    virtual QStringList impresoras();
    // The system's default printer; empty when there is none.
    virtual QString impresoraDefecto();
    // Paper of a printer in mm; invalid when unknown.
    virtual QSizeF papelImpresora(const QString& cImpresora);
    // An output for the destination; nullptr and *cError when it cannot be made.
    virtual std::unique_ptr<TSalidaPaginas> salida(const TDestinoInforme& d, QString* cError);
    virtual TMedidorTexto* medidor();
    virtual std::unique_ptr<TCajaProgreso> progreso(const QString& cTitulo);
    // Edits the layout file with a preview on the job's current values;
    // true when the file was saved.
    virtual bool disenar(const QString& cFichero, const QString& cTitulo, const TMotorInforme& muestra);
    // Keeps the upper half of a picture file ("Ajustando gráfico"); false
    // when the file is missing.
    virtual bool recortarMitadSuperior(const QString& cFichero);
};

// The back-end in force (never null; a silent one until the program sets one).
TBackendInformes& BACKENDINFORMES();
// Sets it (not owned); nullptr restores the silent one.
void setBackendInformes(TBackendInformes* b);

// The built-in printer of the print dialog: it writes a PDF file, asked for
// when it prints. Every machine has it, so preview, PDF and export work
// without any system printer; paper still needs one.
inline const QString IMPRESORA_PDF = QStringLiteral("PDF");
// The built-in PDF printer (a system printer of that name is a system printer).
bool ESIMPRESORAPDF(const QString& cNombre);
// The printers the print dialog offers: the system's, then the built-in one.
QStringList IMPRESORASDIALOGO();

// The current printer of the program (by name). Empty until chosen: then the
// system's default, or its first printer when it has no default (and empty
// when the system has none). The built-in PDF printer once chosen.
QString IMPRESORAACTUAL();
void SETIMPRESORAACTUAL(const QString& cNombre);
// The printer of position n (from 1) of the system list; empty when none.
QString IMPRESORAPOSICION(int n);

inline const QString ERROR_SIN_SALIDA = QStringLiteral("No hay salida de impresión disponible");
