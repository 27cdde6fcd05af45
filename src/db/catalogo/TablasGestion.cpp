// Company schema: treasury, stock movements and traceability labels, accounting,
// clinic and tasks.
#include "db/catalogo/TCatalogoDef.h"

namespace catalogo {
namespace {

// Due dates of invoices and tickets.
const TCampoDef aVencimientos[] = {
    C("tipodoc", 2), C("seriefac", 2), N("numfac", 6), N("nvto", 3), D("fvto"), N("ptsvto", 19, 6),
    C("fpago", 1), N("ptscobra", 19, 6), C("ccclipro", 9), C("ccaja", 9), C("sitvto", 1), D("fultcob"),
    N("ptsultco", 19, 6), C("observa", 40), N("ptspend", 19, 6), C("tipocobr", 1), C("descobro", 12),
    C("numdoc", 7), N("nremesa", 6),
};
const TIndiceDef aVencimientosIdx[] = {
    {"index_vencimientos1", "tipodoc,seriefac,numfac", false},
    {"index_vencimientos2", "seriefac,numfac", false},
    // One due by its whole key: the collection rows' trigger and every
    // join of a collection row to its due.
    {"index_vencimientos3", "tipodoc,seriefac,numfac,nvto", false},
    // The dues of one cash or bank account (the treasury panel).
    {"index_vencimientos4", "ccaja", false},
};

// Collections and payments against due dates.
const TCampoDef aHistcobpag[] = {
    C("tipodoc", 2), C("seriefac", 2), N("numfac", 6), N("nvto", 3), N("ptsvto", 19, 6), N("ptscobra", 19, 6),
    D("fechacob"), C("ccclipro", 9), C("ccaja", 9), C("observa", 50), C("contabil", 1), C("document", 10),
    C("modulo", 3), C("fpagotpv", 10), C("tipotarjeta", 15), C("numtarjeta", 20), N("numvale", 6),
    C("hora", 5), C("seriecierre", 2), N("numcierre", 6), C("vende", 3), N("nmovmanual", 8),
    C("vieneasi", 12),
};
const TIndiceDef aHistcobpagIdx[] = {
    {"index_histcobpag1", "tipodoc,seriefac,numfac", false},
    {"index_histcobpag2", "seriefac,numfac", false},
    // The movements of one cash or bank account in date order (the treasury panel).
    {"index_histcobpag3", "ccaja,fechacob", false},
};

// Customer remittances.
const TCampoDef aRemesa[] = {
    N("NREMESA", 6), D("FECHAR"), C("TIPODOC", 1), C("CBANCO", 9), C("NBANCO", 35), D("DIA1"), D("DIA2"),
    C("DOCUMENT", 10), C("SITREM", 1), D("FCONTA"), C("CONTABIL", 1), N("INTERESE", 19, 6), C("CTAINT", 9),
    N("OTROSG", 19, 6), C("CTAOTROS", 9), N("IMPIVA", 19, 6), N("TOTALREM", 19, 6), C("CODIGOC1", 9),
    C("CODIGOC2", 9), C("SERIE1", 2), C("SERIE2", 2), N("NUMFACC1", 6), N("NUMFACC2", 6), C("NORMA", 1),
    C("PREINE", 9), C("AGRUPAC", 1), C("PRENIF", 9), C("PRENOM", 40), C("PREDOM", 40), C("PREPLAZA", 40),
    C("PREPOSTA", 5), C("PRENCUEN", 20), C("PRESUFIJ", 3),
};
const TIndiceDef aRemesaIdx[] = {
    {"index_remesa1", "nremesa", true},
};

// What a remittance changed in each of its dues: the due's account, document
// number, due date and state before it, and the collection row it added (its
// id, 0 for none), and the chart accounts its postings created (comma
// separated). Undoing the remittance restores exactly these.
const TCampoDef aRemesavto[] = {
    N("nremesa", 6), C("tipodoc", 2), C("seriefac", 2), N("numfac", 6), N("nvto", 3), C("ccajaant", 9),
    C("numdocant", 7), D("fvtoant"), C("sitvtoant", 1), N("idcobro", 12), M("ctasnuevas"),
};
const TIndiceDef aRemesavtoIdx[] = {
    {"index_remesavto1", "nremesa", false},
    {"index_remesavto2", "tipodoc,seriefac,numfac,nvto", true},
};

// The signature date of each customer's direct-debit mandate, recorded the
// first time one of the customer's dues enters a saved remittance and kept
// from then on, whatever happens to the invoices it was taken from.
const TCampoDef aMandatocli[] = {
    C("codigoc", 9), D("fmandato"),
};
const TIndiceDef aMandatocliIdx[] = {
    {"index_mandatocli1", "codigoc", true},
};

// Stock movement lines (entries "E" and exits "S" of stock parts, transfers and manufacturing).
const TCampoDef aLinmovstock[] = {
    C("E_S", 1), C("TIPOMOV", 3), N("NUMPARTE", 10), D("FECHA"), C("HORA", 5), N("LINEAPARTE", 4),
    C("tipodoc", 2), C("seriepre", 2), C("seriealb", 2), C("seriefac", 2), N("numpre", 6), N("numalb", 6),
    N("numfac", 6), N("linea", 4), C("codart", 13), C("alm", 2), C("concepto", 50), N("unidades", 19, 6),
    N("cantidad", 19, 6), N("precio", 19, 6), C("numlotei", 20), C("numlotep", 20), D("fcaduca"),
};
const TIndiceDef aLinmovstockIdx[] = {
    {"index_linmovstock", "e_s,tipomov,numparte,lineaparte", true},
    // The manufacturing-order trigger sums the entries of one order line.
    {"index_linmovstock2", "tipodoc,seriepre,numpre,linea", false},
    // Traceability: the movements of a batch of an article, and the
    // manufacture a batch went into (numlotep of its raw-material exits
    // and of the made entry).
    {"index_linmovstock3", "codart,numlotei", false},
    {"index_linmovstock4", "numlotep", false},
    // A batch looked up alone, whatever its article (as index_lineasdoc9).
    {"index_linmovstock5", "btrim((numlotei)::text)", false},
};

// Meat traceability label data per label number.
const TCampoDef aEtiqtesmora[] = {
    N("numetiq", 6), C("tcrotal", 25), D("tfnace"), C("tpaisnace", 25), C("tpaisceba", 25),
    C("tpaissacri", 25), D("tcfsacri"), C("calimentacion", 25), C("craza", 25), C("clotesacri", 25),
    N("cnpiezas", 4), C("centinspectora", 25), C("cnumcertifica", 25), C("tregsanitasacri", 25),
    C("tpaisdespiece", 25), C("tregsanitadespiece", 25),
};
const TIndiceDef aEtiqtesmoraIdx[] = {
    // One label per number: a line never prints another animal's data.
    {"index_etiqtesmora1", "numetiq", true},
};

// Default texts of the meat label fields.
const TCampoDef aEtiqtesmoradefecto[] = {
    C("tipofield", 6), C("textodefecto", 25),
};
const TIndiceDef aEtiqtesmoradefectoIdx[] = {
    {"index_etiqtesmoradefecto1", "tipofield", false},
    // A value is listed once per kind, also when two terminals add it at once.
    {"index_etiqtesmoradefecto2", "tipofield,textodefecto", true},
};

// Chart of accounts.
const TCampoDef aCuentas[] = {
    C("cconta", 9), C("desconta", 60),
};
const TIndiceDef aCuentasIdx[] = {
    {"index_cuentas1", "cconta", true},
};

// Journal entries. vieneasi holds the origin key of an automatic entry: an
// invoice's 10 characters, then a kind letter and the due number in as many
// digits as it has (up to 999), so that due 10 never shares due 1's key.
const TCampoDef aAsiento[] = {
    C("EJERCICIO", 2), C("TIPOASI", 1), N("NASI", 6), D("FASI"), C("DOCASI", 10), N("TDEBEASI", 19, 6),
    N("THABEASI", 19, 6), C("VIENEASI", 14),
};
const TIndiceDef aAsientoIdx[] = {
    {"index_asiento1", "ejercicio,tipoasi,nasi", true},
    // Every posting looks its entry up by origin key.
    {"index_asiento2", "vieneasi", false},
};

// Journal entry lines.
const TCampoDef aApunte[] = {
    C("EJERCICIO", 2), C("TIPOASI", 1), N("NASI", 6), N("NAPU", 3), D("FASI"), C("CCONTA", 9), C("CODCON", 2),
    C("CONCEPTO", 80), N("IMPD", 19, 6), N("IMPH", 19, 6), C("REEST", 10), N("SALDOCUE", 19, 6),
};
const TIndiceDef aApunteIdx[] = {
    {"index_apunte1", "ejercicio,tipoasi,nasi,napu", true},
};

// Balance-sheet layout lines.
const TCampoDef aXbalance[] = {
    C("NPROGRAM", 2), C("GRUPO", 6), C("AP", 1), C("DESCRIBE", 100), C("SEGUNSAL", 1), C("CUENTAS", 300),
    C("DESGLOSE", 1),
};
const TIndiceDef aXbalanceIdx[] = {
    {"index_xbalance1", "nprogram,ap,grupo", false},
};

// Profit-and-loss layout lines.
const TCampoDef aXexplota[] = {
    C("NPROGRAM", 2), C("CODPROGR", 1), C("GRUPO", 6), C("DH", 1), C("DESCRIBE", 100), C("SEGUNSAL", 1),
    C("CUENTAS", 300), N("LINEA", 2), C("DESGLOSE", 1),
};
const TIndiceDef aXexplotaIdx[] = {
    {"index_xexplota1", "nprogram,codprogr,grupo", false},
};

// Patients.
const TCampoDef aPaciente[] = {
    C("codigopac", 9), C("nombrepac", 40), C("direccipac", 50), C("poblacipac", 30), C("cpostalpac", 6),
    C("provinpac", 20), C("cifpac", 12), C("tfno1pac", 15), C("tfno2pac", 15), C("emailpac", 45),
    C("contactpac", 20), D("fechanacimientopac"), C("codigocomp", 9), C("nombrecomp", 40), C("ibanpac", 24),
    M("observapac"),
};
const TIndiceDef aPacienteIdx[] = {
    {"index_codigopac", "codigopac", true},
};

// Insurance companies.
const TCampoDef aCompania[] = {
    C("codigocomp", 9), C("nombrecomp", 40), C("direccicomp", 50), C("poblacicomp", 30), C("cpostalcomp", 6),
    C("provincomp", 20), C("cifcomp", 12), C("tfno1comp", 15), C("tfno2comp", 15), C("emailcomp", 45),
    C("contactcomp", 20), D("fechanacimientopac"), N("preciocomp", 19, 6), C("ibancomp", 24),
    M("observacomp"),
};
const TIndiceDef aCompaniaIdx[] = {
    {"index_codigocomp", "codigocomp", true},
};

// Professionals; claveprof is the professional's PIN.
// claveprof: wide enough for a salted password hash (crypto_pwhash_str).
const TCampoDef aProfesional[] = {
    C("codigoprof", 9), C("nombreprof", 40), C("direcciprof", 50), C("poblaciprof", 30), C("cpostalprof", 6),
    C("provinprof", 20), C("cifprof", 12), C("tfno1prof", 15), C("tfno2prof", 15), C("emailprof", 45),
    M("observaprof"), C("claveprof", 128), L("isadminprof"),
};
const TIndiceDef aProfesionalIdx[] = {
    {"index_codigoprof", "codigoprof", true},
};

// Treatments.
const TCampoDef aTratamiento[] = {
    C("codigotrat", 9), C("desctrat", 40), N("preciotrat", 19, 6), M("protocolotrat"), M("protocolouttrat"),
};
const TIndiceDef aTratamientoIdx[] = {
    {"index_codigotrat", "codigotrat", true},
};

// Diagnoses (treatment plans).
const TCampoDef aDiagnostico[] = {
    C("codigodiag", 9), C("descdiag", 40), C("codigopac", 9), C("nombrepac", 40), C("codigotrat", 9),
    C("desctrat", 40), C("codigocomp", 9), C("nombrecomp", 40), N("preciodiag", 19, 6), L("isunidadtrafico"),
    N("numsesiones", 3), L("isterminado"),
};
const TIndiceDef aDiagnosticoIdx[] = {
    {"index_codigodiag", "codigodiag", true},
};

// Appointments.
const TCampoDef aCita[] = {
    C("centro", 3), C("codigodiag", 9), N("numcita", 4), C("descdiag", 40), C("codigopac", 9),
    C("nombrepac", 40), D("fechaalta"), D("fecha"), C("hora", 5), L("isAnulada"), D("fechaanulacion"),
    C("descanulacion", 40), C("codigoprof", 9), C("nombreprof", 40), C("codigotrat", 9), C("desctrat", 40),
    L("isunidadtrafico"), C("codigocomp", 9), C("nombrecomp", 40), N("preciosesion", 19, 6),
    C("horallegada", 5), C("horaentrada", 5), C("horasalida", 5),
};
// The calendar reads a centre's days; a diagnosis lists its sessions.
const TIndiceDef aCitaIdx[] = {
    {"index_cita_centro_fecha", "centro,fecha", false},
    {"index_cita_codigodiag", "codigodiag", false},
};

// Tasks. The owner and the reviewer are user names of the configuration
// schema (table usuario), as long as they are there.
const TCampoDef aTareas[] = {
    C("desctarea", 80), C("usuario", 10), C("clietiqueta", 20), C("estado", 1), C("usuariorevisar", 10),
    C("numfolio", 20), D("falta"), D("fcomienzo"), D("frevision"), D("ffin"), L("isHistorial"),
    B("comentarios"), L("modificada"), C("situacion", 2),
};

// Task labels.
const TCampoDef aTareasetiq[] = {
    C("clietiqueta", 20),
};

// The last exchange package applied from each other location: its 14-digit
// stamp (an older or repeated package from that location is refused).
const TCampoDef aEnvrecsellos[] = {
    C("origen", 20), C("sello", 14),
};
const TIndiceDef aEnvrecsellosIdx[] = {
    {"index_envrecsellos_origen", "origen", true},
};

// Every exchange package applied here: the terminal that made it and its
// number (empty terminal, and the stamp as the number, for packages that do
// not say), the location names and stamp of its file name, the groups it
// replaced (A articles, C customers, T tickets and closes), and which
// terminal applied it and when (server time, yyyymmddhhmmss and the
// microseconds). A package
// already here is not applied again.
const TCampoDef aEnvrecaplicados[] = {
    C("idterminal", 30), C("origen", 20), C("destino", 20), N("secuencia", 15), C("sello", 14),
    C("grupos", 3), C("receptor", 30), C("faplicado", 20),
};
const TIndiceDef aEnvrecaplicadosIdx[] = {
    {"index_envrecaplicados", "idterminal,destino,secuencia,origen", true},
    {"index_envrecaplicados_paquete", "origen,destino,sello", false},
};

const TTablaDef aTablas[] = {
    {"vencimientos", aVencimientos, aVencimientosIdx},
    {"histcobpag", aHistcobpag, aHistcobpagIdx},
    {"REMESA", aRemesa, aRemesaIdx},
    {"remesavto", aRemesavto, aRemesavtoIdx},
    {"mandatocli", aMandatocli, aMandatocliIdx},
    {"LINMOVSTOCK", aLinmovstock, aLinmovstockIdx},
    {"etiqtesmora", aEtiqtesmora, aEtiqtesmoraIdx},
    {"etiqtesmoradefecto", aEtiqtesmoradefecto, aEtiqtesmoradefectoIdx},
    {"CUENTAS", aCuentas, aCuentasIdx},
    {"ASIENTO", aAsiento, aAsientoIdx},
    {"APUNTE", aApunte, aApunteIdx},
    {"XBALANCE", aXbalance, aXbalanceIdx},
    {"XEXPLOTA", aXexplota, aXexplotaIdx},
    {"paciente", aPaciente, aPacienteIdx},
    {"compania", aCompania, aCompaniaIdx},
    {"profesional", aProfesional, aProfesionalIdx},
    {"tratamiento", aTratamiento, aTratamientoIdx},
    {"diagnostico", aDiagnostico, aDiagnosticoIdx},
    {"cita", aCita, aCitaIdx},
    {"tareas", aTareas, {}},
    {"tareasetiq", aTareasetiq, {}},
    {"envrecsellos", aEnvrecsellos, aEnvrecsellosIdx},
    {"envrecaplicados", aEnvrecaplicados, aEnvrecaplicadosIdx},
};

} // namespace

std::span<const TTablaDef> tablasGestion() { return aTablas; }

} // namespace catalogo
