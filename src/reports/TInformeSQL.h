#pragma once
// The report runner of one report kind ("ticket", "faccli" ...): reads the
// kind's layouts from table informes, picks one (by the caller's choice or
// by asking), keeps it in the private layout cache of the data folder
// (checked against the stored layout on every use), and runs it through its
// TLlabel, at once on a printer or through the print dialog.
//
// How a subsystem prints a report kind:
//     TInformeSQL oInf(QStringLiteral("faccli"), nullptr, {{1, serie}, {2, serie}, {3, numero}, {4, numero}});
//     oInf.run();                                   // asks the layout and shows the print dialog
//     oInf.run(2, QStringLiteral("TICKETS"));       // layout 2, straight to that printer
//     oInf.run(QStringLiteral("Documento ..."), 0, &oDatos, &oCabecera); // a layout by title, own data
#include "reports/TLlabel.h"

#include <QList>
#include <QString>
#include <optional>
#include <variant>

class TMarrayDataSet;

// A layout of the kind: nothing (ask / the only one), a position from 1 in
// title order, or a title.
using TFormatoInforme = std::variant<std::monostate, int, QString>;

struct TFilaInforme {
    long long id = 0;
    QString titulo;
    bool lEtiqueta = false;
};

class TInformeSQL {
public:
    // Reads the kind's layouts; the preset parameters {prompt, value} are
    // used when there is no prompt parent.
    explicit TInformeSQL(const QString& cNameLst, TPadrePrompts* oParent = nullptr,
                         const QList<QPair<int, TValor>>& aParams = {});

    // Chooses and runs a layout; nPrinter > 0 prints at once on printer n of
    // the system list, 0 opens the print dialog. The position of the layout
    // used; nullopt when the choice was cancelled or the layout is missing.
    // Whether the job got out is isImpreso().
    std::optional<int> run(const TFormatoInforme& format = {}, int nPrinter = 0, const TMarrayDataSet* oData = nullptr,
                           const TMarrayDataSet* oCabecera = nullptr);
    // The same with the printer by name (printers are kept by name).
    std::optional<int> run(const TFormatoInforme& format, const QString& cImpresora,
                           const TMarrayDataSet* oData = nullptr, const TMarrayDataSet* oCabecera = nullptr);

    // Whether the last run got the report out: on a printer, or written to
    // a PDF or picture file. False when a choice, the print dialog or the
    // file dialog was cancelled, when the job failed or printed no record,
    // and for a preview or the designer. Whoever marks something as
    // printed asks this, not the position run returns.
    bool isImpreso() const { return lImpreso_; }

    bool getAinformes();
    // Whether the configuration holds a layout of the kind; says nothing.
    static bool hayInformes(const QString& cKind);
    QStringList getATitulosinformes();
    // Position (from 1) of the first title equal to c, trimmed and in any
    // case; 0 when there is none.
    int getNumFormato(const QString& c) const;
    // Caches layout n (from 1) and reads its definition.
    bool loadInforme(int n);
    bool loadSQLtoDisk(const QString& cFichero);
    // Stores the cached file back (title from its TITULO).
    bool saveDiskToSQL();
    bool del(long long id);
    QString getFullName() const { return oLL.getFullName(); }
    QString getIdInforme() const { return idActual; }
    // Writes the current layout's file where the user chooses.
    void exportarInforme();
    // The print dialog and the copies loop.
    void dialogoImprimir(const TMarrayDataSet* oData = nullptr, const TMarrayDataSet* oCabecera = nullptr);

    // kind + "_" + title (accents, slashes and angle brackets replaced) + ".lbl"/".lst".
    static QString getNameFileExport(const QString& cNameLst, const QString& cTitulo, bool lEtiqueta);
    // A header data set with the column NumCopiasImpresora = nCopia added
    // (or set); without one, oMem_CABECERA with that column alone.
    static TMarrayDataSet cabeceraConCopia(const TMarrayDataSet* oCabecera, int nCopia);

    QString cNameLst;
    QList<TFilaInforme> aInformes;
    QString idActual = QStringLiteral("0");
    QString cPath;
    QString cPathDiskCache;
    QString cPathDiskInformeTemporal;
    TLlabel oLL;

    inline static const QString DIALOGO_ELIGE = QStringLiteral("EligeInforme");
    inline static const QString DIALOGO_IMPRIMIR = QStringLiteral("MiniImprimir");
    inline static const QString DIALOGO_EDITAR = QStringLiteral("EditarDefinicion");
    inline static const QString MSG_NO_ENCONTRADO = QStringLiteral("No encontrado el informe: ");
    inline static const QString MSG_NO_EXISTE = QStringLiteral("No existe el informe pedido en la base de datos");
    inline static const QString MSG_ERROR_CACHE = QStringLiteral("No existe el informe o imposible grabar en el Caché");
    inline static const QString MSG_SIN_IMPRESORAS = QStringLiteral("No existen impresoras en su PC");
    inline static const QString TITULO_IMPRIMIR = QStringLiteral("Elija impresora");
    inline static const QString MSG_IMPRIMIR = QStringLiteral("Imprimir ???");
    inline static const QString MSG_EXPORTADO = QStringLiteral("Exportado correctamente el informe");

private:
    std::optional<int> ejecutar(const TFormatoInforme& format, const QString& cImpresora, bool lDirecta,
                                const TMarrayDataSet* oData, const TMarrayDataSet* oCabecera);
    bool cacheValida(const QString& cFichero);
    // A print or export job of oLL that ended well and printed something.
    bool trabajoImpreso(const std::optional<int>& r) const;
    bool lImpreso_ = false;
};

// A report of the menus by its kind: the layout (asked when there are
// several) through the print dialog, its prompts at their defaults.
void IMPRIMIRINFORMEMENU(const QString& cNameLst);
