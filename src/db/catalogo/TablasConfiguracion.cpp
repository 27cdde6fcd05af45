// Tables of the configuration schema, shared by every company.
#include "db/catalogo/TCatalogoDef.h"

namespace catalogo {
namespace {

// The companies; empresa is the company code (the schema is "empresa_" + code).
const TCampoDef aEmpresa[] = {
    C("empresa", 20), C("nombreemp", 30),
};

// Users; clave is the user's password (hashed by the login).
// clave: wide enough for a salted password hash (crypto_pwhash_str).
const TCampoDef aUsuario[] = {
    C("usuario", 10), C("clave", 128), C("empresa", 20), C("grupo", 30), C("nombreusu", 30),
    C("cargousu", 30), C("tfnousu", 20),
};

const TIndiceDef aUsuarioIdx[] = {
    {"index_usuario", "usuario", true},
};

// User groups per company.
const TCampoDef aGrupos[] = {
    C("grupo", 30), C("empresa", 20),
};
const TIndiceDef aGruposIdx[] = {
    {"index_grupos", "grupo", true},
};

// Access rights of a group or user to a menu option.
const TCampoDef aAccesos[] = {
    C("grupo", 30), C("usuario", 10), C("tipoacceso", 1), C("opcion", 15), C("numpest", 15),
    C("tipoboton", 1),
};

// Report and label layouts; informe holds the layout file.
const TCampoDef aInformes[] = {
    C("nombre", 20), L("letiqueta"), C("titulo", 70), B("informe"), C("cliente", 20),
};

// Terminal configuration, one row per terminal.
// codigoAdmin: wide enough for a salted password hash (crypto_pwhash_str).
const TCampoDef aConfitpv[] = {
    C("nIdPC", 30), N("codigo", 4), C("descripc", 30), N("nOpcTipo", 1), C("cSeConPuer", 20),
    C("cSeComAper", 20), C("cPaCodEsc", 20), C("cPaConPuer", 5), C("cImpCajon", 50), C("cCodEscCajon", 50),
    C("cLstTicket1", 50), C("cLstTicket2", 50), L("lModNorm"), C("cPuerto", 20), C("cCod1", 20),
    C("cCod2", 20), C("cReset", 20), C("cLimpia", 20), C("cLimpiaC", 20), C("cInif1", 20), C("cInif2", 20),
    C("cPinta1", 20), C("cPinta2", 20), C("cfinlin", 20), C("cCursorOn", 20), C("cCursorOFF", 20),
    N("nLineas", 1), N("nCaracter", 2), C("cPie1", 60), C("cPie2", 60), L("lConlogo"), L("lNomemp"),
    L("lCifemp"), L("lDiremp"), L("lPobemp"), L("lTfno"), L("lCliente"), L("lCaja"), L("lTicket"),
    L("lFecha"), L("lVende"), L("lHora"), L("lUniven"), L("lEntrega"), L("lPie1"), L("lPie2"),
    N("nOpcAper", 1), C("cPrinT", 50), C("cPrinF", 50), L("lPrinT"), L("lPrinF"), C("cImpComanda1", 50),
    C("cImpComanda2", 50), C("cLugarPrepImp1", 10), C("cLugarPrepImp2", 10), C("cOpcionPC", 1),
    C("cOpcionPDA", 1), C("cCodEscBuzzer1", 50), C("cCodEscBuzzer2", 50), C("codigoAdmin", 128),
    L("lSeguridadTPVOn"), L("lBorrarLineas"), L("lBotonOtros"), L("lBotonOtrosMovCaja"), L("lBotonOtrosX"),
    L("lBotonOtrosZ"), L("lBotonOtrosSalir"), L("lBotonOtrosInformes"), L("lBotonCantidad"),
    L("lBotonPrecio"), L("lBotonCajon"), L("lBotonCobros"), N("nModoTrabajo", 1), L("lBasculaKubrix"),
    L("lBasculaDibalCS1100"), C("cBasculaIP", 15), N("nBasculaPORT", 5), L("lBasculaCajon"), L("lBasculaImp"),
    C("cImpComanda3", 50), C("cLugarPrepImp3", 10), C("cCodEscBuzzer3", 50), C("cImpComanda4", 50),
    C("cLugarPrepImp4", 10), C("cCodEscBuzzer4", 50), C("cNautorizaEtiq", 20), C("cPrinEti", 50),
    C("cFormatoTicket", 50), C("cFormatoEti", 50), C("cModeloKubrix", 10), L("lCajonInteligente"),
    C("idUniqueTerminal", 30), C("cSerie1", 2), C("cSerie2", 2), C("cAlm", 2), L("lSerie2ConCIF"),
};

// Exchange destinations of a location.
const TCampoDef aMantdestinos[] = {
    C("nIdPC", 30), C("nombreubica", 20), C("pathdatos", 512), C("aDestinos", 1024), C("userftp", 20),
    C("passftp", 20),
};
const TIndiceDef aMantdestinosIdx[] = {
    {"index_mantdestinos", "nombreubica", false},
};

// The number of the last exchange package each terminal made for each
// destination: the receiver judges order and repetition by it, not by the
// terminal's clock.
const TCampoDef aEnvrecsecuencias[] = {
    C("nidpc", 30), C("destino", 20), N("secuencia", 15),
};
const TIndiceDef aEnvrecsecuenciasIdx[] = {
    {"index_envrecsecuencias", "nidpc,destino", true},
};

// Per-screen settings as JSON text (bound controls and the lines grid).
const TCampoDef aConfiglineas[] = {
    C("namepant", 30), C("valuespant", 4096),
};
const TIndiceDef aConfiglineasIdx[] = {
    {"index_configlineas", "namepant", true},
};

const TTablaDef aTablas[] = {
    {"empresa", aEmpresa, {}},
    {"usuario", aUsuario, aUsuarioIdx},
    {"grupos", aGrupos, aGruposIdx},
    {"accesos", aAccesos, {}},
    {"informes", aInformes, {}},
    {"CONFITPV", aConfitpv, {}},
    {"mantdestinos", aMantdestinos, aMantdestinosIdx},
    {"envrecsecuencias", aEnvrecsecuencias, aEnvrecsecuenciasIdx},
    {"configlineas", aConfiglineas, aConfiglineasIdx},
};

} // namespace

std::span<const TTablaDef> tablasConfiguracion() { return aTablas; }

} // namespace catalogo
