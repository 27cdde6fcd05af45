#pragma once
// The base of every automatic posting: the company's posting accounts, the
// numbering of journal entries per fiscal year and entry type, entry
// headers (asiento) and lines (apunte), the ledger account of a customer or
// supplier, and the posting pattern: the entry of an origin key is found in
// any year and rewritten in place under its number, or created.
//
// Every operation writes inside one transaction bracket of the company
// connection (joining the caller's). Entry numbers come from the one number
// allocator (TNumerador): two terminals posting at once never share one.
// Automatic entries are not written, changed or removed in a fiscal year
// that has a closing entry (type "3"); such a refusal is noted (aRechazos)
// for the caller to show once.
//
// Posting objects made from another one (TConta(const TConta&)) share its
// connection, settings and caches: the objects of one operation look an
// account or a customer up once.
#include "base/TDecimal.h"
#include "base/TValor.h"
#include "shell/TContabilizador.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

class TPGconnection;
class TDatosemp;
class TContaPGC;
struct TPrecargaVtos;

// An automatic entry as a posting class builds it before it is written.
struct TAsientoAuto {
    QString cVieneasi;
    QDate fFecha;
    QString cDocumento;
    QList<TLineaContable> aLineas;

    // A line as newApunte writes it: an amount that rounds to zero at two
    // decimals is left out (the next line takes its number); the amount is
    // rounded to two decimals; the concept is cut to 80 characters.
    void linea(const QString& cCuenta, const QString& cConcepto, bool lDebe, const TDecimal& nImporte);
    TDecimal debe() const;
    TDecimal haber() const;
};

class TConta {
public:
    // Reads the posting accounts from the company settings and makes sure the
    // chart has its groups (checkIsInicializadoGrupos).
    TConta(TPGconnection* oCon, const TDatosemp& oEmp);
    // Another posting object sharing this one's connection, settings and caches.
    TConta(const TConta& oOtro);
    TConta& operator=(const TConta&) = delete;
    virtual ~TConta();

    int nRound = 2; // decimals of every posted amount
    QStringList aTipoCobPag;
    int p_nivelc = 9;
    QString ejercicioEmpresa;
    QString ejercicioActual;
    QString ccventas, ccdtoppv, ccretenv;
    QString cccompras, ccdtoppc, ccretenc;
    // VAT and surcharge rates of the company's six slots and their output
    // and input VAT accounts (index 1 to 6).
    std::array<TDecimal, 7> porciva{};
    std::array<TDecimal, 7> porcrec{};
    std::array<QString, 7> ccviva{};
    std::array<QString, 7> ccciva{};
    QString ccLetracli, ccPagareCli, ccLetraPro, ccPagarePro;
    QString ccEfdescon, ccDeudasef;
    inline static const QString ccGrupoClientes = QStringLiteral("430");
    inline static const QString ccGrupoProvee = QStringLiteral("400");
    inline static const QString ccGrupoAcreedor = QStringLiteral("410");
    // Every automatic entry is of this type.
    inline static const QString TIPO_GENERAL = QStringLiteral("1");
    inline static const QString TIPO_CIERRE = QStringLiteral("3");

    TPGconnection* oCon() const;
    TContaPGC& pgc() const;

    // Fiscal year code: the last two digits of the date's year.
    static QString getEjercicio(const QDate& dFecha);

    // Numbering: the highest number of the type in the year plus one (1 when none).
    qint64 sigNumAsiento(const QString& cEjercicio = QString(), const QString& cTipo = TIPO_GENERAL);
    // A new header with the next number of its type in the year of its date;
    // the number, 0 when it could not be written.
    qint64 newAsiento(const QDate& dFecha, const QString& cDocumento, const TDecimal& nDebe, const TDecimal& nHaber,
                      const QString& cVieneasi, const QString& cTipo = TIPO_GENERAL);
    // Changes the given columns of a header. A new date moves the header and
    // its lines to the date's year under the same number, refused (false)
    // when that number is taken there.
    bool modiAsiento(qint64 nAsiento, std::optional<QDate> dFecha, std::optional<QString> cDocumento,
                     std::optional<TDecimal> nDebe, std::optional<TDecimal> nHaber,
                     const QString& cTipo = TIPO_GENERAL, const QString& cEjercicio = QString());
    bool delAsiento(qint64 nAsiento, const QString& cEjercicio = QString(), const QString& cTipo = TIPO_GENERAL);
    // Line nApunte, or every line of the entry without one.
    bool delApunte(qint64 nAsiento, std::optional<int> nApunte, const QString& cEjercicio = QString(),
                   const QString& cTipo = TIPO_GENERAL);
    bool delAsientoApuntes(qint64 nAsiento, const QString& cEjercicio = QString(),
                           const QString& cTipo = TIPO_GENERAL);
    // Every entry of the key (in that year, any year without one); true when
    // one was deleted. A blank key deletes nothing. Automatic entries of a
    // closed year are kept (a refusal is noted).
    bool delAsientosVieneasi(const QString& cVieneasi, const QString& cEjercicio = QString(),
                             const QString& cTipo = TIPO_GENERAL);
    // The header's totals from its lines; nothing when it has none.
    void recalcAsientoDH(const QString& cEjercicio, const QString& cTipo, qint64 nAsiento);
    // Writes a line (see TAsientoAuto::linea) after making sure its account
    // is in the chart; the next line number (the same one when nothing was
    // written). cLado "D" is the debit side, anything else the credit side.
    int newApunte(qint64 nAsiento, const QDate& dFecha, int nApunte, const QString& cCuenta, const QString& cConcepto,
                  const QString& cLado, const TDecimal& nImporte = TDecimal(0), const QString& cTipo = TIPO_GENERAL);

    // The ledger account of a customer: its own when it has the ledger
    // level's length and begins with 430, else 430 followed by zeros. The
    // name argument receives its business name; lCrear makes sure the
    // account is in the chart under that name.
    QString getCCcliente(const QString& cCodigo, QString* cNombre = nullptr, bool lCrear = false);
    // The same for a supplier (400 or 410; 400 followed by zeros by default).
    QString getCCprovee(const QString& cCodigo, QString* cNombre = nullptr, bool lCrear = false);
    QString getDesconta(const QString& cCuenta);
    // The accounts and names of these customers (suppliers), read at once
    // (those not read yet), as getCCcliente (getCCprovee) finds them.
    void precargarTerceros(bool lCliente, const QStringList& aCodigos);

    // The posting pattern: the automatic entry of the key (type "1", any
    // year) gets the new date, document, totals and lines under its number,
    // or is created. An entry whose date moves to another fiscal year is
    // made again there with a number of that year. True when the entry is
    // as given; false after a refusal or an error.
    bool grabarAsiento(const TAsientoAuto& oAsiento);
    // A bulk posting (a remittance's dues, a year's regeneration): from
    // iniciarLote() on, the entries grabarAsiento writes and those
    // delAsientosVieneasi removes are kept, with the chart accounts they
    // need, and written by volcarLote() in a fixed number of statements:
    // the same headers, numbers (in the same order), lines, accounts and
    // refusals as one at a time. Meanwhile both answer true at once; the
    // outcome is volcarLote()'s. A key met again writes what is kept first.
    // Every object sharing this one's caches takes part.
    void iniciarLote();
    bool volcarLote();
    // Writes what is kept and ends the bulk posting.
    bool terminarLote();
    bool enLote() const;
    // The fiscal year has a closing entry.
    bool isEjercicioCerrado(const QString& cEjercicio);
    // The same for several years, read at once (for those not known yet).
    void leerEjerciciosCerrados(const QStringList& aEjercicios);
    // Years whose automatic entries were refused, and the text that says so.
    QStringList aRechazos() const;
    QString textoRechazos() const;
    void limpiarRechazos();

    // Whether posting the dues of an invoice also removes the entries of its
    // dues that no longer exist (a regeneration that removed them first
    // turns it off).
    bool lLimpiarVtosHuerfanos() const;
    void setLimpiarVtosHuerfanos(bool l);

    // The account made of a group and the characters of another account from
    // position nDesde (1-based): "431" and 430000007 from 4 give 431000007.
    static QString cuentaDerivada(const QString& cGrupo, const QString& cCuenta, int nDesde);
    // Number in six characters, right-aligned, for concepts ("   123").
    static QString numero6(qint64 n);

    inline static const QString MSG_EJERCICIO_CERRADO =
        QStringLiteral("El ejercicio %1 está cerrado (tiene asiento de cierre): sus asientos no se pueden "
                       "grabar, cambiar ni borrar.");
    inline static const QString NOMBRE_FICHERO_ASIENTOS = QStringLiteral("ASIENTOS");
    inline static const QString TEXTO_ESPERA_GRUPOS =
        QStringLiteral("Creando Grupos de cuentas del plan general contable...");

protected:
    struct TComun;
    std::shared_ptr<TComun> c_;
    // What a bulk posting of customer (supplier) dues read beforehand,
    // shared by every object of the operation.
    std::shared_ptr<TPrecargaVtos>& precargaVtos(bool lCliente);

    // Runs a statement with bound values inside the caller's bracket; its
    // failure is recorded on the connection.
    bool ejecutar(const QString& cSql, const QList<TValor>& aParams = {});
    void rechazar(const QString& cEjercicio);

private:
    struct TEncontrado {
        QString cEjercicio;
        qint64 nAsiento = 0;
        qint64 nId = 0;
    };
    QList<TEncontrado> buscarVieneasi(const QString& cVieneasi, const QString& cEjercicio, const QString& cTipo);
    struct TOperacionLote;
    bool escribirLote(const QList<TOperacionLote>& aOps);
    bool baseLote(const QString& cEjercicio, const QList<qint64>& aQuitados, qint64& nBase);
    bool numerarLote(const QString& cEjercicio, qint64 nBase, const QList<const TAsientoAuto*>& aNuevos,
                     QList<qint64>& aNumeros);
    bool igualGrabado(const TEncontrado& e, const TAsientoAuto& a);
    bool escribirApuntes(const QString& cEjercicio, qint64 nAsiento, const TAsientoAuto& a);
    bool borrarEncontrado(const TEncontrado& e, const QString& cTipo);
    qint64 nuevaCabecera(const QDate& dFecha, const QString& cDocumento, const TDecimal& nDebe,
                         const TDecimal& nHaber, const QString& cVieneasi, const QString& cTipo);
    QString cuentaTercero(const QString& cTabla, const QString& cCodigo, const QStringList& aGrupos,
                          const QString& cDefecto, QString* cNombre, bool lCrear);
    void checkIsInicializadoGrupos();
};
