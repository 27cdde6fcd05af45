// Company schema: company settings, accounts, people, places, articles and compositions.
#include "db/catalogo/TCatalogoDef.h"

namespace catalogo {
namespace {

// Company settings, one row.
const TCampoDef aDatosemp[] = {
    C("nomemp", 50), C("diremp", 50), C("pobemp", 50), C("provemp", 50), C("cpemp", 6), C("cifemp", 12),
    C("tfno", 30), C("fax", 30), C("email", 50), C("pagweb", 100), C("conlogo", 1), C("impresor", 2),
    N("iva1emp", 4, 1), N("rec1emp", 4, 2), C("cviva1", 9), C("cciva1", 9), N("iva2emp", 4, 1),
    N("rec2emp", 4, 2), C("cviva2", 9), C("cciva2", 9), N("iva3emp", 4, 1), N("rec3emp", 4, 2),
    C("cviva3", 9), C("cciva3", 9), N("iva4emp", 4, 1), N("rec4emp", 4, 2), C("cviva4", 9), C("cciva4", 9),
    N("iva5emp", 4, 1), N("rec5emp", 4, 2), C("cviva5", 9), C("cciva5", 9), N("iva6emp", 4, 1),
    N("rec6emp", 4, 2), C("cviva6", 9), C("cciva6", 9), C("tarifa", 1), C("nivelc", 1), C("anioej", 2),
    C("mesini", 2), C("ventas", 9), C("caja", 9), C("dtosv", 9), C("dtoppv", 9), C("portesv", 9),
    C("compras", 9), C("bancoc", 9), C("dtosc", 9), C("dtoppc", 9), C("retenc", 9), C("letrapro", 3),
    C("pagarepr", 3), C("letracli", 3), C("pagarecl", 3), C("efdescon", 4), C("deudasef", 9),
    C("gastocom", 9), C("otrosgas", 9), C("docventa", 2), C("serieven", 20), C("doccompr", 2),
    C("seriecom", 20), C("tfnoemp", 15), C("activi", 55), C("cnae", 5), N("perfijo1", 7, 2),
    N("perfijo2", 7, 2), N("pernofi1", 7, 2), N("pernofi2", 7, 2), N("fcierrea", 2), N("fcierrem", 2),
    N("fcierred", 2), N("numpag", 2), C("causa1", 76), C("causa2", 76), C("unidad", 1), C("nomlogo", 12),
    C("retenv", 9), N("nvecant", 2), N("nvdcant", 1), N("nveprec", 2), N("nvdprec", 1), N("nvetlin", 2),
    N("nvdtlin", 1), N("ncecant", 2), N("ncdcant", 1), N("nceprec", 2), N("ncdprec", 1), N("ncetlin", 2),
    N("ncdtlin", 1), N("netdocvto", 2), N("ndtdocvto", 1), N("neacumula", 2), N("ndacumula", 1),
    C("cmoneda", 15), C("cdivisa", 15), C("prenif", 9), C("prenom", 40), C("predom", 40), C("preplaza", 40),
    C("preposta", 5), C("prencuen", 20), C("presufij", 3), C("preine", 9), B("logo"), L("configlcodartnum"),
    L("manualpmp"),
};

// Banks and cash accounts with opening, movement and current balances.
const TCampoDef aBanco[] = {
    C("cbanco", 9), C("nbanco", 50), C("ctabanco", 20), N("sibanco", 19, 6), N("ptsmovb", 19, 6),
    N("sabanco", 19, 6),
};
// A bank or cash account code can be stored only once, so a lookup by cbanco yields at most one
// row, carrying that account's opening (sibanco), movement (ptsmovb) and current (sabanco)
// balances.
const TIndiceDef aBancoIdx[] = {
    {"index_banco", "cbanco", true},
};

// Document series.
const TCampoDef aSeries[] = {
    C("serie", 2), C("nombre", 40), C("document", 10), L("pordefecto"),
};
// Each two-character series code is held once. The serie* and seriefac fields of the document, due
// and movement tables are declared with the same width of 2.
const TIndiceDef aSeriesIdx[] = {
    {"index_series1", "serie", true},
};

// Salesmen.
const TCampoDef aVende[] = {
    C("vende", 3), C("nomvende", 20), C("direcciv", 30), C("poblaciv", 20), C("cifv", 12), C("tfno1v", 15),
    N("ptscomi", 19, 6), N("porcomi", 5, 2),
};

// Salesman commission lines by family or article.
const TCampoDef aLvende[] = {
    C("vende", 3), C("familia", 10), N("linea", 10), N("ptscomi", 19, 6), N("porcomi", 19, 6),
    C("codart", 13),
};

// Warehouses.
const TCampoDef aAlmacenes[] = {
    C("alm", 2), C("nombre", 40), L("pordefecto"),
};
// The warehouse list is keyed on alm, one row per code. The almacen table, which holds
// per-warehouse stock, is listed with no index.
const TIndiceDef aAlmacenesIdx[] = {
    {"index_almacenes1", "alm", true},
};

// Stock of an article in a warehouse.
const TCampoDef aAlmacen[] = {
    C("alm", 2), C("codart", 13), N("stockalm", 19, 6),
};

// Stock transfer headers.
const TCampoDef aMovalmacenes[] = {
    C("tipomov", 3), N("numparte", 10), D("fecha"), C("alm", 2), C("nombre", 40),
};
// A transfer header is unique by type and number together, not by number alone. Part 1 of type "A"
// and part 1 of type "B" are two rows, while a second part 1 of type "A" is refused. LINMOVSTOCK's
// unique key also carries tipomov and numparte, and adds e_s and lineaparte.
const TIndiceDef aMovalmacenesIdx[] = {
    {"index_movalmacenes1", "tipomov,numparte", true},
};

// Shop locations (addresses) per warehouse.
const TCampoDef aUbica[] = {
    C("alm", 2), C("nomubi", 50), C("dirubi", 50), C("pobubi", 50), C("proubi", 50), C("cpubi", 6),
    C("cifubi", 12), C("tfno", 30), C("fax", 30), C("email", 50), C("ipubi", 50), N("numfoto", 10),
};

// Series of a location.
const TCampoDef aUbiserie[] = {
    C("alm", 2), C("serie", 2),
};

// Users of a location.
const TCampoDef aUbiusu[] = {
    C("alm", 2), C("usuario", 10),
};

// Salesmen of a location.
const TCampoDef aUbivende[] = {
    C("alm", 2), C("vende", 3),
};

// Customers.
const TCampoDef aCliente[] = {
    C("codigoc", 9), C("rsocialc", 40), C("direccic", 50), C("poblacic", 30), C("cpostalc", 6),
    C("provincc", 20), C("cifc", 12), C("tfno1c", 15), C("tfno2c", 15), C("contactc", 20), C("rec", 1),
    N("dtogral", 4, 1), N("dtopp", 4, 1), C("bancoc", 20), C("agenciac", 4), C("ncuentac", 24),
    C("observac", 30), C("cuentac", 9), C("tarifa", 1), C("fpago", 1), N("nvenci", 3), N("dias1", 10),
    N("dias2", 10), N("ptsanual", 19, 6), N("ptsfactu", 19, 6), N("pendient", 19, 6), C("vende", 3),
    C("zona", 10), C("dtoart", 1), C("rsocial2", 40), C("direcci2", 50), C("poblaci2", 30), C("cpostal2", 6),
    C("provinc2", 20), C("tfno1c2", 15), C("tfno2c2", 15), C("contact2", 20), N("riesgo", 19, 6),
    C("tipocobr", 1), N("diapago1", 2), N("diapago2", 2), N("diapago3", 2), C("clase", 10), C("agrupar", 1),
    C("rsocial3", 40), C("direcci3", 50), C("poblaci3", 30), C("cpostal3", 6), C("provinc3", 20),
    C("tfno1c3", 15), C("tfno2c3", 15), C("contact3", 20), C("respecia", 1), N("retencio", 4, 1),
    C("emailc", 45), C("claveweb", 10),
};
// One row per customer code. mandatocli in the treasury tables is also keyed uniquely on a
// nine-character codigoc, so each customer has at most one mandate date.
const TIndiceDef aClienteIdx[] = {
    {"index_codigoc", "codigoc", true},
};

// Customer contacts.
const TCampoDef aContactosc[] = {
    C("codigoc", 9), N("linea", 3), C("nombre", 30), C("cargo", 10), C("movil", 9), C("fijo", 9),
    C("email", 45), C("comenta", 100),
};

// Customer works (delivery sites).
const TCampoDef aHobra[] = {
    C("CODOBRA", 9), C("DESCOBRA", 50), C("DIREOBRA", 50), C("CODIGOC", 9), C("RSOCIALC", 30), N("RADIAL", 3),
    N("PVPKM", 19, 6), N("PVPM3NOT", 19, 6), N("DTOPOR", 5, 2), N("DTOPTS", 19, 6), C("VENDE", 3),
    C("NOMVENDE", 20), C("ACTIVADA", 1),
};
// A work code is unique only within its customer. Works "1" of customer A and of customer B can
// both exist, but a second work "1" for customer A is refused. The column list is written in lower
// case, while HOBRA's fields are declared in capitals.
const TIndiceDef aHobraIdx[] = {
    {"index_hobra", "codigoc,codobra", true},
};

// Suppliers.
const TCampoDef aProvee[] = {
    C("CODIGOP", 9), C("RSOCIALP", 40), C("DIRECCIP", 50), C("POBLACIP", 30), C("CPOSTALP", 6),
    C("PROVINCP", 20), C("CIFP", 12), C("TFNO1P", 15), C("TFNO2P", 15), C("CONTACTP", 20), N("DTOGRAL", 4, 1),
    N("DTOPP", 4, 1), C("BANCOP", 20), C("AGENCIAP", 4), C("NCUENTAP", 24), C("OBSERVAP", 30),
    C("CUENTAP", 9), C("FPAGO", 1), N("NVENCI", 3), N("DIAS1", 3), N("DIAS2", 3), C("tipocobr", 1),
    N("diapago1", 2), N("diapago2", 2), N("diapago3", 2), N("PTSANUAL", 19, 6), N("PTSFACTU", 19, 6),
    C("RESPECIA", 1), N("RETENCIO", 4, 1), C("emailp", 100), C("webp", 100),
};
// One row per supplier code. The codigop table of supplier article codes leads its own unique key
// with the same supplier code.
const TIndiceDef aProveeIdx[] = {
    {"index_codigop", "codigop", true},
};

// Supplier contacts.
const TCampoDef aContactosp[] = {
    C("codigop", 9), N("linea", 3), C("nombre", 30), C("cargo", 10), C("movil", 9), C("fijo", 9),
    C("email", 45), C("comenta", 100),
};

// Articles.
const TCampoDef aArticu[] = {
    C("codart", 13), C("descart", 50), N("iva", 4, 1), C("umedida", 10), C("familia", 10), N("stock", 19, 6),
    N("min", 10, 2), N("max", 10, 2), N("pmp", 19, 6), C("controls", 1), C("ivainc", 1), D("ufventa"),
    D("ufcompra"), N("porgana1", 6, 2), N("ptsgana1", 19, 6), N("pvp1", 19, 6), N("porgana2", 6, 2),
    N("ptsgana2", 19, 6), N("pvp2", 19, 6), N("porgana3", 6, 2), N("ptsgana3", 19, 6), N("pvp3", 19, 6),
    C("prov1", 9), C("cod1", 13), N("pc1", 19, 6), N("dtoc1", 4, 1), C("prov2", 9), C("cod2", 13),
    N("pc2", 19, 6), N("dtoc2", 4, 1), C("prov3", 9), C("cod3", 13), N("pc3", 19, 6), N("dtoc3", 4, 1),
    C("fabri", 1), N("ultpc", 19, 6), C("ultprov", 9), N("univ", 13, 2), N("unic", 13, 2), N("ptsv", 19, 6),
    N("ptsc", 19, 6), C("amplia1", 50), C("amplia2", 50), C("amplia3", 50), C("amplia4", 50),
    C("amplia5", 50), C("amplia6", 50), C("amplia7", 50), C("amplia8", 50), N("dtol1", 4, 1),
    N("dtol2", 4, 1), N("dtol3", 4, 1), D("fultmod"), C("ubica", 10), C("barras", 20), C("codart2", 25),
    C("captura", 1), N("numfoto", 10), M("caract1"), N("unidcaja", 10), C("barrascaja", 20), C("tipoart", 1),
    C("ccventas", 9), C("cccompras", 9), N("stockini", 10, 2), N("pmpini", 19, 6), N("stockpends", 10, 2),
    N("stockpendr", 10, 2), N("stockteorico", 10, 2), N("porganacosto1", 6, 2), N("porganacosto2", 6, 2),
    N("porganacosto3", 6, 2), C("lugarpreparacion", 10), C("nombrenota", 20), L("lNoMprima"),
    N("numtexto", 10), C("propiedad1", 30), C("propiedad2", 30), L("istallacolor"),
};
// codart is the unique key. codart2 is indexed without uniqueness, so two articles may carry the
// same main barcode, and a lookup by it can return more than one article.
const TIndiceDef aArticuIdx[] = {
    {"index_codart", "codart", true},
    // Scanned codes are looked up by the main barcode too.
    {"index_codart2", "codart2", false},
};

// Additional barcodes of an article.
const TCampoDef aCbarras[] = {
    C("codart", 13), N("linea", 3), C("codart2", 25),
};
// The pair is unique, so one article lists a given extra barcode once, but the same code may hang
// from different articles. linea is not part of the key. index_cbarras2 finds a scanned code
// without knowing its article.
const TIndiceDef aCbarrasIdx[] = {
    {"index_cbarras", "codart,codart2", true},
    {"index_cbarras2", "codart2", false},
};

// Supplier article codes.
const TCampoDef aCodigop[] = {
    C("codigop", 9), C("sucod", 25), C("codart", 13),
};
// Only the whole triple is unique. Supplier P's code "X" may map to articles 1 and 2 as two rows,
// but repeating P, "X", 1 is refused. Because codigop leads, lookups by supplier, or by supplier
// and its code, can use this index.
const TIndiceDef aCodigopIdx[] = {
    {"index_codartprovee", "codigop,sucod,codart", true},
};

// Position of an article's button within its family on the touch screens.
const TCampoDef aPosarttpv[] = {
    C("familia", 10), C("codart", 13), N("posiciontpv", 3),
};
// An article has one button position per family. posiciontpv is outside the key, so two articles
// of one family are not stopped from holding the same position number.
const TIndiceDef aPosarttpvIdx[] = {
    {"index_posarttpv1", "familia,codart", true},
};

// Family tree (four levels).
const TCampoDef aFamilias[] = {
    C("familia", 10), C("familia1", 20), C("familia2", 20), C("familia3", 20), C("familia4", 20),
    C("comenta", 200),
};
// Since index_familias2 already makes familia unique, any set of rows it accepts also satisfies
// this five-column key. This index still serves lookups that walk the full level path.
const TIndiceDef aFamiliasIdx[] = {
    {"index_familias", "familia,familia1,familia2,familia3,familia4", true},
    // One row per family code: a code taken twice would hang children under the wrong parent.
    {"index_familias2", "familia", true},
};

// Customer special prices and discounts by family, article or work.
const TCampoDef aLdtofam[] = {
    C("codigoc", 9), N("linea", 10), C("familia", 10), C("codart", 13), N("dtofam", 4, 1), N("ptsfam", 19, 6),
    N("pvpfam", 19, 6), C("codobra", 9),
};

// Supplier special prices and discounts by family or article.
const TCampoDef aPdtofam[] = {
    C("codigop", 9), N("linea", 10), C("familia", 10), C("codart", 13), N("dtofam", 4, 1), N("ptsfam", 19, 6),
    N("pvpfam", 19, 6), C("codobra", 9),
};

// Pictures (articles, locations, authorised persons).
const TCampoDef aFotos[] = {
    N("numfoto", 10), B("foto"), C("file", 200),
};
// One row per number: two records never share (or delete) one photo.
const TIndiceDef aFotosIdx[] = {
    {"index_fotos1", "numfoto", true},
};

// Rich texts of articles (RTF and HTML).
const TCampoDef aTextos[] = {
    N("numtexto", 10), B("texto"), B("textohtml"),
};
// Each text number is stored once. articu rows carry a numtexto of the same N(10) width, just as
// their numfoto matches the uniquely keyed fotos table.
const TIndiceDef aTextosIdx[] = {
    {"index_textos1", "numtexto", true},
};

// Size and colour value lists.
const TCampoDef aTallas[] = {
    C("nombre", 30), C("valores", 2048),
};

// Named preparation-note lists for comandas.
const TCampoDef aNotas[] = {
    C("nombre", 20), C("notas", 500),
};

// Composition (recipe) headers.
const TCampoDef aEscanda[] = {
    C("ESCANDA", 13), N("FICHA", 4), C("DESCART", 50), D("FESC"), N("TESC", 10, 3), N("TKILOS", 8, 3),
    N("PCKILO", 10, 3), N("PORVOLAT", 6, 2), N("CALCVOLA", 8, 3), N("PCVOLATI", 10, 3), N("SACO", 8, 3),
    N("CONSACO", 10, 3), N("COMISION", 10, 3), N("TRANSPOR", 10, 3), N("ANADIDO1", 10, 3),
    N("ANADIDO2", 10, 3), N("PORANADI", 6, 2), N("VALORKG", 10, 3),
};
// A composition article can have several sheets (FICHA, up to four digits), and each sheet number
// is held once per composition. LINESC lines repeat this same pair.
const TIndiceDef aEscandaIdx[] = {
    {"index_escanda", "escanda,ficha", true},
};

// Composition lines.
const TCampoDef aLinesc[] = {
    C("ESCANDA", 13), N("FICHA", 4), N("LINEA", 3), C("CODART", 13), C("DESCART", 50), N("CANTIDAD", 19, 6),
    N("PRECIO", 19, 6), N("COMPONE", 6, 2), N("TLINEA", 19, 6), L("LNOMPRIMA"),
};
// Not unique: every line of a sheet repeats its header's escanda and ficha. Lines are told apart
// by LINEA, which is not in the index, so this index only gathers the lines of one sheet.
const TIndiceDef aLinescIdx[] = {
    {"index_linesc", "escanda,ficha", false},
};

// Substitute raw materials of a composition.
const TCampoDef aEscandasust[] = {
    C("ESCANDA", 13), C("CODART", 13), C("DESCART", 50),
};
// A raw material is listed once as a substitute of a composition. The key has no FICHA, so
// substitutes belong to the composition code as a whole, not to one of its sheets.
const TIndiceDef aEscandasustIdx[] = {
    {"index_escandasust", "escanda,codart", true},
};

// Each entry gives a table name, its field list and its index list, with {} where a table declares
// no index. Names are passed exactly as written, some in capitals (HOBRA, ESCANDA, LINESC,
// ESCANDASUST) and the rest in lower case.
const TTablaDef aTablas[] = {
    {"datosemp", aDatosemp, {}},
    {"banco", aBanco, aBancoIdx},
    {"series", aSeries, aSeriesIdx},
    {"vende", aVende, {}},
    {"lvende", aLvende, {}},
    {"almacenes", aAlmacenes, aAlmacenesIdx},
    {"almacen", aAlmacen, {}},
    {"movalmacenes", aMovalmacenes, aMovalmacenesIdx},
    {"ubica", aUbica, {}},
    {"ubiserie", aUbiserie, {}},
    {"ubiusu", aUbiusu, {}},
    {"ubivende", aUbivende, {}},
    {"cliente", aCliente, aClienteIdx},
    {"contactosc", aContactosc, {}},
    {"HOBRA", aHobra, aHobraIdx},
    {"provee", aProvee, aProveeIdx},
    {"contactosp", aContactosp, {}},
    {"articu", aArticu, aArticuIdx},
    {"cbarras", aCbarras, aCbarrasIdx},
    {"codigop", aCodigop, aCodigopIdx},
    {"posarttpv", aPosarttpv, aPosarttpvIdx},
    {"familias", aFamilias, aFamiliasIdx},
    {"ldtofam", aLdtofam, {}},
    {"pdtofam", aPdtofam, {}},
    {"fotos", aFotos, aFotosIdx},
    {"textos", aTextos, aTextosIdx},
    {"tallas", aTallas, {}},
    {"notas", aNotas, {}},
    {"ESCANDA", aEscanda, aEscandaIdx},
    {"LINESC", aLinesc, aLinescIdx},
    {"ESCANDASUST", aEscandasust, aEscandasustIdx},
};

} // namespace

// The returned span views the file-local array, which has static storage duration, so it stays
// valid for the whole run. The array sits in an unnamed namespace and is reachable only through
// this function, just as tablasGestion exposes the treasury, accounting and clinic list.
std::span<const TTablaDef> tablasMaestros() { return aTablas; }

} // namespace catalogo
