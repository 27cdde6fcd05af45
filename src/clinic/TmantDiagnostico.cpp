/*
 * Keeps one diagnosis record, held in the inherited dataset oSQL, in step with the patient,
 * company and treatment it names, and lists and deletes its appointments. Loading a patient also
 * loads that patient's company. The company's price, or failing that the treatment's, becomes the
 * diagnosis price, so the order of loads decides which price stays. aCitas is read again after
 * every delete and every new appointment.
 */
#include "clinic/TmantDiagnostico.h"

#include "base/TInterfaz.h"
#include "clinic/TTextosClinica.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"

using namespace clinica;

namespace {

const QString C_CODIGOPAC = QStringLiteral("codigopac");
const QString C_NOMBREPAC = QStringLiteral("nombrepac");
const QString C_CODIGOCOMP = QStringLiteral("codigocomp");
const QString C_NOMBRECOMP = QStringLiteral("nombrecomp");
const QString C_CODIGOTRAT = QStringLiteral("codigotrat");
const QString C_DESCTRAT = QStringLiteral("desctrat");
const QString C_PRECIO = QStringLiteral("preciodiag");

} // namespace

TmantDiagnostico::TmantDiagnostico(TPGconnection* c)
    : TMantFichaClinica(c, {QStringLiteral("diagnostico"), QStringLiteral("codigodiag"), FICHERO_DIAGNOSTICOS,
                            QStringLiteral("TFormScanDiagnostico"),
                            {}})
{
}

TDecimal TmantDiagnostico::precio() const
{
    return oSQL ? oSQL->get(C_PRECIO).toDecimal() : TDecimal();
}

bool TmantDiagnostico::hayDiagnostico() const
{
    // True only for a saved, positioned record: not one being appended, a record number above 0
    // and a non-empty code. delCita and nuevaCita refuse to work without it.
    return oSQL && !oSQL->lAppend && oSQL->Recno() > 0 && !codigoActual().isEmpty();
}

void TmantDiagnostico::setPrecio(const TDecimal& n)
{
    oSQL->set(C_PRECIO, TValor(n));
}

TDecimal TmantDiagnostico::precioTratamiento() const
{
    const QString c = oSQL->get(C_CODIGOTRAT).toTexto().trimmed();
    if (c.isEmpty())
        return TDecimal();
    return valor(QStringLiteral("SELECT preciotrat FROM tratamiento WHERE codigotrat = $1"), {TValor(c)}).toDecimal();
}

void TmantDiagnostico::setCompania(const QString& cNombre)
{
    if (!oSQL)
        return;
    // The name is matched exactly after trimming; when several companies share it, the one with
    // the lowest code is taken.
    const QString c = cNombre.trimmed();
    const TFilasClinica f =
        c.isEmpty() ? TFilasClinica()
                    : CONSULTACLINICA(oCon,
                                      QStringLiteral("SELECT codigocomp, nombrecomp, preciocomp FROM compania "
                                                     "WHERE nombrecomp = $1 ORDER BY codigocomp LIMIT 1"),
                                      {TValor(c)});
    // No name or no match leaves the diagnosis private: the company fields are emptied and the
    // price falls back to the treatment's, or to a default TDecimal when no treatment is set.
    if (f.nFilas() == 0) {
        oSQL->set(C_CODIGOCOMP, TValor(QString()));
        oSQL->set(C_NOMBRECOMP, TValor(QString()));
        setPrecio(precioTratamiento());
        return;
    }
    oSQL->set(C_CODIGOCOMP, TValor(f.valor(0, QStringLiteral("codigocomp")).toTexto().trimmed()));
    oSQL->set(C_NOMBRECOMP, TValor(f.valor(0, QStringLiteral("nombrecomp")).toTexto().trimmed()));
    setPrecio(f.valor(0, QStringLiteral("preciocomp")).toDecimal());
}

bool TmantDiagnostico::loadCompania(const QString& cCodigo)
{
    if (!oSQL)
        return false;
    const QString c = cCodigo.trimmed();
    // A blank code skips the lookup; a null result takes setCompania's private path and returns
    // false.
    const TValor vNombre =
        c.isEmpty() ? TValor()
                    : valor(QStringLiteral("SELECT nombrecomp FROM compania WHERE codigocomp = $1"), {TValor(c)});
    if (vNombre.esNulo()) {
        setCompania(QString());
        return false;
    }
    oSQL->set(C_CODIGOCOMP, TValor(c));
    oSQL->set(C_NOMBRECOMP, TValor(vNombre.toTexto().trimmed()));
    setPrecio(valor(QStringLiteral("SELECT preciocomp FROM compania WHERE codigocomp = $1"), {TValor(c)}).toDecimal());
    return true;
}

bool TmantDiagnostico::loadPaciente(const QString& cCodigo)
{
    if (!oSQL)
        return false;
    const QString c = cCodigo.trimmed();
    const TFilasClinica f = CONSULTACLINICA(
        oCon, QStringLiteral("SELECT nombrepac, codigocomp FROM paciente WHERE codigopac = $1"), {TValor(c)});
    // An unknown or blank code returns false and leaves the record unchanged.
    if (c.isEmpty() || f.nFilas() == 0)
        return false;
    oSQL->set(C_CODIGOPAC, TValor(c));
    oSQL->set(C_NOMBREPAC, TValor(f.valor(0, QStringLiteral("nombrepac")).toTexto().trimmed()));
    // The patient's insurer (or none: a private diagnosis).
    loadCompania(f.valor(0, QStringLiteral("codigocomp")).toTexto());
    return true;
}

bool TmantDiagnostico::validPaciente(const QString& cCodigo)
{
    if (!oSQL)
        return false;
    // A blank code is accepted and only clears the patient name.
    if (cCodigo.trimmed().isEmpty()) {
        oSQL->set(C_NOMBREPAC, TValor(QString()));
        return true;
    }
    return loadPaciente(cCodigo);
}

bool TmantDiagnostico::BuscaPac()
{
    QVariantMap d;
    // Any dialog result other than 1 returns false without touching the record.
    if (UI().dialogo(QStringLiteral("TFormScanPaciente"), d) != 1)
        return false;
    return loadPaciente(d.value(QStringLiteral("codigo")).toString());
}

bool TmantDiagnostico::loadTratamiento(const QString& cCodigo)
{
    if (!oSQL)
        return false;
    const QString c = cCodigo.trimmed();
    const TFilasClinica f = CONSULTACLINICA(
        oCon, QStringLiteral("SELECT desctrat, preciotrat FROM tratamiento WHERE codigotrat = $1"), {TValor(c)});
    if (c.isEmpty() || f.nFilas() == 0)
        return false;
    oSQL->set(C_CODIGOTRAT, TValor(c));
    oSQL->set(C_DESCTRAT, TValor(f.valor(0, QStringLiteral("desctrat")).toTexto().trimmed()));
    // The insurer's price wins over the treatment's.
    if (oSQL->get(C_CODIGOCOMP).toTexto().trimmed().isEmpty())
        setPrecio(f.valor(0, QStringLiteral("preciotrat")).toDecimal());
    return true;
}

bool TmantDiagnostico::validTratamiento(const QString& cCodigo)
{
    if (!oSQL)
        return false;
    // A blank treatment clears the description; the price is zeroed only when no company is set,
    // because a company's price wins.
    if (cCodigo.trimmed().isEmpty()) {
        oSQL->set(C_DESCTRAT, TValor(QString()));
        if (oSQL->get(C_CODIGOCOMP).toTexto().trimmed().isEmpty())
            setPrecio(TDecimal());
        return true;
    }
    return loadTratamiento(cCodigo);
}

bool TmantDiagnostico::BuscaTrat()
{
    QVariantMap d;
    if (UI().dialogo(QStringLiteral("TFormScanTratamiento"), d) != 1)
        return false;
    return loadTratamiento(d.value(QStringLiteral("codigo")).toString());
}

void TmantDiagnostico::refreshCitas()
{
    const QString c = codigoActual();
    // With no code, no dataset, or a record still being appended, there are no saved appointments,
    // so the list is cleared instead of queried.
    if (c.isEmpty() || !oSQL || oSQL->lAppend) {
        delBrwCitas();
        return;
    }
    WAITON(MSG_BUSCANDO_CITAS, TIT_ESPERE);
    aCitas = CONSULTACLINICA(oCon,
                             QStringLiteral("SELECT id, centro, fecha, hora, nombreprof, horallegada, horaentrada, "
                                            "horasalida FROM cita WHERE codigodiag = $1 ORDER BY fecha, hora, id"),
                             {TValor(c)});
    WAITOFF();
}

QString TmantDiagnostico::textoDiagnostico() const
{
    return codigoActual() + QStringLiteral(" - ") + oSQL->get(QStringLiteral("descdiag")).toTexto().trimmed();
}

bool TmantDiagnostico::delCita(long long nId)
{
    if (!hayDiagnostico()) {
        MSGALERT(MSG_SELECCIONE_DIAGNOSTICO, TIT_ATENCION_INVERTIDA);
        return false;
    }
    if (nId <= 0) {
        MSGALERT(MSG_SELECCIONE_CITA, TIT_ATENCION);
        return false;
    }
    // coalesce and btrim turn a NULL or spaces-only arrival into '', so only a real time reads as
    // non-empty; a null result means no row has this id.
    const TValor vLlegada =
        valor(QStringLiteral("SELECT coalesce(btrim(horallegada), '') FROM cita WHERE id = $1"), {TValor(nId)});
    if (vLlegada.esNulo()) {
        refreshCitas(); // another terminal deleted it
        return false;
    }
    const QString cDiagnostico = TXT_DIAGNOSTICO + textoDiagnostico();
    if (!vLlegada.toTexto().isEmpty()) {
        MSGALERT(MSG_CITA_RECIBIDA + CRLF + cDiagnostico, TIT_ATENCION);
        return false;
    }
    if (!MSGNOYES(MSG_ELIMINAR_CITA.arg(nId) + CRLF + cDiagnostico, TIT_DECIDA))
        return false;
    // The arrival is checked again by the statement itself.
    const bool lOk = oCon->exec(QStringLiteral("DELETE FROM cita WHERE id = $1 AND coalesce(btrim(horallegada), '') = ''"),
                                {TValor(nId)});
    // The list is read again whether or not a row was deleted.
    refreshCitas();
    return lOk;
}

bool TmantDiagnostico::nuevaCita()
{
    if (!hayDiagnostico()) {
        MSGALERT(MSG_SELECCIONE_DIAGNOSTICO, TIT_ATENCION_INVERTIDA);
        return false;
    }
    // The calendar dialog gets mode 2, the diagnosis code and this maintenance's permission
    // letter.
    QVariantMap d{{QStringLiteral("modo"), 2},
                  {QStringLiteral("codigodiag"), codigoActual()},
                  {QStringLiteral("permiso"), cPermiso}};
    UI().dialogo(DIALOGO_CALENDARIO, d);
    // Whatever the dialog returns, the list is read again and true is returned.
    refreshCitas();
    return true;
}
