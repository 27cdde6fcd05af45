// Company schema: document headers and lines, comandas and cash closes.
// Headers share one layout: series and number of the document and of the ones it came
// from, the customer or supplier data as it was, totals, and VAT bases 1 to 6; testigo is
// the token of the save that wrote the header last (a save whose COMMIT got no answer
// is looked up by it).
#include "db/catalogo/TCatalogoDef.h"

namespace catalogo {
namespace {

// Tickets and customer invoices (tipodoc "SV"; modulo "TPV" marks tickets), open tables and accounts
// ("TA"); csv is the tax agency's verification code.
const TCampoDef aFaccli[] = {
    C("tipodoc", 2), C("seriefac", 2), N("numfac", 6), D("FFACCL"), C("TIPOFCL", 1), N("TCANTCL", 19, 6),
    N("TFACCL", 19, 6), C("CODIGOC", 9), C("RSOCIALC", 40), C("DIRECCIC", 50), C("POBLACIC", 30),
    C("CPOSTALC", 6), C("PROVINCC", 20), C("CIFC", 12), C("VENDE", 3), C("TARIFA", 1), N("DTOGRAL", 4, 1),
    N("DTOPP", 4, 1), C("FPAGO", 1), N("ACUENTA", 19, 6), C("REC", 1), N("IMPBRUTO", 19, 6),
    N("TDTOGRAL", 19, 6), N("TDTOPP", 19, 6), N("TTDTOS", 19, 6), N("PORTES", 19, 6), N("IVAPORTE", 4, 1),
    C("REFER", 10), C("DOCUMENT", 10), C("OBSERVA", 512), N("BASE1", 19, 6), N("IVA1", 4, 1), N("RE1", 4, 2),
    N("BASE2", 19, 6), N("IVA2", 4, 1), N("RE2", 4, 2), N("BASE3", 19, 6), N("IVA3", 4, 1), N("RE3", 4, 2),
    N("BASE4", 19, 6), N("IVA4", 4, 1), N("RE4", 4, 2), N("BASE5", 19, 6), N("IVA5", 4, 1), N("RE5", 4, 2),
    N("BASE6", 19, 6), N("IVA6", 4, 1), N("RE6", 4, 2), N("TPTSIVA", 19, 6), N("TPTSRE", 19, 6),
    C("CVENTA1", 9), N("IMPV1", 9), C("CVENTA2", 9), N("IMPV2", 9), C("CVENTA3", 9), N("IMPV3", 9),
    C("CVENTA4", 9), N("IMPV4", 9), C("CVENTA5", 9), N("IMPV5", 9), C("CVENTA6", 9), N("IMPV6", 9),
    N("NETOFCLI", 19, 6), N("NVENCI", 3), N("DIAS1", 3), N("DIAS2", 3), C("DTOART", 1), N("RETENCIO", 4, 1),
    N("PTSRETEN", 19, 6), C("RESPECIA", 1), N("COBRADO", 19, 6), N("CAMBIO", 19, 6), N("PENDIENT", 19, 6),
    N("APLAZOS", 19, 6), N("RESTAPAG", 19, 6), C("MODULO", 3), C("CAJACIER", 8), C("seriecierre", 2),
    N("numcierre", 6), C("HORA", 5), N("EFECTIVO", 19, 6), N("TARJETA", 19, 6), C("NTARJETA", 20),
    N("VALE", 19, 6), C("APARTADO", 1), C("REPARTO", 1), D("FENTREGA"), C("NOMBRER", 50), C("DIRECR", 50),
    C("POBLAR", 50), C("CIFR", 12), C("TFNOR", 15), D("FECHAP"), C("HORAP", 5), C("TEXTOFECHAP", 100),
    N("numcuenta", 6), C("csv", 20),
    C("testigo", 36),
};
// The first key keeps one header per type, series and number, so the server refuses a second
// invoice with the same tipodoc, seriefac and numfac. The testigo index is not unique.
// TTestigoGrabacion::buscar reads a header with testigo = $1 and LIMIT 1, and this index lets that
// look-up find the row without reading the whole table. A token from nuevo() is 32 hexadecimal
// digits, which fits within the 36 the column holds.
const TIndiceDef aFaccliIdx[] = {
    {"index_faccli1", "tipodoc,seriefac,numfac", true},
    {"index_faccli_testigo", "testigo", false},
};

// Customer quotes and orders ("PC") and manufacturing orders ("OF").
const TCampoDef aPrecli[] = {
    C("tipodoc", 2), C("SERIEPRE", 2), N("NUMPRE", 6), C("MARCAPRE", 1), D("FVALIDEZ"), D("FACEPTA"),
    D("FFACCL"), C("TIPOFCL", 1), N("TCANTCL", 19, 6), N("TFACCL", 19, 6), C("CODIGOC", 9), C("RSOCIALC", 40),
    C("DIRECCIC", 50), C("POBLACIC", 30), C("CPOSTALC", 6), C("PROVINCC", 20), C("CIFC", 12), C("VENDE", 3),
    C("TARIFA", 1), N("DTOGRAL", 4, 1), N("DTOPP", 4, 1), C("FPAGO", 1), N("ACUENTA", 19, 6), C("REC", 1),
    N("IMPBRUTO", 19, 6), N("TDTOGRAL", 19, 6), N("TDTOPP", 19, 6), N("TTDTOS", 19, 6), N("PORTES", 19, 6),
    N("IVAPORTE", 4, 1), C("marcafac", 1), C("CONDUCE", 30), C("MATRICAM", 10), C("DNICOND", 12),
    C("DESCARGA", 40), C("DESTINO", 15), C("REFER", 10), C("OBSERVA", 512), N("BASE1", 19, 6),
    N("IVA1", 4, 1), N("RE1", 4, 2), N("BASE2", 19, 6), N("IVA2", 4, 1), N("RE2", 4, 2), N("BASE3", 19, 6),
    N("IVA3", 4, 1), N("RE3", 4, 2), N("BASE4", 19, 6), N("IVA4", 4, 1), N("RE4", 4, 2), N("BASE5", 19, 6),
    N("IVA5", 4, 1), N("RE5", 4, 2), N("BASE6", 19, 6), N("IVA6", 4, 1), N("RE6", 4, 2), N("TPTSIVA", 19, 6),
    N("TPTSRE", 19, 6), C("CVENTA1", 9), N("IMPV1", 9), C("CVENTA2", 9), N("IMPV2", 9), C("CVENTA3", 9),
    N("IMPV3", 9), C("CVENTA4", 9), N("IMPV4", 9), C("CVENTA5", 9), N("IMPV5", 9), C("CVENTA6", 9),
    N("IMPV6", 9), N("NETOFCLI", 19, 6), C("DTOART", 1), N("RETENCIO", 4, 1), N("PTSRETEN", 19, 6),
    C("RESPECIA", 1), C("MODULO", 3), C("HORA", 5), C("APARTADO", 1), C("REPARTO", 1), D("FENTREGA"),
    C("NOMBRER", 50), C("DIRECR", 50), C("POBLAR", 50), C("CIFR", 12), C("TFNOR", 15), D("FECHAP"),
    C("HORAP", 5), C("TEXTOFECHAP", 100), C("ESTADOFAB", 1), C("NSERIEPC", 50),
    C("testigo", 36),
};
// Quotes, orders and manufacturing orders share one key of tipodoc, seriepre and numpre, so a "PC"
// and an "OF" may carry the same series and number. The key names SERIEPRE and NUMPRE in lower
// case, as every key list in this file is written, whatever case the field itself uses. The
// testigo index serves the save-token look-up, as it does for faccli.
const TIndiceDef aPrecliIdx[] = {
    {"index_precli1", "tipodoc,seriepre,numpre", true},
    {"index_precli_testigo", "testigo", false},
};

// Customer delivery notes.
const TCampoDef aAlbcli[] = {
    C("tipodoc", 2), C("seriealb", 2), N("numalb", 6), D("FFACCL"), C("TIPOFCL", 1), N("TCANTCL", 19, 6),
    N("TFACCL", 19, 6), C("CODIGOC", 9), C("RSOCIALC", 40), C("DIRECCIC", 50), C("POBLACIC", 30),
    C("CPOSTALC", 6), C("PROVINCC", 20), C("CIFC", 12), C("VENDE", 3), C("TARIFA", 1), N("DTOGRAL", 4, 1),
    N("DTOPP", 4, 1), C("FPAGO", 1), N("ACUENTA", 19, 6), C("REC", 1), N("IMPBRUTO", 19, 6),
    N("TDTOGRAL", 19, 6), N("TDTOPP", 19, 6), N("TTDTOS", 19, 6), N("PORTES", 19, 6), N("IVAPORTE", 4, 1),
    C("marcafac", 1), C("CONDUCE", 30), C("MATRICAM", 10), C("DNICOND", 12), C("DESCARGA", 40),
    C("DESTINO", 15), C("REFER", 10), C("OBSERVA", 512), N("BASE1", 19, 6), N("IVA1", 4, 1), N("RE1", 4, 2),
    N("BASE2", 19, 6), N("IVA2", 4, 1), N("RE2", 4, 2), N("BASE3", 19, 6), N("IVA3", 4, 1), N("RE3", 4, 2),
    N("BASE4", 19, 6), N("IVA4", 4, 1), N("RE4", 4, 2), N("BASE5", 19, 6), N("IVA5", 4, 1), N("RE5", 4, 2),
    N("BASE6", 19, 6), N("IVA6", 4, 1), N("RE6", 4, 2), N("TPTSIVA", 19, 6), N("TPTSRE", 19, 6),
    C("CVENTA1", 9), N("IMPV1", 9), C("CVENTA2", 9), N("IMPV2", 9), C("CVENTA3", 9), N("IMPV3", 9),
    C("CVENTA4", 9), N("IMPV4", 9), C("CVENTA5", 9), N("IMPV5", 9), C("CVENTA6", 9), N("IMPV6", 9),
    N("NETOFCLI", 19, 6), C("DTOART", 1), N("RETENCIO", 4, 1), N("PTSRETEN", 19, 6), C("RESPECIA", 1),
    C("MODULO", 3), C("HORA", 5), C("APARTADO", 1), C("REPARTO", 1), D("FENTREGA"), C("NOMBRER", 50),
    C("DIRECR", 50), C("POBLAR", 50), C("CIFR", 12), C("TFNOR", 15), D("FECHAP"), C("HORAP", 5),
    C("TEXTOFECHAP", 100), C("SERIEPRE", 2), N("NUMPRE", 6), C("MARCAPRE", 1), D("FVALIDEZ"), D("FACEPTA"),
    C("testigo", 36),
};
// Delivery notes are keyed by tipodoc, seriealb and numalb. The header also keeps precli's quote
// fields (SERIEPRE, NUMPRE, MARCAPRE, FVALIDEZ, FACEPTA), but none of them is indexed here. A
// search of albcli by the quote a note came from therefore has no index to use. testigo is
// indexed, not unique, for the token look-up.
const TIndiceDef aAlbcliIdx[] = {
    {"index_albcli1", "tipodoc,seriealb,numalb", true},
    {"index_albcli_testigo", "testigo", false},
};

// Supplier orders ("PP").
const TCampoDef aPedpro[] = {
    C("tipodoc", 2), C("seriepre", 2), N("numpre", 6), D("FREG"), D("FFACPR"), C("TIPOFPR", 1),
    C("NFACPR", 10), N("TCANTPRO", 10, 1), N("TFACPRO", 19, 6), C("CODIGOP", 9), C("RSOCIALP", 40),
    C("DIRECCIP", 50), C("POBLACIP", 30), C("CPOSTALP", 6), C("PROVINCP", 20), C("CIFP", 12),
    N("DTOGRAL", 4, 1), N("DTOPP", 4, 1), C("FPAGO", 1), N("ACUENTA", 19, 6), N("RETENCIO", 4, 1),
    N("PTSRETEN", 19, 6), C("RESPECIA", 1), C("REC", 1), N("IMPBRUTO", 19, 6), N("TDTOGRAL", 19, 6),
    N("TDTOPP", 19, 6), N("TTDTOS", 19, 6), N("PORTES", 19, 6), N("IVAPORTE", 4, 1), C("REFER", 10),
    C("DOCUMENT", 10), C("OBSERVA", 30), N("BASE1", 19, 6), N("IVA1", 4, 1), N("RE1", 4, 2),
    N("BASE2", 19, 6), N("IVA2", 4, 1), N("RE2", 4, 2), N("BASE3", 19, 6), N("IVA3", 4, 1), N("RE3", 4, 2),
    N("BASE4", 19, 6), N("IVA4", 4, 1), N("RE4", 4, 2), N("BASE5", 19, 6), N("IVA5", 4, 1), N("RE5", 4, 2),
    N("BASE6", 19, 6), N("IVA6", 4, 1), N("RE6", 4, 2), N("TPTSIVA", 19, 6), N("TPTSRE", 19, 6),
    C("CGASTO1", 9), N("IMPG1", 19, 6), C("CGASTO2", 9), N("IMPG2", 19, 6), C("CGASTO3", 9),
    N("IMPG3", 19, 6), C("CGASTO4", 9), N("IMPG4", 19, 6), C("CGASTO5", 9), N("IMPG5", 19, 6),
    C("CGASTO6", 9), N("IMPG6", 19, 6), N("NETOFPRO", 19, 6), N("NVENCI", 3), N("DIAS1", 3), N("DIAS2", 3),
    C("MARCAPRE", 1), C("CONDUCE", 30), C("MATRICAM", 10), C("DNICOND", 12), C("DESCARGA", 40),
    C("SERIEALBRADO", 2), N("NUMALBARADO", 6),
    C("testigo", 36),
};
// Supplier orders are numbered with seriepre and numpre, keyed together with tipodoc and unique.
// Where the customer headers keep CVENTA codes with whole-number IMPV amounts, these carry CGASTO1
// to 6 with IMPG amounts at 19,6. SERIEALBRADO and NUMALBARADO are plain fields with no index of
// their own.
const TIndiceDef aPedproIdx[] = {
    {"index_pedpro1", "tipodoc,seriepre,numpre", true},
    {"index_pedpro_testigo", "testigo", false},
};

// Supplier delivery notes ("EC").
const TCampoDef aAlbpro[] = {
    C("tipodoc", 2), C("seriealb", 2), N("numalb", 6), D("FREG"), D("FFACPR"), C("TIPOFPR", 1),
    C("NFACPR", 60), N("TCANTPRO", 10, 1), N("TFACPRO", 19, 6), C("CODIGOP", 9), C("RSOCIALP", 40),
    C("DIRECCIP", 50), C("POBLACIP", 30), C("CPOSTALP", 6), C("PROVINCP", 20), C("CIFP", 12),
    N("DTOGRAL", 4, 1), N("DTOPP", 4, 1), C("FPAGO", 1), N("ACUENTA", 19, 6), N("RETENCIO", 4, 1),
    N("PTSRETEN", 19, 6), C("RESPECIA", 1), C("REC", 1), N("IMPBRUTO", 19, 6), N("TDTOGRAL", 19, 6),
    N("TDTOPP", 19, 6), N("TTDTOS", 19, 6), N("PORTES", 19, 6), N("IVAPORTE", 4, 1), C("REFER", 10),
    C("DOCUMENT", 10), C("OBSERVA", 30), N("BASE1", 19, 6), N("IVA1", 4, 1), N("RE1", 4, 2),
    N("BASE2", 19, 6), N("IVA2", 4, 1), N("RE2", 4, 2), N("BASE3", 19, 6), N("IVA3", 4, 1), N("RE3", 4, 2),
    N("BASE4", 19, 6), N("IVA4", 4, 1), N("RE4", 4, 2), N("BASE5", 19, 6), N("IVA5", 4, 1), N("RE5", 4, 2),
    N("BASE6", 19, 6), N("IVA6", 4, 1), N("RE6", 4, 2), N("TPTSIVA", 19, 6), N("TPTSRE", 19, 6),
    C("CGASTO1", 9), N("IMPG1", 19, 6), C("CGASTO2", 9), N("IMPG2", 19, 6), C("CGASTO3", 9),
    N("IMPG3", 19, 6), C("CGASTO4", 9), N("IMPG4", 19, 6), C("CGASTO5", 9), N("IMPG5", 19, 6),
    C("CGASTO6", 9), N("IMPG6", 19, 6), N("NETOFPRO", 19, 6), N("NVENCI", 3), N("DIAS1", 3), N("DIAS2", 3),
    C("MARCAFAC", 1), C("CONDUCE", 30), C("MATRICAM", 10), C("DNICOND", 12), C("DESCARGA", 40),
    C("SERIEFRADO", 2), N("NUMFRADO", 6),
    C("testigo", 36),
};
// Supplier delivery notes are keyed like the customer ones, by tipodoc, seriealb and numalb. The
// header's pair SERIEFRADO, NUMFRADO is not indexed. NFACPR is 60 wide here, against 10 in pedpro.
// Every header table in this file (six in all) follows the same pattern: one unique number key and
// one non-unique testigo key.
const TIndiceDef aAlbproIdx[] = {
    {"index_albpro1", "tipodoc,seriealb,numalb", true},
    {"index_albpro_testigo", "testigo", false},
};

// Supplier invoices ("EC"); CSV as for faccli.
const TCampoDef aFacpro[] = {
    C("tipodoc", 2), C("seriefac", 2), N("numfac", 6), D("FREG"), D("FFACPR"), C("TIPOFPR", 1),
    C("NFACPR", 60), N("TCANTPRO", 10, 1), N("TFACPRO", 19, 6), C("CODIGOP", 9), C("RSOCIALP", 40),
    C("DIRECCIP", 50), C("POBLACIP", 30), C("CPOSTALP", 6), C("PROVINCP", 20), C("CIFP", 12),
    N("DTOGRAL", 4, 1), N("DTOPP", 4, 1), C("FPAGO", 1), N("ACUENTA", 19, 6), N("RETENCIO", 4, 1),
    N("PTSRETEN", 19, 6), C("RESPECIA", 1), C("REC", 1), N("IMPBRUTO", 19, 6), N("TDTOGRAL", 19, 6),
    N("TDTOPP", 19, 6), N("TTDTOS", 19, 6), N("PORTES", 19, 6), N("IVAPORTE", 4, 1), C("REFER", 10),
    C("DOCUMENT", 10), C("OBSERVA", 30), N("BASE1", 19, 6), N("IVA1", 4, 1), N("RE1", 4, 2),
    N("BASE2", 19, 6), N("IVA2", 4, 1), N("RE2", 4, 2), N("BASE3", 19, 6), N("IVA3", 4, 1), N("RE3", 4, 2),
    N("BASE4", 19, 6), N("IVA4", 4, 1), N("RE4", 4, 2), N("BASE5", 19, 6), N("IVA5", 4, 1), N("RE5", 4, 2),
    N("BASE6", 19, 6), N("IVA6", 4, 1), N("RE6", 4, 2), N("TPTSIVA", 19, 6), N("TPTSRE", 19, 6),
    C("CGASTO1", 9), N("IMPG1", 19, 6), C("CGASTO2", 9), N("IMPG2", 19, 6), C("CGASTO3", 9),
    N("IMPG3", 19, 6), C("CGASTO4", 9), N("IMPG4", 19, 6), C("CGASTO5", 9), N("IMPG5", 19, 6),
    C("CGASTO6", 9), N("IMPG6", 19, 6), N("NETOFPRO", 19, 6), N("NVENCI", 3), N("DIAS1", 3), N("DIAS2", 3),
    N("IVACGASTO1", 4, 1), N("IVACGASTO2", 4, 1), N("IVACGASTO3", 4, 1), N("IVACGASTO4", 4, 1),
    N("IVACGASTO5", 4, 1), N("IVACGASTO6", 4, 1), C("CSV", 20),
    C("testigo", 36),
};
// Supplier invoices use faccli's key of tipodoc, seriefac and numfac, but in their own table. The
// same series and number can therefore exist once as a customer invoice and once as a supplier
// one. Compared with albpro's layout, the header adds IVACGASTO1 to 6 and CSV, which is written in
// upper case here and lower case in faccli. The testigo index serves TTestigoGrabacion as in the
// other headers.
const TIndiceDef aFacproIdx[] = {
    {"index_facpro1", "tipodoc,seriefac,numfac", true},
    {"index_facpro_testigo", "testigo", false},
};

// Lines of every document, joined to their header by tipodoc and the series and number of the
// quote/order, delivery note or invoice.
const TCampoDef aLineasdoc[] = {
    C("tipodoc", 2), C("codigoclipro", 9), D("fechamov"), C("seriepre", 2), C("seriealb", 2),
    C("seriefac", 2), N("numpre", 6), N("numalb", 6), N("numfac", 6), N("linea", 4), C("codart", 13),
    C("alm", 2), C("concepto", 50), N("cantidad", 19, 6), N("dto", 4, 1), N("precio", 19, 6), N("iva", 4, 1),
    N("tlinea", 19, 6), N("precioii", 19, 6), N("tlineaii", 19, 6), N("dtogral", 4, 1), N("dtopp", 4, 1),
    N("cajas", 19, 6), N("unidades", 19, 6), C("sacogranel", 1), N("preciocosto", 19, 6),
    N("precioventa", 19, 6), N("largo", 19, 6), N("ancho", 19, 6), N("alto", 19, 6), L("comandacerrada"),
    C("hora", 5), N("lineafra", 4), C("tipotara", 1), N("pesotara", 19, 6), C("transaccion", 21),
    C("numlotei", 20), C("numlotep", 20), D("fcaduca"), N("servido", 19, 6), N("lineapre", 4),
    C("ESCANDA", 13), N("TKILOS", 8, 3), L("LNOMPRIMA"), C("TIPOMOV", 3), N("numetiq", 6), C("tipoetiq", 1),
};
// None of these keys is unique, because every line of a document repeats its header's tipodoc,
// series and number. 2 and 3 lead with tipodoc, while 4 and 5 hold the same series and number
// without it, so a search that does not know the document type can still use an index. 1 and 6
// both start with codart; 6 adds tipodoc and fechamov, so one type's lines for an article come out
// of the index in date order. Quote and order columns appear only in 7 and 8.
const TIndiceDef aLineasdocIdx[] = {
    {"index_lineasdoc1", "codart", false},
    {"index_lineasdoc2", "tipodoc,seriefac,numfac", false},
    {"index_lineasdoc3", "tipodoc,seriealb,numalb", false},
    {"index_lineasdoc4", "seriefac,numfac", false},
    {"index_lineasdoc5", "seriealb,numalb", false},
    {"index_lineasdoc6", "tipodoc,codart,fechamov", false},
    // The served-quantity triggers find the order line (7) and the lines that
    // serve it (8) on every line saved: without these each save reads the
    // whole table.
    {"index_lineasdoc7", "tipodoc,seriepre,numpre,linea", false},
    {"index_lineasdoc8", "tipodoc,seriepre,numpre,lineapre", false},
    // Batch look-ups compare trimmed batches (the meat label of a batch
    // finds its purchase line by it). Written as the server writes it back.
    {"index_lineasdoc9", "btrim((numlotei)::text)", false},
    // Traceability: the lines of a batch of an article, and a search by
    // supplier or manufacturing batch.
    {"index_lineasdoc10", "codart,numlotei", false},
    {"index_lineasdoc11", "numlotep", false},
};

// Lines being served at the scale terminal (same columns as lineasdoc).
const TCampoDef aLineasdocfabricatemp[] = {
    C("tipodoc", 2), C("codigoclipro", 9), D("fechamov"), C("seriepre", 2), C("seriealb", 2),
    C("seriefac", 2), N("numpre", 6), N("numalb", 6), N("numfac", 6), N("linea", 4), C("codart", 13),
    C("alm", 2), C("concepto", 50), N("cantidad", 19, 6), N("dto", 4, 1), N("precio", 19, 6), N("iva", 4, 1),
    N("tlinea", 19, 6), N("precioii", 19, 6), N("tlineaii", 19, 6), N("dtogral", 4, 1), N("dtopp", 4, 1),
    N("cajas", 19, 6), N("unidades", 19, 6), C("sacogranel", 1), N("preciocosto", 19, 6),
    N("precioventa", 19, 6), N("largo", 19, 6), N("ancho", 19, 6), N("alto", 19, 6), L("comandacerrada"),
    C("hora", 5), N("lineafra", 4), C("tipotara", 1), N("pesotara", 19, 6), C("transaccion", 21),
    C("numlotei", 20), C("numlotep", 20), D("fcaduca"), N("servido", 19, 6), N("lineapre", 4),
    C("ESCANDA", 13), N("TKILOS", 8, 3), L("LNOMPRIMA"), C("TIPOMOV", 3), N("numetiq", 6), C("tipoetiq", 1),
};
// This table copies lineasdoc's columns but only its first five indexes, under the names
// index_lineasdocFabricaTemp1 to 5 with the same key lists. None of the served-quantity, batch or
// traceability keys is repeated here, so a look-up by seriepre and numpre, or by batch, on this
// table has no index to use.
const TIndiceDef aLineasdocfabricatempIdx[] = {
    {"index_lineasdocFabricaTemp1", "codart", false},
    {"index_lineasdocFabricaTemp2", "tipodoc,seriefac,numfac", false},
    {"index_lineasdocFabricaTemp3", "tipodoc,seriealb,numalb", false},
    {"index_lineasdocFabricaTemp4", "seriefac,numfac", false},
    {"index_lineasdocFabricaTemp5", "seriealb,numalb", false},
};

// Comanda lines sent to preparation places.
const TCampoDef aComandas[] = {
    N("numfac", 6), N("ncomanda", 4), C("codart", 13), C("concepto", 50), N("cantidad", 19, 6),
    C("notas", 500), C("lugarpreparacion", 10), C("NOMBRER", 50), C("DIRECR", 50), C("POBLAR", 50),
    C("CIFR", 12), C("TFNOR", 15), C("TEXTOFECHAP", 100),
};

// Cash closes.
const TCampoDef aCierrac[] = {
    C("CAJA", 2), N("NCIERRE", 6), D("FECHAC"), C("HORAC", 5), C("VENDE", 3), D("F1C"), D("F2C"),
    C("CAJACIER", 2), N("SALDOANT", 19, 6), N("EB", 19, 6), N("EC", 19, 6), N("EP", 19, 6), N("EV", 19, 6),
    N("SB", 19, 6), N("SP", 19, 6), N("SV", 19, 6), N("TE", 19, 6), N("TS", 19, 6), N("PTST", 19, 6),
    N("PTSR", 19, 6), N("DESCUADR", 19, 6), C("COMENTAC", 30), C("DHORA", 5), C("HHORA", 5), N("VALE", 19, 6),
    N("TARJETA", 19, 6), N("EFECTIVO", 19, 6), N("TOTALCOBRO", 19, 6), N("TOTALV", 19, 6),
    N("TOTALPC", 19, 6), C("CONTABIL", 1), C("VIENEASI", 12), N("BASEIMP", 19, 6), C("CBASEIMP", 9),
    C("CEFECTIV", 9), C("CTARJETA", 9), C("CVALE", 9), N("IVA1EMP", 4, 1), C("CVIVA1", 9),
    N("IMPIVA1", 19, 6), N("IVA2EMP", 4, 1), C("CVIVA2", 9), N("IMPIVA2", 19, 6), N("IVA3EMP", 4, 1),
    C("CVIVA3", 9), N("IMPIVA3", 19, 6), N("IVA4EMP", 4, 1), C("CVIVA4", 9), N("IMPIVA4", 19, 6),
    N("IVA5EMP", 4, 1), C("CVIVA5", 9), N("IMPIVA5", 19, 6), N("IVA6EMP", 4, 1), C("CVIVA6", 9),
    N("IMPIVA6", 19, 6), C("CCLIENTE", 9),
};
// No two closes of one register share a number.
const TIndiceDef aCierracIdx[] = {
    {"index_cierrac1", "caja,ncierre", true},
};

// Each entry pairs a table name with the field and index arrays defined above. The spans take
// their lengths from the arrays, so adding a field or an index needs no count written by hand.
// comandas passes {} as an empty index list. CIERRAC is written in capitals, like CONFITPV among
// the configuration tables, and is kept here exactly as written.
const TTablaDef aTablas[] = {
    {"faccli", aFaccli, aFaccliIdx},
    {"precli", aPrecli, aPrecliIdx},
    {"albcli", aAlbcli, aAlbcliIdx},
    {"pedpro", aPedpro, aPedproIdx},
    {"albpro", aAlbpro, aAlbproIdx},
    {"facpro", aFacpro, aFacproIdx},
    {"lineasdoc", aLineasdoc, aLineasdocIdx},
    {"lineasdocfabricatemp", aLineasdocfabricatemp, aLineasdocfabricatempIdx},
    {"comandas", aComandas, {}},
    {"CIERRAC", aCierrac, aCierracIdx},
};

} // namespace

// The array sits in an unnamed namespace with static storage, so this span is the only way other
// files reach it, and it stays valid for the whole run. The tables come out in the order of
// aTablas.
std::span<const TTablaDef> tablasDocumentos() { return aTablas; }

} // namespace catalogo
