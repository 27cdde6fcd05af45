/*
 * Brings articles, customers and special prices from the DBF tables of the folder cEmpresa into
 * the tables of the same name. Each live record runs an UPDATE by its key columns, followed by an
 * INSERT when no row matched. importar first refuses an article file without live records, then
 * runs the chosen steps in order: articles, deletions, customers, prices. It stops at the first
 * step that returns false. Each actualizar call has its own transaction, so a later table's
 * failure leaves earlier tables committed. The counters add up across all tables and are reset
 * only by importar.
 */
#include "exchange/TImportVantora.h"

#include "base/TCadenas.h"
#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "db/TCatalogo.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "exchange/TDbf.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

// An empty result means the table has no file, and callers then skip that table.
QString rutaTabla(const QString& cCarpeta, const QString& cTabla)
{
    const QString r = BUSCARFICHERO(QDir(cCarpeta).absolutePath(), cTabla + QStringLiteral(".dbf"));
    return QFileInfo::exists(r) ? r : QString();
}

// Counts non-deleted records; used only to refuse an empty article file.
int filasVivas(TDbf& t)
{
    int n = 0;
    for (int r = 1; t.ir(r); ++r)
        n += t.borrado() ? 0 : 1;
    return n;
}

} // namespace

TImportVantora::TImportVantora(TPGconnection* oCon) : oCon_(oCon) {}

bool TImportVantora::actualizar(const QString& cDbf, const QString& cTabla, const QStringList& aClave, bool lFecha)
{
    TDbf t;
    // A missing file or a table unknown to the catalogue returns false without any message.
    const QString cRuta = rutaTabla(cEmpresa, cDbf);
    const TDefTabla* def = TCatalogo::tabla(cTabla);
    if (cRuta.isEmpty() || !def)
        return false;
    if (!t.abrir(cRuta)) {
        MSGSTOP(t.error(), TITULO_ATENCION);
        return false;
    }
    // Old fields whose name without the prefix is a column.
    QList<QPair<int, QString>> aMapa;
    // Each DBF field name loses its two-character prefix and is lower-cased, so "C_CODART" is
    // matched to the column "codart". A field is kept, with its position, only when the table has
    // that column.
    for (int i = 0; i < t.campos().size(); ++i) {
        const QString c = t.campos()[i].cNombre.mid(2).toLower();
        if (def->campo(c))
            aMapa << qMakePair(i, c);
    }
    QList<int> aIdxClave;
    // Each key column is looked up as "C_" plus its upper-cased name, so "codart" becomes
    // "C_CODART". If any key field is missing, the method returns false without a message.
    for (const QString& k : aClave)
        aIdxClave << t.campo(QStringLiteral("C_") + k.toUpper());
    if (aIdxClave.contains(-1))
        return false;
    // -1 when the file has no C_FULTMOD field; the date test below then never applies.
    const int nFecha = t.campo(QStringLiteral("C_FULTMOD"));
    QStringList aCols, aDonde;
    for (const auto& m : aMapa)
        aCols << m.second;
    // The key placeholders continue after the column ones. With three mapped columns and the key
    // codart, SET uses $1 to $3 and WHERE uses codart = $4, which is why the update is later given
    // aParams followed by aClaves.
    for (int k = 0; k < aClave.size(); ++k)
        aDonde << aClave[k] + QStringLiteral(" = $") + QString::number(aCols.size() + k + 1);
    QStringList aSet, aMarcas;
    for (int c = 0; c < aCols.size(); ++c) {
        aSet << aCols[c] + QStringLiteral(" = $") + QString::number(c + 1);
        aMarcas << u'$' + QString::number(c + 1);
    }
    QStringList aDondeClave;
    // The existence check gets only the keys, so its placeholders start again at $1.
    for (int k = 0; k < aClave.size(); ++k)
        aDondeClave << aClave[k] + QStringLiteral(" = $") + QString::number(k + 1);
    const QString cExiste = QStringLiteral("SELECT 1 FROM ") + def->nombreSQL() + QStringLiteral(" WHERE ")
        + aDondeClave.join(QStringLiteral(" AND "));
    const QString cUpdate = QStringLiteral("UPDATE ") + def->nombreSQL() + QStringLiteral(" SET ") + aSet.join(u',')
        + QStringLiteral(" WHERE ") + aDonde.join(QStringLiteral(" AND "));
    // The insert binds only the mapped columns, in the same order as in the update's SET.
    const QString cInsert = QStringLiteral("INSERT INTO ") + def->nombreSQL() + u'(' + aCols.join(u',')
        + QStringLiteral(") VALUES (") + aMarcas.join(u',') + u')';

    const bool lAvisos = oCon_->lShowMsgErroresInternos;
    oCon_->lShowMsgErroresInternos = false;
    // One transaction covers the whole table, so a failed record undoes every row of this table.
    oCon_->BeginTrans();
    // nTotal counts deleted records too. Progress is reported every 50th record number, but only
    // when that record is live.
    const int nTotal = t.numRegistros();
    QString cFallo;
    for (int r = 1; t.ir(r); ++r) {
        if (t.borrado())
            continue;
        if (bProgreso && r % 50 == 0)
            bProgreso(cTabla, r, nTotal);
        QList<TValor> aParams;
        for (const auto& [i, c] : aMapa) {
            const TDefCampo* f = def->campo(c);
            TValor v = t.valor(i);
            // A null field becomes the blank value of its column's type; texts are trimmed and
            // other values pass as read.
            if (v.esNulo())
                v = TValor::blanco(QString(f->cTipo), 0);
            else if (v.tipo() == TValor::Tipo::Texto)
                v = TValor(v.toTexto().trimmed());
            aParams << v;
        }
        QList<TValor> aClaves;
        // Keys are always bound as trimmed text, whatever the type of the DBF field.
        for (int i : aIdxClave)
            aClaves << TValor(t.valor(i).toTexto().trimmed());
        TQuery q(oCon_);
        // A known article last changed before the date given is left as it is.
        const QDate dMod = nFecha >= 0 ? t.valor(nFecha).toFecha() : QDate();
        // A record with a valid date earlier than dFechaMod is skipped only when its key already
        // exists, so an article missing here is still inserted whatever its date.
        if (lFecha && dMod.isValid() && dMod < dFechaMod) {
            if (!q.Query(cExiste, aClaves)) {
                cFallo = q.cError();
                break;
            }
            if (q.nRows() > 0)
                continue;
        }
        // Any matched row counts as modified, even when its values were already the same.
        if (!q.Query(cUpdate, aParams + aClaves)) {
            cFallo = q.cError();
            break;
        }
        if (q.nRowsAffected() > 0) {
            ++nModificados;
            continue;
        }
        // The insert runs only when the update matched no row.
        if (!q.Query(cInsert, aParams)) {
            cFallo = q.cError();
            break;
        }
        ++nNuevos;
    }
    // lOk stays false after a failure; the message is shown once the saved error setting has been
    // restored.
    bool lOk = false;
    if (cFallo.isEmpty())
        lOk = oCon_->EndTrans();
    else
        oCon_->RollBack();
    oCon_->lShowMsgErroresInternos = lAvisos;
    if (!lOk)
        MSGSTOP(QStringLiteral("No se ha podido importar ") + cDbf + QStringLiteral(".dbf: ") + cFallo, TITULO_ATENCION);
    return lOk;
}

bool TImportVantora::borrarArticulos()
{
    TDbf t;
    if (!t.abrir(rutaTabla(cEmpresa, QStringLiteral("articu")))) {
        MSGSTOP(t.error(), TITULO_ATENCION);
        return false;
    }
    QSet<QString> aViejos;
    // Codes of the live DBF articles, trimmed so that they compare with the trimmed codes selected
    // below.
    const int nCod = t.campo(QStringLiteral("C_CODART"));
    for (int r = 1; t.ir(r); ++r)
        if (!t.borrado())
            aViejos.insert(t.valor(nCod).toTexto().trimmed());
    TQuery q(oCon_);
    // If the query fails, nothing is deleted and false is returned without a message.
    if (!q.Query(QStringLiteral("SELECT trim(codart), trim(familia), numfoto FROM articu")))
        return false;
    QStringList aCodigos, aFotos;
    for (int i = 0; i < q.nRows(); ++i) {
        const QString c = q.valor(i, 0).toTexto();
        // An article is deleted when lBorrarArticulos is set and its code is not in the DBF, or
        // when lNoFamilia is set and its family equals the non-empty trimmed cFamilia. For
        // example, " 05 " matches "05".
        const bool lBorra = (lBorrarArticulos && !aViejos.contains(c))
            || (lNoFamilia && !cFamilia.trimmed().isEmpty() && q.valor(i, 1).toTexto() == cFamilia.trimmed());
        if (!lBorra)
            continue;
        aCodigos << c;
        // Photo numbers other than zero are collected in SQL form for a numeric array literal.
        if (!q.valor(i, 2).toDecimal().isZero())
            aFotos << q.valor(i, 2).toDecimal().toSQL();
    }
    // Nothing to delete returns true without asking.
    if (aCodigos.isEmpty())
        return true;
    // Answering no returns true, so declining the deletion does not stop the customer and price
    // imports.
    if (!MSGYESNO(QStringLiteral("Se van a borrar ") + QString::number(aCodigos.size())
                + QStringLiteral(" artículos que no están en Vantora.\r\n¿Desea continuar?"),
            QStringLiteral("Borrar artículos")))
        return true;
    oCon_->BeginTrans();
    TQuery d(oCon_);
    // All codes go as one bound text array; ANY matches each row against it, and the rows deleted
    // give nBorrados.
    d.Query(QStringLiteral("DELETE FROM articu WHERE trim(codart) = ANY($1::text[])"), { TValor(ARRAYTEXTO(aCodigos)) });
    nBorrados = int(d.nRowsAffected());
    if (!aFotos.isEmpty())
        d.Query(QStringLiteral("DELETE FROM fotos WHERE numfoto = ANY($1::numeric[])"),
            { TValor(u'{' + aFotos.join(u',') + u'}') });
    return oCon_->EndTrans();
}

bool TImportVantora::importar(bool lDisco)
{
    // Counters are reset here only; the actualizar calls below add to them table after table.
    nNuevos = nModificados = nBorrados = 0;
    const QString cArticu = rutaTabla(cEmpresa, QStringLiteral("articu"));
    // An empty article file (a copy cut short) must not wipe the articles:
    // checked whether the articles are imported or only the missing ones deleted.
    const bool lBorraAusentes = lDisco && lBorrarArticulos;
    if ((lArticulos || lBorraAusentes) && !cArticu.isEmpty()) {
        TDbf t;
        if (!t.abrir(cArticu)) {
            MSGSTOP(t.error(), TITULO_ATENCION);
            return false;
        }
        // No live records stops the run before any table is touched.
        if (filasVivas(t) == 0) {
            MSGSTOP(MSG_VACIO, TITULO_ATENCION);
            return false;
        }
    }
    if (lArticulos && !cArticu.isEmpty()) {
        // The date filter is active only when dFechaMod holds a valid date.
        if (!actualizar(QStringLiteral("articu"), QStringLiteral("articu"), { QStringLiteral("codart") },
                dFechaMod.isValid()))
            return false;
    }
    // Deletions run only when lDisco is set, only when the article file exists, and only after the
    // articles have been imported.
    if (lDisco && !cArticu.isEmpty() && (lBorrarArticulos || lNoFamilia) && !borrarArticulos())
        return false;
    // The customer and price steps run only when their DBF exists; a missing file is skipped
    // without a message.
    if (lClientes && !rutaTabla(cEmpresa, QStringLiteral("cliente")).isEmpty()
        && !actualizar(QStringLiteral("cliente"), QStringLiteral("cliente"), { QStringLiteral("codigoc") }, false))
        return false;
    // Special prices are matched on the three key columns codigoc, familia and codart together.
    if (lPrecios && !rutaTabla(cEmpresa, QStringLiteral("ldtofam")).isEmpty()
        && !actualizar(QStringLiteral("ldtofam"), QStringLiteral("ldtofam"),
            { QStringLiteral("codigoc"), QStringLiteral("familia"), QStringLiteral("codart") }, false))
        return false;
    // The success message is shown even when no step was chosen.
    MSGINFO(MSG_OK, TIT_OK);
    return true;
}
