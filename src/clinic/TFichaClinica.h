#pragma once
// What the five record files of the clinic (patients, insurers,
// professionals, treatments, diagnoses) share: the page's table and process,
// the next code, the deletion guards, the page's search, and the checks of a
// birth date and a bank account. Each file's controller adds its own rules.
//
// Codes are 5-digit numbers with leading zeros kept in text columns; a new
// record proposes the next one, and its save takes the code again under the
// file's number lock when another terminal took it meanwhile.
#include "base/TFechas.h"
#include "base/TValor.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class TMySQLdataset;
class TPGconnection;
class TProceso;

// A search dialog of the clinic, reached through the user-interface port by
// its name. Datos in: "filas" (a previous result to show again) and
// "indice" (its chosen row, from 1). Out: "id" and "codigo" of the chosen
// row, "ids" (the ids of every row of the result, for next and previous),
// "filas" and "indice".
struct TColumnaScan {
    QString cTitulo;
    QString cCampo;
    int nAncho = 100;
    QString cPicture;
};
struct TFiltroScan {
    QString cEtiqueta;
    QString cCampo;
};
struct TDefScan {
    QString cDialogo;
    QString cTitulo;
    QString cTabla;
    QString cOrden;
    QString cCampoCodigo;
    QList<TFiltroScan> aFiltros;
    QList<TColumnaScan> aColumnas;
};
// The five dialogs ("TFormScanPaciente" ...).
const QList<TDefScan>& DEFSSCANCLINICA();
const TDefScan* DEFSCANCLINICA(const QString& cDialogo);

// The rows of a statement with their column names (lower case).
struct TFilasClinica {
    QStringList aCampos;
    QList<QList<TValor>> aFilas;
    bool lOk = false;
    int nFilas() const { return int(aFilas.size()); }
    // The column of a row (from 0) by name; Nulo when either is missing.
    TValor valor(int nFila, const QString& cCampo) const;
    // Replaces the column of a row; nothing when either is missing.
    void setValor(int nFila, const QString& cCampo, const TValor& v);
    // The row (from 0) whose "id" is nId; -1 when there is none or nId is below 1.
    int filaDeId(long long nId) const;
    // The rows as a grid shows them.
    QList<QVariantList> variantes() const;
};
TFilasClinica CONSULTACLINICA(TPGconnection* oCon, const QString& cSql, const QList<TValor>& aParams = {});

// A rule that refuses a deletion: some row of cTabla holds the code in cCampo.
struct TGuardaBorrado {
    QString cTabla;
    QString cCampo;
    QString cMensaje;
    QString cTitulo;
};

struct TDefFichaClinica {
    QString cTabla;       // "paciente"
    QString cCampoCodigo; // "codigopac"
    QString cFichero;     // named when another terminal holds the numbering
    QString cDialogoScan; // "TFormScanPaciente"
    QList<TGuardaBorrado> aGuardas;
};

class TMantFichaClinica {
public:
    TMantFichaClinica(TPGconnection* oCon, TDefFichaClinica oDef);
    virtual ~TMantFichaClinica();
    TMantFichaClinica(const TMantFichaClinica&) = delete;
    TMantFichaClinica& operator=(const TMantFichaClinica&) = delete;

    TPGconnection* oCon;
    TDefFichaClinica oDef;
    std::unique_ptr<TMySQLdataset> oSQL; // the page's table
    std::shared_ptr<TProceso> oProceso;

    // Starts the page's process and opens its table with the hooks of the
    // save and the deletion; false when the table cannot be opened.
    bool New();

    // The next free code: the last code + 1 (1 for an empty table), as 5
    // digits; while a row holds it, the next one. Empty on failure.
    QString sigNum();
    static QString textoCodigo(qint64 n);
    bool existeCodigo(const QString& cCodigo) const;
    // A new record: the proposed code becomes the default of the code column.
    bool OnPreNew();
    // Leaving the code of a new record: the code itself, or the next free one
    // when a row holds it meanwhile.
    QString codigoLibre(const QString& cCodigo);
    // Before the page saves (outside the write): the file's own checks.
    virtual bool OnPreSave() { return true; }
    // Inside the write transaction of a new record: the numbering lock, and
    // the next free code when the proposed one was taken meanwhile.
    virtual bool OnPresaveRelations();
    bool OnPostsave() { return true; }
    // The first guard that holds refuses the deletion with a stop box.
    bool OnPredelete();
    // The page's search (the dialog of the file): true when a record was
    // chosen; the table is then on it and moves through the result. The last
    // result is offered again the next time.
    bool OnBuscar();

    // Age at dHoy: the years between, one less before the birthday; a birth
    // year later than dHoy's counts a hundred years earlier. 0 for no date.
    static int calculaEdad(const QDate& dNacimiento, const QDate& dHoy = TReloj::hoy());
    // The bank field: an empty value passes; otherwise a 20-digit account
    // code or an IBAN (see TCuentaBanco.h). A wrong one shows why ("¡Atención!").
    static bool checkCuentaBanco(const QString& cValor);

    // The insurers' names for the insurer lists, in name order.
    QStringList nombresCompanias() const;

    // The current record's code (trimmed), "" when there is none.
    QString codigoActual() const;
    // The first value of a statement (values bound as $1, $2 ...); Nulo when none.
    TValor valor(const QString& cSql, const QList<TValor>& aParams = {}) const;

protected:
    QList<QVariant> aFilasBusca;
    int nIndiceBusca = 0;
};
