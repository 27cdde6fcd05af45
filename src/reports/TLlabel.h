#pragma once
// One layout file of the cache and its definition (the [UserSection]):
// title, query, the prompts the user fills, labels per record and control
// breaks; it builds the data sets every layout receives and runs the layout
// in design, preview, print or export mode.
#include "base/TValor.h"
#include "db/TMarrayDataSet.h"

#include <QList>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class TLlabel;

// The control that holds a report's prompts (the report page builds it on a
// widget, see reports/forms/TPromptsInforme.h).
class TPadrePrompts {
public:
    virtual ~TPadrePrompts() = default;
    // Builds the prompts of the definition: caption, edits and labels.
    virtual void construir(TLlabel& oLL) = 0;
    // The values in the edits, in prompt order.
    virtual QList<TValor> valores() const = 0;
};

// The report's query with the prompt values bound: $1, $2 ... in cSql and
// their values in aParams. lOk false: the query must not run.
struct TConsultaPreparada {
    QString cSql;
    QList<TValor> aParams;
    bool lOk = true;
};

class TLlabel {
public:
    static constexpr int MODO_DISENO = 1;
    static constexpr int MODO_PANTALLA = 2;
    static constexpr int MODO_IMPRIMIR = 3;
    static constexpr int MODO_EXPORTAR = 4;

    explicit TLlabel(TPadrePrompts* oParent = nullptr);
    ~TLlabel();

    // The data sets, the definition, and the prompts when there is a parent.
    bool Create();
    // Reads the [UserSection]; false (and "No se encuentra ...") when the
    // file is missing.
    bool LeeDef();
    void Pidedat();
    // A prompt's value on leaving its edit: stored and validated; false puts
    // the previous value back (the edit keeps the focus).
    bool validExitEdit(int n, const TValor& v);
    TConsultaPreparada SQLprepare();
    void iniVarPublic();
    // Name of prompt n's field in OMEM_ADEF: n + "_" + its label with ":" as "_".
    QString getTextoAdef(int n) const;
    void setParams(const QList<QPair<int, TValor>>& a) { aParams = a; }
    void setLetiqueta(bool l);
    void setName(const QString& c);
    void setPath(const QString& c) { cPath = c; }
    QString getName() const { return cName; }
    QString getNameLst() const { return cNameLst; }
    QString getTitulo() const { return cTitulo; }
    QString getFullName() const;
    // Makes printer n (from 1) of the system list current; false when none.
    bool SelectPrinter(int n);
    bool SelectPrinter(const QString& cImpresora);

    // Runs the layout: MODO_DISENO ... MODO_EXPORTAR, over oData instead of
    // the query when given, with a header data set. The job's result
    // (0 done, -99 cancelled); nullopt when there was nothing to print.
    // nLineasImpresas tells how many records the job printed.
    std::optional<int> run(int nModo, const TMarrayDataSet* oData = nullptr, const TMarrayDataSet* oCabecera = nullptr);
    std::optional<int> design(const TMarrayDataSet* d = nullptr, const TMarrayDataSet* c = nullptr) { return run(MODO_DISENO, d, c); }
    std::optional<int> preview(const TMarrayDataSet* d = nullptr, const TMarrayDataSet* c = nullptr) { return run(MODO_PANTALLA, d, c); }
    std::optional<int> print(const TMarrayDataSet* d = nullptr, const TMarrayDataSet* c = nullptr) { return run(MODO_IMPRIMIR, d, c); }
    std::optional<int> exportar(const TMarrayDataSet* d = nullptr, const TMarrayDataSet* c = nullptr) { return run(MODO_EXPORTAR, d, c); }

    // Geometry of prompt n's edit on its parent: font height and width of
    // "B", the prompt's text length, and whether it is a date edit.
    static QRect rectPrompt(int nFila, int nColumna, int nAltoB, int nAnchoB, int nCaracteres, bool lFecha);
    // Number of prompts.
    int nPrompts() const { return int(aDef.size()); }
    // The data sets built by iniVarPublic / for a run.
    const TMarrayDataSet& oMemPublicas() const { return *oMem_Publicas; }
    const TMarrayDataSet& oMemPictures() const { return *oMem_PICTURES; }
    TMarrayDataSet oMemAdef() const;

    // More one-row data sets the layout receives, each under its own name.
    QList<TMarrayDataSet> aMemExtras;
    // Records printed by the last run (0 when it printed nothing).
    int nLineasImpresas = 0;
    QString cPath;
    QString cName = QStringLiteral("faccli");
    QString cNameLst = QStringLiteral("faccli.lst");
    bool lEtiqueta = false;
    TPadrePrompts* oParentFormLst = nullptr;
    bool lSinget = true;
    QString cTitulo;
    QString cSelect;
    QStringList aCtext;
    QList<int> aFlist;
    QList<int> aNcol;
    QList<TValor> aDef;
    QStringList aTipo;
    QStringList aPic;
    QStringList aValid;
    QList<QPair<int, TValor>> aParams;
    QString nEtiqueta = QStringLiteral("1");
    QString cRuptura;
    QString cAccionRuptura;
    QStringList aDatosInf;
    QList<TValor> aValorInf;
    QStringList aDatosPict;
    QList<TValor> aValorPict;
    QString Filtro;
    bool lExportPicture = false;
    QString exportFilePath = QStringLiteral("c:\\");
    QString exportFileName = QStringLiteral("impreso.bmp");
    QString exportTypePicture = QStringLiteral("PICTURE_BMP");

    inline static const QString SECCION = QStringLiteral("UserSection");
    inline static const QString MSG_ALMOHADILLA = QStringLiteral("Carácter # no permitido en la selección de datos");
    inline static const QString TITULO_PROMPTS = QStringLiteral("Seleccione datos para el listado");
    inline static const QString MSG_ERROR_CONSULTA = QStringLiteral("Error en la consulta del informe");

private:
    // The values the query takes: the edits', or the defaults with the presets.
    QList<TValor> valoresPrompts() const;

    std::unique_ptr<TMarrayDataSet> oMem_Publicas;
    std::unique_ptr<TMarrayDataSet> oMem_PICTURES;
};
