/*
 * Keeps the meat labels of one delivery note in a memory map while the note is edited, and reads
 * and writes them in table etiqtesmora. loadTemp and saveTemp move one label between the editing
 * row and the map. loadAllLinFromDisk fills the map from the stored numbers and remembers those
 * numbers. On saving, delAllLinOriginalesDisk deletes the remembered rows, and appendLinToDisk
 * inserts each line's label under a number from TNumerador inside the transaction.
 * grabacionConfirmada then forgets the remembered numbers. The connection comes from the
 * constructor, from the one given to a disk call, or from the global context.
 */
#include "production/TTesmoraEtiqTabla.h"

#include "db/TNumerador.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "shell/TPublic.h"

#include <algorithm>

// The order here is the column order of the SELECT in load and of parameters $2 onward in
// appendLinToDisk, so load reads values by this index.
const QStringList TTesmoraEtiqTabla::CAMPOS{
    QStringLiteral("tcrotal"),        QStringLiteral("tfnace"),          QStringLiteral("tpaisnace"),
    QStringLiteral("tpaisceba"),      QStringLiteral("tpaissacri"),      QStringLiteral("tcfsacri"),
    QStringLiteral("calimentacion"),  QStringLiteral("craza"),           QStringLiteral("clotesacri"),
    QStringLiteral("cnpiezas"),       QStringLiteral("centinspectora"),  QStringLiteral("cnumcertifica"),
    QStringLiteral("tregsanitasacri"), QStringLiteral("tpaisdespiece"),  QStringLiteral("tregsanitadespiece")};

namespace {

// The numbering series: column numetiq of etiqtesmora, capped at 999999. Both sigNumEtiqDisk and
// appendLinToDisk use it, so they draw from the same sequence.
TSerieNumeros serieEtiquetasCarne()
{
    TSerieNumeros s;
    s.cTabla = QStringLiteral("etiqtesmora");
    s.cCampo = QStringLiteral("numetiq");
    s.nMaximo = 999999;
    return s;
}

// Turns a memory value into the bound parameter. An invalid date is bound as a default TValor
// instead of a date, and pieces are bound as an integer.
TValor valorCampoEtiqueta(const QString& cCampo, const QVariant& v)
{
    if (TTesmoraEtiqTabla::esFecha(cCampo)) {
        const QDate d = v.toDate();
        return d.isValid() ? TValor(d) : TValor();
    }
    if (cCampo == u"cnpiezas")
        return TValor(v.toLongLong());
    // Text fields keep their spaces.
    return TValor(v.toString());
}

// Removes only trailing spaces, so "  ABC   " becomes "  ABC".
QString sinRellenoFinal(QString c)
{
    while (c.endsWith(u' '))
        c.chop(1);
    return c;
}

} // namespace

TTesmoraEtiqTabla::TTesmoraEtiqTabla(TPGconnection* oCon) : oCon_(oCon) {}

// Prefers the connection given at construction, then the global context's, and otherwise returns
// nullptr. load and delDisk check for nullptr.
TPGconnection* TTesmoraEtiqTabla::con() const
{
    if (oCon_)
        return oCon_;
    return oP ? oP->oMySQL.get() : nullptr;
}

bool TTesmoraEtiqTabla::esFecha(const QString& cCampo)
{
    return cCampo == u"tfnace" || cCampo == u"tcfsacri";
}

QVariantMap TTesmoraEtiqTabla::blank()
{
    QVariantMap m;
    for (const QString& c : CAMPOS)
        m.insert(c, esFecha(c) ? QVariant(QDate()) : c == u"cnpiezas" ? QVariant(0) : QVariant(QString()));
    return m;
}

qint64 TTesmoraEtiqTabla::SignumEtiqTemp() const
{
    // One past the highest key, so an empty map gives 1 and keys {1, 2, 5} give 6. A deleted
    // number below the highest key is not reused.
    return oMemEtiqTesmora.isEmpty() ? 1 : oMemEtiqTesmora.lastKey() + 1;
}

qint64 TTesmoraEtiqTabla::sigNumEtiqDisk()
{
    TNumerador n(con(), serieEtiquetasCarne());
    return n.siguiente();
}

bool TTesmoraEtiqTabla::loadTemp(qint64 n)
{
    // nEtiq is set even when n is not in the map. In add mode saveTemp then replaces it with a
    // fresh temporary number.
    nEtiq = n;
    if (locate(n)) {
        edit();
        oMemFieldsEtiqueta = oMemEtiqTesmora.value(n);
    } else {
        addnew();
        oMemFieldsEtiqueta = blank();
    }
    return true;
}

bool TTesmoraEtiqTabla::saveTemp()
{
    // A negative nEtiq outside add mode cannot be replaced, so the row is refused.
    if (lAppend || nEtiq == 0)
        nEtiq = SignumEtiqTemp();
    if (nEtiq <= 0)
        return false;
    // Starting from blank and copying only keys found in CAMPOS drops any extra keys of the
    // editing row. Columns the row lacks get blank values.
    QVariantMap m = blank();
    for (auto it = oMemFieldsEtiqueta.constBegin(); it != oMemFieldsEtiqueta.constEnd(); ++it)
        if (m.contains(it.key()))
            m.insert(it.key(), it.value());
    oMemEtiqTesmora.insert(nEtiq, m);
    endEdit();
    return true;
}

bool TTesmoraEtiqTabla::del(qint64 nNumEtiq)
{
    // True only when the number was in the map.
    return oMemEtiqTesmora.remove(nNumEtiq) > 0;
}

QVariantMap TTesmoraEtiqTabla::load(qint64 n, bool* lExiste)
{
    QVariantMap m = blank();
    if (lExiste)
        *lExiste = false;
    TPGconnection* oCon = con();
    // Without a connection or a positive number the blank label is returned and lExiste stays
    // false.
    if (!oCon || n <= 0)
        return m;
    TQuery q(oCon);
    // If several rows share the number, the one with the lowest id is read.
    if (!q.Query(QStringLiteral("SELECT ") + CAMPOS.join(u',') +
                     QStringLiteral(" FROM etiqtesmora WHERE numetiq = $1 ORDER BY id LIMIT 1"),
                 {TValor(n)}) ||
        q.nRows() == 0)
        return m;
    for (int i = 0; i < CAMPOS.size(); ++i) {
        const TValor& v = q.valor(0, i);
        if (esFecha(CAMPOS[i]))
            m.insert(CAMPOS[i], v.toFecha());
        else if (CAMPOS[i] == u"cnpiezas")
            m.insert(CAMPOS[i], v.toDecimal().toLongLong());
        else // the column's padding goes; leading spaces are the user's
            m.insert(CAMPOS[i], sinRellenoFinal(v.toTexto()));
    }
    if (lExiste)
        *lExiste = true;
    return m;
}

bool TTesmoraEtiqTabla::delDisk(qint64 n)
{
    TPGconnection* oCon = con();
    if (!oCon || n <= 0)
        return false;
    TQuery q(oCon);
    // True only when at least one row was actually deleted.
    return q.Query(QStringLiteral("DELETE FROM etiqtesmora WHERE numetiq = $1"), {TValor(n)}) && q.nRowsAffected() > 0;
}

void TTesmoraEtiqTabla::loadAllLinFromDisk(TPGconnection& oCon, const QList<qint64>& aNumEtiq)
{
    // The given connection is used for load and then the previous one is put back. The stored
    // numbers become the memory keys, and non-positive and repeated numbers are skipped. A number
    // with no stored row is still remembered, so its delete is attempted on save.
    TPGconnection* oAntes = oCon_;
    oCon_ = &oCon;
    oMemEtiqTesmora.clear();
    aNumetiqOriginalesInDisk.clear();
    for (qint64 n : aNumEtiq) {
        if (n <= 0 || aNumetiqOriginalesInDisk.contains(n))
            continue;
        bool lExiste = false;
        const QVariantMap m = load(n, &lExiste);
        if (lExiste)
            oMemEtiqTesmora.insert(n, m);
        aNumetiqOriginalesInDisk << n;
    }
    oCon_ = oAntes;
}

bool TTesmoraEtiqTabla::delAllLinOriginalesDisk(TPGconnection& oCon)
{
    // With nothing loaded from disk there is nothing to delete, which counts as success.
    if (aNumetiqOriginalesInDisk.isEmpty())
        return true;
    QStringList a;
    for (qint64 n : aNumetiqOriginalesInDisk)
        a << QString::number(n);
    TQuery q(&oCon);
    // The numbers are the program's own integers, bound as one array.
    if (!q.Query(QStringLiteral("DELETE FROM etiqtesmora WHERE numetiq = ANY ($1::numeric[])"),
                 {TValor(QStringLiteral("{") + a.join(u',') + QStringLiteral("}"))}))
        return false;
    // Kept until the save commits (grabacionConfirmada): rolled back, the
    // deletion is repeated by the next attempt.
    return true;
}

qint64 TTesmoraEtiqTabla::appendLinToDisk(TPGconnection& oCon, int /*nLinea*/, qint64 nNumEtiq,
                                          const QString& cTipoEtiq)
{
    const QString cTipo = cTipoEtiq.trimmed().toUpper();
    // The type must be T or C after trimming and upper-casing, so " c " is accepted. The label
    // must be in the memory map, or 0 is returned and nothing is written.
    if (nNumEtiq <= 0 || (cTipo != u"T" && cTipo != u"C") || !locate(nNumEtiq))
        return 0;
    const QVariantMap m = oMemEtiqTesmora.value(nNumEtiq);
    QStringList aParams;
    // Slot 0 is reserved for numetiq, which the allocator's callback fills for each attempt; the
    // columns take $2 onward.
    QList<TValor> aValores{TValor()};
    for (int i = 0; i < CAMPOS.size(); ++i) {
        aParams << QStringLiteral("$%1").arg(i + 2);
        aValores << valorCampoEtiqueta(CAMPOS[i], m.value(CAMPOS[i]));
    }
    const QString cSql = QStringLiteral("INSERT INTO etiqtesmora (numetiq,") + CAMPOS.join(u',') +
                         QStringLiteral(") VALUES ($1,") + aParams.join(u',') + u')';

    // The method opens its own transaction only when none is open. Inside a caller's transaction
    // the caller decides the commit.
    const bool lPropia = !oCon.enTransaccion();
    if (lPropia)
        oCon.BeginTrans();
    // The error count is taken before writing, so a failure can tell whether the insert already
    // recorded an error.
    const qsizetype nErrores = oCon.aErrores().size();
    TNumerador oNum(&oCon, serieEtiquetasCarne());
    TErrorSQL oFallo;
    // Each attempt writes with the candidate number. A duplicate key is reported as Duplicada,
    // apart from other failures, and keeps the error for the Fallo case.
    const TNumerador::TResultado r = oNum.asignar([&](qint64 n) {
        aValores[0] = TValor(n);
        TQuery q(&oCon);
        if (q.Query(cSql, aValores))
            return TNumerador::TEscritura::Escrita;
        if (q.nError() == TQuery::NERROR_DUPLICADO)
            return TNumerador::TEscritura::Duplicada;
        oFallo = {q.nError(), q.cError()};
        return TNumerador::TEscritura::Fallida;
    });
    qint64 nNuevo = 0;
    switch (r) {
    case TNumerador::TResultado::Asignado: nNuevo = oNum.nNumero(); break;
    // The save cannot go on without the label: its transaction is rolled back.
    case TNumerador::TResultado::Ocupado: oCon.AddError(0, TPublic::textoLockFile(FICHERO_ETIQUETAS)); break;
    case TNumerador::TResultado::Agotado:
        oCon.AddError(0, TNumerador::MSG_SIN_NUMERO_LIBRE.arg(QStringLiteral("etiqtesmora")));
        break;
    case TNumerador::TResultado::Fallo:
        // An error is added only if none was recorded since the count was taken. The table name
        // stands in when the failed query gave no text.
        if (oCon.aErrores().size() == nErrores)
            oCon.AddError(oFallo.nNumero, oFallo.cTexto.isEmpty() ? QStringLiteral("etiqtesmora") : oFallo.cTexto);
        break;
    }
    // Its own transaction is ended with whether a number was assigned and the earlier error count.
    // If ending fails, 0 is returned even for an assigned number.
    if (lPropia && !oCon.TerminarTrans(nNuevo > 0, nErrores))
        return 0;
    return nNuevo;
}

void TTesmoraEtiqTabla::instalar()
{
    // Stores created by this factory have no connection of their own, so con() falls back to the
    // global one.
    TTesmoraEtiq::bCrearPrograma = [] { return std::make_unique<TTesmoraEtiqTabla>(); };
}
