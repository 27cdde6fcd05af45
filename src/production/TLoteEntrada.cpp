/*
 * Holds the batch data of one received delivery-note line while its dialog is open, together with
 * the meat-label defaults and the pork-label value lists. The constructor reads the dialog map and
 * proposes today's batch and expiry where they are missing. aceptar trims the batches; for a beef
 * or pork line whose label the store cannot find, it goes through editarEtiqueta, which runs the
 * label dialog and saves the label into the store. hacia then writes the result back into the map.
 * TMantEtiqDefecto lists, adds and deletes the values of one kind in etiqtesmoradefecto.
 */
#include "production/TLoteEntrada.h"

#include "base/TInterfaz.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "production/TTesmoraEtiqTabla.h"

TLoteEntrada::TLoteEntrada(const QVariantMap& d, const QDate& hoy)
{
    // The store travels in the map as TTesmoraEtiq*. The cast leaves oEtiquetas null when it is
    // missing or of another class, and the label steps below then do nothing.
    oEtiquetas = dynamic_cast<TTesmoraEtiqTabla*>(d.value(QStringLiteral("etiquetas")).value<TTesmoraEtiq*>());
    cTitulo = d.value(QStringLiteral("titulo")).toString();
    cCodart = d.value(QStringLiteral("codart")).toString().trimmed();
    // The quantity arrives as text and is parsed into a decimal.
    nCantidad = TDecimal::val(d.value(QStringLiteral("cantidad")).toString());
    cNumlotei = d.value(QStringLiteral("numlotei")).toString().trimmed();
    cNumlotep = d.value(QStringLiteral("numlotep")).toString().trimmed();
    // A line without batches proposes today's; without expiry, today as a date.
    if (cNumlotei.isEmpty())
        cNumlotei = loteHoy(hoy);
    if (cNumlotep.isEmpty())
        cNumlotep = loteHoy(hoy);
    // A missing or unreadable expiry gives an invalid date, which is replaced by hoy.
    dCaduca = d.value(QStringLiteral("fcaduca")).toDate();
    if (!dCaduca.isValid())
        dCaduca = hoy;
    // A line without a label number gets 0.
    nNumEtiq = d.value(QStringLiteral("numetiq")).toLongLong();
    cTipoEtiq = tipoDe(d.value(QStringLiteral("tipoetiq")).toString());
}

QString TLoteEntrada::loteHoy(const QDate& hoy)
{
    return hoy.toString(QStringLiteral("yyMMdd"));
}

QString TLoteEntrada::tipoDe(const QString& c)
{
    // Only the first letter counts. "T. Ternera" gives "T" and "c" gives "C"; an empty text, "E.
    // Estandar" or any other letter gives "E".
    const QString t = c.trimmed().left(1).toUpper();
    return t == u"T" || t == u"C" ? t : QStringLiteral("E");
}

bool TLoteEntrada::editarEtiqueta()
{
    // Only beef or pork lines with a store can edit a label.
    if (!conEtiqueta() || !oEtiquetas)
        return false;
    oEtiquetas->loadTemp(nNumEtiq);
    // When the store is appending, the dialog gets the next temporary label number from
    // SignumEtiqTemp instead of the line's own number.
    QVariantMap d{{QStringLiteral("etiquetas"), QVariant::fromValue(static_cast<TTesmoraEtiq*>(oEtiquetas))},
                  {QStringLiteral("tipoetiq"), cTipoEtiq},
                  {QStringLiteral("numetiq"), oEtiquetas->lAppend ? oEtiquetas->SignumEtiqTemp() : nNumEtiq}};
    // Any result other than 1 is a cancel: endEdit closes the editing and the line keeps its old
    // number.
    if (UI().dialogo(DLG_LOTEEDITETIQUETA, d) != 1) {
        oEtiquetas->endEdit();
        return false;
    }
    // A failed save also keeps the old number.
    if (!oEtiquetas->saveTemp())
        return false;
    // The line takes the number the store now holds, which is the new one when a label was
    // appended.
    nNumEtiq = oEtiquetas->nEtiq;
    return true;
}

bool TLoteEntrada::aceptar()
{
    // Both batches are cut to 20 characters after trimming.
    cNumlotei = cNumlotei.trimmed().left(20);
    cNumlotep = cNumlotep.trimmed().left(20);
    // Only a beef or pork line whose label number the store cannot locate must pass through the
    // label dialog. Its outcome becomes aceptar's result.
    if (conEtiqueta() && oEtiquetas && !oEtiquetas->locate(nNumEtiq))
        return editarEtiqueta();
    return true;
}

// Writes back only what the dialog can change; titulo, codart and cantidad are left as the caller
// set them.
void TLoteEntrada::hacia(QVariantMap& d) const
{
    d.insert(QStringLiteral("numlotei"), cNumlotei);
    d.insert(QStringLiteral("numlotep"), cNumlotep);
    d.insert(QStringLiteral("fcaduca"), dCaduca);
    d.insert(QStringLiteral("numetiq"), nNumEtiq);
    d.insert(QStringLiteral("tipoetiq"), cTipoEtiq);
}

// Fills only what is empty: texts that are blank after trimming, and dates that are not valid.
// Label kinds other than "T" and "C" leave m unchanged.
void ETIQUETAPORDEFECTO(QVariantMap& m, const QString& cTipoEtiq, const QDate& hoy)
{
    auto vacio = [&](const char* c) { return m.value(QString::fromLatin1(c)).toString().trimmed().isEmpty(); };
    auto sinFecha = [&](const char* c) { return !m.value(QString::fromLatin1(c)).toDate().isValid(); };
    if (cTipoEtiq == u"T") {
        for (const char* c : {"tpaisnace", "tpaisceba", "tpaissacri", "tpaisdespiece"})
            if (vacio(c))
                m.insert(QString::fromLatin1(c), QStringLiteral("ESPAÑA"));
        for (const char* c : {"tfnace", "tcfsacri"})
            if (sinFecha(c))
                m.insert(QString::fromLatin1(c), hoy);
    } else if (cTipoEtiq == u"C") {
        if (sinFecha("tcfsacri"))
            m.insert(QStringLiteral("tcfsacri"), hoy);
        // A piece count that is zero, negative or not numeric (toLongLong gives 0) becomes 1.
        if (m.value(QStringLiteral("cnpiezas")).toLongLong() <= 0)
            m.insert(QStringLiteral("cnpiezas"), 1);
    }
}

QString CAPTIONETIQUETA(qint64 nNumEtiq)
{
    return QStringLiteral("Edición de etiqueta del lote [Nº Etiqueta: ") + QString::number(nNumEtiq) + u']';
}

// ----------------------------------------------------------------- defaults

QString TMantEtiqDefecto::caption(const QString& cTipo)
{
    // Any kind other than ALIM, RAZA or ENTID, NCERT included, gets the certificate caption.
    if (cTipo == u"ALIM")
        return QStringLiteral("Nueva ETIQUETA alimentación");
    if (cTipo == u"RAZA")
        return QStringLiteral("Nueva ETIQUETA raza");
    if (cTipo == u"ENTID")
        return QStringLiteral("Nueva ETIQUETA entidad inspectora");
    return QStringLiteral("Nueva ETIQUETA Nº certificado");
}

QString TMantEtiqDefecto::tituloBusca(const QString& cTipo)
{
    if (cTipo == u"ALIM")
        return QStringLiteral("Seleccione ALIMENTACION");
    if (cTipo == u"RAZA")
        return QStringLiteral("Seleccione RAZA");
    if (cTipo == u"ENTID")
        return QStringLiteral("Seleccione ENTIDAD INSPECTORA");
    return QStringLiteral("Seleccione Nº CERTIFICADO");
}

QString TMantEtiqDefecto::normalizar(const QString& c)
{
    // For example, "  angus " becomes "ANGUS".
    return c.trimmed().toUpper().left(20);
}

QStringList TMantEtiqDefecto::lista() const
{
    QStringList a;
    // Without a connection, the list is empty.
    if (!oCon)
        return a;
    TQuery q(oCon);
    // Values that differ only in trailing blanks appear once.
    if (q.Query(QStringLiteral("SELECT DISTINCT trim(textodefecto) FROM etiqtesmoradefecto WHERE tipofield = $1 "
                               "ORDER BY 1"),
                {TValor(cTipo)}))
        for (const QList<TValor>& f : q.aRes())
            a << f.value(0).toTexto();
    return a;
}

TMantEtiqDefecto::TAlta TMantEtiqDefecto::anadir(const QString& cTexto)
{
    const QString c = normalizar(cTexto);
    // A value that is empty after normalizing returns Vacia without touching the database.
    if (c.isEmpty())
        return TAlta::Vacia;
    if (!oCon)
        return TAlta::Fallo;
    TQuery q(oCon);
    // The unique key decides between two terminals adding the same value.
    if (!q.Query(QStringLiteral("INSERT INTO etiqtesmoradefecto (tipofield, textodefecto) VALUES ($1, $2) "
                                "ON CONFLICT (tipofield, textodefecto) DO NOTHING"),
                 {TValor(cTipo), TValor(c)}))
        return TAlta::Fallo;
    // No row inserted means this kind already had the value: the user is told, and Existe comes
    // back.
    if (q.nRowsAffected() == 0) {
        MSGSTOP(MSG_EXISTE, TITULO_EXISTE);
        return TAlta::Existe;
    }
    return TAlta::Anadida;
}

// Matches the stored text after trimming. When no row is deleted, another user removed the value
// first; this is reported and false comes back.
bool TMantEtiqDefecto::borrar(const QString& cTexto)
{
    if (!oCon)
        return false;
    TQuery q(oCon);
    if (!q.Query(QStringLiteral("DELETE FROM etiqtesmoradefecto WHERE tipofield = $1 AND trim(textodefecto) = $2"),
                 {TValor(cTipo), TValor(cTexto.trimmed())}))
        return false;
    if (q.nRowsAffected() == 0) {
        MSGSTOP(MSG_BORRADA, TITULO_BORRADA);
        return false;
    }
    return true;
}
