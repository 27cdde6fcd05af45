#pragma once
// The report engine: holds the variables and fields of a job and lays a
// layout's bands out into pages as records are printed. It answers like the
// print loops of the program expect: 0 done, PAGINA_LLENA (-998) when a table
// line does not fit on the page (the caller starts the next page with
// imprimir() and prints the same line again), CANCELADO (-99) once the user
// stopped the job. A line taller than a whole page is cut at the page end and
// counts as printed, so a loop never waits for a page that cannot come.
//
// List layouts: imprimir() opens the first page, or closes the current one
// (page footer) and opens the next (page header). imprimirCampos(origin)
// prints the line bands of the data set that origin names (group footers and
// headers first when a group key changed, the table header at the top of each
// page's table). finCampos() prints the last group footers and the table
// footer; terminar() closes the last page and the output.
// Label layouts: imprimir(origin) and imprimirCampos(origin) print one label
// of that data set at the next position of the sheet.
#include "reports/TPaginaInforme.h"
#include "base/TValor.h"

#include <QHash>
#include <QStringList>
#include <memory>

class TMotorInforme {
public:
    static constexpr int OK = 0;
    static constexpr int PAGINA_LLENA = -998;
    static constexpr int CANCELADO = -99;
    static constexpr int ERROR_SALIDA = -1;

    explicit TMotorInforme(std::shared_ptr<const TDisenoInforme> diseno);
    ~TMotorInforme();

    const TDisenoInforme& diseno() const { return *diseno_; }
    std::shared_ptr<const TDisenoInforme> disenoPtr() const { return diseno_; }

    // Variables and fields share one name space; a value stays until it is
    // defined again (footers rely on this). Names are made canonical.
    void definir(const QString& cNombre, const TValor& v);
    bool valor(const QString& cNombre, TValor& v) const;
    QStringList nombres() const;
    // Evaluates an expression against the current values.
    bool evaluar(const QString& cExpresion, TValor& v, QString* cError = nullptr) const;

    // Starts the print into the output. nPrimeraEtiqueta: position (from 0)
    // of the first label on the first sheet.
    void empezar(TSalidaPaginas* salida, TMedidorTexto* medidor, int nPrimeraEtiqueta = 0);
    bool empezado() const { return salida_ != nullptr; }
    int imprimir(const QString& cOrigen = QString());
    int imprimirCampos(const QString& cOrigen = QString());
    int finCampos();
    int terminar();

    void cancelar() { lCancelado_ = true; }
    bool cancelado() const { return lCancelado_; }
    int paginaActual() const { return nPagina_; }
    int lineasImpresas() const { return nLineas_; }
    int etiquetasImpresas() const { return nEtiquetas_; }
    // Faults met while computing object values (each once), for the designer.
    const QStringList& aErrores() const { return aErrores_; }

    // True for the data sets that print only in bands naming them.
    static bool esOrigenAuxiliar(const QString& cOrigen);

private:
    struct TGrupo;
    struct TBloque;
    class TContexto;

    bool esPrincipal(const QString& cOrigen) const;
    QList<const TBandaInforme*> bandasDe(TBandaInforme::Tipo t, const QString& cOrigen = QString()) const;
    // Builds a band's objects for the values in ctx; false when its condition is false.
    bool construir(const TBandaInforme& b, const TContexto& ctx, TBloque& bloque);
    void anadir(const QList<const TBandaInforme*>& aBandas, const TContexto& ctx, TBloque& bloque);
    void colocar(const TBloque& bloque, bool lRecortar);
    double limite() const;
    void abrirPagina();
    bool cerrarPagina();
    int etiqueta(const QString& cOrigen);
    QByteArray imagenDeFichero(const QString& cFichero);
    void anotarError(const QString& c);
    int estado() const;

    std::shared_ptr<const TDisenoInforme> diseno_;
    QHash<QString, TValor> aValores_;
    QHash<QString, TValor> aValoresUltimos_; // as they were at the last printed line
    bool lHayUltimos_ = false;
    QHash<QString, TDecimal> aSumas_;
    QList<TGrupo> aGrupos_;
    QHash<QString, int> aNivelSuma_; // group sums: the level that resets them (-1: any)
    QHash<QString, QByteArray> aImagenes_;

    TSalidaPaginas* salida_ = nullptr;
    TMedidorTexto* medidor_ = nullptr;
    std::unique_ptr<TMedidorTexto> medidorPropio_;
    std::unique_ptr<TPaginaInforme> pagina_;
    int nPagina_ = 0;
    double nY_ = 0;
    double nAltoPie_ = 0;
    bool lTablaEnPagina_ = false;     // a table line is on this page
    bool lCabeceraTablaPendiente_ = true;
    bool lFinCampos_ = false;
    int nPosEtiqueta_ = 0;
    int nPrimeraEtiqueta_ = 0;
    int nLineas_ = 0;
    int nEtiquetas_ = 0;
    bool lCancelado_ = false;
    bool lErrorSalida_ = false;
    bool lTerminado_ = false;
    QStringList aErrores_;
};
