#include "db/sqlcompania/TSQLCompania.h"

// Stored functions and triggers of a company schema: pending amounts of due
// dates, served quantities of order lines, invoice line numbers and average
// costs. Every object is qualified with {S}, the schema.

QString TFuncionSQL::cuerpo() const
{
    static const QLatin1String marca("$BODY$");
    const qsizetype desde = cCrear.indexOf(marca);
    const qsizetype hasta = cCrear.lastIndexOf(marca);
    if (desde < 0 || hasta <= desde)
        return QString();
    return cCrear.mid(desde + marca.size(), hasta - desde - marca.size());
}

namespace {

// Due dates: collected and pending amount after a change of the collections.
// The trigger runs BEFORE the row change, so the sum of the stored rows plus
// the given amount is the amount after the change.
const QString ACT_PENDVTO = QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION {S}.act_pendvto(ptipodoc varchar, pseriefac varchar, pnumfac numeric, pnvto numeric, pcobrado numeric) RETURNS integer AS $BODY$
DECLARE
    nCobrado numeric;
BEGIN
    -- The due date is locked before summing, so that collections saved at
    -- the same time by two terminals are added one after the other.
    PERFORM 1 FROM {S}.vencimientos v
     WHERE v.tipodoc = ptipodoc AND v.seriefac = pseriefac AND v.numfac = pnumfac AND v.nvto = pnvto
       FOR UPDATE;
    SELECT COALESCE(sum(h.ptscobra), 0) INTO nCobrado
      FROM {S}.histcobpag h
     WHERE h.tipodoc = ptipodoc AND h.seriefac = pseriefac AND h.numfac = pnumfac AND h.nvto = pnvto;
    nCobrado := nCobrado + COALESCE(pcobrado, 0);
    UPDATE {S}.vencimientos v
       SET ptscobra = nCobrado, ptspend = COALESCE(v.ptsvto, 0) - nCobrado
     WHERE v.tipodoc = ptipodoc AND v.seriefac = pseriefac AND v.numfac = pnumfac AND v.nvto = pnvto;
    RETURN 0;
END
$BODY$ LANGUAGE plpgsql VOLATILE SET plan_cache_mode = force_generic_plan)SQL");

const QString ACT_HISTCOBPAG = QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION {S}.act_histcobpag() RETURNS trigger AS $BODY$
BEGIN
    IF TG_OP = 'INSERT' THEN
        PERFORM {S}.act_pendvto(NEW.tipodoc, NEW.seriefac, NEW.numfac, NEW.nvto, COALESCE(NEW.ptscobra, 0));
        RETURN NEW;
    END IF;
    IF TG_OP = 'DELETE' THEN
        PERFORM {S}.act_pendvto(OLD.tipodoc, OLD.seriefac, OLD.numfac, OLD.nvto, -COALESCE(OLD.ptscobra, 0));
        RETURN OLD;
    END IF;
    IF NEW.tipodoc IS NOT DISTINCT FROM OLD.tipodoc AND NEW.seriefac IS NOT DISTINCT FROM OLD.seriefac
       AND NEW.numfac IS NOT DISTINCT FROM OLD.numfac AND NEW.nvto IS NOT DISTINCT FROM OLD.nvto THEN
        PERFORM {S}.act_pendvto(OLD.tipodoc, OLD.seriefac, OLD.numfac, OLD.nvto,
                                COALESCE(NEW.ptscobra, 0) - COALESCE(OLD.ptscobra, 0));
    ELSE
        -- Moved to another due date: it leaves the old one and reaches the new one.
        PERFORM {S}.act_pendvto(OLD.tipodoc, OLD.seriefac, OLD.numfac, OLD.nvto, -COALESCE(OLD.ptscobra, 0));
        PERFORM {S}.act_pendvto(NEW.tipodoc, NEW.seriefac, NEW.numfac, NEW.nvto, COALESCE(NEW.ptscobra, 0));
    END IF;
    RETURN NEW;
END
$BODY$ LANGUAGE plpgsql VOLATILE)SQL");

// Line numbers of an invoice (lineafra) in delivery-note order.
const QString RENUMFRASVENTA = QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION {S}.renumfrasventa(pseriefac varchar, pnumfac numeric) RETURNS integer AS $BODY$
BEGIN
    UPDATE {S}.lineasdoc l
       SET lineafra = r.nlinea
      FROM (SELECT v.id, row_number() OVER (ORDER BY v.seriealb, v.numalb, v.linea, v.id) AS nlinea
              FROM {S}.vlineasfracion v
             WHERE v.tipodoc = 'SV' AND v.seriefac = pseriefac AND v.numfac = pnumfac) AS r
     WHERE l.id = r.id AND l.lineafra IS DISTINCT FROM r.nlinea;
    RETURN 0;
END
$BODY$ LANGUAGE plpgsql VOLATILE)SQL");

// Average cost up to a date: initial stock at its initial cost plus the
// purchase lines; a NULL article or date means all. An article with neither
// stock nor purchases yet costs the initial average cost typed on it (not 0,
// which showed every such article with a 100 % margin). The article filter is
// split in two branches so that a given article is found through its index.
const QString FUNC_VPMPFECHA = QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION {S}.func_vpmpfecha(codart varchar, fecha date) RETURNS numeric AS $BODY$
SELECT CASE WHEN t.cantidad <> 0 THEN t.importe / t.cantidad
            ELSE COALESCE((SELECT a.pmpini FROM {S}.articu a WHERE a.codart = $1 LIMIT 1), 0)::numeric END
  FROM (SELECT COALESCE(sum(m.importe), 0) AS importe, COALESCE(sum(m.cantidad), 0) AS cantidad
          FROM (SELECT a.stockini * a.pmpini AS importe, a.stockini AS cantidad
                  FROM {S}.articu a
                 WHERE a.codart = $1 AND a.stockini <> 0
                UNION ALL
                SELECT a.stockini * a.pmpini, a.stockini
                  FROM {S}.articu a
                 WHERE $1 IS NULL AND a.stockini <> 0
                UNION ALL
                SELECT l.tlinea, l.cantidad
                  FROM {S}.lineasdoc l
                 WHERE l.tipodoc = 'EC' AND l.codart = $1 AND ($2 IS NULL OR l.fechamov <= $2)
                UNION ALL
                SELECT l.tlinea, l.cantidad
                  FROM {S}.lineasdoc l
                 WHERE $1 IS NULL AND l.tipodoc = 'EC' AND ($2 IS NULL OR l.fechamov <= $2)) AS m) AS t
$BODY$ LANGUAGE sql STABLE)SQL");

// Average cost of a manufactured article through its composition lines.
const QString FUNC_VPMPFABFECHA = QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION {S}.func_vpmpfabfecha(codart varchar, fecha date, nrecursivo integer DEFAULT 0) RETURNS numeric AS $BODY$
DECLARE
    cArticulo ALIAS FOR $1;
    dFecha ALIAS FOR $2;
    nNivel ALIAS FOR $3;
    cUmedida varchar;
    nImporte numeric := 0::numeric;
    nCantidad numeric := 0::numeric;
    nLineas integer := 0;
    r record;
BEGIN
    SELECT a.umedida INTO cUmedida FROM {S}.articu a WHERE a.codart = cArticulo LIMIT 1;
    FOR r IN SELECT e.codart, COALESCE(e.cantidad, 0) AS cantidad
               FROM {S}.linesc e
              WHERE e.escanda = cArticulo AND NOT COALESCE(e.lnomprima, false)
    LOOP
        nLineas := nLineas + 1;
        nImporte := nImporte + {S}.func_vpmpgeneral(r.codart, dFecha, nNivel) * r.cantidad;
        nCantidad := nCantidad + r.cantidad;
    END LOOP;
    IF nLineas = 0 THEN
        RETURN 0::numeric;
    END IF;
    -- Sold by units: the cost of one unit is the whole composition.
    IF btrim(COALESCE(cUmedida, '')) IN ('U', 'u') THEN
        RETURN nImporte;
    END IF;
    IF nCantidad = 0 THEN
        RETURN 0::numeric;
    END IF;
    RETURN nImporte / nCantidad;
END
$BODY$ LANGUAGE plpgsql STABLE)SQL");

// Average cost of any article: through its composition when it has one (at
// most five levels deep, so that a composition that contains itself ends).
const QString FUNC_VPMPGENERAL = QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION {S}.func_vpmpgeneral(codart varchar, fecha date, nrecursivo integer DEFAULT 0) RETURNS numeric AS $BODY$
DECLARE
    cArticulo ALIAS FOR $1;
    dFecha ALIAS FOR $2;
    nNivel integer := COALESCE($3, 0);
BEGIN
    IF EXISTS (SELECT 1 FROM {S}.escanda e WHERE e.escanda = cArticulo) THEN
        nNivel := nNivel + 1;
        IF nNivel > 5 THEN
            RETURN 0::numeric;
        END IF;
        RETURN {S}.func_vpmpfabfecha(cArticulo, dFecha, nNivel);
    END IF;
    RETURN {S}.func_vpmpfecha(cArticulo, dFecha);
END
$BODY$ LANGUAGE plpgsql STABLE)SQL");

// Running average cost along the article's movements up to a date. Kept with
// the six decimals of the stored prices.
const QString FUNC_VPMPSTOCKANTERIOR = QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION {S}.func_vpmpstockanterior(codart varchar, fecha date) RETURNS numeric AS $BODY$
DECLARE
    cArticulo ALIAS FOR $1;
    dFecha ALIAS FOR $2;
    nStock numeric(19,6) := 0::numeric;
    nPmp numeric(19,6) := 0::numeric;
    nDivisor numeric(19,6);
    r record;
BEGIN
    FOR r IN SELECT COALESCE(x.entradas, 0) AS entradas, COALESCE(x.salidas, 0) AS salidas, x.e_s,
                    COALESCE(x.pcompra, 0) AS pcompra
               FROM {S}.vextractopmp x
              WHERE x.codart = cArticulo AND x.fecha <= dFecha
              ORDER BY x.fecha, x.e_s
    LOOP
        IF r.e_s = 'E' THEN
            nDivisor := r.entradas + nStock;
            IF nDivisor <> 0 THEN
                nPmp := (r.pcompra * r.entradas + nPmp * nStock) / nDivisor;
            END IF;
        END IF;
        nStock := nStock + r.entradas - r.salidas;
    END LOOP;
    RETURN nPmp;
END
$BODY$ LANGUAGE plpgsql VOLATILE)SQL");

// Served quantity of one order line (tipodoc of the order line, view that
// sums the lines serving it). The order line is locked before summing, so
// that two notes saved at the same time each count the other's lines.
// Generic plans (also for the due dates above): every lookup goes by the
// whole key of an index whatever the data, while the planner, misled by the
// many lines that serve no order, would otherwise plan each call again.
QString actServido(const QString& funcion, const QString& tipoPedido, const QString& vista,
                   const QString& columnaLinea, const QString& columnaSuma)
{
    QString c = QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION {S}.@FUNCION@(pseriepre varchar, pnumpre numeric, plineapre numeric) RETURNS integer AS $BODY$
DECLARE
    nServido numeric;
BEGIN
    PERFORM 1 FROM {S}.lineasdoc l
     WHERE l.tipodoc = '@TIPO@' AND l.seriepre = pseriepre AND l.numpre = pnumpre AND l.linea = plineapre
       FOR UPDATE;
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    SELECT COALESCE(sum(v.@SUMA@), 0) INTO nServido
      FROM {S}.@VISTA@ v
     WHERE v.seriepre = pseriepre AND v.numpre = pnumpre AND v.@LINEA@ = plineapre;
    UPDATE {S}.lineasdoc l
       SET servido = nServido
     WHERE l.tipodoc = '@TIPO@' AND l.seriepre = pseriepre AND l.numpre = pnumpre AND l.linea = plineapre
       AND l.servido IS DISTINCT FROM nServido;
    RETURN 0;
END
$BODY$ LANGUAGE plpgsql VOLATILE SET plan_cache_mode = force_generic_plan)SQL");
    c.replace(QLatin1String("@FUNCION@"), funcion);
    c.replace(QLatin1String("@TIPO@"), tipoPedido);
    c.replace(QLatin1String("@VISTA@"), vista);
    c.replace(QLatin1String("@LINEA@"), columnaLinea);
    c.replace(QLatin1String("@SUMA@"), columnaSuma);
    return c;
}

// Trigger function over a table of lines that serve order lines: sirve is the
// condition of a row that serves an order line, written for NEW (the one for
// OLD is derived from it). The old order line is recomputed too when an update
// moves the line to another one or makes it stop serving.
QString actLineaServido(const QString& funcion, const QString& llamada, const QString& sirve,
                        const QString& columnaLinea)
{
    QString c = QStringLiteral(R"SQL(CREATE OR REPLACE FUNCTION {S}.@FUNCION@() RETURNS trigger AS $BODY$
DECLARE
    lViejo boolean := false;
    lNuevo boolean := false;
BEGIN
    IF TG_OP <> 'INSERT' THEN
        lViejo := COALESCE(@SIRVE_OLD@, false);
    END IF;
    IF TG_OP <> 'DELETE' THEN
        lNuevo := COALESCE(@SIRVE_NEW@, false);
    END IF;
    IF lViejo AND lNuevo AND NEW.seriepre IS NOT DISTINCT FROM OLD.seriepre AND NEW.numpre = OLD.numpre
       AND NEW.@LINEA@ IS NOT DISTINCT FROM OLD.@LINEA@ THEN
        -- Same order line: only a new quantity changes what was served.
        IF NEW.cantidad IS DISTINCT FROM OLD.cantidad THEN
            PERFORM {S}.@LLAMADA@(NEW.seriepre, NEW.numpre, NEW.@LINEA@);
        END IF;
        RETURN NULL;
    END IF;
    IF lViejo THEN
        PERFORM {S}.@LLAMADA@(OLD.seriepre, OLD.numpre, OLD.@LINEA@);
    END IF;
    IF lNuevo THEN
        PERFORM {S}.@LLAMADA@(NEW.seriepre, NEW.numpre, NEW.@LINEA@);
    END IF;
    RETURN NULL;
END
$BODY$ LANGUAGE plpgsql VOLATILE)SQL");
    QString viejo = sirve;
    viejo.replace(QLatin1String("NEW."), QLatin1String("OLD."));
    c.replace(QLatin1String("@FUNCION@"), funcion);
    c.replace(QLatin1String("@LLAMADA@"), llamada);
    c.replace(QLatin1String("@SIRVE_OLD@"), viejo);
    c.replace(QLatin1String("@SIRVE_NEW@"), sirve);
    c.replace(QLatin1String("@LINEA@"), columnaLinea);
    return c;
}

QString crearDisparador(const QString& nombre, const QString& momento, const QString& tabla)
{
    return QStringLiteral("CREATE TRIGGER %1 %2 INSERT OR UPDATE OR DELETE ON {S}.%3 FOR EACH ROW "
                          "EXECUTE FUNCTION {S}.%1()")
        .arg(nombre, momento, tabla);
}

} // namespace

const QVector<TFuncionSQL>& TSQLCompania::funciones()
{
    static const QString SIRVE_ALBCLI =
        QStringLiteral("NEW.tipodoc = 'SV' AND NEW.numpre <> 0 AND NEW.numalb <> 0");
    static const QString SIRVE_ALBPRO =
        QStringLiteral("NEW.tipodoc = 'EC' AND NEW.numpre <> 0 AND NEW.numalb <> 0");
    static const QString SIRVE_ORDEN =
        QStringLiteral("NEW.tipodoc = 'OF' AND NEW.e_s = 'E' AND NEW.numpre <> 0 AND NEW.numalb = 0");
    static const QVector<TFuncionSQL> aFunciones = {
        {QStringLiteral("act_pendvto"), QStringLiteral("varchar,varchar,numeric,numeric,numeric"), ACT_PENDVTO},
        {QStringLiteral("act_histcobpag"), QString(), ACT_HISTCOBPAG},
        {QStringLiteral("renumfrasventa"), QStringLiteral("varchar,numeric"), RENUMFRASVENTA},
        {QStringLiteral("func_vpmpfecha"), QStringLiteral("varchar,date"), FUNC_VPMPFECHA},
        {QStringLiteral("func_vpmpfabfecha"), QStringLiteral("varchar,date,integer"), FUNC_VPMPFABFECHA},
        {QStringLiteral("func_vpmpgeneral"), QStringLiteral("varchar,date,integer"), FUNC_VPMPGENERAL},
        {QStringLiteral("func_vpmpstockanterior"), QStringLiteral("varchar,date"), FUNC_VPMPSTOCKANTERIOR},
        {QStringLiteral("act_servidopedcli"), QStringLiteral("varchar,numeric,numeric"),
         actServido(QStringLiteral("act_servidopedcli"), QStringLiteral("PC"), QStringLiteral("vservidoalbcli"),
                    QStringLiteral("lineapre"), QStringLiteral("servidoalb"))},
        {QStringLiteral("act_lineaservidopedcli"), QString(),
         actLineaServido(QStringLiteral("act_lineaservidopedcli"), QStringLiteral("act_servidopedcli"), SIRVE_ALBCLI,
                         QStringLiteral("lineapre"))},
        {QStringLiteral("act_servidopedpro"), QStringLiteral("varchar,numeric,numeric"),
         actServido(QStringLiteral("act_servidopedpro"), QStringLiteral("PP"), QStringLiteral("vservidoalbpro"),
                    QStringLiteral("lineapre"), QStringLiteral("servidoalb"))},
        {QStringLiteral("act_lineaservidopedpro"), QString(),
         actLineaServido(QStringLiteral("act_lineaservidopedpro"), QStringLiteral("act_servidopedpro"), SIRVE_ALBPRO,
                         QStringLiteral("lineapre"))},
        {QStringLiteral("act_servidoordenfab"), QStringLiteral("varchar,numeric,numeric"),
         actServido(QStringLiteral("act_servidoordenfab"), QStringLiteral("OF"), QStringLiteral("vservidoordenfab"),
                    QStringLiteral("linea"), QStringLiteral("servidoorden"))},
        {QStringLiteral("act_lineaservidoorden"), QString(),
         actLineaServido(QStringLiteral("act_lineaservidoorden"), QStringLiteral("act_servidoordenfab"), SIRVE_ORDEN,
                         QStringLiteral("linea"))},
    };
    return aFunciones;
}

const QVector<TDisparadorSQL>& TSQLCompania::disparadores()
{
    static const QVector<TDisparadorSQL> aDisparadores = {
        {QStringLiteral("act_histcobpag"), QStringLiteral("histcobpag"), QStringLiteral("act_histcobpag"),
         crearDisparador(QStringLiteral("act_histcobpag"), QStringLiteral("BEFORE"), QStringLiteral("histcobpag"))},
        {QStringLiteral("act_lineaservidopedcli"), QStringLiteral("lineasdoc"), QStringLiteral("act_lineaservidopedcli"),
         crearDisparador(QStringLiteral("act_lineaservidopedcli"), QStringLiteral("AFTER"),
                         QStringLiteral("lineasdoc"))},
        {QStringLiteral("act_lineaservidopedpro"), QStringLiteral("lineasdoc"), QStringLiteral("act_lineaservidopedpro"),
         crearDisparador(QStringLiteral("act_lineaservidopedpro"), QStringLiteral("AFTER"),
                         QStringLiteral("lineasdoc"))},
        {QStringLiteral("act_lineaservidoorden"), QStringLiteral("linmovstock"), QStringLiteral("act_lineaservidoorden"),
         crearDisparador(QStringLiteral("act_lineaservidoorden"), QStringLiteral("AFTER"),
                         QStringLiteral("linmovstock"))},
    };
    return aDisparadores;
}

const QVector<TDefectoSQL>& TSQLCompania::defectos()
{
    static const QVector<TDefectoSQL> aDefectos = {
        {QStringLiteral("faccli"), QStringLiteral("fpago"), QStringLiteral("'1'"),
         QStringLiteral("'1'::character varying")},
        {QStringLiteral("articu"), QStringLiteral("istallacolor"), QStringLiteral("FALSE"), QStringLiteral("false")},
    };
    return aDefectos;
}

const QStringList& TSQLCompania::funcionesObsoletas()
{
    static const QStringList aObsoletas = {QStringLiteral("func_vpmpfabfecha(varchar,date)"),
                                           QStringLiteral("func_vpmpgeneral(varchar,date)")};
    return aObsoletas;
}

const QVector<TDefectoSQL>& TSQLCompania::defectosTienda()
{
    static const QVector<TDefectoSQL> aDefectos = {
        {QStringLiteral("pedido"), QStringLiteral("enviado"), QStringLiteral("FALSE"), QStringLiteral("false")},
        {QStringLiteral("pedido"), QStringLiteral("importeportes"), QStringLiteral("0.000000"),
         QStringLiteral("0.000000")},
        {QStringLiteral("pedido"), QStringLiteral("importeivaportes"), QStringLiteral("0.000000"),
         QStringLiteral("0.000000")},
    };
    return aDefectos;
}
