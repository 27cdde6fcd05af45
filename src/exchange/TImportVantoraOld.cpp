/*
 * Moves a company of the older DBF edition into this database, one module at a time. Each import
 * method fills one or more TDefImport descriptions: source file, target table, renamed fields,
 * fixed values, filter, record hook and rows to delete first. It then hands them to ImportDbf,
 * which maps the DBF fields to columns, runs the filter and hook on each live record and passes
 * batches to insertaLote inside one transaction per file. insertaLote writes multi-row inserts
 * under a savepoint and falls back to row-by-row inserts. Every file adds its counts and errors as
 * a TResultado to aResultados. Header-and-line documents import their headers first, read them
 * back to give each line its customer and date, and then recalculaDocumentos recomputes the header
 * totals from the lines. create must run first, since every file lookup uses the folder it sets.
 */
#include "exchange/TImportVantoraOld.h"

#include "accounting/TConta.h"
#include "accounting/TContaPGC.h"
#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "base/TRutas.h"
#include "db/TCatalogo.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TCalculoFabricaAlbcli.h"
#include "exchange/TDbf.h"
#include "shell/TDatosemp.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Turns a VAT percentage into a fraction when a VAT-included price is derived, as in 1 + 21 / 100.
const TDecimal CIEN_IMPORT(100);

using TRegistro = TImportVantoraOld::TRegistro;

// A value brought to the kind of its column; a DBF blank becomes the
// column's empty value.
TValor valorColumna(const TValor& v, const TDefCampo& c)
{
    // The value is converted by the column's type letter: C and M to text, N to decimal, D to
    // date, L to logical; any other type passes unchanged.
    const QString cTipo(c.cTipo);
    if (v.esNulo())
        return TValor::blanco(cTipo, 0);
    switch (c.cTipo.unicode()) {
    case 'C':
    case 'M':
        return v.tipo() == TValor::Tipo::Texto || v.tipo() == TValor::Tipo::Memo ? v : TValor(v.toTexto());
    case 'N':
        return v.tipo() == TValor::Tipo::Decimal ? v : TValor(v.toDecimal());
    case 'D':
        return v.tipo() == TValor::Tipo::Fecha ? v : TValor(v.toFecha());
    case 'L':
        return TValor(v.toLogico());
    default:
        return v;
    }
}

QString clave(const TValor& serie, const TValor& numero)
{
    // Example: the series " A" and the number 12.0 give "A|12". The same shape is built from SQL
    // values and from the DBF values of a record, so lines find their headers. It differs from the
    // padded keys that mapaDbf builds.
    return serie.toTexto().trimmed() + u'|' + QString::number(numero.toDecimal().toLongLong());
}

// "CIERRE-R" is tested before "CIERRE" because it contains it. Text matching neither test, nor
// "INICIAL", gives "1".
QString tipoAsiento(const QString& cDocasi)
{
    const QString c = cDocasi.toUpper();
    if (c.contains(u"INICIAL"))
        return QStringLiteral("0");
    if (c.contains(u"CIERRE-R"))
        return QStringLiteral("2");
    if (c.contains(u"CIERRE"))
        return QStringLiteral("3");
    return QStringLiteral("1");
}

// "AB000123" -> series "AB", number 123. False (nothing set) when what
// follows the series is not a number: the caller keeps the text.
bool partirReferencia(const QString& c, TRegistro& r, const char* cSerie, const char* cNumero)
{
    // The part after the first two characters must be 1 to 6 digits once trimmed. "AB000123" sets
    // the series "AB" and the number 123, while "AB12X" returns false and leaves the record as it
    // was.
    static const QRegularExpression reNumero(QStringLiteral("^[0-9]{1,6}$"));
    const QString cNum = c.mid(2).trimmed();
    if (!reNumero.match(cNum).hasMatch())
        return false;
    r[QString::fromLatin1(cSerie)] = TValor(c.left(2).trimmed());
    r[QString::fromLatin1(cNumero)] = TValor(TDecimal::val(cNum));
    return true;
}

} // namespace

// One summary line: the label followed by the inserted, duplicate, refused and skipped counts.
QString TImportVantoraOld::TResultado::texto() const
{
    return cEtiqueta + QStringLiteral(": ") + QString::number(nInsertadas) + QStringLiteral(" importados, ")
        + QString::number(nDuplicadas) + QStringLiteral(" duplicados, ") + QString::number(nRechazadas)
        + QStringLiteral(" rechazados, ") + QString::number(nSaltadas) + QStringLiteral(" omitidos");
}

TImportVantoraOld::TImportVantoraOld(TPGconnection* oCon, const TDatosemp* oEmpresa)
    : oCon_(oCon), oEmpresa_(oEmpresa)
{
}

void TImportVantoraOld::create(const QString& cPath, const QString& cEmpresa)
{
    // The company folder is looked up under the data folder and ends with a slash; every rutaDbf
    // call searches it.
    cPathDatos_ = BUSCARFICHERO(QDir(RUTADATOS(cPath)).absolutePath(), cEmpresa.trimmed()) + u'/';
}

QString TImportVantoraOld::rutaDbf(const QString& cTabla) const
{
    // An empty result means the table has no file in the company folder.
    const QString r = BUSCARFICHERO(QDir(cPathDatos_).absolutePath(), cTabla + QStringLiteral(".dbf"));
    return QFileInfo::exists(r) ? r : QString();
}

// Runs one statement with its parameters on a fresh query and returns whether it succeeded.
bool TImportVantoraOld::ejecuta(const QString& cSql, const QList<TValor>& aParams)
{
    TQuery q(oCon_);
    return q.Query(cSql, aParams);
}

// The key joins the listed fields, each followed by "|". Numbers become integers left-padded with
// zeros to nAnchoNumero, and texts are trimmed, so with a width of 6, "A " and 45 give
// "A|000045|". A later record with the same key replaces the earlier one. A file that cannot be
// opened, or a missing field, gives an empty map.
QHash<QString, TValor> TImportVantoraOld::mapaDbf(const QString& cTabla, const QStringList& aClave,
    const QString& cCampo, int nAnchoNumero) const
{
    QHash<QString, TValor> m;
    TDbf t;
    if (!t.abrir(rutaDbf(cTabla)))
        return m;
    QList<int> aIdx;
    for (const QString& c : aClave)
        aIdx << t.campo(c);
    const int nCampo = t.campo(cCampo);
    if (nCampo < 0 || aIdx.contains(-1))
        return m;
    for (int r = 1; t.ir(r); ++r) {
        if (t.borrado())
            continue;
        QString k;
        for (int i : aIdx) {
            const TValor v = t.valor(i);
            k += v.tipo() == TValor::Tipo::Decimal ? QString::number(v.toDecimal().toLongLong()).rightJustified(nAnchoNumero, u'0')
                                                   : v.toTexto().trimmed();
            k += u'|';
        }
        m.insert(k, t.valor(nCampo));
    }
    return m;
}

bool TImportVantoraOld::insertaLote(const QString& cTabla, QList<TRegistro>& aLote, TResultado& res)
{
    // An empty batch returns true without looking the table up.
    if (aLote.isEmpty())
        return true;
    const TDefTabla* def = TCatalogo::tabla(cTabla);
    if (!def)
        return false;
    // Rows with the same columns go together.
    while (!aLote.isEmpty()) {
        // Rows are taken from the front while their sorted column set equals the first row's, up
        // to nLote. For example, rows with {a,b}, {a,b} and {a,c} make one statement of two rows
        // and then one of a single row.
        QStringList aCols = aLote.first().keys();
        std::sort(aCols.begin(), aCols.end());
        qsizetype n = 0;
        while (n < aLote.size() && n < nLote) {
            QStringList k = aLote[n].keys();
            std::sort(k.begin(), k.end());
            if (k != aCols)
                break;
            ++n;
        }
        // The rows sent are removed from the caller's list, so each call leaves aLote empty.
        const QList<TRegistro> aFilas = aLote.mid(0, n);
        aLote.remove(0, n);
        QList<const TDefCampo*> aDefs;
        for (const QString& c : aCols)
            aDefs << def->campo(c);
        // Placeholders are numbered across all rows: two rows of three columns give
        // ($1,$2,$3),($4,$5,$6). Each value is converted to its column's type as it is bound.
        auto sentencia = [&](qsizetype nFilas, QList<TValor>& aParams, qsizetype nDesde) {
            QStringList aValores;
            int p = 1;
            for (qsizetype f = 0; f < nFilas; ++f) {
                QStringList aMarcas;
                for (int c = 0; c < aCols.size(); ++c) {
                    aMarcas << u'$' + QString::number(p++);
                    aParams << valorColumna(aFilas[nDesde + f].value(aCols[c]), *aDefs[c]);
                }
                aValores << u'(' + aMarcas.join(u',') + u')';
            }
            return QStringLiteral("INSERT INTO ") + def->nombreSQL() + QStringLiteral(" (") + aCols.join(u',')
                + QStringLiteral(") VALUES ") + aValores.join(u',') + QStringLiteral(" ON CONFLICT DO NOTHING");
        };
        QList<TValor> aParams;
        const QString cSql = sentencia(aFilas.size(), aParams, 0);
        TQuery q(oCon_);
        // The savepoint lets a failed multi-row insert be undone without aborting the file's outer
        // transaction.
        const QString sp = oCon_->Savepoint();
        if (q.Query(cSql, aParams)) {
            oCon_->ReleaseSavepoint(sp);
            res.nInsertadas += int(q.nRowsAffected());
            // ON CONFLICT DO NOTHING skips existing keys, so the rows sent minus the rows inserted
            // are counted as duplicates.
            res.nDuplicadas += int(aFilas.size() - q.nRowsAffected());
            continue;
        }
        // After undoing to the savepoint, each row is retried alone under its own savepoint, so
        // one bad row does not cost the others.
        oCon_->DeshacerHastaSavepoint(sp);
        // Row by row: only the refused rows are lost.
        for (qsizetype f = 0; f < aFilas.size(); ++f) {
            QList<TValor> a1;
            const QString c1 = sentencia(1, a1, f);
            TQuery q1(oCon_);
            const QString sp1 = oCon_->Savepoint();
            if (q1.Query(c1, a1)) {
                oCon_->ReleaseSavepoint(sp1);
                res.nInsertadas += int(q1.nRowsAffected());
                // 1 minus the rows affected is 0 for an inserted row and 1 for a conflict.
                res.nDuplicadas += int(1 - q1.nRowsAffected());
            } else {
                oCon_->DeshacerHastaSavepoint(sp1);
                ++res.nRechazadas;
                // At most 50 error texts are kept per result; the refused count keeps growing past
                // that.
                if (res.aErrores.size() < 50)
                    res.aErrores << q1.cError();
            }
        }
    }
    // Refused rows do not make it return false; only a table unknown to the catalogue does.
    return true;
}

bool TImportVantoraOld::ImportDbf(const TDefImport& d)
{
    // Without a target table the DBF name is used, and either is lower-cased.
    const QString cTabla = (d.cTabla.isEmpty() ? d.cDbf : d.cTabla).toLower();
    TResultado res;
    res.cEtiqueta = d.cEtiqueta.isEmpty() ? cTabla : d.cEtiqueta;
    const TDefTabla* def = TCatalogo::tabla(cTabla);
    TDbf t;
    const QString cRuta = rutaDbf(d.cDbf);
    // A table unknown to the catalogue, a missing file or a failed open adds a result with its
    // error and returns false before anything is changed.
    if (!def || cRuta.isEmpty() || !t.abrir(cRuta)) {
        res.aErrores << QStringLiteral("No se puede abrir ") + d.cDbf + QStringLiteral(".dbf")
                + (t.error().isEmpty() ? QString() : QStringLiteral(": ") + t.error());
        aResultados << res;
        return false;
    }
    QHash<QString, QString> aRen;
    // Renames are keyed by the upper-cased field name without its prefix; the new column names are
    // lower-cased.
    for (const auto& [o, n] : d.aRenombres)
        aRen.insert(o.toUpper(), n.toLower());
    // DBF field -> column; fields without a column are left out.
    QList<QPair<int, QString>> aMapa;
    for (int i = 0; i < t.campos().size(); ++i) {
        // Example: "C_NUMFACCL" becomes "NUMFACCL". A rename to "numfac" is used when given,
        // otherwise "numfaccl", and the field is kept only if the table has that column.
        const QString cViejo = t.campos()[i].cNombre.mid(2).toUpper();
        const QString cCol = aRen.value(cViejo, cViejo.toLower());
        if (def->campo(cCol))
            aMapa << qMakePair(i, cCol);
    }
    // A table none of whose fields is a column here is not this table's
    // file: nothing would be written but empty rows.
    if (aMapa.isEmpty() && d.aFijos.isEmpty()) {
        res.aErrores << MSG_SIN_CAMPOS.arg(d.cDbf + QStringLiteral(".dbf"), cTabla);
        aResultados << res;
        return false;
    }
    const bool lAvisos = oCon_->lShowMsgErroresInternos;
    oCon_->lShowMsgErroresInternos = false;
    oCon_->BeginTrans();
    // cBorrarDonde takes precedence over lVaciar. Either deletion runs inside the transaction, so
    // a rollback brings the rows back; TRUNCATE also restarts the identity.
    if (!d.cBorrarDonde.isEmpty())
        ejecuta(QStringLiteral("DELETE FROM ") + def->nombreSQL() + QStringLiteral(" WHERE ") + d.cBorrarDonde);
    else if (d.lVaciar)
        ejecuta(QStringLiteral("TRUNCATE TABLE ") + def->nombreSQL() + QStringLiteral(" RESTART IDENTITY"));
    QList<TRegistro> aLote;
    const int nTotal = t.numRegistros();
    for (int n = 1; t.ir(n); ++n) {
        // Every 200 record numbers, the progress text is updated and pending events are processed
        // so the window keeps responding.
        if (n % 200 == 0) {
            if (bTexto)
                bTexto(res.cEtiqueta + u' ' + QString::number(n) + QStringLiteral(" de ") + QString::number(nTotal));
            UI().procesarEventos();
        }
        if (t.borrado())
            continue;
        ++res.nLeidas;
        // A record the filter rejects is counted as skipped and is not passed to the hook.
        if (d.bFiltro && !d.bFiltro(t)) {
            ++res.nSaltadas;
            continue;
        }
        TRegistro r;
        for (const auto& [i, c] : aMapa)
            r.insert(c, t.valor(i));
        // Fixed values are inserted after the mapped fields, so they replace a mapped value with
        // the same name.
        for (const auto& [c, v] : d.aFijos)
            r.insert(c.toLower(), v);
        QString cError;
        // The hook may change the row. When it returns false, the record is skipped and its reason
        // is logged and reported with its record number.
        if (d.bHook && !d.bHook(t, r, cError)) {
            ++res.nSaltadas;
            const QString cLinea = res.cEtiqueta + QStringLiteral(" registro ") + QString::number(n)
                + QStringLiteral(": ") + cError;
            LOGTXT(QStringLiteral("Importación Vantora 2000: ") + cLinea);
            if (res.aErrores.size() < 50)
                res.aErrores << cLinea;
            continue;
        }
        // Keys that are not columns of the table, such as ones a hook added, are removed before
        // the row is batched.
        for (auto it = r.begin(); it != r.end();)
            it = def->campo(it.key()) ? std::next(it) : r.erase(it);
        aLote << r;
        // insertaLote empties the batch, so it grows again from zero.
        if (aLote.size() >= nLote)
            insertaLote(cTabla, aLote, res);
    }
    // The last batch is written even when it is shorter than nLote.
    insertaLote(cTabla, aLote, res);
    // Every row refused: the file is not what this table holds, and the
    // rows emptied above come back.
    const bool lTodoRechazado = res.nRechazadas > 0 && res.nInsertadas == 0 && res.nDuplicadas == 0;
    bool lOk = false;
    if (lTodoRechazado)
        oCon_->RollBack();
    else
        lOk = oCon_->EndTrans();
    oCon_->lShowMsgErroresInternos = lAvisos;
    // Both a rollback and a failed commit put the note that the table stays as it was first among
    // the errors.
    if (!lOk)
        res.aErrores.prepend(QStringLiteral("No se ha podido guardar la tabla ") + cTabla
                             + QStringLiteral(": queda como estaba"));
    aResultados << res;
    return lOk;
}

// ------------------------------------------------------------------ modules

bool TImportVantoraOld::importFichas()
{
    // Each entry names the DBF, the target table and the label. Entries whose file or catalogue
    // table is missing are skipped, and each of the others runs as its own ImportDbf.
    struct T {
        const char *cDbf, *cTabla, *cEtiqueta;
    };
    const T aTablas[] = { { "articu", "articu", "Artículos" }, { "escanda", "escanda", "Escanda" },
        { "linesc", "linesc", "linesc" }, { "familia", "familias", "Familia" }, { "cliente", "cliente", "Cliente" },
        { "contactc", "contactosc", "Contactc" }, { "ldtofam", "ldtofam", "DtoFam" },
        { "provee", "provee", "Provee" }, { "contactp", "contactosp", "Contactp" }, { "vende", "vende", "Vende" },
        { "lvende", "lvende", "Vende" }, { "banco", "banco", "Bancos" }, { "cierrac", "cierrac", "Cierres Caja" },
        { "hobra", "hobra", "Obras" }, { "remesa", "remesa", "Remesas" },
        { "datosemp", "datosemp", "Datos de Empresa" } };
    for (const T& x : aTablas) {
        if (rutaDbf(QString::fromLatin1(x.cDbf)).isEmpty() || !TCatalogo::tabla(QString::fromLatin1(x.cTabla)))
            continue;
        TDefImport d;
        d.cDbf = QString::fromLatin1(x.cDbf);
        d.cTabla = QString::fromLatin1(x.cTabla);
        d.cEtiqueta = QString::fromUtf8(x.cEtiqueta);
        ImportDbf(d);
    }

    // Supplier codes and prices from the three supplier slots of each article.
    TDbf a;
    if (a.abrir(rutaDbf(QStringLiteral("articu")))) {
        TResultado rc, rp;
        rc.cEtiqueta = QStringLiteral("Cod.Prov. y precios");
        rp.cEtiqueta = QStringLiteral("Precios de proveedor");
        // Both tables are truncated in the same transaction as the inserts that refill them.
        oCon_->BeginTrans();
        ejecuta(QStringLiteral("TRUNCATE TABLE codigop RESTART IDENTITY"));
        ejecuta(QStringLiteral("TRUNCATE TABLE pdtofam RESTART IDENTITY"));
        QList<TRegistro> aCod, aPre;
        for (int n = 1; a.ir(n); ++n) {
            if (a.borrado())
                continue;
            const QString cArt = a.valor(QStringLiteral("C_CODART")).toTexto().trimmed();
            for (int k = 1; k <= 3; ++k) {
                const QString cProv = a.valor(QStringLiteral("C_PROV%1").arg(k)).toTexto().trimmed();
                if (cProv.isEmpty())
                    continue;
                aCod << TRegistro{ { QStringLiteral("codigop"), TValor(cProv) },
                    { QStringLiteral("sucod"), TValor(a.valor(QStringLiteral("C_COD%1").arg(k)).toTexto().trimmed()) },
                    { QStringLiteral("codart"), TValor(cArt) } };
                const TDecimal nDto = a.valor(QStringLiteral("C_DTOC%1").arg(k)).toDecimal();
                const TDecimal nPc = a.valor(QStringLiteral("C_PC%1").arg(k)).toDecimal();
                if (!nDto.isZero() || !nPc.isZero())
                    aPre << TRegistro{ { QStringLiteral("codigop"), TValor(cProv) },
                        { QStringLiteral("codart"), TValor(cArt) }, { QStringLiteral("dtofam"), TValor(nDto) },
                        { QStringLiteral("pvpfam"), TValor(nPc) } };
            }
            // The check runs after each article, which can add up to three rows, so a batch may
            // pass nLote slightly; insertaLote still sends at most nLote rows per statement.
            if (aCod.size() >= nLote)
                insertaLote(QStringLiteral("codigop"), aCod, rc);
            if (aPre.size() >= nLote)
                insertaLote(QStringLiteral("pdtofam"), aPre, rp);
        }
        insertaLote(QStringLiteral("codigop"), aCod, rc);
        insertaLote(QStringLiteral("pdtofam"), aPre, rp);
        oCon_->EndTrans();
        aResultados << rc << rp;
    }
    // Multiple barcodes.
    TDbf b;
    const QString cBarras = rutaDbf(QStringLiteral("cbarras"));
    // An existing barcode file that cannot be opened is reported as its own result; a missing file
    // adds nothing.
    if (!cBarras.isEmpty() && !b.abrir(cBarras)) {
        TResultado rb;
        rb.cEtiqueta = QStringLiteral("C.Barras Múltiples");
        rb.aErrores << QStringLiteral("No se puede abrir cbarras.dbf: ") + b.error();
        aResultados << rb;
    } else if (!cBarras.isEmpty()) {
        TResultado rb;
        rb.cEtiqueta = QStringLiteral("C.Barras Múltiples");
        oCon_->BeginTrans();
        ejecuta(QStringLiteral("TRUNCATE TABLE cbarras RESTART IDENTITY"));
        QList<TRegistro> aCb;
        const int nArt = b.campo(QStringLiteral("C_CODART"));
        const int nBarras = b.campo(QStringLiteral("C_CODART2")) >= 0 ? b.campo(QStringLiteral("C_CODART2"))
                                                                       : b.campo(QStringLiteral("C_CBARRAS"));
        for (int n = 1; b.ir(n); ++n) {
            if (b.borrado())
                continue;
            aCb << TRegistro{ { QStringLiteral("codart"), TValor(b.valor(nArt).toTexto().trimmed()) },
                { QStringLiteral("linea"), TValor(0) },
                { QStringLiteral("codart2"), TValor(b.valor(nBarras).toTexto().trimmed()) } };
            if (aCb.size() >= nLote)
                insertaLote(QStringLiteral("cbarras"), aCb, rb);
        }
        insertaLote(QStringLiteral("cbarras"), aCb, rb);
        oCon_->EndTrans();
        aResultados << rb;
    }
    return true;
}

bool TImportVantoraOld::importConta()
{
    // Maps each entry number to its document text, so each entry line can take the type of its
    // entry.
    const QHash<QString, TValor> aDocasi = mapaDbf(QStringLiteral("asiento"), { QStringLiteral("C_NASI") },
        QStringLiteral("C_DOCASI"));
    // The fiscal year is the two-digit year of C_FASI, so 2019 gives "19"; an invalid date gives
    // an empty text.
    auto ejercicio = [](const TDbf& t, TRegistro& r) {
        const QDate d = t.valor(QStringLiteral("C_FASI")).toFecha();
        r[QStringLiteral("ejercicio")] = TValor(d.isValid() ? QString::number(d.year() % 100).rightJustified(2, u'0')
                                                             : QString());
    };
    TDefImport dAsi;
    dAsi.cDbf = QStringLiteral("asiento");
    dAsi.cEtiqueta = QStringLiteral("Asientos");
    dAsi.bHook = [ejercicio](const TDbf& t, TRegistro& r, QString&) {
        // vieneasi is trimmed before its spaces become zeros, so only inner spaces change: "A 12"
        // becomes "A012".
        r[QStringLiteral("tipoasi")] = TValor(tipoAsiento(t.valor(QStringLiteral("C_DOCASI")).toTexto()));
        ejercicio(t, r);
        r[QStringLiteral("vieneasi")] = TValor(r.value(QStringLiteral("vieneasi")).toTexto().trimmed().replace(u' ', u'0'));
        return true;
    };
    TDefImport dApu;
    dApu.cDbf = QStringLiteral("apunte");
    dApu.cEtiqueta = QStringLiteral("Apuntes");
    dApu.bHook = [ejercicio, aDocasi](const TDbf& t, TRegistro& r, QString&) {
        // The key is built like mapaDbf's: the number padded to six digits followed by "|", so
        // entry 123 becomes "000123|". A line whose entry is not found gets type "1".
        const QString k = QString::number(t.valor(QStringLiteral("C_NASI")).toDecimal().toLongLong()).rightJustified(6, u'0')
            + u'|';
        r[QStringLiteral("tipoasi")] = TValor(tipoAsiento(aDocasi.value(k).toTexto()));
        ejercicio(t, r);
        return true;
    };
    // Both files are imported even when the first fails; the result is true only when both
    // succeed.
    const bool l1 = ImportDbf(dAsi);
    const bool l2 = ImportDbf(dApu);
    return l1 && l2;
}

bool TImportVantoraOld::importCC(bool lSoloApuntes)
{
    // Without lSoloApuntes the whole account plan file is imported and nothing else is done.
    if (!lSoloApuntes) {
        TDefImport d;
        d.cDbf = QStringLiteral("cuentas");
        d.cEtiqueta = QStringLiteral("Cuentas");
        return ImportDbf(d);
    }
    // Company data is needed to build the accounting object, so without it nothing is done.
    if (!oEmpresa_)
        return false;
    // Account descriptions of the old plan, keyed by the account followed by "|".
    const QHash<QString, TValor> aPlan = mapaDbf(QStringLiteral("cuentas"), { QStringLiteral("C_CCONTA") },
        QStringLiteral("C_DESCONTA"));
    TQuery q(oCon_);
    // Each distinct account of the entry lines longer than four characters, with the largest
    // customer name and the largest supplier name that use that account.
    if (!q.Query(QStringLiteral(
            "SELECT DISTINCT trim(a.cconta), (SELECT max(c.rsocialc) FROM cliente c WHERE trim(c.cuentac) = "
            "trim(a.cconta)), (SELECT max(p.rsocialp) FROM provee p WHERE trim(p.cuentap) = trim(a.cconta)) FROM apunte a "
            "WHERE length(trim(a.cconta)) > 4 ORDER BY 1")))
        return false;
    TConta oConta(oCon_, *oEmpresa_);
    TResultado res;
    res.cEtiqueta = QStringLiteral("Cuentas de los apuntes");
    for (int i = 0; i < q.nRows(); ++i) {
        const QString c = q.valor(i, 0).toTexto();
        QString cNombre;
        // Accounts starting with 430 take the customer name, and those starting with 400 or 410
        // the supplier name; any other account, or an empty name, takes the old plan's
        // description.
        if (c.startsWith(u"430"))
            cNombre = q.valor(i, 1).toTexto().trimmed();
        else if (c.startsWith(u"400") || c.startsWith(u"410"))
            cNombre = q.valor(i, 2).toTexto().trimmed();
        if (cNombre.isEmpty())
            cNombre = aPlan.value(c + u'|').toTexto().trimmed();
        // Each account that checkCuentaPlan accepts counts as inserted and each it refuses as
        // refused.
        if (oConta.pgc().checkCuentaPlan(c, cNombre))
            ++res.nInsertadas;
        else
            ++res.nRechazadas;
    }
    aResultados << res;
    return true;
}

bool TImportVantoraOld::importFaccli()
{
    // Only the sales due dates and collections go: the payments of module 7
    // and the cash movements of module 10 stay.
    oCon_->BeginTrans();
    // These deletions commit on their own before the invoices are imported, so they stay even when
    // a later step fails.
    ejecuta(QStringLiteral("DELETE FROM vencimientos WHERE ") + DONDE_VTOS_VENTAS);
    ejecuta(QStringLiteral("DELETE FROM histcobpag WHERE ") + DONDE_COBROS_VENTAS);
    oCon_->EndTrans();
    // The company's cash code goes on every ticket's due date and collection; without company data
    // it is empty.
    const QString cCaja = oEmpresa_ ? oEmpresa_->p_caja.trimmed() : QString();

    // Tickets (a cash-close reference) bring their due date and payments.
    QList<TRegistro> aVtos, aCobros;
    TDefImport d;
    d.cDbf = QStringLiteral("faccli");
    d.cEtiqueta = QStringLiteral("Fras. de Venta");
    d.aRenombres = { { QStringLiteral("SERIE"), QStringLiteral("seriefac") },
        { QStringLiteral("NUMFACCL"), QStringLiteral("numfac") } };
    d.aFijos = { { QStringLiteral("tipodoc"), TValor(QStringLiteral("SV")) } };
    // Only a record with a cash-close reference is a ticket; any other record passes unchanged. A
    // ticket adds one due-date row, number 1, with its total, paid and pending amounts. Its state
    // is "L" when nothing is pending and "P" otherwise.
    d.bHook = [&aVtos, &aCobros, cCaja](const TDbf& t, TRegistro& r, QString&) {
        if (t.valor(QStringLiteral("C_CAJACIER")).toTexto().trimmed().isEmpty())
            return true;
        r[QStringLiteral("modulo")] = TValor(QStringLiteral("TPV"));
        const TValor uSerie = r.value(QStringLiteral("seriefac"));
        const TValor uNum = r.value(QStringLiteral("numfac"));
        const TValor uFecha = r.value(QStringLiteral("ffaccl"));
        const TValor uCli = r.value(QStringLiteral("codigoc"));
        const TDecimal nTotal = r.value(QStringLiteral("tfaccl")).toDecimal();
        const TDecimal nCobrado = t.valor(QStringLiteral("C_COBRADO")).toDecimal();
        const TDecimal nPend = t.valor(QStringLiteral("C_PENDIENT")).toDecimal();
        aVtos << TRegistro{ { QStringLiteral("tipodoc"), TValor(QStringLiteral("SV")) },
            { QStringLiteral("seriefac"), uSerie }, { QStringLiteral("numfac"), uNum },
            { QStringLiteral("nvto"), TValor(1) }, { QStringLiteral("fvto"), uFecha },
            { QStringLiteral("ptsvto"), TValor(nTotal) }, { QStringLiteral("ptscobra"), TValor(nCobrado) },
            { QStringLiteral("ptsultco"), TValor(nCobrado) }, { QStringLiteral("fultcob"), uFecha },
            { QStringLiteral("ccclipro"), uCli }, { QStringLiteral("ccaja"), TValor(cCaja) },
            { QStringLiteral("ptspend"), TValor(nPend) }, { QStringLiteral("tipocobr"), TValor(QStringLiteral("E")) },
            { QStringLiteral("descobro"), TValor(QStringLiteral("TPV")) },
            { QStringLiteral("sitvto"), TValor(nPend.isZero() ? QStringLiteral("L") : QStringLiteral("P")) } };
        // Adds one collection row for one means of payment, with the ticket's series, number,
        // date, customer and cash code.
        auto pago = [&](const TDecimal& nImporte, const QString& cObserva, const QString& cForma) {
            aCobros << TRegistro{ { QStringLiteral("tipodoc"), TValor(QStringLiteral("SV")) },
                { QStringLiteral("seriefac"), uSerie }, { QStringLiteral("numfac"), uNum },
                { QStringLiteral("nvto"), TValor(1) }, { QStringLiteral("fechacob"), uFecha },
                { QStringLiteral("ptsvto"), TValor(nTotal) }, { QStringLiteral("ptscobra"), TValor(nImporte) },
                { QStringLiteral("ccclipro"), uCli }, { QStringLiteral("ccaja"), TValor(cCaja) },
                { QStringLiteral("observa"), TValor(cObserva) }, { QStringLiteral("fpagotpv"), TValor(cForma) },
                { QStringLiteral("modulo"), TValor(QStringLiteral("TPV")) } };
        };
        const TDecimal nEfectivo = t.valor(QStringLiteral("C_EFECTIVO")).toDecimal();
        // The cash collected is the cash handed over minus the change: 50 handed with 12.30 change
        // records 37.70.
        if (!nEfectivo.isZero())
            pago(nEfectivo - t.valor(QStringLiteral("C_CAMBIO")).toDecimal(), QStringLiteral("Cobro TPV Efectivo"),
                QStringLiteral("Efectivo"));
        const TDecimal nTarjeta = t.valor(QStringLiteral("C_TARJETA")).toDecimal();
        if (!nTarjeta.isZero())
            pago(nTarjeta, QStringLiteral("Cobro TPV Tarjeta"), QStringLiteral("Tarjeta"));
        return true;
    };
    // When the invoices fail, the due dates and collections gathered by the hook are not written.
    if (!ImportDbf(d))
        return false;
    {
        TResultado rv, rc;
        rv.cEtiqueta = QStringLiteral("Vencimientos de tickets");
        rc.cEtiqueta = QStringLiteral("Cobros de tickets");
        oCon_->BeginTrans();
        // Due dates and collections are written in their own transaction, after the invoices have
        // been committed.
        insertaLote(QStringLiteral("vencimientos"), aVtos, rv);
        insertaLote(QStringLiteral("histcobpag"), aCobros, rc);
        if (bTexto)
            bTexto(QStringLiteral("Actualizando resto de datos"));
        // A close reference is a series and a number; one that is not keeps
        // its text in cajacier only and is reported.
        ejecuta(QStringLiteral("UPDATE faccli SET modulo='TPV' WHERE cajacier<>''"));
        // The first two characters of cajacier become the close series, and the rest becomes the
        // number when it is 1 to 6 digits once trimmed. For example, "AB 00045" gives series "AB"
        // and number 45; any other reference is listed by the query below.
        ejecuta(QStringLiteral("UPDATE faccli SET seriecierre=substring(cajacier,1,2), "
                               "numcierre=trim(substring(cajacier,3))::numeric WHERE cajacier<>'' AND "
                               "trim(substring(cajacier,3)) ~ '^[0-9]{1,6}$'"));
        TQuery m(oCon_);
        if (m.Query(QStringLiteral("SELECT trim(seriefac) || ' ' || numfac || ': cierre \"' || trim(cajacier) || '\"' FROM "
                                   "faccli WHERE cajacier<>'' AND NOT trim(substring(cajacier,3)) ~ '^[0-9]{1,6}$' "
                                   "ORDER BY seriefac, numfac")))
            for (int i = 0; i < m.nRows(); ++i)
                rc.aErrores << QStringLiteral("Ticket ") + m.valor(i, 0).toTexto()
                        + QStringLiteral(" no es serie y número; queda sin cierre");
        oCon_->EndTrans();
        aResultados << rv << rc;
    }

    // Invoice lines: customer and date of their invoice, the delivery note they came from.
    QHash<QString, QPair<TValor, TValor>> aFras;
    {
        TQuery q(oCon_);
        // Each sales invoice is keyed by clave, so a series stored with padding still matches the
        // trimmed DBF series of its lines.
        if (q.Query(QStringLiteral("SELECT seriefac, numfac, codigoc, ffaccl FROM faccli WHERE tipodoc='SV'")))
            for (int i = 0; i < q.nRows(); ++i)
                aFras.insert(clave(q.valor(i, 0), q.valor(i, 1)), qMakePair(q.valor(i, 2), q.valor(i, 3)));
    }
    TDefImport l;
    l.cDbf = QStringLiteral("lfaccli");
    l.cTabla = QStringLiteral("lineasdoc");
    l.cEtiqueta = QStringLiteral("Lineas de Fras. de Venta");
    l.cBorrarDonde = DONDE_LINEAS_FRAS_VENTA;
    l.aRenombres = { { QStringLiteral("SERIE"), QStringLiteral("seriefac") },
        { QStringLiteral("NUMFACCL"), QStringLiteral("numfac") }, { QStringLiteral("LINEA"), QStringLiteral("lineafra") },
        { QStringLiteral("NALBARAN"), QStringLiteral("escanda") } };
    l.bHook = [&aFras](const TDbf&, TRegistro& r, QString&) {
        r[QStringLiteral("tipodoc")] = TValor(QStringLiteral("SV"));
        const TDecimal nIva = r.value(QStringLiteral("iva")).toDecimal();
        // Example: a price of 10 with 21 % VAT gives 10 × 1.21 = 12.10; the line total is derived
        // the same way.
        r[QStringLiteral("precioii")] = TValor(r.value(QStringLiteral("precio")).toDecimal() * (1 + nIva / CIEN_IMPORT));
        r[QStringLiteral("tlineaii")] = TValor(r.value(QStringLiteral("tlinea")).toDecimal() * (1 + nIva / CIEN_IMPORT));
        const QString cAlb = r.value(QStringLiteral("escanda")).toTexto().trimmed();
        // A line that came from a delivery note takes the note's series from the first two
        // characters and its number from the next six. The invoice line number is used as its
        // line, and escanda is cleared. A line without a note gets line -999.
        if (!cAlb.isEmpty()) {
            r[QStringLiteral("seriealb")] = TValor(cAlb.left(2).trimmed());
            r[QStringLiteral("numalb")] = TValor(TDecimal::val(cAlb.mid(2, 6).trimmed()));
            r[QStringLiteral("linea")] = r.value(QStringLiteral("lineafra"));
            r[QStringLiteral("escanda")] = TValor(QString());
        } else {
            r[QStringLiteral("seriealb")] = TValor(QString());
            r[QStringLiteral("numalb")] = TValor(0);
            r[QStringLiteral("linea")] = TValor(-999);
        }
        // A line whose invoice was not found gets a null customer and an empty date.
        const auto f = aFras.value(clave(r.value(QStringLiteral("seriefac")), r.value(QStringLiteral("numfac"))));
        r[QStringLiteral("codigoclipro")] = f.first;
        r[QStringLiteral("fechamov")] = f.second.esNulo() ? TValor(QDate()) : f.second;
        return true;
    };
    ImportDbf(l);

    // Due dates and collections: the ledger account becomes the customer's code
    // when exactly one customer has it.
    QHash<QString, QString> aCuentas;
    {
        TQuery q(oCon_);
        // An account becomes a customer code only when exactly one customer has it, so an account
        // shared by several customers stays as it is.
        if (q.Query(QStringLiteral("SELECT trim(cuentac), min(codigoc) FROM cliente WHERE trim(cuentac)<>'' "
                                   "GROUP BY 1 HAVING count(*)=1")))
            for (int i = 0; i < q.nRows(); ++i)
                aCuentas.insert(q.valor(i, 0).toTexto(), q.valor(i, 1).toTexto().trimmed());
    }
    const auto hookCuenta = [aCuentas](const TDbf&, TRegistro& r, QString&) {
        const QString c = r.value(QStringLiteral("ccclipro")).toTexto().trimmed();
        if (aCuentas.contains(c))
            r[QStringLiteral("ccclipro")] = TValor(aCuentas.value(c));
        return true;
    };
    // These files are not emptied before import; their sales rows were deleted at the start of
    // this method.
    for (const auto& [cDbf, cTabla, cEtiqueta] :
        { std::tuple{ "vtocob", "vencimientos", "Vencimientos de Cobros" }, std::tuple{ "histcob", "histcobpag", "Cobros" } }) {
        TDefImport v;
        v.cDbf = QString::fromLatin1(cDbf);
        v.cTabla = QString::fromLatin1(cTabla);
        v.cEtiqueta = QString::fromUtf8(cEtiqueta);
        v.lVaciar = false;
        v.aRenombres = { { QStringLiteral("SERIE"), QStringLiteral("seriefac") },
            { QStringLiteral("NUMFACCL"), QStringLiteral("numfac") }, { QStringLiteral("CCCLI"), QStringLiteral("ccclipro") } };
        v.aFijos = { { QStringLiteral("tipodoc"), TValor(QStringLiteral("SV")) } };
        v.bHook = hookCuenta;
        ImportDbf(v);
    }
    return true;
}

// The header file is imported first, and its lines are imported only when that succeeds.
bool TImportVantoraOld::importCabLineas(const QString& cTipodoc, const TDefImport& dCab, TDefImport dLin,
    const QString& cCabTabla, const QString& cSerie, const QString& cNum, const QString& cCliPro,
    const QString& cFecha, const QString& cFechaCab)
{
    if (!ImportDbf(dCab))
        return false;
    QHash<QString, QPair<TValor, TValor>> aCab;
    {
        TQuery q(oCon_);
        // Column and table names are put into the SQL text, and only the document kind is bound;
        // each header is keyed by clave for its lines.
        if (q.Query(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE tipodoc=$1").arg(cSerie, cNum, cCliPro, cFechaCab, cCabTabla),
                { TValor(cTipodoc) }))
            for (int i = 0; i < q.nRows(); ++i)
                aCab.insert(clave(q.valor(i, 0), q.valor(i, 1)), qMakePair(q.valor(i, 2), q.valor(i, 3)));
    }
    // The common fields are filled first and the caller's own hook runs last; a line is skipped
    // only when that hook returns false.
    const THook bPropio = dLin.bHook;
    dLin.bHook = [=](const TDbf& t, TRegistro& r, QString& e) {
        r[QStringLiteral("tipodoc")] = TValor(cTipodoc);
        const TDecimal nIva = r.value(QStringLiteral("iva")).toDecimal();
        r[QStringLiteral("precioii")] = TValor(r.value(QStringLiteral("precio")).toDecimal() * (1 + nIva / CIEN_IMPORT));
        r[QStringLiteral("tlineaii")] = TValor(r.value(QStringLiteral("tlinea")).toDecimal() * (1 + nIva / CIEN_IMPORT));
        const auto c = aCab.value(clave(r.value(cSerie), r.value(cNum)));
        r[QStringLiteral("codigoclipro")] = c.first;
        r[QStringLiteral("fechamov")] = c.second.esNulo() ? TValor(QDate()) : c.second;
        Q_UNUSED(cFecha);
        return !bPropio || bPropio(t, r, e);
    };
    // With lVaciar off, only cBorrarDonde, when set, clears lines, so the other document kinds in
    // lineasdoc stay.
    dLin.lVaciar = false;
    return ImportDbf(dLin);
}

bool TImportVantoraOld::recalculaDocumentos(const TRecalculo& r)
{
    if (bTexto)
        bTexto(r.cEspera);
    UI().procesarEventos();
    TQuery c(oCon_);
    // Headers of the given document kind, ordered by series and number.
    if (!c.Query(QStringLiteral("SELECT id, trim(%1), %2, dtogral, dtopp, rec FROM %3 WHERE tipodoc=$1 ORDER BY %1, %2")
                     .arg(r.cSerie, r.cNum, r.cTabla),
            { TValor(r.cTipodoc) }))
        return false;
    // The lines of each document, by series and number (the rows of the
    // query let go once they are in the map).
    QHash<QString, QList<TLineaCalculo>> aLineas;
    {
        TQuery l(oCon_);
        if (!l.Query(QStringLiteral("SELECT trim(%1), %2, cantidad, precio, dto, iva FROM lineasdoc WHERE tipodoc=$1 "
                                    "ORDER BY %1, %2, %3, id")
                         .arg(r.cSerie, r.cNum, r.cOrden),
                { TValor(r.cTipodoc) }))
            return false;
        // The lines of each document are grouped by clave, in the order of cOrden and then id.
        for (int i = 0; i < l.nRows(); ++i)
            aLineas[clave(l.valor(i, 0), l.valor(i, 1))] << TLineaCalculo{ l.valor(i, 2).toDecimal(),
                l.valor(i, 3).toDecimal(), l.valor(i, 4).toDecimal(), l.valor(i, 5).toDecimal(), {}, {}, {} };
    }

    // The header columns the engine writes.
    std::unique_ptr<TCalculoFabricaAlbcli> oNombres;
    // This engine only supplies column names; the purchase engine is chosen for purchases because
    // its names may differ.
    if (r.lCompras)
        oNombres = std::make_unique<TCalculoFabricaAlbPro>(TDecimal{}, TDecimal{}, QString{});
    else
        oNombres = std::make_unique<TCalculoFabricaAlbcli>(TDecimal{}, TDecimal{}, QString{});
    const TCalculoFabricaAlbcli& n = *oNombres;
    QStringList aCols { n.campoTcant(), n.campoTotal(), n.campoNeto(), QStringLiteral("impbruto"),
        QStringLiteral("tdtogral"), QStringLiteral("tdtopp"), QStringLiteral("ttdtos"), QStringLiteral("tptsiva"),
        QStringLiteral("tptsre") };
    // Six VAT slots with base, VAT and surcharge each, plus nine totals, make 27 columns.
    for (int k = 1; k <= 6; ++k)
        aCols << QStringLiteral("base%1").arg(k) << QStringLiteral("iva%1").arg(k) << QStringLiteral("re%1").arg(k);
    QStringList aSet, aAlias;
    for (int k = 0; k < aCols.size(); ++k) {
        // Column k is set from alias ck, whose array is bound as $(k+2) after the id array in $1;
        // with 27 columns the arrays run from $2 to $28.
        aSet << aCols[k] + QStringLiteral("=x.c") + QString::number(k);
        aAlias << QStringLiteral("c") + QString::number(k);
    }
    QStringList aArrays;
    for (int k = 0; k < aCols.size(); ++k)
        aArrays << QStringLiteral("$%1::numeric[]").arg(k + 2);
    const QString cUpdate = QStringLiteral("UPDATE ") + r.cTabla + QStringLiteral(" d SET ") + aSet.join(u',')
        + QStringLiteral(" FROM unnest($1::bigint[],") + aArrays.join(u',') + QStringLiteral(") AS x(id,")
        + aAlias.join(u',') + QStringLiteral(") WHERE d.id=x.id");

    QStringList aIds;
    QList<QStringList> aValores(aCols.size());
    TResultado res;
    res.cEtiqueta = r.cProgreso.trimmed();
    bool lOk = true;
    // The ids and one literal array per column, such as "{1,2,3}", are sent in a single UPDATE and
    // then cleared. A failure is recorded and the loop goes on.
    auto volcar = [&] {
        if (aIds.isEmpty())
            return;
        QList<TValor> p{ TValor(u'{' + aIds.join(u',') + u'}') };
        for (QStringList& v : aValores) {
            p << TValor(u'{' + v.join(u',') + u'}');
            v.clear();
        }
        TQuery u(oCon_);
        if (u.Query(cUpdate, p))
            res.nInsertadas += int(u.nRowsAffected());
        else {
            lOk = false;
            res.aErrores << u.cError();
        }
        aIds.clear();
    };
    const int nTotal = c.nRows();
    oCon_->BeginTrans();
    for (int i = 0; i < nTotal; ++i) {
        if ((i + 1) % 200 == 0) {
            if (bTexto)
                bTexto(r.cProgreso + QString::number(i + 1) + QStringLiteral(" de ") + QString::number(nTotal));
            UI().procesarEventos();
        }
        std::unique_ptr<TCalculoFabricaAlbcli> oCalc;
        if (r.lCompras)
            oCalc = std::make_unique<TCalculoFabricaAlbPro>(
                c.valor(i, 3).toDecimal(), c.valor(i, 4).toDecimal(), c.valor(i, 5).toTexto());
        else
            oCalc = std::make_unique<TCalculoFabricaAlbcli>(
                c.valor(i, 3).toDecimal(), c.valor(i, 4).toDecimal(), c.valor(i, 5).toTexto());
        // take removes the document's lines from the map as they are used. A document without
        // lines gets an empty list and the totals of no lines.
        QList<TLineaCalculo> aDoc = aLineas.take(clave(c.valor(i, 1), c.valor(i, 2)));
        const TTotalesDoc t = oCalc->calcDocumento(aDoc);
        aIds << QString::number(c.valor(i, 0).toDecimal().toLongLong());
        const TDecimal aTot[] = { t.tcant, t.total, t.neto, t.impbruto, t.tdtogral, t.tdtopp, t.ttdtos, t.tptsiva, t.tptsre };
        int k = 0;
        // Values are appended in the order of aCols, so the k-th array always fills the k-th
        // column.
        for (const TDecimal& v : aTot)
            aValores[k++] << v.toSQL();
        for (const TSlotBase& b : t.aBases) {
            aValores[k++] << b.base.toSQL();
            aValores[k++] << b.iva.toSQL();
            aValores[k++] << b.re.toSQL();
        }
        // Written (and memory let go) every 2000 documents.
        if (aIds.size() >= 2000)
            volcar();
    }
    // Writes the documents left over after the last full group of 2000.
    volcar();
    // EndTrans is called first, so the transaction is committed even after a failed write, and the
    // result is false in that case.
    lOk = oCon_->EndTrans() && lOk;
    aResultados << res;
    return lOk;
}

namespace {

// Lines of pending notes only: the old note (series + number in 6) is marked "P".
TImportVantoraOld::TFiltro filtroPendientes(const QHash<QString, TValor>& aMarcas, const char* cNum)
{
    // Builds the same key shape as mapaDbf, with the number padded to six and a trailing "|". A
    // line is kept only when its note's mark, trimmed and upper-cased, is "P".
    const QString cCampoNum = QString::fromLatin1(cNum);
    return [aMarcas, cCampoNum](const TDbf& t) {
        const QString k = t.valor(QStringLiteral("C_SERIE")).toTexto().trimmed() + u'|'
            + QString::number(t.valor(cCampoNum).toDecimal().toLongLong()).rightJustified(6, u'0') + u'|';
        return aMarcas.value(k).toTexto().trimmed().toUpper() == u"P";
    };
}

// The VAT rate of the line's article in the old article file (0 when missing).
TImportVantoraOld::THook hookIvaArticulo(const QHash<QString, TValor>& aIva)
{
    // The key is the trimmed article code followed by "|", as mapaDbf builds it from C_CODART.
    return [aIva](const TDbf& t, TRegistro& r, QString&) {
        r[QStringLiteral("iva")] = TValor(aIva.value(t.valor(QStringLiteral("C_CODART")).toTexto().trimmed() + u'|').toDecimal());
        return true;
    };
}

} // namespace

bool TImportVantoraOld::importAlbcli()
{
    TDefImport c;
    c.cDbf = QStringLiteral("albcli");
    c.cEtiqueta = QStringLiteral("Albaranes de salida");
    // Old header fields are renamed to this table's columns for dates, counts and totals.
    c.aRenombres = { { "SERIE", "seriealb" }, { "NALBCLI", "numalb" }, { "FALBCLI", "ffaccl" }, { "TCANTCLI", "tcantcl" },
        { "TALBCLI", "tfaccl" } };
    c.aFijos = { { QStringLiteral("tipodoc"), TValor(QStringLiteral("SV")) } };
    TDefImport l;
    l.cDbf = QStringLiteral("lalbcli");
    l.cTabla = QStringLiteral("lineasdoc");
    l.cEtiqueta = QStringLiteral("Lineas de albaranes de salida");
    l.aRenombres = { { "SERIE", "seriealb" }, { "NALBCLI", "numalb" } };
    // Only the lines of notes marked pending are imported.
    l.bFiltro = filtroPendientes(mapaDbf(QStringLiteral("albcli"), { "C_SERIE", "C_NALBCLI" }, "C_MARCAFAC"), "C_NALBCLI");
    l.bHook = hookIvaArticulo(mapaDbf(QStringLiteral("articu"), { "C_CODART" }, "C_IVA"));
    l.cBorrarDonde = DONDE_LINEAS_ALB_VENTA;
    // The totals are recalculated only when the headers and lines imported.
    return importCabLineas(QStringLiteral("SV"), c, l, QStringLiteral("albcli"), QStringLiteral("seriealb"),
               QStringLiteral("numalb"), QStringLiteral("codigoc"), QString(), QStringLiteral("ffaccl"))
        && recalculaDocumentos({ QStringLiteral("albcli"), QStringLiteral("SV"), QStringLiteral("seriealb"),
            QStringLiteral("numalb"), QStringLiteral("linea"), false, QStringLiteral("Cargando albaranes para calcular..."),
            QStringLiteral("Recalc IVA Albaranes ") });
}

bool TImportVantoraOld::importPrecli()
{
    TDefImport c;
    c.cDbf = QStringLiteral("precli");
    c.cEtiqueta = QStringLiteral("Pedidos de clientes");
    c.aRenombres = { { "SERIE", "seriepre" }, { "NPRECLI", "numpre" }, { "FPRECLI", "ffaccl" }, { "TCANTCLI", "tcantcl" },
        { "TPRECLI", "tfaccl" } };
    c.aFijos = { { QStringLiteral("tipodoc"), TValor(QStringLiteral("PC")) } };
    TDefImport l;
    l.cDbf = QStringLiteral("lprecli");
    l.cTabla = QStringLiteral("lineasdoc");
    l.cEtiqueta = QStringLiteral("Líneas de Pedidos de clientes");
    l.aRenombres = { { "SERIE", "seriepre" }, { "NPRECLI", "numpre" }, { "LINEA", "lineapre" } };
    l.cBorrarDonde = QStringLiteral("tipodoc='PC'");
    return importCabLineas(QStringLiteral("PC"), c, l, QStringLiteral("precli"), QStringLiteral("seriepre"),
               QStringLiteral("numpre"), QStringLiteral("codigoc"), QString(), QStringLiteral("ffaccl"))
        && recalculaDocumentos({ QStringLiteral("precli"), QStringLiteral("PC"), QStringLiteral("seriepre"),
            QStringLiteral("numpre"), QStringLiteral("lineapre"), false,
            QStringLiteral("Cargando Pedidos/Pres. para calcular..."), QStringLiteral("Recalc IVA PEDIDOS/PRES ") });
}

bool TImportVantoraOld::importFacpro()
{
    TDefImport c;
    c.cDbf = QStringLiteral("facpro");
    c.cEtiqueta = QStringLiteral("Fras. Recibidas");
    c.aRenombres = { { "SERIE", "seriefac" }, { "NUMRECP", "numfac" } };
    c.aFijos = { { QStringLiteral("tipodoc"), TValor(QStringLiteral("EC")) } };
    TDefImport l;
    l.cDbf = QStringLiteral("lfacpro");
    l.cTabla = QStringLiteral("lineasdoc");
    l.cEtiqueta = QStringLiteral("Líneas de Fras. Recibidas");
    l.aRenombres = { { "SERIE", "seriefac" }, { "NUMRECP", "numfac" }, { "LINEA", "lineafra" } };
    l.cBorrarDonde = DONDE_LINEAS_FRAS_COMPRA;
    // The purchase due dates and payments go before their new copies come in.
    oCon_->BeginTrans();
    ejecuta(QStringLiteral("DELETE FROM vencimientos WHERE tipodoc='EC'"));
    ejecuta(QStringLiteral("DELETE FROM histcobpag WHERE tipodoc='EC'"));
    oCon_->EndTrans();
    if (!importCabLineas(QStringLiteral("EC"), c, l, QStringLiteral("facpro"), QStringLiteral("seriefac"),
            QStringLiteral("numfac"), QStringLiteral("codigop"), QString(), QStringLiteral("ffacpr")))
        return false;
    for (const auto& [cDbf, cTabla, cEtiqueta] :
        { std::tuple{ "vtopago", "vencimientos", "Vencimientos de Pago" }, std::tuple{ "histpag", "histcobpag", "Pagos" } }) {
        TDefImport v;
        v.cDbf = QString::fromLatin1(cDbf);
        v.cTabla = QString::fromLatin1(cTabla);
        v.cEtiqueta = QString::fromUtf8(cEtiqueta);
        v.lVaciar = false;
        v.aRenombres = { { "SERIE", "seriefac" }, { "NUMRECP", "numfac" }, { "CODIGOP", "ccclipro" },
            { "PTSPAGAD", "ptscobra" }, { "FECHAPAG", "fechacob" } };
        v.aFijos = { { QStringLiteral("tipodoc"), TValor(QStringLiteral("EC")) } };
        ImportDbf(v);
    }
    return true;
}

bool TImportVantoraOld::importAlbpro()
{
    TDefImport c;
    c.cDbf = QStringLiteral("albpro");
    c.cEtiqueta = QStringLiteral("Albaranes de entrada");
    c.aRenombres = { { "SERIE", "seriealb" }, { "NENTALBP", "numalb" }, { "FALBPRO", "ffacpr" }, { "TALBPRO", "tfacpro" },
        { "NALBPRO", "nfacpr" } };
    c.aFijos = { { QStringLiteral("tipodoc"), TValor(QStringLiteral("EC")) } };
    if (!ImportDbf(c))
        return false;
    // The registration date of every header is set from its invoice date, before the map below
    // reads freg as the line date.
    ejecuta(QStringLiteral("UPDATE albpro SET freg=ffacpr"));
    TDefImport l;
    l.cDbf = QStringLiteral("lalbpro");
    l.cTabla = QStringLiteral("lineasdoc");
    l.cEtiqueta = QStringLiteral("Líneas de Albaranes de entrada");
    l.aRenombres = { { "SERIE", "seriealb" }, { "NENTALBP", "numalb" } };
    l.cBorrarDonde = DONDE_LINEAS_ALB_COMPRA;
    l.bFiltro = filtroPendientes(mapaDbf(QStringLiteral("albpro"), { "C_SERIE", "C_NENTALBP" }, "C_MARCAFAC"), "C_NENTALBP");
    l.bHook = hookIvaArticulo(mapaDbf(QStringLiteral("articu"), { "C_CODART" }, "C_IVA"));
    l.lVaciar = false;
    QHash<QString, QPair<TValor, TValor>> aCab;
    {
        TQuery q(oCon_);
        if (q.Query(QStringLiteral("SELECT seriealb, numalb, codigop, freg FROM albpro WHERE tipodoc='EC'")))
            for (int i = 0; i < q.nRows(); ++i)
                aCab.insert(clave(q.valor(i, 0), q.valor(i, 1)), qMakePair(q.valor(i, 2), q.valor(i, 3)));
    }
    // The VAT hook runs first, so iva is set before the VAT-included prices use it.
    const THook bIva = l.bHook;
    l.bHook = [=](const TDbf& t, TRegistro& r, QString& e) {
        bIva(t, r, e);
        r[QStringLiteral("tipodoc")] = TValor(QStringLiteral("EC"));
        const TDecimal nIva = r.value(QStringLiteral("iva")).toDecimal();
        r[QStringLiteral("precioii")] = TValor(r.value(QStringLiteral("precio")).toDecimal() * (1 + nIva / CIEN_IMPORT));
        r[QStringLiteral("tlineaii")] = TValor(r.value(QStringLiteral("tlinea")).toDecimal() * (1 + nIva / CIEN_IMPORT));
        const auto x = aCab.value(clave(r.value(QStringLiteral("seriealb")), r.value(QStringLiteral("numalb"))));
        r[QStringLiteral("codigoclipro")] = x.first;
        r[QStringLiteral("fechamov")] = x.second.esNulo() ? TValor(QDate()) : x.second;
        return true;
    };
    return ImportDbf(l)
        && recalculaDocumentos({ QStringLiteral("albpro"), QStringLiteral("EC"), QStringLiteral("seriealb"),
            QStringLiteral("numalb"), QStringLiteral("linea"), true, QStringLiteral("Cargando albaranes para calcular..."),
            QStringLiteral("Recalc IVA Albaranes ") });
}

bool TImportVantoraOld::importPedpro()
{
    TDefImport c;
    c.cDbf = QStringLiteral("pedpro");
    c.cEtiqueta = QStringLiteral("Pedidos a proveedores");
    c.aRenombres = { { "SERIE", "seriepre" }, { "NPEDPRO", "numpre" }, { "FPEDPRO", "ffacpr" }, { "TPEDPRO", "tfacpro" } };
    c.aFijos = { { QStringLiteral("tipodoc"), TValor(QStringLiteral("PP")) } };
    TDefImport l;
    l.cDbf = QStringLiteral("lpedpro");
    l.cTabla = QStringLiteral("lineasdoc");
    l.cEtiqueta = QStringLiteral("Líneas de Pedidos a proveedores");
    l.aRenombres = { { "SERIE", "seriepre" }, { "NPEDPRO", "numpre" }, { "LINEA", "lineapre" } };
    l.cBorrarDonde = QStringLiteral("tipodoc='PP'");
    return importCabLineas(QStringLiteral("PP"), c, l, QStringLiteral("pedpro"), QStringLiteral("seriepre"),
               QStringLiteral("numpre"), QStringLiteral("codigop"), QString(), QStringLiteral("ffacpr"))
        && recalculaDocumentos({ QStringLiteral("pedpro"), QStringLiteral("PP"), QStringLiteral("seriepre"),
            QStringLiteral("numpre"), QStringLiteral("lineapre"), true,
            QStringLiteral("Cargando Pedidos Proveedores para calcular..."),
            QStringLiteral("Recalc IVA PEDIDOS COMPRAS ") });
}

bool TImportVantoraOld::importMovcaja(bool lSoloEP)
{
    TDefImport d;
    d.cDbf = QStringLiteral("movcaja");
    d.cTabla = QStringLiteral("histcobpag");
    d.cEtiqueta = QStringLiteral("Movimientos de Caja");
    d.lVaciar = false;
    // Its own rows go before they come in again (the kinds other modules
    // write stay); the repair of the missing "EP" rows only adds.
    if (!lSoloEP)
        d.cBorrarDonde = DONDE_MOVIMIENTOS_CAJA;
    d.aRenombres = { { "TMOV", "tipodoc" }, { "SERIE", "seriefac" }, { "FMOV", "fechacob" }, { "HMOV", "hora" },
        { "COMENTA", "observa" }, { "IMPORTE", "ptscobra" }, { "CLIPRO", "ccclipro" }, { "NROCIERR", "vieneasi" },
        { "NUMERO", "fpagotpv" }, { "CBANCO", "ccaja" } };
    // EC and SP movements are always left out, as are EB and SB movements whose comment starts
    // with "ENTRADA PAGO FTRA."; all others come in.
    d.bFiltro = [lSoloEP](const TDbf& t) {
        const QString cTipo = t.valor(QStringLiteral("C_TMOV")).toTexto().trimmed().toUpper();
        if (lSoloEP)
            return cTipo == u"EP";
        if (cTipo == u"EC" || cTipo == u"SP")
            return false;
        if ((cTipo == u"EB" || cTipo == u"SB")
            && t.valor(QStringLiteral("C_COMENTA")).toTexto().trimmed().toUpper().startsWith(u"ENTRADA PAGO FTRA."))
            return false;
        return true;
    };
    // References that are not a series and a number stay as text and are reported.
    QStringList aNoNumericas;
    // A close reference in vieneasi is split into seriecierre and numcierre and then cleared. A
    // document reference in fpagotpv is split into seriefac and numfac in the same way. A
    // reference that does not split stays as text and is listed.
    d.bHook = [&aNoNumericas](const TDbf& t, TRegistro& r, QString&) {
        r[QStringLiteral("modulo")] = TValor(QStringLiteral("TPV"));
        const QString cCierre = r.value(QStringLiteral("vieneasi")).toTexto().trimmed();
        if (!cCierre.isEmpty()) {
            if (partirReferencia(cCierre, r, "seriecierre", "numcierre"))
                r[QStringLiteral("vieneasi")] = TValor(QString());
            else
                aNoNumericas << QStringLiteral("Registro %1: cierre \"%2\" no es serie y número; queda en vieneasi")
                                    .arg(t.recno())
                                    .arg(cCierre);
        }
        const QString cDoc = r.value(QStringLiteral("fpagotpv")).toTexto().trimmed();
        if (!cDoc.isEmpty()) {
            if (partirReferencia(cDoc, r, "seriefac", "numfac"))
                r[QStringLiteral("fpagotpv")] = TValor(QString());
            else
                aNoNumericas << QStringLiteral("Registro %1: documento \"%2\" no es serie y número; queda en fpagotpv")
                                    .arg(t.recno())
                                    .arg(cDoc);
        }
        const QString cTipo = r.value(QStringLiteral("tipodoc")).toTexto().trimmed().toUpper();
        if (cTipo == u"EP")
            r[QStringLiteral("nvto")] = TValor(1);
        r[QStringLiteral("ptsvto")] = r.value(QStringLiteral("ptscobra"));
        // The kinds are mapped EC and EP to SV, EV to ME and SV to MS. EP rows get due-date number
        // 1, and every row's due amount equals its amount.
        if (cTipo == u"EC" || cTipo == u"EP")
            r[QStringLiteral("tipodoc")] = TValor(QStringLiteral("SV"));
        else if (cTipo == u"EV")
            r[QStringLiteral("tipodoc")] = TValor(QStringLiteral("ME"));
        else if (cTipo == u"SV")
            r[QStringLiteral("tipodoc")] = TValor(QStringLiteral("MS"));
        return true;
    };
    const bool lOk = ImportDbf(d);
    // ImportDbf always appends a result, so the list of references is added to this file's result.
    if (!aNoNumericas.isEmpty() && !aResultados.isEmpty())
        aResultados.last().aErrores += aNoNumericas;
    return lOk;
}

bool TImportVantoraOld::importseries()
{
    if (bTexto)
        bTexto(QStringLiteral("Actualizando series"));
    oCon_->BeginTrans();
    ejecuta(QStringLiteral("TRUNCATE TABLE series RESTART IDENTITY"));
    // The series table is rebuilt from the distinct invoice series of the document lines.
    ejecuta(QStringLiteral("INSERT INTO series (serie) select distinct seriefac from lineasdoc ON CONFLICT (serie) DO NOTHING"));
    return oCon_->EndTrans();
}

int TImportVantoraOld::errorCobros1()
{
    TQuery q(oCon_);
    // Due dates with a positive amount but a negative pending amount were overpaid by
    // abs(ptspend). Returns -1 when this query fails and 0 when nothing is found.
    if (!q.Query(QStringLiteral("SELECT seriefac, numfac, abs(ptspend) FROM vvtospendcli WHERE ptspend < 0 AND ptsvto > 0")))
        return -1;
    if (q.nRows() == 0) {
        LOGTXT(QStringLiteral("Ningún error encontrado"));
        return 0;
    }
    WAITON(QStringLiteral("Arreglando cobros 1 negativos..."));
    oCon_->BeginTrans();
    int n = 0;
    for (int i = 0; i < q.nRows(); ++i) {
        TQuery u(oCon_);
        // Subtracts the overpaid amount from a cash collection whose amount equals its due amount.
        // A document counts once when at least one row changed.
        if (u.Query(QStringLiteral("UPDATE histcobpag SET ptscobra = ptscobra - $1 WHERE tipodoc='SV' AND "
                                   "trim(seriefac)=trim($2::text) AND numfac=$3 AND ptsvto=ptscobra AND fpagotpv='Efectivo'"),
                { q.valor(i, 2), q.valor(i, 0), q.valor(i, 1) })
            && u.nRowsAffected() > 0)
            ++n;
    }
    oCon_->EndTrans();
    WAITOFF();
    return n;
}
