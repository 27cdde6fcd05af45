#pragma once
// The group-break actions a layout definition may name (ACCIONRUPTURA):
// each reads what the current record of the query needs and sends it to the
// report job as one row of OMEM_RUPTURA (printed at once) or OMEM_OTROS_DATOS.
#include "reports/TImprimirConsulta.h"

class TPGconnection;

class TInformesFUNC {
public:
    // The action of that name (any case); empty when there is none.
    static TAccionRuptura accion(const QString& cNombre, TPGconnection* oCon = nullptr);

    // Nine due-date slots of the current invoice (seriefac, numfac):
    // fvto1..9, ptsvto1..9, tipocobr1..9.
    static void getVtosFraVenta(TImprimirConsulta& q, TLL& oLL, TPGconnection* oCon);
    // Article summary of the current delivery note (seriealb, numalb):
    // textoResumenArticulos, txtcodart, txtconcepto, txtcant.
    static void ResumenArticulosAlbcli(TImprimirConsulta& q, TLL& oLL, TPGconnection* oCon);
    // The time now in OMEM_OTROS_DATOS.hora, defined without printing.
    static void sendHora(TImprimirConsulta& q, TLL& oLL, TPGconnection* oCon);

    static constexpr int MAX_VENCIMIENTOS = 9;
};
