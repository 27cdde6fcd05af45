/*
 * Lays a report design out on pages, one data line at a time. The constructor gathers the group
 * header and footer bands by key and gives each sum the level of its group. Callers set variables
 * with definir and call empezar with an output, then call imprimirCampos for each line (or
 * imprimir to force a new page), finCampos after the last line and terminar at the end. Each call
 * returns OK, PAGINA_LLENA, CANCELADO or ERROR_SALIDA. construir turns bands into blocks, colocar
 * puts blocks on the open page, and cerrarPagina hands finished pages to the output; label designs
 * go through etiqueta instead.
 */
#include "reports/TMotorInforme.h"

#include "base/TRutas.h"

#include <QFile>
#include <QFileInfo>
#include <limits>

namespace {

// Image files larger than this are reported as missing.
constexpr qint64 kMaxImagen = 20 * 1024 * 1024;
// Caps the number of distinct error messages that are kept.
constexpr int kMaxErrores = 50;
// A variable name with this prefix reads a running sum: "SUMA.TOTAL" reads the sum named TOTAL.
const QString kPrefijoSuma = QStringLiteral("SUMA.");

} // namespace

// One group level; its index follows the order in which keys first appear among the bands, and
// index 0 is treated as the outermost level.
struct TMotorInforme::TGrupo {
    QString cClave;
    TExpresionPtr clave;
    QList<const TBandaInforme*> aCabeceras;
    QList<const TBandaInforme*> aPies;
    // valor holds the key of the last main line placed, and lIniciado stays false until a line has
    // been placed for the group.
    TValor valor;
    bool lIniciado = false;
};

// lSaltoPagina becomes true when any band built into the block asks for a page break.
struct TMotorInforme::TBloque {
    QVector<TElementoPagina> aElementos; // y from the block's top
    double nAlto = 0;
    bool lSaltoPagina = false;
};

// Expressions resolve names through this class: first among the variables, then among the sums by
// their "SUMA." name. It keeps only references, so each one is built locally next to the hashes it
// reads.
class TMotorInforme::TContexto : public TContextoExpresion {
public:
    TContexto(const QHash<QString, TValor>& v, const QHash<QString, TDecimal>& s, int nPagina)
        : v_(v), s_(s), nPagina_(nPagina)
    {
    }
    bool variable(const QString& cNombre, TValor& valor) const override
    {
        const auto it = v_.constFind(cNombre);
        if (it != v_.constEnd()) {
            valor = *it;
            return true;
        }
        if (cNombre.startsWith(kPrefijoSuma)) {
            // Any name with the prefix resolves, even that of an undefined sum, which reads as a
            // default-constructed TDecimal.
            valor = TValor(s_.value(cNombre.mid(kPrefijoSuma.size())));
            return true;
        }
        return false;
    }
    int pagina() const override { return nPagina_; }

private:
    const QHash<QString, TValor>& v_;
    const QHash<QString, TDecimal>& s_;
    int nPagina_;
};

TMotorInforme::TMotorInforme(std::shared_ptr<const TDisenoInforme> diseno) : diseno_(std::move(diseno))
{
    // Bands that share a key text share one TGrupo. The pointers refer into diseno_, which this
    // engine keeps alive through its shared_ptr.
    for (const TBandaInforme& b : diseno_->aBandas) {
        if (b.tipo != TBandaInforme::Tipo::CabeceraGrupo && b.tipo != TBandaInforme::Tipo::PieGrupo)
            continue;
        TGrupo* g = nullptr;
        for (TGrupo& x : aGrupos_)
            if (x.cClave == b.cClave)
                g = &x;
        if (!g) {
            aGrupos_.append(TGrupo{b.cClave, b.clave, {}, {}, TValor(), false});
            g = &aGrupos_.last();
        }
        (b.tipo == TBandaInforme::Tipo::CabeceraGrupo ? g->aCabeceras : g->aPies).append(&b);
    }
    for (const TSumaInforme& s : diseno_->aSumas) {
        aSumas_.insert(s.cNombre, TDecimal(0));
        int nNivel = -1;
        // If more than one group matches, the last one wins; -1 means the sum's group is no group
        // key, and imprimirCampos then zeroes such a sum on any group change.
        for (int i = 0; i < aGrupos_.size(); ++i)
            if (aGrupos_.at(i).cClave == s.cGrupo)
                nNivel = i;
        aNivelSuma_.insert(s.cNombre, nNivel);
    }
}

TMotorInforme::~TMotorInforme() = default;

void TMotorInforme::definir(const QString& cNombre, const TValor& v)
{
    // Names are stored in canonical form, so valor and expressions find a variable however its
    // name was written.
    aValores_.insert(NOMBRECANONICO(cNombre), v);
}

bool TMotorInforme::valor(const QString& cNombre, TValor& v) const
{
    // Uses the same lookup as expressions, so "SUMA." names work here too.
    return TContexto(aValores_, aSumas_, nPagina_).variable(NOMBRECANONICO(cNombre), v);
}

QStringList TMotorInforme::nombres() const
{
    QStringList a = aValores_.keys();
    a.sort();
    return a;
}

bool TMotorInforme::evaluar(const QString& cExpresion, TValor& v, QString* cError) const
{
    return EVALUAREXPRESION(cExpresion, TContexto(aValores_, aSumas_, nPagina_), v, cError);
}

bool TMotorInforme::esOrigenAuxiliar(const QString& cOrigen)
{
    const QString c = cOrigen.toUpper();
    // These two data sets never print lines as main data.
    return c == QLatin1String("OMEM_RUPTURA") || c == QLatin1String("OMEM_OTROS_DATOS");
}

// An origin counts as main when it is empty, or when it is neither auxiliary nor the data set of
// any band; the band's cDatos is compared with the upper-cased name.
bool TMotorInforme::esPrincipal(const QString& cOrigen) const
{
    const QString c = cOrigen.toUpper();
    if (c.isEmpty())
        return true;
    if (esOrigenAuxiliar(c))
        return false;
    for (const TBandaInforme& b : diseno_->aBandas)
        if (b.cDatos == c)
            return false;
    return true;
}

QList<const TBandaInforme*> TMotorInforme::bandasDe(TBandaInforme::Tipo t, const QString& cOrigen) const
{
    const QString c = cOrigen.toUpper();
    const bool lPrincipal = esPrincipal(c);
    QList<const TBandaInforme*> a;
    for (const TBandaInforme& b : diseno_->aBandas) {
        if (b.tipo != t)
            continue;
        if (t == TBandaInforme::Tipo::Linea || t == TBandaInforme::Tipo::Etiqueta) {
            // Line and label bands without a data set belong to the main data; those with one
            // belong only to that set. Bands of other kinds are taken whatever the origin.
            if (b.cDatos.isEmpty() ? !lPrincipal : b.cDatos != c)
                continue;
        }
        a.append(&b);
    }
    return a;
}

void TMotorInforme::anotarError(const QString& c)
{
    // Duplicate messages are dropped, and once 50 are kept any new one is ignored.
    if (aErrores_.size() < kMaxErrores && !aErrores_.contains(c))
        aErrores_.append(c);
}

QByteArray TMotorInforme::imagenDeFichero(const QString& cFichero)
{
    const QString c = cFichero.trimmed();
    if (c.isEmpty())
        return QByteArray();
    // Results are cached by the trimmed name, failures too (as empty bytes), so each missing image
    // is reported only once.
    const auto it = aImagenes_.constFind(c);
    if (it != aImagenes_.constEnd())
        return *it;
    QByteArray bytes;
    // Local files only: a layout never makes the program fetch anything.
    if (c.contains(QLatin1String("://")) || c.startsWith(QLatin1String("\\\\"))) {
        anotarError(QStringLiteral("Imagen no local rechazada: ") + c);
    } else {
        // Relative names are resolved with RUTADATOS.
        const QString cRuta = QFileInfo(c).isAbsolute() ? c : RUTADATOS(c);
        const QFileInfo fi(cRuta);
        QFile f(cRuta);
        // A name that is not a regular file, that is over the size cap, or that fails to open
        // gives empty bytes and an error.
        if (fi.isFile() && fi.size() <= kMaxImagen && f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
        else
            anotarError(QStringLiteral("No se encuentra la imagen ") + c);
    }
    aImagenes_.insert(c, bytes);
    return bytes;
}

bool TMotorInforme::construir(const TBandaInforme& b, const TContexto& ctx, TBloque& bloque)
{
    // A missing condition counts as true. A failed evaluation is recorded and counts as false, and
    // only a logical true lets the band or object through.
    auto cierto = [&](const TExpresionPtr& e) {
        if (!e)
            return true;
        TValor v;
        QString cError;
        if (!e->evaluar(ctx, v, &cError)) {
            anotarError(cError + QStringLiteral(" en \"") + e->texto() + u'"');
            return false;
        }
        return v.tipo() == TValor::Tipo::Logico && v.toLogico();
    };
    // A band whose condition fails adds nothing, not even its page-break request.
    if (!cierto(b.condicion))
        return false;
    if (b.lSaltoPagina)
        bloque.lSaltoPagina = true;

    using T = TObjetoInforme::Tipo;
    // The band is stacked under whatever the block already holds.
    const double y0 = bloque.nAlto;
    double nAlto = b.nAlto;
    for (const TObjetoInforme& o : b.aObjetos) {
        if (!cierto(o.condicion))
            continue;
        TElementoPagina e;
        e.obj = &o;
        e.r = o.r.translated(0, y0);
        if (o.valor) {
            TValor v;
            QString cError;
            // The object is placed even after a failed evaluation; it shows whatever v holds.
            if (!o.valor->evaluar(ctx, v, &cError))
                anotarError(cError + QStringLiteral(" en \"") + o.valor->texto() + u'"');
            // An image value can be bytes or the name of a file to load.
            if (o.tipo == T::Imagen) {
                if (v.tipo() == TValor::Tipo::Bytes)
                    e.bytes = v.toBytes();
                else
                    e.bytes = imagenDeFichero(TEXTOVALOR(v));
            } else if (o.tipo == T::Rtf) {
                e.cTexto = TEXTOVALOR(v);
            } else {
                e.cTexto = TEXTOVALOR(v);
                // Plain text objects show RTF content with its markup stripped.
                if (o.tipo == T::Texto && ESRTF(e.cTexto))
                    e.cTexto = TEXTOPLANORTF(e.cTexto);
                if (o.tipo == T::Barras)
                    e.cTexto = e.cTexto.trimmed();
            }
        } else if (o.tipo == T::Imagen) {
            e.bytes = o.imagen;
        }
        // The automatic height can only make the rectangle taller, never shorter.
        if (o.lAjuste && (o.tipo == T::Texto || o.tipo == T::Rtf)) {
            const double h = o.tipo == T::Texto ? medidor_->altoTexto(o.fuente, o.r.width(), e.cTexto)
                                                : medidor_->altoRtf(o.fuente, o.r.width(), e.cTexto);
            if (h > e.r.height())
                e.r.setHeight(h);
        }
        // A band is as tall as its design height or the lowest bottom among its objects, measured
        // from the block top; line objects also count their top plus any positive height.
        nAlto = qMax(nAlto, e.r.bottom() - y0);
        if (o.tipo == T::Linea)
            nAlto = qMax(nAlto, o.r.top() + qMax(0.0, o.r.height()));
        bloque.aElementos.append(std::move(e));
    }
    // Heights add up: bands of 20 and 30 give a block 50 high.
    bloque.nAlto = y0 + nAlto;
    return true;
}

void TMotorInforme::anadir(const QList<const TBandaInforme*>& aBandas, const TContexto& ctx, TBloque& bloque)
{
    for (const TBandaInforme* b : aBandas)
        construir(*b, ctx, bloque);
}

double TMotorInforme::limite() const
{
    // Roll paper has no bottom limit.
    if (diseno_->lRollo())
        return std::numeric_limits<double>::max();
    // The limit is the paper height minus the bottom margin and minus the footer height reserved
    // when the page was opened.
    return diseno_->papel.height() - diseno_->margenes.bottom() - nAltoPie_;
}

void TMotorInforme::colocar(const TBloque& bloque, bool lRecortar)
{
    const double x0 = diseno_->margenes.left();
    const double nLimite = limite();
    QRectF rRecorte;
    // Clipping applies only when the block would cross the limit. Elements that start at or below
    // the limit are then dropped, and the others are clipped to the band from the top margin down
    // to the limit.
    if (lRecortar && nY_ + bloque.nAlto > nLimite)
        rRecorte = QRectF(0, diseno_->margenes.top(), diseno_->papel.width(), nLimite - diseno_->margenes.top());
    for (const TElementoPagina& e : bloque.aElementos) {
        TElementoPagina p = e;
        p.r.translate(x0, nY_);
        if (!rRecorte.isNull()) {
            if (p.r.top() >= nLimite)
                continue;
            p.rRecorte = rRecorte;
        }
        pagina_->aElementos.append(std::move(p));
    }
    // With clipping, nY_ never passes the limit: nY_ 250, a block 80 high and limit 300 give 300.
    nY_ = qMin(nY_ + bloque.nAlto, lRecortar ? nLimite : nY_ + bloque.nAlto);
}

void TMotorInforme::abrirPagina()
{
    ++nPagina_;
    pagina_ = std::make_unique<TPaginaInforme>();
    pagina_->nNumero = nPagina_;
    pagina_->diseno = diseno_;
    pagina_->tamano = diseno_->papel;
    nY_ = diseno_->margenes.top();
    lTablaEnPagina_ = false;
    lCabeceraTablaPendiente_ = true;
    // Sums that restart by page are zeroed on every new page.
    for (const TSumaInforme& s : diseno_->aSumas)
        if (s.reinicio == TSumaInforme::Reinicio::Pagina)
            aSumas_[s.cNombre] = TDecimal(0);

    const TContexto ctx(aValores_, aSumas_, nPagina_);
    TBloque pie;
    // The footer is built here only to measure it and reserve its height; cerrarPagina builds and
    // places it again.
    anadir(bandasDe(TBandaInforme::Tipo::PiePagina), ctx, pie);
    nAltoPie_ = diseno_->lRollo() ? 0 : pie.nAlto;
    TBloque cabecera;
    anadir(bandasDe(TBandaInforme::Tipo::CabeceraPagina), ctx, cabecera);
    colocar(cabecera, true);
}

bool TMotorInforme::cerrarPagina()
{
    // With no open page there is nothing to send, which counts as success.
    if (!pagina_)
        return true;
    // The footer shows the page as it was printed: the values of its last line.
    const TContexto ctx(lHayUltimos_ ? aValoresUltimos_ : aValores_, aSumas_, nPagina_);
    TBloque pie;
    anadir(bandasDe(TBandaInforme::Tipo::PiePagina), ctx, pie);
    if (diseno_->lRollo()) {
        colocar(pie, false);
        // A roll page is cut to its content plus the bottom margin.
        pagina_->tamano.setHeight(nY_ + diseno_->margenes.bottom());
    } else {
        // The reservation is released and the footer is pushed down to sit just above the bottom
        // margin.
        nAltoPie_ = 0;
        nY_ = qMax(nY_, diseno_->papel.height() - diseno_->margenes.bottom() - pie.nAlto);
        colocar(pie, true);
    }
    // After this pagina_ is empty, so the next call opens a new page.
    std::unique_ptr<TPaginaInforme> p = std::move(pagina_);
    if (!salida_->pagina(*p)) {
        lErrorSalida_ = true;
        // A refusal from the output sticks: from now on estado reports ERROR_SALIDA.
        return false;
    }
    return true;
}

void TMotorInforme::empezar(TSalidaPaginas* salida, TMedidorTexto* medidor, int nPrimeraEtiqueta)
{
    salida_ = salida;
    medidor_ = medidor;
    if (!medidor_) {
        // Without a measurer the engine uses an approximate one of its own and keeps it alive.
        medidorPropio_ = std::make_unique<TMedidorAproximado>();
        medidor_ = medidorPropio_.get();
    }
    // The starting label is kept within the sheet: with 12 labels per sheet, 15 becomes 11 and -1
    // becomes 0.
    nPrimeraEtiqueta_ = qBound(0, nPrimeraEtiqueta, qMax(0, diseno_->etiquetasPorHoja() - 1));
}

int TMotorInforme::estado() const
{
    // Cancelling takes precedence; after terminar, and with no output set, every call reports
    // ERROR_SALIDA.
    if (lCancelado_)
        return CANCELADO;
    if (lErrorSalida_ || !salida_ || lTerminado_)
        return ERROR_SALIDA;
    return OK;
}

int TMotorInforme::imprimir(const QString& cOrigen)
{
    if (const int n = estado(); n != OK)
        return n;
    if (diseno_->lEtiqueta)
        return etiqueta(cOrigen);
    // imprimir forces a page break: it closes the open page and opens a new one.
    if (pagina_ && !cerrarPagina())
        return ERROR_SALIDA;
    abrirPagina();
    return OK;
}

int TMotorInforme::imprimirCampos(const QString& cOrigen)
{
    if (const int n = estado(); n != OK)
        return n;
    if (diseno_->lEtiqueta)
        return etiqueta(cOrigen);
    const bool lPrincipal = esPrincipal(cOrigen);
    const QList<const TBandaInforme*> aLineas = bandasDe(TBandaInforme::Tipo::Linea, cOrigen);
    if (!lPrincipal && aLineas.isEmpty())
        return OK; // nothing of this data set is printed: its values stay as variables
    if (!pagina_)
        abrirPagina();

    // Groups whose key changed: the outermost one and every one inside it.
    int nCambio = -1;
    // Every group key is evaluated on each main line. nCambio is the first group whose key changed
    // or which has not started: with groups country and city, a new city gives 1, while a new
    // country gives 0 and restarts both.
    QList<TValor> aClaves;
    if (lPrincipal) {
        const TContexto ctx(aValores_, aSumas_, nPagina_);
        for (int i = 0; i < aGrupos_.size(); ++i) {
            TValor v;
            QString cError;
            if (!aGrupos_[i].clave->evaluar(ctx, v, &cError))
                anotarError(cError + QStringLiteral(" en \"") + aGrupos_[i].cClave + u'"');
            aClaves.append(v);
            if (nCambio < 0 && (!aGrupos_[i].lIniciado || !(v == aGrupos_[i].valor)))
                nCambio = i;
        }
    }

    // Footers of the groups that end, with the values of their last line.
    TBloque pies;
    if (nCambio >= 0) {
        const TContexto ctxUltimo(lHayUltimos_ ? aValoresUltimos_ : aValores_, aSumas_, nPagina_);
        // The footers of the groups that end are built innermost first, and only for groups that
        // have started.
        for (int i = int(aGrupos_.size()) - 1; i >= nCambio; --i)
            if (aGrupos_[i].lIniciado)
                anadir(aGrupos_[i].aPies, ctxUltimo, pies);
    }

    // Sums as they will be after this line.
    QHash<QString, TDecimal> aSumas = aSumas_;
    // Sums are built in a copy and committed only once the line is placed, so a PAGINA_LLENA
    // return leaves them unchanged for the repeat of the call.
    if (lPrincipal) {
        const TContexto ctx(aValores_, aSumas_, nPagina_);
        for (const TSumaInforme& s : diseno_->aSumas) {
            // A group sum starts again with its own level or any outer one.
            const int nNivel = aNivelSuma_.value(s.cNombre, -1);
            // A group sum at level 1 is zeroed by a change at level 0 or 1, but not by one at
            // level 2.
            if (nCambio >= 0 && s.reinicio == TSumaInforme::Reinicio::Grupo && (nNivel < 0 || nCambio <= nNivel))
                aSumas[s.cNombre] = TDecimal(0);
            TValor v;
            QString cError;
            if (!s.valor->evaluar(ctx, v, &cError))
                anotarError(cError + QStringLiteral(" en \"") + s.valor->texto() + u'"');
            // A failed evaluation still adds whatever v holds.
            aSumas[s.cNombre] += v.toDecimal();
        }
    }
    // Headers and lines see the sums that already include this line.
    const TContexto ctx(aValores_, aSumas, nPagina_);

    TBloque cabeceras;
    bool lSalto = false;
    if (nCambio >= 0) {
        for (int i = nCambio; i < aGrupos_.size(); ++i) {
            TBloque b;
            anadir(aGrupos_[i].aCabeceras, ctx, b);
            // The first group of the report starts where the report starts.
            if (b.lSaltoPagina && aGrupos_[i].lIniciado)
                lSalto = true;
            // Each group's headers are shifted below those already gathered, so the block stacks
            // outer group over inner group.
            for (TElementoPagina e : b.aElementos) {
                e.r.translate(0, cabeceras.nAlto);
                cabeceras.aElementos.append(e);
            }
            cabeceras.nAlto += b.nAlto;
        }
    }
    TBloque lineas;
    anadir(aLineas, ctx, lineas);

    auto cabeceraTabla = [&]() {
        TBloque t;
        // The table header is built only until a line has been placed on the page.
        if (lCabeceraTablaPendiente_)
            anadir(bandasDe(TBandaInforme::Tipo::CabeceraTabla), ctx, t);
        return t;
    };
    const double nLibre = limite() - nY_;
    if (lSalto) {
        // Only the footers have to fit before the break. PAGINA_LLENA is returned only when the
        // page already has lines, so a block that cannot fit on an empty page is placed and
        // clipped instead of being retried for ever.
        if (pies.nAlto > nLibre && lTablaEnPagina_)
            return PAGINA_LLENA;
        colocar(pies, true);
        if (!cerrarPagina())
            return ERROR_SALIDA;
        // The new page's header already shows the new group.
        lHayUltimos_ = false;
        abrirPagina();
        colocar(cabeceras, true);
        colocar(cabeceraTabla(), true);
        colocar(lineas, true);
    } else {
        const TBloque tabla = cabeceraTabla();
        const double nTotal = pies.nAlto + cabeceras.nAlto + tabla.nAlto + lineas.nAlto;
        // Without a page break, the footers, group headers, table header and lines must all fit
        // together.
        if (nTotal > nLibre && lTablaEnPagina_)
            return PAGINA_LLENA;
        colocar(pies, true);
        colocar(cabeceras, true);
        colocar(tabla, true);
        colocar(lineas, true);
    }
    lCabeceraTablaPendiente_ = false;
    lTablaEnPagina_ = true;

    // Only main lines move the group keys, the sums and the copy of values that the footers read.
    if (lPrincipal) {
        // The loop runs only when some group changed.
        for (int i = qMax(0, nCambio); nCambio >= 0 && i < aGrupos_.size(); ++i) {
            aGrupos_[i].valor = aClaves.value(i);
            aGrupos_[i].lIniciado = true;
        }
        aSumas_ = aSumas;
        aValoresUltimos_ = aValores_;
        lHayUltimos_ = true;
        ++nLineas_;
    }
    return OK;
}

int TMotorInforme::finCampos()
{
    if (const int n = estado(); n != OK)
        return n;
    // The closing footers are placed only once, and never for label designs.
    if (diseno_->lEtiqueta || lFinCampos_)
        return OK;
    if (!pagina_)
        abrirPagina();
    const TContexto ctx(lHayUltimos_ ? aValoresUltimos_ : aValores_, aSumas_, nPagina_);
    TBloque b;
    // Closes every started group, innermost first, and then adds the table footer.
    for (int i = int(aGrupos_.size()) - 1; i >= 0; --i)
        if (aGrupos_[i].lIniciado)
            anadir(aGrupos_[i].aPies, ctx, b);
    anadir(bandasDe(TBandaInforme::Tipo::PieTabla), ctx, b);
    if (b.nAlto > limite() - nY_ && lTablaEnPagina_)
        return PAGINA_LLENA;
    colocar(b, true);
    for (TGrupo& g : aGrupos_)
        g.lIniciado = false;
    lFinCampos_ = true;
    return OK;
}

int TMotorInforme::etiqueta(const QString& cOrigen)
{
    const QList<const TBandaInforme*> aBandas = bandasDe(TBandaInforme::Tipo::Etiqueta, cOrigen);
    if (aBandas.isEmpty())
        return OK;
    const int nPorHoja = diseno_->etiquetasPorHoja();
    // A full sheet is closed before the next label.
    if (pagina_ && nPosEtiqueta_ >= nPorHoja && !cerrarPagina())
        return ERROR_SALIDA;
    if (!pagina_) {
        ++nPagina_;
        pagina_ = std::make_unique<TPaginaInforme>();
        pagina_->nNumero = nPagina_;
        pagina_->diseno = diseno_;
        pagina_->tamano = diseno_->papel;
        // A roll page is one label high plus the margins.
        if (diseno_->lRollo())
            pagina_->tamano.setHeight(diseno_->margenes.top() + diseno_->nAltoEtiqueta + diseno_->margenes.bottom());
        // The first sheet starts at nPrimeraEtiqueta_, so label positions already used on it are
        // skipped.
        nPosEtiqueta_ = nPagina_ == 1 ? nPrimeraEtiqueta_ : 0;
    }
    const QRectF rEti = diseno_->rectEtiqueta(nPosEtiqueta_);
    const TContexto ctx(aValores_, aSumas_, nPagina_);
    TBloque b;
    anadir(aBandas, ctx, b);
    // Each element is moved into the label's cell and clipped to it.
    for (TElementoPagina e : b.aElementos) {
        e.r.translate(rEti.topLeft());
        e.rRecorte = rEti;
        pagina_->aElementos.append(std::move(e));
    }
    ++nPosEtiqueta_;
    ++nEtiquetas_;
    // A roll holds one row of labels per page.
    if (diseno_->lRollo() && nPosEtiqueta_ >= nPorHoja && !cerrarPagina())
        return ERROR_SALIDA;
    return OK;
}

int TMotorInforme::terminar()
{
    // A second call, or one with no output, does nothing.
    if (lTerminado_ || !salida_)
        return lCancelado_ ? CANCELADO : OK;
    bool ok = true;
    if (pagina_ && !lCancelado_ && !lErrorSalida_) {
        if (diseno_->lEtiqueta) {
            // A label page is sent as it is, with no footer.
            std::unique_ptr<TPaginaInforme> p = std::move(pagina_);
            ok = salida_->pagina(*p);
        } else {
            ok = cerrarPagina();
        }
    }
    pagina_.reset();
    // The output always gets terminar, and it is told to discard the job when there was a cancel
    // or any failure.
    ok = salida_->terminar(lCancelado_ || lErrorSalida_ || !ok) && ok;
    lTerminado_ = true;
    if (lCancelado_)
        return CANCELADO;
    return ok && !lErrorSalida_ ? OK : ERROR_SALIDA;
}
