/*
 * Copies catalogue and customer tables between the company schema and the shop schema, in the
 * direction set by lSubir_, leaving out articles and families by their first-level family code.
 * The excluded pairs live as JSON in a settings file (loadIni, saveIni). fijarExcluidas turns
 * their codes into a session setting of a connection, and every filter built by condicionFamilia
 * reads that setting, so it must be set on a connection before such a statement runs there.
 * sincronizar opens one destination transaction and calls copiar for each chosen table in a fixed
 * order, stopping at the first failure. relinkar and importaCampo each run their own transaction
 * of row-by-row updates.
 */
#include "exchange/TSyncWebshop.h"

#include "base/TCadenas.h"
#include "base/TIni.h"
#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "db/TCopyTabla.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TPublic.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The excluded families are stored under this section and key as a compact JSON array of [code,
// name] pairs.
const QString kSeccionSync = QStringLiteral("EXPORT");
const QString kClaveSync = QStringLiteral("aFamExcluir");
// The session setting that carries the excluded codes to the server.
const QString kAjusteFamExcluir = QStringLiteral("vantora.famexcluir");

// The article or family is copied: its first-level family is not excluded
// (no family counts as the excluded code '').
QString condicionFamilia(const QString& cAlias = QString())
{
    // The first two characters of familia give the first-level family, and a null family becomes
    // ''. "<> ALL" holds only when the code differs from every array element. Example: familia
    // 'AB01' with excluded {'CD',''} gives 'AB', which differs from both, so the row is copied.
    // cAlias prefixes the column, as "a." gives a.familia.
    return QStringLiteral("coalesce(substring(%1familia, 1, 2), '') <> ALL (current_setting('%2')::text[])")
        .arg(cAlias, kAjusteFamExcluir);
}

// A download replaces only what the shop sends: of the photos (texts), the
// local rows that no kept article uses (articles of excluded families or
// without a family) and those that a copied article uses.
QString borrarAnejos(const QString& cTabla, const QString& cCampo)
{
    // A photo used only by an article of excluded family 'CD' fails both parts and is kept. A
    // photo that no article uses passes the first part and is deleted.
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM articu a WHERE a.%2 = %1.%2 AND NOT (%3)) "
                          "OR EXISTS (SELECT 1 FROM articu a WHERE a.%2 = %1.%2 AND %3)")
        .arg(cTabla, cCampo, condicionFamilia(QStringLiteral("a.")));
}

} // namespace

TSyncWebshop::TSyncWebshop(TPGconnection* oLocal, TPGconnection* oTienda) : oLocal_(oLocal), oTienda_(oTienda) {}

QString TSyncWebshop::rutaIni() const
{
    return QDir(cCarpeta.isEmpty() ? RUTADATOS() : cCarpeta).filePath(FICHERO_INI);
}

bool TSyncWebshop::loadIni()
{
    // Cleared first, so a failed read leaves no pairs from before.
    aToEncode.clear();
    TIni ini;
    if (!ini.leer(rutaIni()))
        return false;
    // A missing key, or text that is not a JSON array, gives an empty array, and then no family is
    // excluded.
    const QJsonArray a = QJsonDocument::fromJson(ini.leerTexto(kSeccionSync, kClaveSync).toUtf8()).array();
    for (const auto& v : a) {
        const QJsonArray par = v.toArray();
        // Empty entries are skipped; a pair holding only a code gets an empty name, because at(1)
        // past the end is undefined and converts to empty text.
        if (!par.isEmpty())
            aToEncode.append({par.at(0).toString().trimmed(), par.at(1).toString().trimmed()});
    }
    return true;
}

bool TSyncWebshop::saveIni() const
{
    QJsonArray a;
    for (const auto& p : aToEncode)
        a.append(QJsonArray{p.first, p.second});
    TIni ini;
    // The file is read first so its other sections and keys survive the rewrite. The result of the
    // read is not checked.
    ini.leer(rutaIni());
    ini.escribirTexto(kSeccionSync, kClaveSync, QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)));
    return ini.guardar(rutaIni());
}

QStringList TSyncWebshop::aCodigosExcluidos() const
{
    QStringList a;
    for (const auto& p : aToEncode)
        a << p.first.trimmed();
    // For example, the pairs ("AB","Bebidas") give {"AB",""}, so the list is never empty.
    a << QString();
    return a;
}

QString TSyncWebshop::getNamesFam() const
{
    QStringList a;
    for (const auto& p : aToEncode)
        a << p.second;
    // For example, "Bebidas||Frutas".
    return a.join(QStringLiteral("||"));
}

QList<QPair<QString, QString>> TSyncWebshop::familiasOrigen() const
{
    QList<QPair<QString, QString>> a;
    TQuery q(oConOrigen());
    // Only codes of exactly two characters after trimming count as first-level. A failed query
    // returns an empty list, just as when there are no families.
    if (q.Query(QStringLiteral("SELECT familia, familia1 FROM familias WHERE length(btrim(familia)) = 2 ORDER BY familia")))
        for (const auto& f : q.aRes())
            a.append({f.value(0).toTexto().trimmed(), f.value(1).toTexto().trimmed()});
    return a;
}

bool TSyncWebshop::fijarExcluidas(TPGconnection* oCon) const
{
    // The third argument false makes the setting last for the whole session, so it survives the
    // transaction begun afterwards. The codes travel as one bound parameter.
    return oCon->exec(QStringLiteral("SELECT set_config($1, $2, false)"),
                      {TValor(kAjusteFamExcluir), TValor(ARRAYTEXTO(aCodigosExcluidos()))});
}

QString TSyncWebshop::textoTiempo(qint64 nMs)
{
    // 90000 ms is above 60000 and gives "1.5 minutos". Exactly 60000 ms gives "60.0 segundos".
    const TDecimal s = TDecimal(nMs) / TDecimal(1000);
    if (nMs > 60000)
        return (s / TDecimal(60)).round(1).toString(1) + QStringLiteral(" minutos");
    return s.round(1).toString(1) + QStringLiteral(" segundos");
}

bool TSyncWebshop::copiar(const QString& cTabla, const QString& cQueryEspecial, int nTramos)
{
    // A refusal from the test hook leaves only the table name as the error.
    if (bAntesDeTabla && !bAntesDeTabla(cTabla)) {
        cError_ = cTabla;
        return false;
    }
    TCopyTabla c(oConOrigen(), cTabla, oConDestino(), cTabla);
    c.nTramos = nTramos;
    // Of the tables copied here, only articu and familias are filtered by family. A special query
    // replaces the filter entirely; the photo and text queries carry the family condition
    // themselves.
    const bool lPorFamilia = cTabla == u"articu" || cTabla == u"familias";
    if (cQueryEspecial.isEmpty()) {
        if (lPorFamilia)
            c.cFilter = condicionFamilia();
    } else {
        c.cQueryEspecial = cQueryEspecial;
    }
    // The shop holds only the families that are sent, so an upload replaces
    // its tables whole; a download keeps the local rows the shop lacks.
    if (!lSubir_) {
        // In an upload no delete condition is set. Customer tables get none in either direction.
        if (lPorFamilia)
            c.cBorrarDestino = condicionFamilia();
        else if (cTabla == u"fotos")
            c.cBorrarDestino = borrarAnejos(cTabla, QStringLiteral("numfoto"));
        else if (cTabla == u"textos")
            c.cBorrarDestino = borrarAnejos(cTabla, QStringLiteral("numtexto"));
    }
    // Captures cTabla and this by reference, which is valid only while c.Run() runs inside this
    // call.
    c.bMeter = [&](qint64 v, qint64 m) {
        if (bProgreso)
            bProgreso(cTabla, v, m);
    };
    if (!c.Run()) {
        cError_ = cTabla + QStringLiteral(": ") + c.cError();
        return false;
    }
    return true;
}

bool TSyncWebshop::sincronizar()
{
    cError_.clear();
    // A missing connection returns false with cError_ left empty.
    if (!oLocal_ || !oTienda_)
        return false;
    TPGconnection* oDestino = oConDestino();
    // Both sides need the setting: the origin for the copy filters, the destination for the
    // cBorrarDestino conditions.
    if (!fijarExcluidas(oConOrigen()) || !fijarExcluidas(oDestino))
        return false;
    // Photos and texts only of the articles that are copied.
    const QString cFotos = QStringLiteral("SELECT f.* FROM fotos f WHERE EXISTS (SELECT 1 FROM articu a "
                                          "WHERE a.numfoto = f.numfoto AND %1)")
                               .arg(condicionFamilia(QStringLiteral("a.")));
    const QString cTextos = QStringLiteral("SELECT t.* FROM textos t WHERE EXISTS (SELECT 1 FROM articu a "
                                           "WHERE a.numtexto = t.numtexto AND %1)")
                                .arg(condicionFamilia(QStringLiteral("a.")));
    TSinAlertas s(*oDestino);
    // The error count from before this run is kept for TerminarTrans.
    const qsizetype nErrores = oDestino->aErrores().size();
    oDestino->BeginTrans();
    bool lOk = true;
    if (lOk && lArticulos)
        lOk = copiar(QStringLiteral("articu"), QString(), 10);
    if (lOk && lFotos) {
        lOk = copiar(QStringLiteral("fotos"), cFotos, 0);
        // articu is copied before photos. When articles travel too they already carry the shop's
        // numbers, so relinking is needed only when photos come down without them.
        if (lOk && !lArticulos && !lSubir_)
            lOk = updateNumfotoArticuOrigen();
    }
    if (lOk && lTextos) {
        lOk = copiar(QStringLiteral("textos"), cTextos, 0);
        if (lOk && !lArticulos && !lSubir_)
            lOk = updateNumTextoArticuOrigen();
    }
    if (lOk && lFamilias)
        lOk = copiar(QStringLiteral("familias"), QString(), 10);
    if (lClientes) {
        // lOk is checked inside the loop, so after one failure the remaining customer tables are
        // skipped.
        for (const char* t : {"cliente", "contactosc", "ldtofam", "vende"}) {
            if (lOk)
                lOk = copiar(QString::fromLatin1(t), QString(), 10);
        }
    }
    // The result of TerminarTrans, not lOk, is what sincronizar returns.
    const bool lCommit = oDestino->TerminarTrans(lOk, nErrores);
    // A table error set by copiar is kept in preference to the connection's error text.
    if (!lCommit && cError_.isEmpty())
        cError_ = oDestino->textoErrores();
    return lCommit;
}

bool TSyncWebshop::relinkar(const QString& cTabla, const QString& cCampo)
{
    WAITON(cTabla == u"fotos" ? MSG_RELINK_FOTOS : MSG_RELINK_TEXTOS);
    TQuery q(oConOrigen());
    // Reads (code, number) pairs only for copied articles whose number exists in the origin's
    // photo or text table. The filter needs the setting, so fijarExcluidas runs first.
    const bool lLeido = fijarExcluidas(oConOrigen())
                        && q.Query(QStringLiteral("SELECT a.codart, f.%2 FROM %1 f JOIN articu a ON a.%2 = f.%2 "
                                                  "WHERE %3")
                                       .arg(cTabla, cCampo, condicionFamilia(QStringLiteral("a."))));
    TPGconnection* oDestino = oConDestino();
    const qsizetype nErrores = oDestino->aErrores().size();
    oDestino->BeginTrans();
    // If the read failed, no update runs and the transaction still opened is closed with false.
    // Codes are trimmed, and an article missing in the destination simply updates no row.
    bool lOk = lLeido;
    for (int i = 0; lOk && i < q.nRows(); ++i)
        lOk = oDestino->exec(QStringLiteral("UPDATE articu SET %1 = $1 WHERE codart = $2").arg(cCampo),
                             {q.valor(i, 1), TValor(q.valor(i, 0).toTexto().trimmed())});
    const bool l = oDestino->TerminarTrans(lOk, nErrores);
    WAITOFF();
    return l;
}

bool TSyncWebshop::importaCampo(const QString& cCampo)
{
    // Only the program's own column names reach the statement.
    if (cCampo != u"claveweb" && cCampo != u"emailc")
        return false;
    TQuery q(oConDestino());
    // Reads from the destination and writes into the origin, one UPDATE per customer with a
    // non-empty value.
    if (!q.Query(QStringLiteral("SELECT codigoc, %1 FROM cliente WHERE %1 <> ''").arg(cCampo)))
        return false;
    TPGconnection* oOrigen = oConOrigen();
    const qsizetype nErrores = oOrigen->aErrores().size();
    oOrigen->BeginTrans();
    bool lOk = true;
    // Fixed-width texts come padded with blanks: codes and values are
    // matched and stored without them.
    const auto sinBlancos = [](const TValor& v) {
        QString c = v.toTexto();
        // Only trailing blanks are removed from the value; the code is trimmed on both sides.
        while (c.endsWith(u' '))
            c.chop(1);
        return TValor(c);
    };
    for (int i = 0; lOk && i < q.nRows(); ++i)
        lOk = oOrigen->exec(QStringLiteral("UPDATE cliente SET %1 = $1 WHERE codigoc = $2").arg(cCampo),
                            {sinBlancos(q.valor(i, 1)), TValor(q.valor(i, 0).toTexto().trimmed())});
    return oOrigen->TerminarTrans(lOk, nErrores);
}

bool TSyncWebshop::permisoBajada(TPublic* p)
{
    if (!p)
        return false;
    // A null TPublic gives false. Otherwise technician mode or administrator rights pass without
    // asking for the code.
    return p->lTecnico || p->isAdministrador() || p->checkClave(QString(), TITULO_CLAVE);
}
