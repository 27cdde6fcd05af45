/*
 * Builds the main menu of each edition as flat groups of entries. An entry's id, such as
 * "(9-2-1)", gives its place, and a row can be limited to some variants. filtrar keeps the rows of
 * a group that carry a given variant. Small helpers build the shared groups: utilities,
 * accounting, and the point-of-sale reports. The MNU functions each return one top-level group.
 * GRUPOSEDICION picks, from the edition code, the groups and the variant each one receives.
 * EDICIONES and TITULOEDICION map edition codes to their captions.
 */
#include "shell/TCatalogoMenu.h"

#include <initializer_list>

namespace {

// A row of a group: the variants that carry it ("A|B"; empty: all of them).
struct TFila {
    const char* cId;
    const char* cCaption;
    const char* cAccion;
    bool lPopup;
    const char* cVariantes;
};

constexpr bool POPUP = true;
constexpr bool ITEM = false;

// A row with no variants is always kept. Otherwise the variant must be one of the names split on
// "|". For example, "CF|PROOFICINA" is kept for "CF" and dropped for "R".
TGrupoMenu filtrar(std::initializer_list<TFila> aFilas, const QString& cVariante)
{
    TGrupoMenu g;
    for (const TFila& f : aFilas) {
        const QString cVar = QString::fromUtf8(f.cVariantes);
        // Several rows may share an id with different variants, so for a given variant a single
        // alternative under that id remains.
        if (!cVar.isEmpty() && !cVar.split(u'|').contains(cVariante))
            continue;
        g << TEntradaMenu{QString::fromUtf8(f.cId), QString::fromUtf8(f.cCaption), QString::fromUtf8(f.cAccion),
                          f.lPopup};
    }
    return g;
}

// The same group under another heading (its option ids stay).
TGrupoMenu conTitulo(TGrupoMenu g, const QString& cTitulo)
{
    // Only the first entry, the group's heading, is renamed. An empty group is returned as it is.
    if (!g.isEmpty())
        g.first().cCaption = cTitulo;
    return g;
}

TGrupoMenu todas(std::initializer_list<TFila> aFilas)
{
    // With an empty variant, any row naming variants is dropped. Only rows with empty variants
    // stay.
    return filtrar(aFilas, QString());
}

// The reports, formats and graphs of the point of sale under (11-5) or (11-6).
TGrupoMenu informesTPV(const QString& cRaiz, bool lCompleto)
{
    // Ids are "(11-" plus the root plus the sub-id plus ")". Root "5" with "-6-1" gives
    // "(11-5-6-1)", and an empty sub-id gives the heading "(11-5)".
    const QString r = QStringLiteral("(11-") + cRaiz;
    auto e = [&](const char* cSub, const char* cCaption, const char* cAccion, bool lPopup = false) {
        return TEntradaMenu{r + QString::fromUtf8(cSub) + u')', QString::fromUtf8(cCaption),
                            QString::fromUtf8(cAccion), lPopup};
    };
    TGrupoMenu g;
    g << e("", "&Informes", "", POPUP);
    // The reduced list leaves out the cash movement and cash voucher reports; the closings,
    // tickets, formats and graphs stay.
    if (lCompleto)
        g << e("-1", "&Movimientos de Caja", "inftpv_movimientosDeCaja");
    g << e("-2", "&Cierres de Caja", "inftpv_cierresDeCaja");
    if (lCompleto)
        g << e("-3", "&Justificantes de Caja", "inftpv_justificantesDeCaja");
    g << e("-4", "&Diario de Tickets", "inftpv_diarioDetickets") << e("-5", "", "")
      << e("-6", "&Formatos", "", POPUP) << e("-6-1", "Impresión de &Tickets", "formato_ticket")
      << e("-6-3", "Impresión de &Facturas", "formato_factura") << e("-7", "", "")
      << e("-9", "&Estadísticas Gráficas", "", POPUP) << e("-9-1", "Ventas por &Horas", "inftpvgraf_ventasporhoras")
      << e("-9-2", "Ventas por &Semanas", "inftpvgraf_ventasporsemana")
      << e("-9-3", "Ventas por &Meses", "inftpvgraf_ventaspormeses");
    return g;
}

// The utilities shared by the fertiliser and back-office editions, up to (10-98).
TGrupoMenu utilidades()
{
    // The list has no "(10-15)" and stops at "(10-98)". The back-office version appends "(10-99)".
    return todas({
        {"(10)", "&Utilidades", "", POPUP, ""},
        {"(10-1)", "&Datos de Empresa", "util_datoemp", ITEM, ""},
        {"(10-2)", "&Configuración del Terminal", "util_configtpv", ITEM, ""},
        {"(10-3)", "", "", ITEM, ""},
        {"(10-4)", "Mantenimiento de Informes", "util_mantinformes", ITEM, ""},
        {"(10-5)", "Limpiar Bases de Datos", "util_limpiar_databases", ITEM, ""},
        {"(10-6)", "", "", ITEM, ""},
        {"(10-7)", "Co&pia de Seguridad", "", POPUP, ""},
        {"(10-7-1)", "&Realizar copia de Seguridad", "util_backup", ITEM, ""},
        {"(10-7-2)", "Re&cuperar copia de Seguridad", "util_restore", ITEM, ""},
        {"(10-8)", "", "", ITEM, ""},
        {"(10-9)", "&Importar empresa de Vantora 2000", "util_import_vantoraold", ITEM, ""},
        {"(10-10)", "&Importar desde Vantora", "util_import_vantora", ITEM, ""},
        {"(10-11)", "&Importar desde Fichero", "util_import_txt", ITEM, ""},
        {"(10-12)", "", "", ITEM, ""},
        {"(10-13)", "&Mantenimiento de Empresas", "util_mant_empresas", ITEM, ""},
        {"(10-14)", "&Mantenimiento de Usuarios", "util_mant_usuarios", ITEM, ""},
        {"(10-16)", "&Información del Sistema", "util_infosystem", ITEM, ""},
        {"(10-17)", "", "", ITEM, ""},
        {"(10-18)", "Módulos adicionales", "", POPUP, ""},
        {"(10-18-1)", "&AEAT SII (Suministro inmediato de Inf.)", "util_sii", ITEM, ""},
        {"(10-18-2)", "&Enlace contable con A3|Asesor", "util_enlacea3", ITEM, ""},
        {"(10-98)", "Enviar/Recibir (Comunicaciones)", "util_envrec", ITEM, ""},
    });
}

// The accounting groups (2) and, in the professional back office, (50).
TGrupoMenu contabilidad(const QString& cRaiz, const QString& cTitulo, const TEntradaMenu& oPrimera)
{
    // The root builds every id. Root "2" gives the heading "(2)" and entries such as "(2-2)"; root
    // "50" gives "(50)" and "(50-2)".
    const QString r = u'(' + cRaiz;
    auto e = [&](const char* cSub, const char* cCaption, const char* cAccion, bool lPopup = false) {
        return TEntradaMenu{r + QString::fromUtf8(cSub) + u')', QString::fromUtf8(cCaption),
                            QString::fromUtf8(cAccion), lPopup};
    };
    TGrupoMenu g;
    // The heading takes the given title and is a popup. The given first entry follows it, and the
    // shared accounting entries come after.
    g << TEntradaMenu{r + u')', cTitulo, QString(), true} << oPrimera
      << e("-2", "&Plan General Contable", "FplanContable") << e("-3", "Panel Avanzado contable", "FpanelBalances")
      << e("-4", "", "") << e("-5", "In&formes Contables", "", POPUP)
      << e("-5-1", "Diario X &Número de Asiento", "inf_diarion")
      << e("-5-2", "&Asientos Descuadrados", "inf_asientosdesc") << e("-6", "", "")
      << e("-7", "Utilidades", "", POPUP) << e("-7-1", "Recreación Asientos Gestión", "FcreaAsientosGestion")
      << e("-8", "Cierre del ejercicio", "Fcierre");
    return g;
}

} // namespace

const QList<TEdicion>& EDICIONES()
{
    // The list is built once, on first call, and the same instance is returned afterwards.
    static const QList<TEdicion> a{
        {QStringLiteral("ZADIVIDBAS"), QStringLiteral("Touch Vantora Scale - BAS")},
        {QStringLiteral("ZADIVIDFAB"), QStringLiteral("Touch Vantora Scale - FAB")},
        {QStringLiteral("ZADIVIDTPV"), QStringLiteral("Touch Vantora Scale - TPV")},
        {QStringLiteral("ZEREZU"), QStringLiteral("TVS Oficina")},
        {QStringLiteral("ZEREZUTRAZA"), QStringLiteral("TVS Oficina Trazabilidad")},
        {QStringLiteral("DURUROVAVUZBAS"), QStringLiteral("TVS Oficina tesmoras Básico")},
        {QStringLiteral("DURUROVAVUZ"), QStringLiteral("TVS Oficina tesmoras")},
        {QStringLiteral("VOVIVAZIRA"), QStringLiteral("Vantora PRO - BAS")},
        {QStringLiteral("REDARURIZU"), QStringLiteral("Vantora PRO - Oficina")},
        {QStringLiteral("DUZEDODERARI"), QStringLiteral("Vantora PRO - Oficina Trazabilidad")},
        {QStringLiteral("ZEDUDIDIZA"), QStringLiteral("Vantora PRO - TPV")},
        {QStringLiteral("DODEDODAZIZ"), QStringLiteral("Vantora PRO - CASH")},
        {QStringLiteral("ZIVUZE"), QStringLiteral("Vantora PRO - BAR")},
        {QStringLiteral("FERTI"), QStringLiteral("VANTORA Piensos y Fertilizantes")},
        {QStringLiteral("CLINICAS"), QStringLiteral("VANTORA Clínicas")},
    };
    return a;
}

QString TITULOEDICION(const QString& cCodigo)
{
    // An unknown code gives an empty title.
    for (const TEdicion& e : EDICIONES())
        if (e.cCodigo == cCodigo)
            return e.cTitulo;
    return QString();
}

int NIVELOPCION(const QString& cId)
{
    // The level is the number of dashes plus one: "(3)" is 1 and "(9-2-1-1)" is 4.
    return static_cast<int>(cId.count(u'-')) + 1;
}

TGrupoMenu MNUFICHAS(const QString& v)
{
    return filtrar(
        {
            {"(1)", "&Fichas", "", POPUP, ""},
            {"(1-1)", "&Artículos", "FArticuMini", ITEM, ""},
            {"(1-2)", "&Familias", "FFamilias", ITEM, ""},
            {"(1-3)", "&Clientes", "FClientes", ITEM, ""},
            {"(1-4)", "&Proveedores", "FProveedores", ITEM, ""},
            {"(1-5)", "", "", ITEM, "ZADIVIDBAS|ZADIVIDTPV|CF|DURUROVAVUZBAS"},
            {"(1-5)", "&Notas de comandas", "FNotasComanda", ITEM, "TPVTACTILBAR"},
            {"(1-5)", "&Obras", "FObras", ITEM, "PROOFICINA"},
            {"(1-6)", "&Bancos", "FBancosTPV", ITEM, "ZADIVIDBAS|ZADIVIDTPV|CF|DURUROVAVUZBAS|PROOFICINA|TPVTACTILBAR"},
            {"(1-7)", "&Vendedores", "FVendedores", ITEM,
             "ZADIVIDBAS|ZADIVIDTPV|CF|DURUROVAVUZBAS|PROOFICINA|TPVTACTILBAR"},
            {"(1-8)", "&Series", "FSeries", ITEM, "ZADIVIDBAS|ZADIVIDTPV|CF|DURUROVAVUZBAS|PROOFICINA|TPVTACTILBAR"},
            {"(1-9)", "&Almacenes", "FAlmacenes", ITEM, "ZADIVIDTPV|TPVTACTILBAR"},
            {"(1-9)", "Al&macenes", "", POPUP, "CF|PROOFICINA"},
            {"(1-9-1)", "Fichero Almacenes", "FAlmacenes", ITEM, "CF|PROOFICINA"},
            {"(1-9-2)", "&Movimiento entre Almacenes", "FAlmacenesmov", ITEM, "CF|PROOFICINA"},
            // The fuller article page of the editions with accounting: suppliers,
            // ledger accounts and stock control.
            {"(1-10)", "Artícu&los completo", "FArticu", ITEM, "CF|DURUROVAVUZBAS|PROOFICINA"},
        },
        v);
}

TGrupoMenu MNUOBRA()
{
    TGrupoMenu g = contabilidad(QStringLiteral("50"), QStringLiteral("&Obras"),
                                {QStringLiteral("(50-1)"), QStringLiteral("&Fichero de Obras"), QStringLiteral("FObras")});
    return g;
}

TGrupoMenu MNUCONTA()
{
    return contabilidad(QStringLiteral("2"), QStringLiteral("&Contabilidad"),
                        {QStringLiteral("(2-1)"), QStringLiteral("Diario de &Asientos Contables"),
                         QStringLiteral("Fdiarioasientos")});
}

TGrupoMenu MNUVENTA(const QString& v)
{
    // For "FERTI" only the heading, delivery notes, invoices and the fertiliser invoicing entry at
    // "(3-4)" remain.
    return filtrar(
        {
            {"(3)", "&Ventas", "", POPUP, ""},
            {"(3-1)", "&Presupuestos/Pedidos", "FPedidoVenta", ITEM, "CF"},
            {"(3-2)", "&Albaranes", "FAlbaranVenta", ITEM, ""},
            {"(3-3)", "&Facturas", "FFacturaVenta", ITEM, ""},
            {"(3-4)", "&Generación de Facturas", "FGenFraCli", ITEM, "CF"},
            {"(3-4)", "Fa&cturar Fertilizantes", "FGenFCliFerti", ITEM, "FERTI"},
            {"(3-5)", "", "", ITEM, "CF"},
            {"(3-6)", "&Impresión de Presup/Pedidos", "formato_precli", ITEM, "CF"},
            {"(3-7)", "Impresión de Albaranes", "formato_albarancli", ITEM, "CF"},
            {"(3-8)", "Impresión de Facturas", "formato_factura", ITEM, "CF"},
        },
        v);
}

TGrupoMenu MNUCOMPRA(const QString& v, const QString& cModulo)
{
    // The touch variant of the manufacturing scale edition lists the
    // delivery notes, as the back office does.
    const QString cVar = v == u"TPVTACTILBAR" && cModulo == u"ZADIVIDFAB" ? QStringLiteral("FAB") : v;
    return filtrar(
        {
            {"(4)", "Com&pras", "", POPUP, ""},
            {"(4-1)", "&Presupuestos/Pedidos", "FPedidoCompra", ITEM, "CF"},
            {"(4-2)", "&Albaranes de Compra", "FAlbaranCompra", ITEM, "FERTI"},
            {"(4-2)", "&Albaranes recibidos", "FAlbaranCompra", ITEM, "FAB|CF"},
            {"(4-3)", "&Facturas de Compra", "FFacturaCompra", ITEM, "TPVTACTILBAR|FERTI"},
            {"(4-3)", "&Facturas recibidas", "FFacturaCompra", ITEM, "FAB|CF"},
        },
        cVar);
}

TGrupoMenu MNUCOBPAGO(const QString& v)
{
    return filtrar(
        {
            {"(5)", "Co&bros/Pagos", "", POPUP, ""},
            {"(5-1)", "Gestión de Cobros", "", POPUP, ""},
            {"(5-1-1)", "&Panel gestión de cobros", "FPanelCobros", ITEM, ""},
            {"(5-1-2)", "", "", ITEM, "CF"},
            {"(5-1-3)", "&Remesas Bancarias", "FRemesasCobro", ITEM, "CF"},
            {"(5-2)", "&Panel gestión de pagos", "FPanelpagos", ITEM, ""},
            {"(5-3)", "&Tesorería", "FTesoreria", ITEM, "CF"},
        },
        v);
}

// The variant is ignored; every row is kept.
TGrupoMenu MNUFABRICA(const QString&)
{
    // Both variants carry the same entries.
    return todas({
        {"(7)", "&Fabrica", "", POPUP, ""},
        {"(7-1)", "&Orden de Fabricación", "Fordenfab", ITEM, ""},
        {"(7-2)", "&Necesidades Fabricación", "FnecesidadFabrica", ITEM, ""},
        {"(7-3)", "&TRAZABILIDAD", "Fpaneltraza", ITEM, ""},
        {"(7-4)", "&Fabricar", "Ffabricar", ITEM, ""},
        {"(7-7)", "In&formes Fabricación", "", POPUP, ""},
        {"(7-7-1)", "&Orden Fabricación y partes", "inf_ordenfabextracto", ITEM, ""},
        {"(7-7-2)", "&Detalle artículos compuestos", "inf_escanda", ITEM, ""},
        {"(7-7-3)", "&Extracto Trazabilidad por Lote", "inf_trazalote", ITEM, ""},
    });
}

TGrupoMenu MNUTRAZA()
{
    // The heading is "(7)", as in the factory group, so an edition carries one of the two at that
    // id.
    return todas({
        {"(7)", "&Trazabilidad", "", POPUP, ""},
        {"(7-1)", "&Panel de TRAZABILIDAD", "Fpaneltraza", ITEM, ""},
        {"(7-2)", "In&formes Trazabilidad", "", POPUP, ""},
        {"(7-7-2)", "&Detalle artículos compuestos", "inf_escanda", ITEM, ""},
        {"(7-7-3)", "&Extracto Trazabilidad por Lote", "inf_trazalote", ITEM, ""},
    });
}

TGrupoMenu MNUTPV(const QString& v)
{
    TGrupoMenu g;
    g << TEntradaMenu{QStringLiteral("(11)"), QStringLiteral("&T.P.V."), QString(), true};
    // The full point-of-sale list puts a blank row at "(11-5)" and the complete reports at
    // "(11-6)".
    if (v == u"MODULOTPV" || v == u"DODEDODAZIZ") {
        g << todas({
            {"(11-1)", "Terminal Punto de Ventas", "FTicketsTPV", ITEM, ""},
            {"(11-2)", "Gestión de cobros TPV", "FCobrosPendientesTPV", ITEM, ""},
            {"(11-3)", "&Movimientos de Caja", "FMovCaja", ITEM, ""},
            {"(11-4)", "&Cierres de Caja", "FCierreCaja", ITEM, ""},
            {"(11-5)", "", "", ITEM, ""},
        });
        g << informesTPV(QStringLiteral("6"), true);
        return g;
    }
    // "ZADIVIDBAS", "TPVTACTILBAR", "MODULOTPVTACTIL"; "ZEREZU" without the
    // touch sale and the cash movement reports.
    const bool lCompleto = v != u"ZEREZU";
    if (lCompleto)
        g << TEntradaMenu{QStringLiteral("(11-1)"), QStringLiteral("&TPV Táctil"), QStringLiteral("Ftpvtactilrest")};
    g << todas({
        {"(11-2)", "Tickets &emitidos", "FTicketsTPV", ITEM, ""},
        {"(11-3)", "&Cierres de Caja", "FCierreCaja", ITEM, ""},
        {"(11-4)", "", "", ITEM, ""},
    });
    g << informesTPV(QStringLiteral("5"), lCompleto);
    return g;
}

TGrupoMenu MNUIART(const QString& v)
{
    // A variant that names none of the rows, such as "ZADIVIDBAS", keeps only the tariff entries.
    return filtrar(
        {
            {"(9)", "&Informes", "", POPUP, ""},
            {"(9-1)", "&Artículos", "", POPUP, ""},
            {"(9-1-1)", "&Tarifas de Precios", "", POPUP, ""},
            {"(9-1-1-1)", "&PMP y PVP por Familia", "inf_lfamart", ITEM, ""},
            {"(9-1-1-2)", "&Tarifas 1,2,3", "inf_tarifas", ITEM, ""},
            {"(9-1-2)", "&Inventario General", "inf_inventa", ITEM, "R|CF"},
            {"(9-1-3)", "Artículos &Bajo mínimo", "inf_listmin", ITEM, "R|CF"},
            {"(9-1-4)", "Artículos &Sin movimiento", "inf_sinmov", ITEM, "R|CF"},
            {"(9-1-5)", "&Entradas X Proveedor", "inf_entxpro", ITEM, "CF"},
            {"(9-1-6)", "&Proveedores X Artículo", "inf_proxart", ITEM, "CF"},
            {"(9-1-7)", "E&xtracto Mov. Artículo", "inf_extract", ITEM, "CF"},
        },
        v);
}

TGrupoMenu MNUIVENTA(const QString& v)
{
    // "R" and "CF" each keep their own copy of "(9-2-4)" and "(9-2-5)", differing only in the
    // accelerator letter.
    return filtrar(
        {
            {"(9-2)", "&Ventas", "", POPUP, ""},
            {"(9-2-1)", "&Datos de Clientes", "", POPUP, ""},
            {"(9-2-1-1)", "&Datos Postales", "inf_clipost", ITEM, ""},
            {"(9-2-1-2)", "Cliente por &vendedor", "inf_clixven", ITEM, "CF"},
            {"(9-2-1-3)", "&Riesgo y estado financiero", "inf_cliposr", ITEM, "CF"},
            {"(9-2-1-4)", "Clientes por &zona", "inf_clixzon", ITEM, "CF"},
            {"(9-2-1-5)", "Clientes x Ve&ndedores y zona", "inf_venxzon", ITEM, "CF"},
            {"(9-2-1-6)", "Sin riesgo &concedido 0", "inf_clisinc", ITEM, "CF"},
            {"(9-2-1-7)", "Sin riesgo &solicitado -1", "inf_clisins", ITEM, "CF"},
            {"(9-2-1-8)", "Só&lo con riesgo concedido", "inf_cliconc", ITEM, "CF"},
            {"(9-2-2)", "&Resúmen Albaranes Salida", "inf_resalbc", ITEM, "CF"},
            {"(9-2-3)", "Detalle &Albaranes Salida", "inf_detalbc", ITEM, "CF"},
            {"(9-2-4)", "&Resúmen Facturas Salida", "inf_resfacc", ITEM, "R"},
            {"(9-2-4)", "Resúmen &Facturas Salida", "inf_resfacc", ITEM, "CF"},
            {"(9-2-5)", "De&talle Facturas Salida", "inf_detfacc", ITEM, "CF"},
            {"(9-2-5)", "Detalle &Facturas Salida", "inf_detfacc", ITEM, "R"},
            {"(9-2-6)", "&Clientes Ventas>3005,06€", "inf_vent500", ITEM, ""},
            {"(9-2-7)", "&Libro de IVA emitidas", "inf_ivacli", ITEM, ""},
            {"(9-2-8)", "&Beneficios de Ventas", "inf_ventabe", ITEM, "CF"},
            {"(9-2-9)", "&Ventas x Mes", "inf_vtaxmes", ITEM, "CF"},
        },
        v);
}

TGrupoMenu MNUICOMPRA(const QString& v)
{
    return filtrar(
        {
            {"(9-3)", "&Compras", "", POPUP, ""},
            {"(9-3-1)", "&Datos de Proveedor", "inf_propost", ITEM, ""},
            {"(9-3-2)", "&Resúmen Albaranes Recibidos", "inf_resalbp", ITEM, "CF"},
            {"(9-3-3)", "Detalle &Albaranes Recibidos", "inf_detalbp", ITEM, "CF"},
            {"(9-3-4)", "&Resúmen Facturas Recibidas", "inf_resfacp", ITEM, "R"},
            {"(9-3-4)", "Resúmen &Facturas Recibidas", "inf_resfacp", ITEM, "CF"},
            {"(9-3-5)", "De&talle Facturas Recibidas", "inf_detfacp", ITEM, "CF"},
            {"(9-3-5)", "Detalle &Facturas Recibidas", "inf_detfacp", ITEM, "R"},
            {"(9-3-6)", "&Proveedores Compras>3005,06", "inf_comp500", ITEM, "CF"},
            {"(9-3-6)", "&Proveedores Compras>3005,06€", "inf_comp500", ITEM, "R"},
            {"(9-3-7)", "&Libro de IVA y Retenciones", "inf_ivapro", ITEM, ""},
        },
        v);
}

TGrupoMenu MNUIALM(const QString&)
{
    return todas({
        {"(9-4)", "A&lmacenes", "", POPUP, ""},
        {"(9-4-1)", "&Inventario X Almacén", "inf_invalm", ITEM, ""},
    });
}

TGrupoMenu MNUICOBPAG(const QString& v)
{
    // The payments branch "(9-6)" is kept only for "R" and "CF"; the collections branch is kept
    // for all variants.
    return filtrar(
        {
            {"(9-5)", "Co&bros", "", POPUP, ""},
            {"(9-5-1)", "&Facturas Ptes. de Cobro", "inf_fptecob", ITEM, ""},
            {"(9-5-2)", "&Previsión de Cobros", "inf_prevcob", ITEM, ""},
            {"(9-5-3)", "&Histórico de Cobros", "inf_histcob", ITEM, ""},
            {"(9-6)", "&Pagos", "", POPUP, "R|CF"},
            {"(9-6-1)", "&Facturas Ptes. de Pago", "inf_fptepag", ITEM, "R|CF"},
            {"(9-6-2)", "&Previsión de Pagos", "inf_prevpag", ITEM, "R|CF"},
            {"(9-6-3)", "&Histórico Pagos/Gastos", "inf_histpag", ITEM, "R|CF"},
        },
        v);
}

TGrupoMenu MNUIPREPED()
{
    return todas({
        {"(9-8)", "P&resupuestos/Pedidos de Clientes", "", POPUP, ""},
        {"(9-8-1)", "&Pendientes de Servir", "inf_prepenc", ITEM, ""},
        {"(9-8-2)", "&Resúmen Pres/Ped. Clientes", "inf_respre", ITEM, ""},
        {"(9-9)", "Pe&didos a Proveedores", "", POPUP, ""},
        {"(9-9-1)", "&Pendientes de Recibir", "inf_pedpenp", ITEM, ""},
    });
}

TGrupoMenu MNUIETI()
{
    return todas({
        {"(9-10)", "&Etiquetas", "", POPUP, ""},
        {"(9-10-1)", "Etiquetas de &artículos", "inf_etiart", ITEM, ""},
    });
}

TGrupoMenu MNUIFERTI()
{
    // These reports use the "(11)" ids; the fertiliser edition built below has no point-of-sale
    // group to share them.
    return todas({
        {"(11)", "&Informes", "", POPUP, ""},
        {"(11-1)", "Extracto de movimientos de artículos", "infpiensos_extractoarticu", ITEM, ""},
        {"(11-2)", "", "", ITEM, ""},
        {"(11-3)", "&Formatos", "", POPUP, ""},
        {"(11-3-1)", "&Impresión de Albaranes", "formato_albarancli", ITEM, ""},
        {"(11-3-2)", "&Impresión de Facturas", "formato_factura", ITEM, ""},
        {"(11-4)", "", "", ITEM, ""},
        {"(11-5)", "&Artículos", "", POPUP, ""},
        {"(11-5-1)", "&Listado de artículos", "infpiensos_articulos", ITEM, ""},
        {"(11-5-2)", "&Cálculo del Almacenaje", "infpiensos_calcalmacenaje", ITEM, ""},
        {"(11-5-3)", "&Escandallo de productos compuestos", "infpiensos_escandallo", ITEM, ""},
        {"(11-6)", "Clientes", "infclientespostales", ITEM, ""},
        {"(11-7)", "&Ventas", "", POPUP, ""},
        {"(11-7-1)", "Resúmen de Albaranes emitidos", "infresumenalbc", ITEM, ""},
        {"(11-7-2)", "Resúmen de Facturas emitidas", "infresfrasventa", ITEM, ""},
    });
}

TGrupoMenu MNUINFORMESCLINICAS()
{
    return todas({
        {"(9)", "&Informes", "", POPUP, ""},
        {"(9-1)", "&Citas día profesional", "inf_citasprof", ITEM, ""},
    });
}

TGrupoMenu MNUPEDIDOSINTERNET()
{
    return todas({{"(90)", "&Pedidos Internet", "zorvwebshop", ITEM, ""}});
}

TGrupoMenu MNUUTILFERTI()
{
    return utilidades();
}

TGrupoMenu MNUUTILZEREZUCINA()
{
    // The back-office utilities end with the task manager at "(10-99)".
    TGrupoMenu g = utilidades();
    g << TEntradaMenu{QStringLiteral("(10-99)"), QStringLiteral("Gestor de Tareas"), QStringLiteral("util_tareas")};
    return g;
}

TGrupoMenu MNUUTILCLINICAS(bool lTecnico)
{
    TGrupoMenu g = todas({
        {"(10)", "&Utilidades", "", POPUP, ""},
        {"(10-1)", "&Datos de Empresa", "util_datoemp", ITEM, ""},
        {"(10-2)", "", "", ITEM, ""},
        {"(10-3)", "Mantenimiento de Informes", "util_mantinformes", ITEM, ""},
        {"(10-4)", "Limpiar Bases de Datos", "util_limpiar_databases", ITEM, ""},
        {"(10-5)", "", "", ITEM, ""},
        {"(10-6)", "Co&pia de Seguridad", "", POPUP, ""},
        {"(10-6-1)", "&Realizar copia de Seguridad", "util_backup", ITEM, ""},
        {"(10-6-2)", "Re&cuperar copia de Seguridad", "util_restore", ITEM, ""},
    });
    // Only a technician gets the task manager at "(10-7)".
    if (lTecnico)
        g << TEntradaMenu{QStringLiteral("(10-7)"), QStringLiteral("Gestor de Tareas"), QStringLiteral("util_tareas")};
    return g;
}

TGrupoMenu MNUSALIR()
{
    return todas({{"(100)", "&Salir", "Salir", ITEM, ""}});
}

bool GRUPOSEDICION(const QString& cModulo, bool lTecnico, QList<TGrupoMenu>* aGrupos)
{
    // The code is trimmed but not case-folded, so a lower-case code matches no edition.
    const QString e = cModulo.trimmed();
    QList<TGrupoMenu> g;
    // This edition passes its own code as the variant, so it gets only the rows that name it or
    // name no variant.
    if (e == u"ZADIVIDBAS") {
        const QString v = e;
        g << MNUFICHAS(v) << MNUTPV(v) << MNUIART(v) << MNUICOBPAG(v) << MNUPEDIDOSINTERNET() << MNUUTILFERTI()
          << MNUSALIR();
    } else if (e == u"ZADIVIDFAB" || e == u"ZADIVIDTPV" || e == u"ZEDUDIDIZA" || e == u"ZIVUZE") {
        const QString t = QStringLiteral("TPVTACTILBAR");
        const QString r = QStringLiteral("R");
        // Record cards use "TPVTACTILBAR" for "ZIVUZE" and "ZADIVIDTPV" for the rest. Purchases
        // get the code so the manufacturing edition can switch to "FAB".
        g << MNUFICHAS(e == u"ZIVUZE" ? t : QStringLiteral("ZADIVIDTPV")) << MNUTPV(t) << MNUCOMPRA(t, e)
          << MNUIART(r) << MNUIVENTA(r) << MNUICOMPRA(r) << MNUICOBPAG(r) << MNUIETI();
        // Internet orders are left out only for "ZIVUZE".
        if (e != u"ZIVUZE")
            g << MNUPEDIDOSINTERNET();
        g << MNUUTILFERTI() << MNUSALIR();
    } else if (e == u"ZEREZU" || e == u"ZEREZUTRAZA" || e == u"DURUROVAVUZ" || e == u"DUZEDODERARI" ||
               e == u"DODEDODAZIZ") {
        const QString cf = QStringLiteral("CF");
        g << MNUFICHAS(cf) << MNUCONTA() << MNUVENTA(cf) << MNUCOMPRA(cf, e) << MNUCOBPAGO(cf);
        // Factory, traceability and point-of-sale groups differ by edition. "DUZEDODERARI" gets
        // traceability in place of a point-of-sale menu. "DODEDODAZIZ" gets the full point-of-sale
        // menu and the factory. The others get the reduced "ZEREZU" point-of-sale menu.
        if (e == u"DURUROVAVUZ")
            g << MNUFABRICA(cf);
        if (e == u"DUZEDODERARI")
            g << MNUTRAZA();
        else if (e == u"DODEDODAZIZ")
            g << MNUTPV(e) << MNUFABRICA(cf);
        else
            g << MNUTPV(QStringLiteral("ZEREZU"));
        // "ZEREZUTRAZA" adds traceability after the point-of-sale group.
        if (e == u"ZEREZUTRAZA")
            g << MNUTRAZA();
        g << MNUIART(cf) << MNUIVENTA(cf) << MNUICOMPRA(cf) << MNUICOBPAG(cf) << MNUIALM(cf) << MNUIPREPED()
          << MNUIETI() << MNUPEDIDOSINTERNET() << MNUUTILZEREZUCINA() << MNUSALIR();
    } else if (e == u"DURUROVAVUZBAS") {
        const QString cf = QStringLiteral("CF");
        // Record cards, collections/payments and the factory receive this edition's own code.
        // Collections/payments therefore keep only the rows without variants.
        g << MNUFICHAS(e) << MNUCONTA() << MNUVENTA(cf) << MNUCOMPRA(cf, e) << MNUCOBPAGO(e)
          << MNUTPV(QStringLiteral("ZEREZU")) << MNUFABRICA(e) << MNUIART(cf) << MNUIVENTA(cf) << MNUICOMPRA(cf)
          << MNUICOBPAG(cf) << MNUIPREPED() << MNUIETI() << MNUPEDIDOSINTERNET() << MNUUTILZEREZUCINA()
          << MNUSALIR();
    } else if (e == u"REDARURIZU") {
        const QString cf = QStringLiteral("CF");
        g << MNUFICHAS(QStringLiteral("PROOFICINA")) << MNUOBRA() << MNUCONTA() << MNUVENTA(cf) << MNUCOMPRA(cf, e)
          << MNUCOBPAGO(cf)
          // Two point-of-sale menus side by side: the touch one says so.
          << conTitulo(MNUTPV(QStringLiteral("MODULOTPVTACTIL")), QStringLiteral("T.P.V. Tácti&l"))
          << MNUTPV(QStringLiteral("MODULOTPV"))
          << MNUFABRICA(cf) << MNUIART(cf) << MNUIVENTA(cf) << MNUICOMPRA(cf) << MNUICOBPAG(cf) << MNUIALM(cf)
          << MNUIPREPED() << MNUIETI() << MNUPEDIDOSINTERNET() << MNUUTILZEREZUCINA() << MNUSALIR();
    } else if (e == u"FERTI") {
        // Every group of this edition receives "FERTI" as its variant.
        g << MNUFICHAS(e) << MNUVENTA(e) << MNUCOMPRA(e, e) << MNUIFERTI() << MNUUTILFERTI() << MNUSALIR();
    } else if (e == u"CLINICAS") {
        // The clinic edition's top entries are plain items that open pages directly, not popups.
        g << todas({
            {"(1)", "&Pacientes", "FPacientes", ITEM, ""},
            {"(2)", "&Compañías", "FCompanias", ITEM, ""},
            {"(3)", "&Profesionales", "FProfesionales", ITEM, ""},
            {"(4)", "&Tratamientos", "FTratamientos", ITEM, ""},
            {"(5)", "&Diagnósticos", "FDiagnosticos", ITEM, ""},
            {"(6)", "&Calendario de Citas", "FCalendarCitas", ITEM, ""},
            {"(7)", "&Recepción Paciente", "FLlegadaPac", ITEM, ""},
            {"(8)", "&Sala de Espera", "FSalaEspera", ITEM, ""},
        });
        g << MNUINFORMESCLINICAS() << MNUUTILCLINICAS(lTecnico) << MNUSALIR();
    } else if (e != u"VOVIVAZIRA") {
        return false;
    }
    // A null list pointer only reports whether the code is known.
    if (aGrupos)
        *aGrupos = g;
    return true;
}
