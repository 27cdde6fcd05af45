/*
 * Parses the text of a report layout into a TDisenoInforme. The file is INI-like: its [Informe],
 * [Etiqueta], [Sumas] and [Banda <tipo>] sections set the page, the label grid, the running sums
 * and the bands with their drawn objects, and any other section is skipped. Each helper checks one
 * value and calls fallar on bad input, which throws TFalloDiseno; leer catches it in one place and
 * turns it into *cError and an empty optional, so the first error ends the read. Rules that span
 * several lines (format mark, type, paper against margins, group keys, sums, label size) are
 * checked only after every line is read.
 */
#include "reports/TDisenoInforme.h"

#include "base/TCodec1252.h"

#include <QFile>
#include <QHash>

namespace {

struct TFalloDiseno {
    QString cTexto;
};

[[noreturn]] void fallar(int nLinea, const QString& c)
{
    // nLinea 0 marks a fault of the whole file, which is given without a line prefix.
    throw TFalloDiseno{nLinea > 0 ? QStringLiteral("Línea %1: %2").arg(nLinea).arg(c) : c};
}

bool igual(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

double numero(const QString& c, int nLinea, const QString& cQue)
{
    bool ok = false;
    const double n = c.trimmed().toDouble(&ok);
    // Only values from 0 to 10000 inclusive are accepted; "-1" or "abc" fail.
    if (!ok || n < 0 || n > 10000)
        fallar(nLinea, QStringLiteral("valor no válido para %1: \"%2\"").arg(cQue, c));
    return n;
}

int entero(const QString& c, int nLinea, const QString& cQue, int nMin, int nMax)
{
    bool ok = false;
    const int n = c.trimmed().toInt(&ok);
    if (!ok || n < nMin || n > nMax)
        fallar(nLinea, QStringLiteral("valor no válido para %1: \"%2\"").arg(cQue, c));
    return n;
}

QList<double> numeros(const QString& c, int nCuantos, int nLinea, const QString& cQue)
{
    const QStringList a = c.split(u',');
    // Exactly nCuantos parts are required, so "10,20,30" fails when 4 are asked for. Unlike
    // numero, negative values down to -10000 pass, so pos may hold negative coordinates.
    if (a.size() != nCuantos)
        fallar(nLinea, QStringLiteral("%1 necesita %2 números separados por comas").arg(cQue).arg(nCuantos));
    QList<double> r;
    for (const QString& x : a) {
        bool ok = false;
        const double n = x.trimmed().toDouble(&ok);
        if (!ok || n < -10000 || n > 10000)
            fallar(nLinea, QStringLiteral("valor no válido para %1: \"%2\"").arg(cQue, c));
        r << n;
    }
    return r;
}

bool logico(const QString& c, int nLinea, const QString& cQue)
{
    // Lower-casing makes "SÍ" and "No" valid. An empty value counts as yes, so a bare attribute
    // such as marco means marco=si.
    const QString t = c.trimmed().toLower();
    if (t.isEmpty() || t == QLatin1String("si") || t == QLatin1String("sí") || t == QLatin1String("s") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("no") || t == QLatin1String("n") || t == QLatin1String("0"))
        return false;
    fallar(nLinea, QStringLiteral("valor no válido para %1: \"%2\" (si o no)").arg(cQue, c));
}

TExpresionPtr expresion(const QString& c, int nLinea)
{
    QString cError;
    auto e = TExpresion::compilar(c, &cError);
    // On failure the compiler's message is shown together with the source text.
    if (!e)
        fallar(nLinea, cError + QStringLiteral(" en \"") + c + u'"');
    return e;
}

QString color(const QString& c, int nLinea)
{
    const QString t = c.trimmed();
    // Only the #RRGGBB form passes, so "#fff" or "red" fail. The result is lower-cased so that
    // equal colours compare equal as text.
    bool ok = t.size() == 7 && t.startsWith(u'#');
    for (int i = 1; ok && i < 7; ++i)
        ok = QStringLiteral("0123456789abcdefABCDEF").contains(t.at(i));
    if (!ok)
        fallar(nLinea, QStringLiteral("color no válido \"%1\" (#RRGGBB)").arg(c));
    return t.toLower();
}

TFuenteInforme leerFuente(const QString& c, int nLinea, const TFuenteInforme& base)
{
    // Parsing starts from base, so omitted parts keep base's values: ",12" keeps the family and
    // sets 12 points. A style can only be added, never removed.
    TFuenteInforme f = base;
    const QStringList a = c.split(u',');
    if (!a.value(0).trimmed().isEmpty())
        f.cFamilia = a.value(0).trimmed();
    if (a.size() > 1) {
        bool ok = false;
        f.nPuntos = a.at(1).trimmed().toDouble(&ok);
        // The size must be 2 to 200 points.
        if (!ok || f.nPuntos < 2 || f.nPuntos > 200)
            fallar(nLinea, QStringLiteral("tamaño de letra no válido en \"%1\"").arg(c));
    }
    for (int i = 2; i < a.size(); ++i) {
        const QString e = a.at(i).trimmed().toLower();
        if (e == QLatin1String("negrita"))
            f.lNegrita = true;
        else if (e == QLatin1String("cursiva"))
            f.lCursiva = true;
        else if (e == QLatin1String("subrayado"))
            f.lSubrayado = true;
        else
            fallar(nLinea, QStringLiteral("estilo de letra desconocido \"%1\"").arg(e));
    }
    return f;
}

// The attributes of an object line: name=value pairs and bare names separated
// by blanks; a value may be quoted with "..." ("" inside for a quote).
QList<QPair<QString, QString>> atributos(const QString& c, int nLinea)
{
    QList<QPair<QString, QString>> a;
    qsizetype i = 0;
    const qsizetype n = c.size();
    while (i < n) {
        while (i < n && c.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        const qsizetype ini = i;
        while (i < n && !c.at(i).isSpace() && c.at(i) != u'=')
            ++i;
        // Names are lower-cased, so Pos= and pos= are the same attribute.
        const QString cNombre = c.mid(ini, i - ini).toLower();
        // This happens for text that starts with '=', such as "=5".
        if (cNombre.isEmpty())
            fallar(nLinea, QStringLiteral("atributo sin nombre"));
        QString cValor;
        bool lValor = false;
        if (i < n && c.at(i) == u'=') {
            lValor = true;
            ++i;
            // A quoted value runs to the next lone quote and keeps blanks; a doubled quote gives
            // one quote, so "a ""b""" yields a "b".
            if (i < n && c.at(i) == u'"') {
                ++i;
                for (;;) {
                    if (i >= n)
                        fallar(nLinea, QStringLiteral("falta cerrar las comillas del atributo %1").arg(cNombre));
                    if (c.at(i) == u'"') {
                        if (i + 1 < n && c.at(i + 1) == u'"') {
                            cValor += u'"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    cValor += c.at(i++);
                }
            } else {
                const qsizetype v = i;
                // An unquoted value ends at the next blank, so it cannot hold spaces.
                while (i < n && !c.at(i).isSpace())
                    ++i;
                cValor = c.mid(v, i - v);
            }
        }
        // A bare name gets a null value, which logico reads as yes.
        a.append({cNombre, lValor ? cValor : QString()});
    }
    return a;
}

TObjetoInforme objeto(const QString& cTipo, const QString& cValor, int nLinea, const TFuenteInforme& base)
{
    TObjetoInforme o;
    o.nLinea = nLinea;
    o.fuente = base;
    using T = TObjetoInforme::Tipo;
    // The object key is matched case-insensitively, and a key that is not an object type is an
    // error.
    if (igual(cTipo, "Texto"))
        o.tipo = T::Texto;
    else if (igual(cTipo, "Linea") || igual(cTipo, "Línea"))
        o.tipo = T::Linea;
    else if (igual(cTipo, "Caja"))
        o.tipo = T::Caja;
    else if (igual(cTipo, "Imagen"))
        o.tipo = T::Imagen;
    else if (igual(cTipo, "Barras"))
        o.tipo = T::Barras;
    else if (igual(cTipo, "RTF"))
        o.tipo = T::Rtf;
    else
        fallar(nLinea, QStringLiteral("clave desconocida \"%1\"").arg(cTipo));

    bool lPos = false;
    // Attributes are applied in order, so a repeated one keeps its last value.
    for (const auto& [k, v] : atributos(cValor, nLinea)) {
        if (k == QLatin1String("pos")) {
            const auto a = numeros(v, 4, nLinea, k);
            o.r = QRectF(a[0], a[1], a[2], a[3]);
            lPos = true;
        } else if (k == QLatin1String("valor")) {
            o.valor = expresion(v, nLinea);
        } else if (k == QLatin1String("si")) {
            o.condicion = expresion(v, nLinea);
        } else if (k == QLatin1String("fuente")) {
            // The font is based on the report font, not on an earlier fuente of the same object.
            o.fuente = leerFuente(v, nLinea, base);
        } else if (k == QLatin1String("alin")) {
            const QString t = v.toLower();
            if (t == QLatin1String("izq"))
                o.alineacion = TAlineacion::Izquierda;
            else if (t == QLatin1String("cen"))
                o.alineacion = TAlineacion::Centro;
            else if (t == QLatin1String("der"))
                o.alineacion = TAlineacion::Derecha;
            else if (t == QLatin1String("just"))
                o.alineacion = TAlineacion::Justificada;
            else
                fallar(nLinea, QStringLiteral("alineación desconocida \"%1\" (izq, cen, der, just)").arg(v));
        } else if (k == QLatin1String("ajuste")) {
            o.lAjuste = logico(v, nLinea, k);
        } else if (k == QLatin1String("marco")) {
            o.lMarco = logico(v, nLinea, k);
        } else if (k == QLatin1String("color")) {
            o.cColor = color(v, nLinea);
        } else if (k == QLatin1String("fondo") || k == QLatin1String("relleno")) {
            o.cFondo = color(v, nLinea);
        } else if (k == QLatin1String("grosor")) {
            o.nGrosor = numero(v, nLinea, k);
        } else if (k == QLatin1String("radio")) {
            o.nRadio = numero(v, nLinea, k);
        } else if (k == QLatin1String("tipo") && o.tipo == T::Barras) {
            static const QStringList aTipos = {QStringLiteral("ean13"),   QStringLiteral("ean8"),
                                               QStringLiteral("upca"),    QStringLiteral("code128"),
                                               QStringLiteral("gs1-128"), QStringLiteral("code39"),
                                               QStringLiteral("itf"),     QStringLiteral("qr"),
                                               QStringLiteral("datamatrix")};
            o.cBarras = v.toLower();
            if (!aTipos.contains(o.cBarras))
                fallar(nLinea, QStringLiteral("código de barras desconocido \"%1\" (%2)").arg(v, aTipos.join(u' ')));
        } else if (k == QLatin1String("sintexto") && o.tipo == T::Barras) {
            // The value is inverted into lTextoBarras, so sintexto=si turns the human-readable
            // text off.
            o.lTextoBarras = !logico(v, nLinea, k);
        } else if (k == QLatin1String("datos") && o.tipo == T::Imagen) {
            o.imagen = QByteArray::fromBase64(v.toLatin1());
            // An empty decode result is taken to mean the text was not base64.
            if (o.imagen.isEmpty())
                fallar(nLinea, QStringLiteral("la imagen incrustada no está en base64"));
        } else if (k == QLatin1String("proporcional") && o.tipo == T::Imagen) {
            o.lProporcional = logico(v, nLinea, k);
        } else {
            fallar(nLinea, QStringLiteral("atributo desconocido \"%1\" en %2").arg(k, cTipo));
        }
    }
    // The required attributes are checked after the loop, so they may come in any order.
    if (!lPos)
        fallar(nLinea, QStringLiteral("falta pos=x,y,ancho,alto"));
    if (o.tipo == T::Barras && o.cBarras.isEmpty())
        fallar(nLinea, QStringLiteral("falta tipo= del código de barras"));
    if ((o.tipo == T::Texto || o.tipo == T::Barras || o.tipo == T::Rtf) && !o.valor)
        fallar(nLinea, QStringLiteral("falta valor="));
    if (o.tipo == T::Imagen && !o.valor && o.imagen.isEmpty())
        fallar(nLinea, QStringLiteral("la imagen necesita valor= o datos="));
    // A line is the only object that may have a negative width or height, so it can run in any
    // direction.
    if (o.tipo != T::Linea && (o.r.width() < 0 || o.r.height() < 0))
        fallar(nLinea, QStringLiteral("ancho y alto no pueden ser negativos"));
    return o;
}

TBandaInforme::Tipo tipoBanda(const QString& c, int nLinea)
{
    using T = TBandaInforme::Tipo;
    static const std::pair<const char*, T> aTipos[] = {
        {"CabeceraPagina", T::CabeceraPagina}, {"PiePagina", T::PiePagina}, {"CabeceraTabla", T::CabeceraTabla},
        {"Linea", T::Linea},                   {"CabeceraGrupo", T::CabeceraGrupo}, {"PieGrupo", T::PieGrupo},
        {"PieTabla", T::PieTabla},             {"Etiqueta", T::Etiqueta}};
    // Band types are matched case-insensitively against the fixed names.
    for (const auto& [n, t] : aTipos)
        if (igual(c, n))
            return t;
    fallar(nLinea, QStringLiteral("tipo de banda desconocido \"%1\"").arg(c));
}

} // namespace

QSizeF PAPELNOMBRADO(const QString& cNombre)
{
    // Sizes are in millimetres, width by height in portrait.
    static const QHash<QString, QSizeF> aPapeles = {
        {QStringLiteral("A3"), {297, 420}},    {QStringLiteral("A4"), {210, 297}},
        {QStringLiteral("A5"), {148, 210}},    {QStringLiteral("A6"), {105, 148}},
        {QStringLiteral("CARTA"), {215.9, 279.4}}, {QStringLiteral("OFICIO"), {215.9, 355.6}}};
    // Case and surrounding blanks do not matter. An unknown name gives the default, invalid
    // QSizeF, which leer reports.
    return aPapeles.value(cNombre.trimmed().toUpper(), QSizeF());
}

QString TDisenoInforme::texto(const QByteArray& bytes)
{
    return DETEXTOFICHERO(bytes);
}

QRectF TDisenoInforme::rectEtiqueta(int n) const
{
    // Labels fill each row left to right: with 3 columns, label 4 is in column 1 of row 1, at the
    // left margin plus 1 × (width + horizontal gap). With no columns set, every label falls on the
    // first position.
    const int nCol = nColumnas > 0 ? n % nColumnas : 0;
    const int nFila = nColumnas > 0 ? n / nColumnas : 0;
    return QRectF(margenes.left() + nCol * (nAnchoEtiqueta + nSeparacionH),
                  margenes.top() + nFila * (nAltoEtiqueta + nSeparacionV), nAnchoEtiqueta, nAltoEtiqueta);
}

std::optional<TDisenoInforme> TDisenoInforme::leerFichero(const QString& cFichero, QString* cError)
{
    QFile f(cFichero);
    if (!f.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened is reported as not found.
        if (cError)
            *cError = QStringLiteral("No se encuentra ") + cFichero;
        return std::nullopt;
    }
    return leer(f.readAll(), cError);
}

std::optional<TDisenoInforme> TDisenoInforme::leer(const QByteArray& bytes, QString* cError)
{
    try {
        TDisenoInforme d;
        // lMarca and lTipo record whether Formato and Tipo were seen; both are required.
        bool lMarca = false;
        bool lTipo = false;
        enum class Seccion { Ninguna, Informe, Etiqueta, Sumas, Banda, Otra } seccion = Seccion::Ninguna;
        TBandaInforme* banda = nullptr;
        // Paper and orientation are only collected here and resolved after every line is read, so
        // their order within [Informe] does not matter. nLineaPapel stays 0 when Papel is absent,
        // and A4 is then used.
        QString cPapel = QStringLiteral("A4");
        bool lHorizontal = false;
        int nLineaPapel = 0;

        const QStringList aLineas = texto(bytes).split(u'\n');
        for (int i = 0; i < aLineas.size(); ++i) {
            const int nLinea = i + 1;
            QString l = aLineas.at(i);
            // The split on \n leaves the carriage return of CRLF files, so it is removed here.
            if (l.endsWith(u'\r'))
                l.chop(1);
            const QString t = l.trimmed();
            // Blank lines and lines starting with ; or # are comments in every section.
            if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#'))
                continue;
            if (t.startsWith(u'[')) {
                const qsizetype fin = t.indexOf(u']');
                if (fin < 0)
                    fallar(nLinea, QStringLiteral("falta \"]\" en la cabecera de sección"));
                const QString cNombre = t.mid(1, fin - 1).trimmed();
                // banda points only at the band just appended and is reset at every header. No
                // other band is appended until the next header, so the pointer into aBandas stays
                // valid while that band's lines are read.
                banda = nullptr;
                if (igual(cNombre, "Informe")) {
                    seccion = Seccion::Informe;
                } else if (igual(cNombre, "Etiqueta")) {
                    seccion = Seccion::Etiqueta;
                } else if (igual(cNombre, "Sumas")) {
                    seccion = Seccion::Sumas;
                } else if (cNombre.section(u' ', 0, 0).compare(QLatin1String("Banda"), Qt::CaseInsensitive) == 0) {
                    seccion = Seccion::Banda;
                    TBandaInforme b;
                    b.tipo = tipoBanda(cNombre.section(u' ', 1).trimmed(), nLinea);
                    d.aBandas.append(b);
                    banda = &d.aBandas.last();
                } else {
                    seccion = Seccion::Otra; // [UserSection] and sections of other tools
                }
                continue;
            }
            // Lines of foreign sections are skipped before the key=value check, so they may have
            // any form.
            if (seccion == Seccion::Otra)
                continue;
            const qsizetype igualA = l.indexOf(u'=');
            // The '=' is searched for in the untrimmed line; a line with no '=', or with '=' in
            // the first column, is an error.
            if (igualA <= 0)
                fallar(nLinea, QStringLiteral("se esperaba clave=valor"));
            const QString k = l.left(igualA).trimmed();
            const QString v = l.mid(igualA + 1).trimmed();
            switch (seccion) {
            case Seccion::Ninguna:
                // fallar never returns, so this case does not fall into the next one.
                fallar(nLinea, QStringLiteral("clave fuera de sección"));
            case Seccion::Informe:
                if (igual(k, "Formato")) {
                    // The value must equal MARCA exactly, including case.
                    if (v != MARCA)
                        fallar(nLinea, ERROR_FORMATO + QStringLiteral(": \"") + v + u'"');
                    lMarca = true;
                } else if (igual(k, "Tipo")) {
                    if (igual(v, "lista"))
                        d.lEtiqueta = false;
                    else if (igual(v, "etiqueta"))
                        d.lEtiqueta = true;
                    else
                        fallar(nLinea, QStringLiteral("Tipo debe ser lista o etiqueta"));
                    lTipo = true;
                } else if (igual(k, "Papel")) {
                    cPapel = v;
                    nLineaPapel = nLinea;
                } else if (igual(k, "Orientacion") || igual(k, "Orientación")) {
                    if (igual(v, "horizontal"))
                        lHorizontal = true;
                    else if (!igual(v, "vertical"))
                        fallar(nLinea, QStringLiteral("Orientacion debe ser vertical u horizontal"));
                } else if (igual(k, "Margenes") || igual(k, "Márgenes")) {
                    // The four margins are in QMarginsF order: left, top, right, bottom. numeros
                    // accepts negatives, so they are rejected here.
                    const auto a = numeros(v, 4, nLinea, k);
                    for (double x : a)
                        if (x < 0)
                            fallar(nLinea, QStringLiteral("los márgenes no pueden ser negativos"));
                    d.margenes = QMarginsF(a[0], a[1], a[2], a[3]);
                } else if (igual(k, "Fuente")) {
                    // Each Fuente line builds on the previous font. Objects take the report font
                    // as it stands when their line is read, so a Fuente line placed after the
                    // bands does not reach them.
                    d.fuente = leerFuente(v, nLinea, d.fuente);
                } else {
                    fallar(nLinea, QStringLiteral("clave desconocida \"%1\" en [Informe]").arg(k));
                }
                break;
            case Seccion::Etiqueta:
                if (igual(k, "Ancho"))
                    d.nAnchoEtiqueta = numero(v, nLinea, k);
                else if (igual(k, "Alto"))
                    d.nAltoEtiqueta = numero(v, nLinea, k);
                else if (igual(k, "Columnas"))
                    d.nColumnas = entero(v, nLinea, k, 1, 100);
                else if (igual(k, "Filas"))
                    d.nFilas = entero(v, nLinea, k, 1, 100);
                else if (igual(k, "SeparacionH") || igual(k, "SeparaciónH"))
                    d.nSeparacionH = numero(v, nLinea, k);
                else if (igual(k, "SeparacionV") || igual(k, "SeparaciónV"))
                    d.nSeparacionV = numero(v, nLinea, k);
                else
                    fallar(nLinea, QStringLiteral("clave desconocida \"%1\" en [Etiqueta]").arg(k));
                break;
            case Seccion::Sumas: {
                if (!igual(k, "Suma"))
                    fallar(nLinea, QStringLiteral("en [Sumas] solo hay líneas Suma="));
                TSumaInforme s;
                // Attributes may come in any order; the checks on their combination follow the
                // loop.
                for (const auto& [a, x] : atributos(v, nLinea)) {
                    if (a == QLatin1String("nombre"))
                        s.cNombre = x.trimmed().toLower();
                    else if (a == QLatin1String("valor"))
                        s.valor = expresion(x, nLinea);
                    else if (a == QLatin1String("reinicio")) {
                        if (igual(x, "informe"))
                            s.reinicio = TSumaInforme::Reinicio::Informe;
                        else if (igual(x, "pagina") || igual(x, "página"))
                            s.reinicio = TSumaInforme::Reinicio::Pagina;
                        else if (igual(x, "grupo"))
                            s.reinicio = TSumaInforme::Reinicio::Grupo;
                        else
                            fallar(nLinea, QStringLiteral("reinicio debe ser informe, pagina o grupo"));
                    } else if (a == QLatin1String("grupo")) {
                        // The group text is simplified so it can be compared with a band's cClave,
                        // which is simplified the same way.
                        s.cGrupo = x.simplified();
                    } else {
                        fallar(nLinea, QStringLiteral("atributo desconocido \"%1\" en Suma").arg(a));
                    }
                }
                if (s.cNombre.isEmpty() || !s.valor)
                    fallar(nLinea, QStringLiteral("una suma necesita nombre= y valor="));
                // grupo= is accepted only on a sum that resets per group.
                if (!s.cGrupo.isEmpty() && s.reinicio != TSumaInforme::Reinicio::Grupo)
                    fallar(nLinea, QStringLiteral("grupo= solo vale con reinicio=grupo"));
                d.aSumas.append(s);
                break;
            }
            case Seccion::Banda:
                if (igual(k, "Alto")) {
                    banda->nAlto = numero(v, nLinea, k);
                } else if (igual(k, "Datos")) {
                    banda->cDatos = v.toUpper();
                } else if (igual(k, "Condicion") || igual(k, "Condición")) {
                    banda->condicion = expresion(v, nLinea);
                } else if (igual(k, "Clave")) {
                    // Only group bands take a key. The compiled key is used for evaluation, and
                    // its simplified text is kept so that sums can be matched against it.
                    if (banda->tipo != TBandaInforme::Tipo::CabeceraGrupo && banda->tipo != TBandaInforme::Tipo::PieGrupo)
                        fallar(nLinea, QStringLiteral("Clave solo vale en CabeceraGrupo y PieGrupo"));
                    banda->clave = expresion(v, nLinea);
                    banda->cClave = v.simplified();
                } else if (igual(k, "SaltoPagina") || igual(k, "SaltoPágina")) {
                    banda->lSaltoPagina = logico(v, nLinea, k);
                } else {
                    // Any other key is taken as an object type, so unknown band keys are reported
                    // by objeto.
                    banda->aObjetos.append(objeto(k, v, nLinea, d.fuente));
                }
                break;
            case Seccion::Otra: break;
            }
        }
        if (!lMarca)
            fallar(0, ERROR_FORMATO + QStringLiteral(": falta Formato=") + MARCA + QStringLiteral(" en [Informe]"));
        if (!lTipo)
            fallar(0, QStringLiteral("Falta Tipo= (lista o etiqueta) en [Informe]"));

        // Paper.
        QString p = cPapel.trimmed();
        // There are three paper forms: "rollo 80" gives width 80 and height 0, "100x150" gives 100
        // by 150, and anything else is looked up by name.
        if (p.startsWith(QLatin1String("rollo"), Qt::CaseInsensitive)) {
            d.papel = QSizeF(numero(p.mid(5), nLineaPapel, QStringLiteral("Papel")), 0);
        } else if (p.contains(u'x', Qt::CaseInsensitive)) {
            const QStringList a = p.toLower().split(u'x');
            if (a.size() != 2)
                fallar(nLineaPapel, QStringLiteral("Papel debe ser un nombre, anchoxalto o rollo ancho"));
            d.papel = QSizeF(numero(a[0], nLineaPapel, QStringLiteral("Papel")), numero(a[1], nLineaPapel, QStringLiteral("Papel")));
        } else {
            d.papel = PAPELNOMBRADO(p);
            if (!d.papel.isValid())
                fallar(nLineaPapel, QStringLiteral("papel desconocido \"%1\"").arg(p));
        }
        // Horizontal orientation swaps width and height, so A4 becomes 297 by 210; it is not
        // applied when lRollo holds.
        if (lHorizontal && !d.lRollo())
            d.papel.transpose();
        // Some printing width must remain: A4 with left and right margins of 105 fails, since 210
        // is not above 210. Height is not checked for rolls.
        if (d.papel.width() <= d.margenes.left() + d.margenes.right())
            fallar(0, QStringLiteral("El papel es más estrecho que sus márgenes"));
        if (!d.lRollo() && d.papel.height() <= d.margenes.top() + d.margenes.bottom())
            fallar(0, QStringLiteral("El papel es más corto que sus márgenes"));

        using T = TBandaInforme::Tipo;
        for (const TBandaInforme& b : d.aBandas) {
            // Group bands need a Clave, and a report has either only label bands or none at all.
            if ((b.tipo == T::CabeceraGrupo || b.tipo == T::PieGrupo) && !b.clave)
                fallar(0, QStringLiteral("Un grupo necesita Clave="));
            if (d.lEtiqueta != (b.tipo == T::Etiqueta))
                fallar(0, d.lEtiqueta ? QStringLiteral("Un informe de etiquetas solo tiene bandas Etiqueta")
                                      : QStringLiteral("Las bandas Etiqueta son de los informes de etiquetas"));
        }
        for (const TSumaInforme& s : d.aSumas) {
            // A sum with no group passes. A sum with a group needs a group band whose key text
            // matches it exactly.
            bool lExiste = s.cGrupo.isEmpty();
            for (const TBandaInforme& b : d.aBandas)
                lExiste = lExiste || ((b.tipo == T::CabeceraGrupo || b.tipo == T::PieGrupo) && b.cClave == s.cGrupo);
            if (!lExiste)
                fallar(0, QStringLiteral("La suma %1 nombra un grupo sin bandas: \"%2\"").arg(s.cNombre, s.cGrupo));
        }
        if (d.lEtiqueta) {
            if (d.nAnchoEtiqueta <= 0 || d.nAltoEtiqueta <= 0)
                fallar(0, QStringLiteral("Falta el tamaño de la etiqueta (Ancho, Alto en [Etiqueta])"));
            // On a roll only one row of labels is used.
            if (d.lRollo())
                d.nFilas = 1;
        }
        return d;
    } catch (const TFalloDiseno& f) {
        // Only the first error found is reported.
        if (cError)
            *cError = f.cTexto;
        return std::nullopt;
    }
}
