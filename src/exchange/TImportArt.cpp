/*
 * Reads a dBase article file in one of two fixed field layouts and turns each live record into an
 * article with a VAT-included price, a net price, a unit and a family. importar first reads the
 * whole file into a list, so a file that cannot be read changes nothing. Only then does it open
 * one transaction, optionally empty the article and family tables, insert the articles and add the
 * families they name. A failed statement stops the loops, rolls everything back and leaves its
 * reason in cError. ejecutar asks the two questions, runs importar under the wait window and shows
 * either the counts or cError.
 */
#include "exchange/TImportArt.h"

#include "base/TCadenas.h"
#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "base/TRutas.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "exchange/TDbf.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// The nine families of the fruit-shop layout, in code order.
const QStringList kGrupos{QStringLiteral("ABC"), QStringLiteral("DEF"), QStringLiteral("GHI"),
                          QStringLiteral("JKL"), QStringLiteral("MNÑ"), QStringLiteral("OPQ"),
                          QStringLiteral("RST"), QStringLiteral("UVW"), QStringLiteral("XYZ")};
// The single family code every shop-layout article gets; it is also the code inserted into the
// family table, with kNombreTienda as its name.
const QString kFamiliaTienda = QStringLiteral("10");
const QString kNombreTienda = QStringLiteral("TIENDA");

// A text of the file as the article keeps it: one line of printable
// characters (as the article page saves them), trimmed.
QString unaLinea(const TValor& v)
{
    // A null field gives an empty string, so a blank code is later rejected and a blank
    // description stays empty.
    if (v.esNulo())
        return QString();
    QString t = v.toTexto();
    // Windows line breaks become a space before UNALINEA runs, so the words on either side of a
    // break stay apart.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return UNALINEA(t).trimmed();
}

// A code read from a DBF field: a number without its decimals, a text trimmed.
QString codigo(const TValor& v)
{
    // A numeric code loses its decimals, so 123.00 is stored as "123" rather than as "123.00".
    if (v.tipo() == TValor::Tipo::Decimal)
        return v.toDecimal().round(0).toString(0);
    return unaLinea(v);
}

// One record already converted; all of them are kept until the file has been read, so the database
// is touched only after the whole file parsed.
struct TArticulo {
    QString cCodart, cDescart, cUnidad, cFamilia, cCodart2;
    TDecimal nIva, nPvp, nNeto;
};

} // namespace

TImportArt::TImportArt(TPGconnection* oCon, int nDecPvp)
    : cCarpeta(RUTADATOS(QStringLiteral("importart\\"))), oCon_(oCon), nDecPvp_(nDecPvp)
{
}

// Example: "  ápio" is trimmed to "á", upper-cased to "Á", and split by NFD into "A" plus an
// accent. left(1) keeps "A", which the first group holds, so the result is "01". A first character
// of "7" is in no group and gives an empty family.
QString TImportArt::familiaPorLetra(const QString& cDescripcion)
{
    const QString c = cDescripcion.trimmed().left(1).toUpper();
    if (c.isEmpty())
        return QString();
    // Accented capitals go with their letter; Ñ has its own place.
    QString l = c;
    // NFD would split Ñ into N and a tilde, so Ñ is compared as itself; the MNÑ group holds both
    // letters.
    if (c != u"Ñ") {
        const QString d = c.normalized(QString::NormalizationForm_D);
        l = d.left(1);
    }
    // The group index i gives "0" followed by i+1, so the nine groups give "01" to "09" and always
    // two characters.
    for (int i = 0; i < kGrupos.size(); ++i)
        if (kGrupos.at(i).contains(l))
            return QStringLiteral("0%1").arg(i + 1);
    return QString();
}

// Example: the text " 21,5" is trimmed and its comma becomes a point, giving 21.5. A null value
// gives 0, and so does a text that fromString cannot read, such as "abc".
TDecimal TImportArt::numero(const TValor& v)
{
    if (v.tipo() == TValor::Tipo::Decimal)
        return v.toDecimal();
    if (v.esNulo())
        return TDecimal(0);
    const auto n = TDecimal::fromString(v.toTexto().trimmed().replace(u',', u'.'));
    return n ? *n : TDecimal(0);
}

bool TImportArt::importar(bool lTienda, bool lBorrar)
{
    // The counters and the error are reset, so a second run reports only itself.
    nRegistros = nGrabados = 0;
    cError.clear();
    const QString cFichero = lTienda ? FICHERO_TIENDA : FICHERO_FRUTA;
    const QString cRuta = BUSCARFICHERO(cCarpeta, cFichero);
    TDbf t;
    // A missing path or a folder is refused before abrir. The DBF reader's own error is appended
    // when it has one.
    if (!QFileInfo(cRuta).isFile() || !t.abrir(cRuta)) {
        cError = MSG_NO_ABRE + cRuta +
                 (t.error().isEmpty() ? QString() : QStringLiteral("\r\n") + t.error());
        return false;
    }
    // Both layouts read fields up to position 5, so a file with fewer than six fields is refused
    // before any record is read.
    if (t.campos().size() < 6) {
        cError = MSG_CAMPOS.arg(cFichero);
        return false;
    }
    // Field positions (from 0) of each layout.
    const int fCod = 0, fDesc = lTienda ? 1 : 5, fUnidad = lTienda ? 3 : 1, fPvp = 4, fIva = lTienda ? 5 : 2;
    QList<TArticulo> aArticulos;
    // Records are numbered from 1, and ir fails past the last one, which ends the loop. Deleted
    // records are neither counted nor imported.
    for (int r = 1; t.ir(r); ++r) {
        if (t.borrado())
            continue;
        // nRegistros counts each live record, including those dropped just below for an empty or
        // over-long code.
        ++nRegistros;
        TArticulo a;
        a.cCodart = codigo(t.valor(fCod));
        // A code that does not fit its column is not cut into another article's.
        if (a.cCodart.isEmpty() || a.cCodart.size() > 13)
            continue;
        a.cDescart = unaLinea(t.valor(fDesc)).left(50);
        const QString cUnidad = t.valor(fUnidad).toTexto().toUpper();
        // The unit is "K" when the upper-cased text holds a K or a W, so "kg" gives "K", while
        // "ud" gives "U".
        a.cUnidad = cUnidad.contains(u'K') || cUnidad.contains(u'W') ? QStringLiteral("K") : QStringLiteral("U");
        a.nIva = numero(t.valor(fIva));
        // The price is rounded to the company's decimals before the net price is derived from it.
        a.nPvp = numero(t.valor(fPvp)).round(nDecPvp_);
        // The price includes VAT; with no cost, the whole net price is profit.
        a.nNeto = (a.nPvp / (TDecimal(1) + a.nIva / TDecimal(100))).round(6);
        // In the fruit layout the family comes from the description and can be empty when its
        // first character is not a letter of any group.
        a.cFamilia = lTienda ? kFamiliaTienda : familiaPorLetra(a.cDescart);
        if (lTienda) {
            // Only the shop layout reads field 2 as a second code. A code over 25 characters is
            // dropped rather than cut.
            a.cCodart2 = codigo(t.valor(2));
            if (a.cCodart2.size() > 25)
                a.cCodart2.clear();
        }
        aArticulos << a;
    }

    // Internal error messages are silenced while the transaction runs; the saved setting is
    // restored on every path before the method returns.
    const bool lAvisos = oCon_->lShowMsgErroresInternos;
    oCon_->lShowMsgErroresInternos = false;
    oCon_->BeginTrans();
    bool lOk = true;
    TQuery q(oCon_);
    // The tables are emptied inside the same transaction, so an import that fails brings their old
    // rows back.
    if (lBorrar)
        lOk = q.Query(QStringLiteral("DELETE FROM articu")) && q.Query(QStringLiteral("DELETE FROM familias"));
    // Each article gets fixed values for stock control, VAT included, a 20 customer discount and a
    // 100 profit percentage; $7, the net price, is stored as the profit amount.
    const QString cInsert = QStringLiteral(
        "INSERT INTO articu (codart, descart, iva, umedida, familia, controls, ivainc, dtol1, pvp1, ptsgana1, "
        "porgana1, codart2) VALUES ($1, $2, $3, $4, $5, 'S', 'S', 20, $6, $7, 100, $8) ON CONFLICT DO NOTHING");
    // The loop stops at the first failed insert and leaves lOk false.
    for (const TArticulo& a : std::as_const(aArticulos)) {
        if (!lOk)
            break;
        lOk = q.Query(cInsert, {TValor(a.cCodart), TValor(a.cDescart), TValor(a.nIva), TValor(a.cUnidad),
                                TValor(a.cFamilia), TValor(a.nPvp), TValor(a.nNeto), TValor(a.cCodart2)});
        // An existing code inserts nothing because of ON CONFLICT DO NOTHING and adds 0 to
        // nGrabados, so only new articles are counted.
        if (lOk)
            nGrabados += int(q.nRowsAffected());
    }
    // The families the articles name, where the table lacks them.
    QList<QPair<QString, QString>> aFamilias;
    // The shop layout names one family. The fruit layout names nine, coded "01" to "09" and named
    // after their letters.
    if (lTienda) {
        aFamilias << qMakePair(kFamiliaTienda, kNombreTienda);
    } else {
        for (int i = 0; i < kGrupos.size(); ++i)
            aFamilias << qMakePair(QStringLiteral("0%1").arg(i + 1), kGrupos.at(i));
    }
    for (const auto& [cFam, cNombre] : std::as_const(aFamilias)) {
        if (!lOk)
            break;
        // A family is inserted only when no row's trimmed code equals it, so an existing family
        // keeps its name.
        lOk = q.Query(QStringLiteral("INSERT INTO familias (familia, familia1) SELECT $1::text, $2::text "
                                     "WHERE NOT EXISTS (SELECT 1 FROM familias WHERE trim(familia) = $1::text)"),
                      {TValor(cFam), TValor(cNombre)});
    }
    // The error is taken from the query before the transaction ends. When every statement worked
    // but EndTrans fails, the message comes from the connection's query instead.
    const QString cFallo = lOk ? QString() : q.cError();
    if (lOk) {
        lOk = oCon_->EndTrans();
    } else {
        oCon_->RollBack();
    }
    oCon_->lShowMsgErroresInternos = lAvisos;
    if (!lOk) {
        // Nothing written survives a rollback, so the count is cleared.
        nGrabados = 0;
        cError = MSG_NO_GRABADO + (cFallo.isEmpty() ? oCon_->query().cError() : cFallo);
        LOGTXT(QStringLiteral("Import Art: ") + cError);
    }
    return lOk;
}

bool TImportArt::ejecutar()
{
    // Without a connection it returns false without any message and leaves cError as it was.
    if (!oCon_)
        return false;
    const bool lTienda = MSGNOYES(MSG_TIPO_TIENDA);
    const bool lBorrar = MSGNOYES(MSG_BORRAR);
    WAITON();
    const bool lOk = importar(lTienda, lBorrar);
    WAITOFF();
    if (!lOk) {
        MSGSTOP(cError, TITULO_ATENCION);
        return false;
    }
    // The counts are shown only after a successful import.
    WQOUT({MSG_IMPORTADOS, nRegistros, MSG_GRABADOS, nGrabados});
    return true;
}
