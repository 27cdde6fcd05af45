/*
 * Professionals with a kiosk PIN stored as a hash in claveprof. checkPin runs when the field is
 * left, and OnPreSave turns the typed cPin into the hash. OnPresaveRelations repeats the
 * uniqueness check under a lock keyed on the database. Each check tests the PIN against every
 * stored hash through buscaProfesionalPorPin, leaving out the current row by idActual. An empty
 * PIN passes only when the saved row already has one, and deletion is refused while an appointment
 * names the professional.
 */
#include "clinic/TmantProfesional.h"

#include "base/TClaveAcceso.h"
#include "base/TInterfaz.h"
#include "clinic/TTextosClinica.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TClaveHash.h"
#include "shell/TPublic.h"

#include <QRegularExpression>

using namespace clinica;

TmantProfesional::TmantProfesional(TPGconnection* c)
    : TMantFichaClinica(c, {QStringLiteral("profesional"), QStringLiteral("codigoprof"), FICHERO_PROFESIONALES,
                            QStringLiteral("TFormScanProfesional"),
                            {{QStringLiteral("cita"), QStringLiteral("codigoprof"), MSG_PROFESIONAL_EN_CITA,
                              TIT_BORRAR_PROFESIONAL}}})
{
}

bool TmantProfesional::formaPinValida(const QString& c)
{
    // Anchored, so "1234" passes but "12a4", "" and the nine digits "123456789" fail.
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,8}$"));
    return re.match(c).hasMatch();
}

long long TmantProfesional::idActual() const
{
    // A record being appended has no row yet, so the result is 0 and no saved row is left out of
    // the PIN search.
    return oSQL && !oSQL->lAppend ? oSQL->Recno() : 0;
}

bool TmantProfesional::tienePin() const
{
    // Only a saved row (id above 0) can already have a PIN. The hash is read from oMemDataOrig
    // rather than from the field that OnPreSave sets.
    return idActual() > 0 && !oSQL->oMemDataOrig.fieldGet(oSQL->nFieldByName(QStringLiteral("claveprof")))
                                  .toTexto()
                                  .trimmed()
                                  .isEmpty();
}

QString TmantProfesional::buscaProfesionalPorPin(const QString& cPinTecleado, long long nIdExcluido) const
{
    const QString cPinLimpio = cPinTecleado.trimmed();
    if (cPinLimpio.isEmpty() || !oCon)
        return QString();
    // Each PIN has its own salt: the typed one is checked against every stored hash.
    TQuery q(oCon);
    if (!q.Query(QStringLiteral("SELECT id, codigoprof, claveprof FROM profesional "
                                "WHERE btrim(coalesce(claveprof, '')) <> '' AND id <> $1 ORDER BY id"),
                 {TValor(nIdExcluido)}))
        return QString();
    // The first row in id order that accepts the PIN gives the code. A failed query reads as no
    // match.
    for (const QList<TValor>& f : q.aRes())
        if (CLAVEACEPTADA(cPinLimpio, f.value(2).toTexto()))
            return f.value(1).toTexto().trimmed();
    return QString();
}

TmantProfesional::TCheckPin TmantProfesional::checkPin(const QString& cPinTecleado)
{
    const QString c = cPinTecleado.trimmed();
    if (c.isEmpty()) {
        if (tienePin())
            return TCheckPin::Valido;
        MSGALERT(MSG_PIN_VACIO, TIT_ATENCION);
        return TCheckPin::Vacio;
    }
    if (!formaPinValida(c) || !buscaProfesionalPorPin(c, idActual()).isEmpty()) {
        MSGALERT(MSG_PIN_NO_ACEPTADO, TIT_ATENCION);
        return TCheckPin::NoAceptado;
    }
    return TCheckPin::Valido;
}

bool TmantProfesional::OnPreSave()
{
    if (!oSQL)
        return false;
    const QString c = cPin.trimmed();
    if (c.isEmpty()) {
        if (tienePin())
            return true;
        MSGALERT(MSG_PIN_VACIO, TIT_ATENCION);
        return false;
    }
    // A malformed PIN never reaches CLAVEHASH, and an empty hash from CLAVEHASH is refused the
    // same way.
    const QString cHash = formaPinValida(c) ? CLAVEHASH(c) : QString();
    if (cHash.isEmpty()) {
        MSGALERT(MSG_PIN_NO_ACEPTADO, TIT_ATENCION);
        return false;
    }
    oSQL->set(QStringLiteral("claveprof"), TValor(cHash));
    return true;
}

bool TmantProfesional::OnPresaveRelations()
{
    if (!TMantFichaClinica::OnPresaveRelations())
        return false;
    const QString c = cPin.trimmed();
    if (c.isEmpty())
        return true;
    // Without the lock, two saves could both pass the search below at once. Failing to take the
    // lock stops the save with the lock-file message.
    if (!oCon->bloquearClave(QStringLiteral("pin|") + oCon->cDatabase() + QStringLiteral("|profesional"))) {
        oCon->AddError(0, TPublic::textoLockFile(FICHERO_PROFESIONALES));
        return false;
    }
    if (!buscaProfesionalPorPin(c, idActual()).isEmpty()) {
        oCon->AddError(0, MSG_PIN_NO_ACEPTADO);
        return false;
    }
    return true;
}
