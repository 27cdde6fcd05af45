#pragma once
// The link with the older DBF-based edition that still runs at a central
// office: this terminal's tickets are written into its DBF tables (its
// invoices, lines, due dates, collections and transaction log), with the
// stock of its articles and warehouses brought up to date.
//
// Locks: the older edition's terminals share the files, so the five ticket
// tables are held with whole-file locks for the whole send (each tried 5
// times), and the articu and almacen records a ticket moves (with the append
// lock of almacen when a warehouse row is missing) are locked before the
// ticket is written and let go after it: a ticket goes whole or not at all.
// See TDbf for the byte ranges. No CDX index is written: the older edition
// reindexes on its side (the rows are only appended or changed in place,
// never moved).
#include "base/TDecimal.h"
#include "base/TValor.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TDbf;
class TPGconnection;
class TDatosemp;

class TenviarToVantora {
public:
    // Reads the older edition's company folder from "empresavantora.zrv".
    TenviarToVantora(TPGconnection* oCon, const TDatosemp* oEmpresa);
    ~TenviarToVantora();

    // Opens the older edition's tables of cEmpresa. False (with the reason in
    // cError) when one is missing or malformed.
    bool create();
    // Writes the tickets of dFecha1..dFecha2. lInternet: into a package
    // (the five tables are emptied first). True when the send ran.
    bool saveTickets(bool lInternet = false);
    bool saveTicketsInternet() { return saveTickets(true); }
    // Closes the tables (releasing the locks).
    void end(bool lAviso = true);

    QDate dFecha1, dFecha2;
    bool lSaveTTS = false;
    bool lBorrar = false;
    QString almacen = QStringLiteral(" ");
    QString cEmpresa; // the older edition's company folder
    QString cError;
    int nEnviados = 0, nSaltados = 0;
    // Tickets left out by the last send and why (an article in use by
    // another terminal, a value too wide for its field).
    QStringList aRechazados;
    // Progress ("Enviando ticket 1 De 10") for the window.
    std::function<void(const QString&, int, int)> bProgreso;

    static QString ficheroEmpresa(); // "empresavantora.zrv" in the data folder
    static QString leerEmpresa();
    static bool guardarEmpresa(const QString& cCarpeta);

    inline static const QString MSG_SIN_TICKETS = QStringLiteral("No existen tickets que enviar");
    inline static const QString MSG_EN_USO = QStringLiteral(
        "No se ha podido usar algún fichero necesario,\r\n por estar en uso por otro terminal\r\n¿Desea esperar un momento?");
    inline static const QString TIT_EN_USO = QStringLiteral("Decida qué hacer...");
    inline static const QString MSG_CANCELADO = QStringLiteral("No se ha podido bloquear algún fichero necesario para el envío");
    inline static const QString TIT_CANCELADO = QStringLiteral("Cancelado Envío");
    inline static const QString TIT_NO_SOBREESCRIBIR = QStringLiteral("No Sobreescribir");
    inline static const QString MSG_NO_ENVIADOS = QStringLiteral("No se han enviado estos tickets:");
    inline static const QString CUENTA_CLIENTE_DEFECTO = QStringLiteral("430000000");

private:
    struct TTablas;
    bool bloquea();
    void ponSiHay(TDbf& t, const QString& cCampo, const TValor& v);
    // Brings the article and warehouse maps up to the records on disk now.
    void leeArticulos();
    // The articles a ticket moves (with lViejas also those of its copy in
    // the older edition, which is undone first).
    QStringList articulosTicket(int nFila, bool lViejas);
    // Locks the articu and almacen records of the articles (and the append
    // lock of almacen when a warehouse row is missing); on a refusal nothing
    // stays locked and cEnUso names the article.
    bool bloqueaArticulos(const QStringList& aCodigos, QString& cEnUso);
    void liberaArticulos();
    void creaCabFra(int nFila);
    void creaLineasFra(int nFila);
    void creaVtos(int nFila);
    void creaHistCob(int nFila);
    QString getCCcliente(const QString& cCodigo);
    void saveTTS(const QString& cClave, int nRecno);
    // Deletes the ticket from the old tables, undoing its stock; false when
    // it is not there.
    bool delFra(const QString& cSerie, long long nNumero, bool lSoloBuscar);
    void act_artsF(const QString& cCodart, const TDecimal& nCantidad, const TDecimal& nImporte, const QDate& dFecha);
    void act_almF(const QString& cCodart, const TDecimal& nCantidad);

    TPGconnection* oCon_ = nullptr;
    const TDatosemp* oEmpresa_ = nullptr;
    std::unique_ptr<TTablas> t_;
    // false: a dry run that tries every value in its field without writing.
    bool lEscribir_ = true;
    QStringList aErroresTicket_;
};
