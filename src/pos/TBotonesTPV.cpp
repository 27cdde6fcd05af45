// Family and article buttons of the touch sale screens.
#include "pos/TBotonesTPV.h"

#include "base/TRutas.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// A code typed into LIKE stands for itself.
QString likeLiteral(const QString& c)
{
    // The backslash is doubled first, so the backslashes added for % and _ are not doubled again.
    // For example "0_" becomes "0\_", which LIKE's default backslash escape reads as a literal
    // underscore.
    QString r = c;
    r.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return r;
}

} // namespace

// ------------------------------------------------------------ TPosicionBtnArt

TPosicionBtnArt::TPosicionBtnArt(TGestionBtnArt* oGestArt) : oGestArt_(oGestArt) {}

void TPosicionBtnArt::ordenaFamilia(QList<TFilaArt>& aArticulos, const QString& cFamilia) const
{
    TQuery q(oGestArt_->oCon());
    if (!q.Query(QStringLiteral("SELECT codart, posiciontpv FROM posarttpv WHERE familia = $1 ORDER BY id"),
                 {TValor(cFamilia)}))
        return;
    // Rows are applied in id order, so a later row can move an article that an earlier row already
    // placed.
    for (int f = 0; f < q.nRows(); ++f) {
        const QString c = q.valor(f, 0).toTexto().trimmed();
        const int nPos = int(q.valor(f, 1).toDecimal().toLongLong());
        int nDe = -1;
        for (int i = 0; i < aArticulos.size(); ++i)
            if (aArticulos[i].codart.trimmed() == c) {
                nDe = i;
                break;
            }
        // Rows whose article is not in the list, or whose position is outside 1..size, are
        // skipped. With [A,B,C], row (C,1) gives [C,A,B], while row (C,5) is ignored.
        if (nDe < 0 || nPos < 1 || nPos > aArticulos.size())
            continue;
        const TFilaArt a = aArticulos.takeAt(nDe);
        aArticulos.insert(nPos - 1, a);
    }
}

bool TPosicionBtnArt::mueveArticulo(const QString& cMovido, const QString& cDestino, const QList<TFilaArt>& aArticulos,
                                    const QString& cFamilia) const
{
    // nPos is the 1-based place of the target in the list as shown. A target at index 2 stores
    // position 3; 0 means the target was not found.
    int nPos = 0;
    for (int i = 0; i < aArticulos.size(); ++i)
        if (aArticulos[i].codart.trimmed() == cDestino.trimmed()) {
            nPos = i + 1;
            break;
        }
    // Nothing is stored without a target or a family. The list passed in is not reordered here;
    // the next ordenaFamilia applies the new row.
    if (nPos == 0 || cFamilia.trimmed().isEmpty())
        return false;
    TPGconnection* c = oGestArt_->oCon();
    if (!c)
        return false;
    // One row per family and article (unique index): update, or add it.
    // The rows are applied in id order, so a moved row takes a new id and
    // the latest move is applied last.
    return c->exec(QStringLiteral("INSERT INTO posarttpv (familia, codart, posiciontpv) VALUES ($1, $2, $3) "
                                  "ON CONFLICT (familia, codart) DO UPDATE SET posiciontpv = EXCLUDED.posiciontpv, "
                                  "id = EXCLUDED.id"),
                   {TValor(cFamilia.trimmed()), TValor(cMovido.trimmed()), TValor(nPos)});
}

bool TPosicionBtnArt::resetOrdenFamilia(const QString& cFamilia) const
{
    TPGconnection* c = oGestArt_->oCon();
    if (cFamilia.trimmed().isEmpty() || !c)
        return false;
    return c->exec(QStringLiteral("DELETE FROM posarttpv WHERE familia = $1"), {TValor(cFamilia.trimmed())});
}

// ------------------------------------------------------------- TGestionBtnArt

TGestionBtnArt::TGestionBtnArt(TPGconnection* oCon, TVistaBotonesTPV* oVista) : oCon_(oCon), oVista_(oVista)
{
    // The folder is created when missing; mkpath does nothing when it already exists.
    cTempPath = RUTADATOS(QStringLiteral("cache\\"));
    QDir().mkpath(cTempPath);
}

const QList<quint32>& TGestionBtnArt::aColores()
{
    static const QList<quint32> a{0xEEE8CD, 0xCFB53B, 0xFCD116, 0xFEF1B5, 0x8B814C, 0xCDBE70, 0xEEDC82,
                                  0xFFEC8B, 0x8B8878, 0xC5C1AA, 0xE3CF57, 0xEEDD82, 0x8B7500, 0xCDAD00,
                                  0xEEC900, 0xFFD700, 0xB5A642, 0xE2DDB5, 0xF3E88E, 0xFFE303, 0xCDC9A5,
                                  0x8B864E, 0xCDC673, 0xEEE8AA, 0xEEE685, 0xFFF68F, 0x8B8970, 0xE3CF57};
    return a;
}

// Slot i takes palette entry i, cycling past the end. With 28 colours, i=30 gives 30%28=2, so
// colour 2. The exact multiple i=56 gives colour 28 rather than 0. Anything below 1 is clamped to
// the first colour.
quint32 TGestionBtnArt::colorSlot(int i)
{
    const auto& a = aColores();
    const int n = int(a.size());
    const int k = i <= n ? i : (i % n == 0 ? n : i % n);
    return a[qBound(1, k, n) - 1];
}

void TGestionBtnArt::setNumeroBotones(int n)
{
    // At least one slot. Positions are not recomputed here, so the new count shows from the next
    // load or page move.
    nBtnArtMostrar = qMax(1, n);
}

bool TGestionBtnArt::loadAArticulo(const QString& cFamilia)
{
    // Kept even when the query finds nothing, so FamiliaSelect names the family last asked for.
    FamiliaSelect = cFamilia.trimmed();
    TQuery q(oCon_);
    if (!q.Query(QStringLiteral("SELECT codart, descart, numfoto FROM articu WHERE familia = $1 "
                                "AND NOT coalesce(istallacolor, false) ORDER BY descart, codart"),
                 {TValor(FamiliaSelect)}) ||
        q.nRows() == 0)
        return false;
    QList<TFilaArt> a;
    for (int f = 0; f < q.nRows(); ++f)
        a << TFilaArt{q.valor(f, 0).toTexto(), q.valor(f, 1).toTexto(), q.valor(f, 2).toDecimal().toLongLong()};
    // The stored custom order is applied over the base order of description then code.
    oPosicion.ordenaFamilia(a, FamiliaSelect);
    aArticulos = a;
    // Each load starts on the first page; nPosFinArt is the exclusive end that isSiguiente
    // compares with the list size.
    nPosIniArt = 0;
    nPosFinArt = nBtnArtMostrar;
    refresh();
    return true;
}

void TGestionBtnArt::HideBtnArt()
{
    // Without a view, a local default view whose methods do nothing takes the calls.
    TVistaBotonesTPV oNula;
    TVistaBotonesTPV& v = oVista_ ? *oVista_ : oNula;
    // A default TSlotArt has lVisible false, so every slot is hidden and both arrows go off.
    for (int i = 1; i <= nBtnArtMostrar; ++i)
        v.botonArticulo(i, TSlotArt());
    v.flechasArticulo(false, false);
}

void TGestionBtnArt::refresh()
{
    TVistaBotonesTPV oNula;
    TVistaBotonesTPV& v = oVista_ ? *oVista_ : oNula;
    // Fetched once for the whole page before the slots are filled.
    const QHash<qint64, QByteArray> aFotos = getFotos();
    for (int i = 1; i <= nBtnArtMostrar; ++i) {
        TSlotArt s;
        const int n = nPosIniArt + i - 1;
        // Slots past the end of the list keep the default, hidden TSlotArt.
        if (n < aArticulos.size()) {
            const TFilaArt& a = aArticulos[n];
            s.lVisible = true;
            s.cCargo = a.codart.trimmed();
            s.cTexto = a.descart.trimmed();
            // numfoto 0 means the article has no photo, so it gets the text tile.
            const QByteArray foto = a.numfoto != 0 ? aFotos.value(a.numfoto) : QByteArray();
            if (!foto.isEmpty() && !lSoloTexto) {
                s.lFoto = true;
                s.foto = foto;
                s.cCaption = s.cTexto;
                s.nSizeCaption = 7;
            } else {
                s.nSizeTexto = lisPDA ? nSizeLabelArt : 8;
                // nColorUnico, when set, replaces the palette for every text tile.
                s.nColor = nColorUnico ? *nColorUnico : colorSlot(i);
                if (!lSoloTexto)
                    s.cCaption = s.cCargo;
            }
        }
        v.botonArticulo(i, s);
    }
    v.flechasArticulo(isAnterior(), isSiguiente());
}

// With 60 articles and 28 per page, the page starts are 0, 28 and 56. At 56 the end 84 is not
// below 60, so the call does nothing.
void TGestionBtnArt::goRight()
{
    if (!isSiguiente())
        return;
    nPosIniArt += nBtnArtMostrar;
    nPosFinArt = nPosIniArt + nBtnArtMostrar;
    refresh();
}

void TGestionBtnArt::goLeft()
{
    if (!isAnterior())
        return;
    // Clamped at 0, so going back from a start that is not a multiple of the page size lands on
    // the first page.
    nPosIniArt = qMax(0, nPosIniArt - nBtnArtMostrar);
    nPosFinArt = nPosIniArt + nBtnArtMostrar;
    refresh();
}

QByteArray TGestionBtnArt::getFotoHdd(qint64 nFoto) const
{
    QFile f(cTempPath + QString::number(nFoto) + QStringLiteral(".jpg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QHash<qint64, QByteArray> TGestionBtnArt::getFotos()
{
    QHash<qint64, QByteArray> r;
    // Text-only mode and a missing connection both show no pictures, so nothing is read.
    if (lSoloTexto || !oCon_)
        return r;
    QStringList aNumeros;
    // Only the current page's distinct, non-zero photo numbers are collected. They are integers
    // built by QString::number, so they are joined straight into the IN list.
    for (int n = nPosIniArt; n < qMin(int(aArticulos.size()), nPosIniArt + nBtnArtMostrar); ++n)
        if (aArticulos[n].numfoto != 0 && !aNumeros.contains(QString::number(aArticulos[n].numfoto)))
            aNumeros << QString::number(aArticulos[n].numfoto);
    if (aNumeros.isEmpty())
        return r;
    const QString cLista = aNumeros.join(u',');
    // A cached file serves while its bytes are those of the table: a photo
    // changed in the article's card is fetched again.
    TQuery q(oCon_);
    // Photos stored as NULL are left out here, so they are never fetched and their slots fall back
    // to the text tile.
    if (!q.Query(QStringLiteral("SELECT numfoto, md5(foto) FROM fotos WHERE numfoto IN (") + cLista +
                 QStringLiteral(") AND foto IS NOT NULL")))
        return r;
    QStringList aTraer;
    for (int f = 0; f < q.nRows(); ++f) {
        const qint64 n = q.valor(f, 0).toDecimal().toLongLong();
        const QByteArray b = getFotoHdd(n);
        // Both sides are lowercase hex MD5: PostgreSQL's md5() and QByteArray::toHex. A cached
        // file is used only when its hash matches the stored one.
        if (!b.isEmpty() &&
            QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex() == q.valor(f, 1).toTexto().toLatin1())
            r.insert(n, b);
        else
            aTraer << QString::number(n);
    }
    if (aTraer.isEmpty())
        return r;
    TQuery t(oCon_);
    if (!t.Query(QStringLiteral("SELECT numfoto, foto FROM fotos WHERE numfoto IN (") + aTraer.join(u',') +
                 QStringLiteral(")")))
        return r;
    for (int f = 0; f < t.nRows(); ++f) {
        const qint64 n = t.valor(f, 0).toDecimal().toLongLong();
        const QByteArray b = t.valor(f, 1).toBytes();
        // An empty stored picture is neither shown nor cached.
        if (b.isEmpty())
            continue;
        r.insert(n, b);
        // QSaveFile replaces the file only on commit, after a complete write. A partial write is
        // discarded and any earlier file stays.
        QSaveFile s(cTempPath + QString::number(n) + QStringLiteral(".jpg"));
        if (s.open(QIODevice::WriteOnly) && s.write(b) == b.size())
            s.commit();
    }
    return r;
}

// ------------------------------------------------------------- TGestionBtnFam

TGestionBtnFam::TGestionBtnFam(TPGconnection* oCon, TVistaBotonesTPV* oVista)
    : oGestArt(oCon, oVista), oCon_(oCon), oVista_(oVista)
{
}

void TGestionBtnFam::create()
{
    // The empty prefix selects the two-character, top-level codes.
    loadAFamilia(QString());
}

void TGestionBtnFam::setNumeroBotones(int n)
{
    // Clamped to 1..nTotalBtns; the slots beyond the new count are hidden at once.
    nBtnFamMostrar = qBound(1, n, nTotalBtns);
    for (int i = nBtnFamMostrar + 1; i <= nTotalBtns; ++i)
        vista().botonFamilia(i, false, QString(), QString());
}

void TGestionBtnFam::loadAFamilia(const QString& cPrefijo)
{
    static const QStringList aColumnas{QStringLiteral("familia1"), QStringLiteral("familia2"),
                                       QStringLiteral("familia3"), QStringLiteral("familia4")};
    const QString p = cPrefijo.trimmed();
    // Only prefixes of length 0, 2, 4 or 6 are queried, each picking its level's name column. ""
    // uses familia1 and "01" uses familia2; any other length only refreshes.
    if (p.size() % 2 == 0 && p.size() <= 6) {
        const QString cCol = aColumnas[p.size() / 2];
        TQuery q(oCon_);
        // The pattern is the prefix plus "__", so only codes exactly two characters longer match.
        // For example "01__" matches "0102" but not "010203".
        if (q.Query(QStringLiteral("SELECT familia, ") + cCol + QStringLiteral(" AS nombre FROM familias WHERE familia LIKE $1 ORDER BY ") +
                        cCol + QStringLiteral(", familia"),
                    {TValor(likeLiteral(p) + QStringLiteral("__"))}) &&
            q.nRows() > 0) {
            aFamilias.clear();
            for (int f = 0; f < q.nRows(); ++f)
                aFamilias << TFilaFam{q.valor(f, 0).toTexto(), q.valor(f, 1).toTexto()};
            // The list and page are replaced only when children were found; otherwise the current
            // level stays on screen.
            nPosIniFam = 0;
            nPosFinFam = nBtnFamMostrar;
        }
    }
    // Always refreshed, which also hides the article buttons and clears the pressed colours.
    refresh();
}

void TGestionBtnFam::refresh()
{
    // Every pressed colour is reset here; clickBtnFam colours its button before calling into this.
    for (int i = 1; i <= nBtnFamMostrar; ++i) {
        const int n = nPosIniFam + i - 1;
        if (n < aFamilias.size())
            vista().botonFamilia(i, true, aFamilias[n].cCodigo.trimmed(), aFamilias[n].cNombre.trimmed());
        else
            vista().botonFamilia(i, false, QString(), QString());
        vista().colorFamilia(i, false);
    }
    EstadoBtnGo();
    // Any change of family page hides the articles of the previously chosen family.
    oGestArt.HideBtnArt();
    vista().focoPantalla();
}

bool TGestionBtnFam::isAnterior() const
{
    // The left arrow also shows on the first page of a sub-level, where it goes up one level.
    return nPosIniFam > 0 || isAnteriorFam();
}

bool TGestionBtnFam::isAnteriorFam() const
{
    // A first shown code longer than two characters means a level below the top. A start beyond
    // the list falls back to the first entry.
    return !aFamilias.isEmpty() && aFamilias[nPosIniFam < aFamilias.size() ? nPosIniFam : 0].cCodigo.trimmed().size() > 2;
}

void TGestionBtnFam::EstadoBtnGo()
{
    vista().flechasFamilia(isAnterior(), isSiguiente());
}

void TGestionBtnFam::goRight()
{
    if (!isSiguiente())
        return;
    nPosIniFam += nBtnFamMostrar;
    nPosFinFam = nPosIniFam + nBtnFamMostrar;
    refresh();
}

void TGestionBtnFam::goLeft()
{
    // On the first page, left goes up a level instead of back a page.
    if (nPosIniFam == 0) {
        if (!isAnteriorFam())
            return;
        // Up one level: "010203" shows the children of "01"; level 2 the top.
        const QString c = aFamilias[0].cCodigo.trimmed();
        // Dropping the last two levels' four characters gives the parent's parent, whose children
        // include the parent. For example "0102" becomes "", the top level.
        const QString cPrefijo = c.left(qMax(0, int(c.size()) - 4));
        loadAFamilia(cPrefijo);
        vista().rutaFamilia(rutaFamilia(cPrefijo));
        return;
    }
    // A page back clears the path line, while going up shows the new prefix's path.
    nPosIniFam = qMax(0, nPosIniFam - nBtnFamMostrar);
    nPosFinFam = nPosIniFam + nBtnFamMostrar;
    refresh();
    vista().rutaFamilia(QString());
}

// Only button nBoton is shown pressed; 0 or an out-of-range number leaves every button normal.
void TGestionBtnFam::colorBtnFam(int nBoton)
{
    for (int i = 1; i <= nBtnFamMostrar; ++i)
        vista().colorFamilia(i, i == nBoton);
}

bool TGestionBtnFam::isExistArticulos(const QString& cCodigo) const
{
    TQuery q(oCon_);
    // The count includes size/colour sub-articles, which loadAArticulo leaves out.
    return q.Query(QStringLiteral("SELECT count(*) FROM articu WHERE familia = $1"), {TValor(cCodigo.trimmed())}) &&
           q.nRows() > 0 && q.valor(0, 0).toDecimal().toLongLong() > 0;
}

void TGestionBtnFam::RefresGrupoFam(const QString& cCodigo)
{
    if (isExistArticulos(cCodigo))
        oGestArt.loadAArticulo(cCodigo);
    else
        loadAFamilia(cCodigo);
}

void TGestionBtnFam::clickBtnFam(const QString& cCodigo, int nBoton)
{
    // The colour is set first; when sub-families load, their refresh resets every button to
    // normal.
    colorBtnFam(nBoton);
    RefresGrupoFam(cCodigo);
    vista().rutaFamilia(rutaFamilia(cCodigo));
}

QString TGestionBtnFam::rutaFamilia(const QString& cCodigo) const
{
    TQuery q(oCon_);
    if (cCodigo.trimmed().isEmpty() ||
        !q.Query(QStringLiteral("SELECT familia1, familia2, familia3, familia4 FROM familias WHERE familia = $1"),
                 {TValor(cCodigo.trimmed())}) ||
        q.nRows() == 0)
        return QString();
    QStringList a;
    // Empty level names are skipped, so levels "A", "", "C" give "A / C".
    for (int i = 0; i < 4; ++i) {
        const QString c = q.valor(0, i).toTexto().trimmed();
        if (!c.isEmpty())
            a << c;
    }
    return a.join(QStringLiteral(" / "));
}
