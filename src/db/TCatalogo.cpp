/*
 * Turns the constant table definitions into TDefTabla values and serves them. A single Catalogo is
 * built on the first call that needs it. It converts every group, in order, into aTodas and
 * indexes aTodas by lower-case name. It then copies the configuration, company and web-shop sets
 * out of aTodas by name, in the order written, which is the creation order. Every reference or
 * pointer returned points into that one static object.
 */
#include "db/TCatalogo.h"

#include "db/catalogo/TCatalogoDef.h"

#include <QHash>

QString TDefCampo::columna() const
{
    QString c = cNombre.trimmed();
    // The prefix test is case-sensitive: "C_NOMBRE" gives "nombre", but "c_nombre" stays
    // "c_nombre".
    if (c.startsWith(QLatin1String("C_")))
        c = c.mid(2);
    return c.toLower();
}

QStringList TDefIndice::columnas() const
{
    QStringList a;
    // "a, B,,c" gives "a", "b" and "c"; empty pieces are dropped.
    for (const QString& c : cCampos.split(QLatin1Char(','), Qt::SkipEmptyParts))
        a << c.trimmed().toLower();
    return a;
}

const TDefCampo* TDefTabla::campo(const QString& nombre) const
{
    const QString n = nombre.trimmed().toLower();
    for (const TDefCampo& c : aCampos)
        if (c.columna() == n || c.cNombre.toLower() == n)
            return &c;
    return nullptr;
}

QStringList TDefTabla::columnas() const
{
    QStringList a;
    a.reserve(aCampos.size());
    for (const TDefCampo& c : aCampos)
        a << c.columna();
    return a;
}

QString TDefTabla::columnasComa() const { return columnas().join(QLatin1Char(',')); }

// " ACME " gives "empresa_acme".
QString TCatalogo::esquemaEmpresa(const QString& codigo) { return PREFIJO_EMPRESA + codigo.trimmed().toLower(); }

namespace {

TDefTabla convertir(const catalogo::TTablaDef& t)
{
    TDefTabla d;
    // The definitions are plain char arrays and are read as Latin-1.
    d.cNombre = QString::fromLatin1(t.cNombre);
    d.aCampos.reserve(static_cast<int>(t.aCampos.size()));
    for (const catalogo::TCampoDef& c : t.aCampos)
        d.aCampos.push_back({QString::fromLatin1(c.cNombre), QChar::fromLatin1(c.cTipo), c.nLen, c.nDec});
    for (const catalogo::TIndiceDef& i : t.aIndices)
        d.aIndices.push_back({QString::fromLatin1(i.cNombre), QString::fromLatin1(i.cCampos), i.lUnico});
    return d;
}

struct Catalogo {
    TDefTablas aTodas;
    QHash<QString, int> hPorNombre;
    TDefTablas aConfig, aEmpresa, aWebshop;

    Catalogo()
    {
        for (auto grupo : {catalogo::tablasConfiguracion(), catalogo::tablasMaestros(), catalogo::tablasDocumentos(),
                           catalogo::tablasGestion(), catalogo::tablasWebshop()}) {
            for (const catalogo::TTablaDef& t : grupo) {
                // The value is the table's position in aTodas. If two groups define the same name,
                // look-ups find the later one.
                hPorNombre.insert(QString::fromLatin1(t.cNombre).toLower(), aTodas.size());
                aTodas.push_back(convertir(t));
            }
        }
        aConfig = conjunto({"informes", "usuario", "grupos", "empresa", "accesos", "CONFITPV", "mantdestinos",
                            "envrecsecuencias", "configlineas"});
        aEmpresa = conjunto({"CUENTAS",      "ASIENTO",     "APUNTE",      "XBALANCE",
                             "XEXPLOTA",     "datosemp",    "articu",      "cbarras",
                             "codigop",      "posarttpv",   "cliente",     "contactosc",
                             "familias",     "ldtofam",     "fotos",       "textos",
                             "vende",        "lvende",      "faccli",      "precli",
                             "albcli",       "series",      "almacen",     "almacenes",
                             "movalmacenes", "ubica",       "ubiserie",    "ubiusu",
                             "ubivende",     "facpro",      "provee",      "pdtofam",
                             "contactosp",   "lineasdoc",   "lineasdocfabricatemp",
                             "etiqtesmora",  "etiqtesmoradefecto",         "vencimientos",
                             "histcobpag",   "REMESA",      "remesavto",   "mandatocli",  "pedpro",      "albpro",
                             "CIERRAC",      "comandas",    "notas",       "tallas",
                             "banco",        "HOBRA",       "ESCANDA",     "LINESC",
                             "ESCANDASUST",  "LINMOVSTOCK", "paciente",    "compania",
                             "profesional",  "tratamiento", "diagnostico", "cita",
                             "tareas",       "tareasetiq",  "envrecsellos", "envrecaplicados"});
        aWebshop = conjunto({"datosemp", "articu", "cliente", "contactosc", "familias", "ldtofam", "fotos", "textos",
                             "pedido", "publicidad", "vende", "autorizados", "nifautorizados", "huellas",
                             "transportes"});
    }

    TDefTablas conjunto(std::initializer_list<const char*> nombres) const
    {
        TDefTablas a;
        for (const char* n : nombres) {
            auto it = hPorNombre.constFind(QString::fromLatin1(n).toLower());
            // A listed name that the catalogue lacks aborts the program while the catalogue is
            // being built.
            if (it == hPorNombre.constEnd())
                qFatal("Tabla sin definir en el catálogo: %s", n);
            a.push_back(aTodas.at(*it));
        }
        return a;
    }
};

const Catalogo& cat()
{
    // The catalogue is a function-local static: it is built once, on first use, and initialised
    // only once even when several threads call this.
    static const Catalogo c;
    return c;
}

} // namespace

const TDefTablas& TCatalogo::tablasConfiguracion() { return cat().aConfig; }
const TDefTablas& TCatalogo::tablasEmpresa() { return cat().aEmpresa; }
const TDefTablas& TCatalogo::tablasWebshop() { return cat().aWebshop; }
const TDefTablas& TCatalogo::todas() { return cat().aTodas; }

const TDefTabla* TCatalogo::tabla(const QString& nombre)
{
    const Catalogo& c = cat();
    auto it = c.hPorNombre.constFind(nombre.trimmed().toLower());
    // The pointer stays valid for the life of the program, since it points into the static
    // catalogue.
    return it == c.hPorNombre.constEnd() ? nullptr : &c.aTodas.at(*it);
}

QStringList TCatalogo::antesDeIndiceUnico(const QString& cIndice)
{
    // Index names are compared trimmed and lower-cased. In the first statement, take ids 1 and 2
    // with numetiq 5 and id 3 with 7: the highest number is 7, so id 2 gets 8, ids 1 and 3 keep
    // theirs, and rows with no number are left alone. In the second statement, the row with the
    // lowest id of each pair (tipofield, textodefecto) is kept; rows where either value is NULL
    // never compare equal, so they all stay.
    const QString i = cIndice.trimmed().toLower();
    // Two notes saved at once could once store their labels under one
    // number: the first stored keeps it (the lines that carry it still read
    // it), the others go to new numbers above the highest.
    if (i == u"index_etiqtesmora1")
        return {QStringLiteral(
            "UPDATE {t} e SET numetiq = n.nuevo FROM (SELECT d.id, (SELECT COALESCE(max(numetiq), 0) FROM {t}) + "
            "row_number() OVER (ORDER BY d.numetiq, d.id) AS nuevo FROM (SELECT id, numetiq, row_number() OVER "
            "(PARTITION BY numetiq ORDER BY id) AS orden FROM {t} WHERE numetiq IS NOT NULL) d WHERE d.orden > 1) n "
            "WHERE e.id = n.id")};
    // A default value listed twice for its kind: one is kept.
    if (i == u"index_etiqtesmoradefecto2")
        return {QStringLiteral("DELETE FROM {t} d USING {t} o WHERE o.tipofield = d.tipofield AND "
                               "o.textodefecto = d.textodefecto AND o.id < d.id")};
    // Any other index needs nothing before it is created.
    return {};
}
