// Tables that only the web-shop database has; it shares the rest with the company set.
#include "db/catalogo/TCatalogoDef.h"

namespace catalogo {
namespace {

// Web orders, one row per order line.
const TCampoDef aPedido[] = {
    C("numped", 12), D("fpedido"), C("codigoc", 9), N("linea", 10), C("codart", 13), N("cantidad", 19, 6),
    N("dto", 4, 1), N("dtogral", 4, 1), N("dtopp", 4, 1), N("precio", 19, 6), N("iva", 4, 1),
    N("tlinea", 19, 6), L("enviado"), N("importeportes", 19, 6), N("importeivaportes", 19, 6),
};

// The shop's publicity picture.
const TCampoDef aPublicidad[] = {
    B("logo"),
};

// Carriers and their price.
const TCampoDef aTransportes[] = {
    C("agencia", 50), N("precio", 6, 2),
};
const TIndiceDef aTransportesIdx[] = {
    {"index_transportes", "agencia", true},
};

// Persons authorised to collect for a customer.
const TCampoDef aAutorizados[] = {
    C("codigoc", 9), C("nif", 9),
};
const TIndiceDef aAutorizadosIdx[] = {
    {"index_autorizados", "codigoc,nif", true},
};

// Authorised persons.
const TCampoDef aNifautorizados[] = {
    C("nif", 9), C("nombre", 30), N("numfoto", 10), N("numhuellas", 2),
};
const TIndiceDef aNifautorizadosIdx[] = {
    {"index_nif", "nif", true},
};

// Fingerprints of authorised persons.
const TCampoDef aHuellas[] = {
    C("nif", 9), N("numdedo", 2), N("calidad", 3), B("huellatxt"), B("huellajpeg"),
};
const TIndiceDef aHuellasIdx[] = {
    {"index_huellas1", "nif,numdedo", true},
    {"index_huellas2", "nif", false},
};

const TTablaDef aTablas[] = {
    {"pedido", aPedido, {}},
    {"publicidad", aPublicidad, {}},
    {"transportes", aTransportes, aTransportesIdx},
    {"autorizados", aAutorizados, aAutorizadosIdx},
    {"nifautorizados", aNifautorizados, aNifautorizadosIdx},
    {"huellas", aHuellas, aHuellasIdx},
};

} // namespace

std::span<const TTablaDef> tablasWebshop() { return aTablas; }

} // namespace catalogo
