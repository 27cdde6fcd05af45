#include "db/sqlcompania/TSQLCompania.h"

// The views of a company schema. Each one is created after the views it
// reads; the two that call the average-cost functions ("func_") are created
// after the functions.

const QVector<TVistaSQL>& TSQLCompania::vistas()
{
    static const QVector<TVistaSQL> aVistas = {
    // Movements of each article with purchase prices, for the weighted average cost: the initial stock,
    // stock-part lines and purchase ("EC") and sale ("SV") lines, by date.
    {QStringLiteral("vextractopmp"), QStringLiteral(R"SQL(
  SELECT extractopmp.*
  FROM ( SELECT id, '20000101'::date AS fecha, codart, 'Stock INICIAL' AS concepto, stockini AS entradas, 0 AS salidas, 'E' AS e_s, pmpini AS pcompra
    FROM articu
    WHERE stockini<>0
    UNION ALL SELECT id,fecha, codart, (CASE when numalb<>0 then ('Albaran '||seriealb||' / '||numalb||' ') when numfac<>0 then ('Factura '||seriefac||' / '||numfac||' ') else '' END) || ('Parte '||tipomov||' / '||numparte) as concepto, (case when e_s='E' then cantidad else 0 end) AS entradas, (case when e_s='S' then cantidad else 0 end) AS salidas, e_s, 0 AS pcompra
    FROM linmovstock
    UNION ALL SELECT id,fechamov as fecha, codart, (case when numalb=0 then ('Factura '||seriefac||' / '||numfac||' ') else ('Albaran '||seriealb||' / '||numalb||' ') end) as concepto, (case when tipodoc='EC' then cantidad else 0 end) AS entradas, (case when tipodoc='SV' then cantidad else 0 end) AS salidas, ( case when tipodoc='SV' then 'S' else 'E' end) AS e_s, ( case when tipodoc='SV' then 0 else precio end) AS pcompra
    FROM lineasdoc
    WHERE tipodoc='EC' OR tipodoc='SV' ) as extractopmp
  ORDER BY extractopmp.fecha ASC
)SQL")},
    // Batches produced by manufacturing orders (stock-part entries of "OF").
    {QStringLiteral("vlotesprodfab"), QStringLiteral(R"SQL(
  SELECT codart, concepto, cantidad, fecha, numlotep, fcaduca
  from linmovstock
  WHERE tipodoc='OF' AND e_s='E'
)SQL")},
    // Raw-material batches consumed by manufacturing orders, valued at the average cost of their date.
    {QStringLiteral("vlotesmprimafab"), QStringLiteral(R"SQL(
  SELECT codart, concepto, cantidad, (SELECT func_vpmpfecha(codart,fecha)) AS pmp, ( cantidad * (SELECT func_vpmpfecha(codart,fecha)) ) AS tlinea, fecha, numlotep, fcaduca
  FROM linmovstock
  WHERE tipodoc='OF' AND e_s='S'
)SQL")},
    // Weighted average cost of every article: initial stock at its initial cost plus all purchase lines;
    // an article with neither stock nor purchases costs its initial average cost.
    {QStringLiteral("vpmp"), QStringLiteral(R"SQL(
  SELECT id,codart, (CASE WHEN tcantidad=0 THEN COALESCE(pmpini,0) ELSE importe / tcantidad END)::numeric AS pmp
  FROM ( SELECT id, codart, sum(tlineas) AS importe,sum(tcantidad) AS tcantidad, max(pmpini) AS pmpini
    FROM ( select a.id, '20000101'::date AS fechamov, a.codart, a.stockini AS tcantidad, (a.pmpini*a.stockini) AS tlineas, a.pmpini
      from articu a
      UNION ALL select p2.id, COALESCE(p1.fechamov,'20000101'::date) AS fechamov, p1.codart, sum(p1.cantidad) AS tcantidad, sum(p1.tlinea) AS tlineas, NULL::numeric
      from lineasdoc AS p1, articu p2
      where tipodoc='EC' AND p1.codart=p2.codart
      GROUP BY p2.id, p1.fechamov,p1.codart ) AS x
    GROUP BY x.id,x.codart ) AS y
)SQL")},
    // Articles with their average cost and the dates of last purchase and sale and the last supplier.
    {QStringLiteral("varticu"), QStringLiteral(R"SQL(
  select coalesce(b.pmp,0) as pmp, (select fechamov
    from lineasdoc l
    where l.codart=a.codart and tipodoc='EC'
    order by fechamov desc limit 1) as ufcompra, (select fechamov
    from lineasdoc l
    where l.codart=a.codart and tipodoc='SV'
    order by fechamov desc limit 1) as ufventa, (select codigoclipro
    from lineasdoc l
    where l.codart=a.codart and tipodoc='EC'
    order by fechamov desc limit 1) as ultprov, {COLUMNAS articu a pmp,ufcompra,ufventa,ultprov}
  from articu a, vpmp b
  WHERE a.codart=b.codart
)SQL")},
    // Composition lines valued at the average cost of each raw material.
    {QStringLiteral("vescandallo"), QStringLiteral(R"SQL(
  SELECT res.id , res.escanda , res.ficha , res.linea , res.codart ,res.descart ,res.cantidad , a.pmp AS precio ,res.compone , (a.pmp * res.cantidad) AS tlinea ,res.lnomprima , res.tkilos, res.servido, res.numlotei, res.fcaduca
  FROM ( select linesc.* , escanda.tkilos, 0 AS servido, '' AS numlotei, '' AS fcaduca
    from linesc, escanda
    where linesc.escanda=escanda.escanda ) AS res, vpmp a
  WHERE res.codart=a.codart
)SQL")},
    // Document lines ordered by delivery note and line.
    {QStringLiteral("vlineasfracion"), QStringLiteral(R"SQL(
  select *
  from lineasdoc
  ORDER BY seriealb,numalb,linea ASC
)SQL")},
    // Document lines with the average cost at their date.
    {QStringLiteral("vlineasdocpmp"), QStringLiteral(R"SQL(
  select (select func_vpmpgeneral(codart,fechamov)) AS pmpcalc, *
  from lineasdoc
)SQL")},
    // Stock ledger of every article: initial stock, stock-part lines, and sale and purchase lines with a
    // readable concept, batches, warehouse and units.
    // Sale lines meet their invoice header by kind too: open tables ("TA") share series and numbers with
    // tickets and would count a line twice.
    {QStringLiteral("vextractoarticu"), QStringLiteral(R"SQL(
  SELECT *
  FROM ( SELECT id, '20100101'::date AS fecha, codart, ''::varchar(2) as alm, 'Stock INICIAL' AS concepto, stockini AS entradas, 0 AS salidas, '' AS numlotei, '' AS numlotep, NULL AS fcaduca, 'CI' AS tipodoc, 0 AS numparte, '' AS seriealb, 0 AS numalb, '' AS seriefac, 0 AS numfac, 'E' AS e_s, '' AS seriepre, 0 AS numpre, 0 AS linea, pmpini AS precio, 0 AS entradasuds, 0 AS salidasuds
    FROM articu
    WHERE stockini<>0
    UNION ALL SELECT id,fecha, codart,alm, (CASE when numpre<>0 and tipodoc='OF' then ('Orden Fab. '||seriepre||' / '||numpre||' ') when numalb<>0 then ('Albaran '||seriealb||' / '||numalb||' ') when numfac<>0 then ('Factura '||seriefac||' / '||numfac||' ') when numpre=0 and numalb=0 and numfac=0 and tipomov='INV' and tipodoc='CI' then 'Corrección Inventario ' when numpre=0 and numalb=0 and numfac=0 and tipomov='MOV' and tipodoc='AL' then 'Movimiento Almacén ' else '' END) || ('Parte ' || numparte) as concepto, (case when e_s='E' then cantidad else 0 end) AS entradas, (case when e_s='S' then cantidad else 0 end) AS salidas, numlotei,numlotep,fcaduca,tipodoc,numparte,seriealb,numalb,seriefac,numfac,e_s,seriepre,numpre,linea,precio, CASE WHEN linmovstock.e_s='E' THEN linmovstock.unidades ELSE 0 END AS entradasuds, CASE WHEN linmovstock.e_s='S' THEN linmovstock.unidades ELSE 0 END AS salidasuds
    FROM linmovstock
    UNION ALL SELECT l.id,fechamov as fecha, codart,alm, 'Ntra. Factura '||l.seriefac||' / '||l.numfac||' ['|| f.codigoc||' - '||f.rsocialc||']' AS concepto, 0 AS entradas, cantidad AS salidas, numlotei,numlotep,fcaduca,l.tipodoc,0 AS numparte,seriealb,numalb,l.seriefac,l.numfac, 'S' AS e_s,seriepre,numpre,linea,precio, 0 AS entradasuds, l.unidades AS salidasuds
    FROM lineasdoc l
    left join faccli f ON(l.tipodoc=f.tipodoc and l.seriefac=f.seriefac and l.numfac=f.numfac)
    WHERE l.tipodoc='SV' and l.numalb=0 and l.numfac<>0
    UNION ALL SELECT l.id,fechamov as fecha, codart,alm, 'Ntro. Albarán '||l.seriealb||' / '||l.numalb||' ['|| f.codigoc||' - '||f.rsocialc||']' AS concepto, 0 AS entradas, cantidad AS salidas, numlotei,numlotep,fcaduca,l.tipodoc,0 AS numparte,l.seriealb,l.numalb,l.seriefac,l.numfac, 'S' AS e_s,l.seriepre,l.numpre,linea,precio, 0 AS entradasuds, l.unidades AS salidasuds
    FROM lineasdoc l
    left join albcli f ON(l.seriealb=f.seriealb and l.numalb=f.numalb)
    WHERE l.tipodoc='SV' and l.numalb<>0
    UNION ALL SELECT l.id,fechamov as fecha, codart,alm, 'Su Factura '||l.seriefac||' / '||l.numfac||' ['|| f.codigop||' - '||f.rsocialp||']' AS concepto, cantidad AS entradas, 0 AS salidas, numlotei,numlotep,fcaduca,l.tipodoc,0 AS numparte,seriealb,numalb,l.seriefac,l.numfac, 'E' AS e_s,seriepre,numpre,linea,precio, l.unidades AS entradasuds, 0 AS salidasuds
    FROM lineasdoc l
    left join facpro f ON(l.seriefac=f.seriefac and l.numfac=f.numfac)
    WHERE l.tipodoc='EC' and l.numalb=0 and l.numfac<>0
    UNION ALL SELECT l.id,fechamov as fecha, codart,alm, 'Su Albarán '||l.seriealb||' / '||l.numalb||' ['|| f.codigop||' - '||f.rsocialp||']' AS concepto, cantidad AS entradas, 0 AS salidas, numlotei,numlotep,fcaduca,l.tipodoc,0 AS numparte,l.seriealb,l.numalb,l.seriefac,l.numfac, 'E' AS e_s,seriepre,numpre,linea,precio, l.unidades AS entradasuds, 0 AS salidasuds
    FROM lineasdoc l
    left join albpro f ON(l.seriealb=f.seriealb and l.numalb=f.numalb)
    WHERE l.tipodoc='EC' and l.numalb<>0 ) as extracto
  WHERE codart<>''
)SQL")},
    // Stock of every article (initial stock + purchases + stock entries − sales − stock exits).
    {QStringLiteral("vstockarticu"), QStringLiteral(R"SQL(
  select res.*, (res.tentradas-res.tsalidas) as stock
  from ( select codart, sum(entrada) as tentradas, sum(salida) as tsalidas
    FROM ( SELECT codart, stockini AS entrada, 0 as salida
      FROM articu
      WHERE stockini <> 0
      union all select codart, (CASE WHEN tipodoc='EC' THEN cantidad ELSE 0 END) as entrada, (CASE WHEN tipodoc='SV' THEN cantidad ELSE 0 END) as salida
      from lineasdoc
      union ALL select codart, (CASE WHEN e_s='E' THEN cantidad ELSE 0 END) as entrada, (CASE WHEN e_s='S' THEN cantidad ELSE 0 END) as salida
      from linmovstock ) as tmp
    group by codart ) as res
)SQL")},
    // Stock per article and warehouse, in quantity and units.
    {QStringLiteral("vstockalmacenes"), QStringLiteral(R"SQL(
  SELECT codart,alm,sum(entradas) as tentradas, sum(salidas) as tsalidas, sum(entradas-salidas) as stock, sum(entradasuds) as tentradasuds , sum(salidasuds) as tsalidasuds, sum(entradasuds-salidasuds) as stockuds
  FROM vextractoarticu
  GROUP BY codart,alm
)SQL")},
    // Stock per article, warehouse, batch and expiry date.
    {QStringLiteral("vstockalmaceneslote"), QStringLiteral(R"SQL(
  SELECT codart,alm,numlotei,fcaduca,sum(entradas) as tentradas, sum(salidas) as tsalidas, sum(entradas-salidas) as stock, sum(entradasuds) as tentradasuds , sum(salidasuds) as tsalidasuds, sum(entradasuds-salidasuds) as stockuds
  FROM vextractoarticu
  WHERE NOT numlotei=''
  GROUP BY codart,alm,numlotei,fcaduca
)SQL")},
    // Stock per article, batch and expiry date, less what is being served at the scale.
    {QStringLiteral("vstocklote"), QStringLiteral(R"SQL(
  SELECT codart,numlotei,fcaduca,sum(entradas) AS entradas, sum(salidas) AS salidas, sum(entradas - salidas) AS stock, sum(cuentent) AS cuentent
  FROM ( SELECT codart,numlotei,fcaduca,sum(entradas) AS entradas, sum(salidas) AS salidas, sum(entradas-salidas) AS stock,sum(1) AS cuentent
    FROM vextractoarticu
    WHERE NOT numlotei=''
    GROUP BY codart,fcaduca,numlotei
    UNION ALL SELECT codart,numlotei,fcaduca, 0 AS entradas, sum(servido) AS salidas, sum(0 - servido) AS stock, sum(1) AS cuentent
    FROM lineasdocfabricatemp
    WHERE NOT numlotei='' AND tipomov='FAB'
    GROUP BY codart, fcaduca, numlotei ) AS stocklotetotal
  GROUP BY codart, fcaduca, numlotei
)SQL")},
    // Quantities that open customer orders and manufacturing orders need, against stock. An order line
    // belongs to its order by kind, series and number, each in its own column.
    {QStringLiteral("vstocknecesitafabricar"), QStringLiteral(R"SQL(
  SELECT x.codart,a.descart,(x.stock+x.stocknecesita) AS stock, x.stocknecesita, x.stock AS stockteorico, ( CASE WHEN x.stock<0 THEN ABS(x.stock) ELSE 0 END ) AS cantidadfalta
  FROM ( SELECT codart, sum(tentradas) AS tentradas, sum(tsalidas) AS tsalidas, sum(tentradas-tsalidas) AS stock, sum(stocknecesita) AS stocknecesita
    FROM ( SELECT codart, 0 AS tentradas, sum(cantidad) AS tsalidas, sum((0-cantidad)) AS stock, sum(cantidad) AS stocknecesita
      FROM lineasdoc
      WHERE (tipodoc='PC' OR tipodoc='OF') AND (tipodoc,seriepre,numpre) IN(select tipodoc,seriepre,numpre
        FROM precli
        WHERE marcapre='F' OR marcapre='O')
      GROUP BY codart
      UNION ALL SELECT *, 0::numeric AS stocknecesita
      FROM vstockarticu
      WHERE codart IN(SELECT codart
        FROM lineasdoc
        WHERE (tipodoc='PC' OR tipodoc='OF') AND (tipodoc,seriepre,numpre) IN(select tipodoc,seriepre,numpre
          FROM precli
          WHERE marcapre='F' OR marcapre='O')
        GROUP BY codart) ) AS tmp
    GROUP BY codart ) AS x, articu AS a
  WHERE a.codart=x.codart
)SQL")},
    // Raw materials needed for those quantities through the compositions; a composition of 0 kg consumes
    // nothing.
    {QStringLiteral("vstockmprimanecesitafabricar"), QStringLiteral(R"SQL(
  SELECT codart, descart, stock::numeric(19,6), stocknecesita::numeric(19,6), (stock-stocknecesita)::numeric(19,6) AS stockteorico, ( CASE WHEN (stock-stocknecesita)<0 THEN ABS(stock-stocknecesita) ELSE 0 END )::numeric(19,6) AS cantidadfalta
  FROM ( SELECT t.codart, t.descart, AVG(COALESCE(y.stock,0)) AS stock, sum(t.stocknecesita) AS stocknecesita
    FROM ( SELECT COALESCE(e.codart,s.codart) AS codart ,COALESCE(e.descart,s.descart) AS descart, ( CASE WHEN s.stocknecesita>0 AND COALESCE(e.tkilos,1)<>0 THEN ABS(s.stocknecesita) * COALESCE(e.cantidad,1) / COALESCE(e.tkilos,1) ELSE 0 END ) AS stocknecesita
      FROM vstocknecesitafabricar s
      LEFT JOIN vescandallo e ON(s.codart=e.escanda)
      WHERE NOT COALESCE(e.codart,'')='' ) AS t
    LEFT JOIN vstockarticu y ON( t.codart=y.codart )
    GROUP BY t.codart,t.descart ) AS z
)SQL")},
    // Union of the two previous needs per article.
    {QStringLiteral("vstockmprimatotalnecesitafabricar"), QStringLiteral(R"SQL(
  SELECT *, (stock - stocknecesita)::numeric(19,6) AS stockteorico, ( CASE WHEN (stock-stocknecesita)<0 THEN ABS(stock-stocknecesita) ELSE 0 END )::numeric(19,6) AS cantidadfalta
  FROM ( SELECT codart,descart,AVG(stock)::numeric(19,6) AS stock , sum(stocknecesita)::numeric(19,6) AS stocknecesita
    FROM ( SELECT *
      FROM vstocknecesitafabricar
      UNION ALL SELECT *
      FROM vstockmprimanecesitafabricar ) AS t
    GROUP BY codart,descart ) AS x
)SQL")},
    // Due dates of customer invoices and tickets with customer.
    // The invoice header is matched by kind too: an open table ("TA") can have the series and number of
    // a ticket, and would repeat the due date.
    {QStringLiteral("vvtospendcli"), QStringLiteral(R"SQL(
  SELECT b.codigoc, c.rsocialc, a.seriefac, a.numfac, a.nvto, a.fvto, a.ptsvto, a.tipocobr, a.numdoc, a.ccaja, a.nremesa, a.ptscobra, a.ptspend, a.tipodoc
  FROM vencimientos a
  LEFT JOIN faccli b ON (a.tipodoc=b.tipodoc and a.seriefac=b.seriefac and a.numfac=b.numfac)
  LEFT JOIN cliente c ON (b.codigoc=c.codigoc)
  WHERE a.tipodoc='SV'
)SQL")},
    // Amount collected and pending of every customer invoice.
    {QStringLiteral("vfraspendcli"), QStringLiteral(R"SQL(
  select a.seriefac, a.numfac, a.tfaccl, coalesce(cob.cobradofra,0) as cobradofra, (a.tfaccl - coalesce(cob.cobradofra,0) ) as ptspendfra
  FROM faccli a
  LEFT JOIN ( select h.seriefac, h.numfac, sum(ptscobra) as cobradofra
    from histcobpag h
    where h.tipodoc='SV'
    GROUP BY h.seriefac, h.numfac ) as cob ON ( cob.seriefac=a.seriefac and cob.numfac=a.numfac)
  WHERE a.tipodoc='SV'
)SQL")},
    // Amount paid and pending of every supplier invoice.
    {QStringLiteral("vfraspendpro"), QStringLiteral(R"SQL(
  select a.seriefac, a.numfac, a.tfacpro, coalesce(cob.cobradofra,0) as cobradofra, (a.tfacpro - coalesce(cob.cobradofra,0) ) as ptspendfra
  FROM facpro a
  LEFT JOIN ( select h.seriefac, h.numfac, sum(ptscobra) as cobradofra
    from histcobpag h
    where h.tipodoc='EC'
    GROUP BY h.seriefac, h.numfac ) as cob ON ( cob.seriefac=a.seriefac and cob.numfac=a.numfac)
  WHERE a.tipodoc='EC'
)SQL")},
    // Customer delivery notes that have been invoiced.
    {QStringLiteral("visfacturadoventas"), QStringLiteral(R"SQL(
  select count(seriefac)>0 as lfacturado, seriefac, numfac, seriealb, numalb
  from lineasdoc
  where numalb<>0 and tipodoc='SV'
  GROUP BY seriefac, numfac, seriealb, numalb
)SQL")},
    // Supplier delivery notes that have been invoiced.
    {QStringLiteral("visfacturadocompras"), QStringLiteral(R"SQL(
  select count(seriefac)>0 as lfacturado, seriefac, numfac, seriealb, numalb
  from lineasdoc
  where numalb<>0 and tipodoc='EC'
  GROUP BY seriefac, numfac, seriealb, numalb
)SQL")},
    // Due dates of supplier invoices with supplier.
    {QStringLiteral("vvtospendpro"), QStringLiteral(R"SQL(
  SELECT b.codigop, c.rsocialp, b.nfacpr, a.seriefac, a.numfac, a.nvto, a.fvto, a.ptsvto, a.tipocobr, a.numdoc, a.ccaja, a.nremesa, a.ptscobra, a.ptspend, a.tipodoc
  FROM vencimientos a
  LEFT JOIN facpro b ON (a.seriefac=b.seriefac and a.numfac=b.numfac)
  LEFT JOIN provee c ON (b.codigop=c.codigop)
  WHERE a.tipodoc='EC'
)SQL")},
    // Customer due dates grouped by collection document (due date, kind, document number).
    // The invoice header is matched by kind too (see vvtospendcli).
    {QStringLiteral("vcobrosdoc"), QStringLiteral(R"SQL(
  SELECT DISTINCT vtodoc.tipodoc, vtodoc.fvto , vtodoc.ccclipro, vtodoc.tipocobr,vtodoc.numdoc, vtodoc.importedoc, vtodoc.importependoc, vtodoc.cuentavtos, vtodoc.nremesa, vtodoc.ffaccl, vtodoc.document, v.ccaja, (CASE WHEN vtodoc.cuentavtos=1 THEN v.seriefac ELSE '' END) as seriefac, (CASE WHEN vtodoc.cuentavtos=1 THEN v.numfac ELSE 0 END) as numfac, (CASE WHEN vtodoc.cuentavtos=1 THEN v.nvto ELSE 0 END) as nvto
  FROM ( SELECT h.seriefac,h.numfac,h.tipodoc, h.fvto , b.codigoc as ccclipro, h.tipocobr,h.numdoc, sum(ptsvto) as importedoc, sum(h.ptspend) as importependoc, count(*) as cuentavtos, nremesa, b.ffaccl, b.document
    FROM vencimientos h
    LEFT JOIN faccli b ON(h.tipodoc=b.tipodoc AND h.seriefac=b.seriefac AND h.numfac=b.numfac)
    WHERE h.tipodoc LIKE '_V' AND h.numdoc<>''
    GROUP BY h.seriefac,h.numfac,h.tipodoc, h.fvto , b.codigoc, h.tipocobr,h.numdoc, nremesa, b.ffaccl, b.document ) as vtodoc
  LEFT JOIN VVTOSPENDCLI v ON( v.tipodoc=vtodoc.tipodoc AND v.fvto=vtodoc.fvto AND v.codigoc=vtodoc.ccclipro AND v.tipocobr=vtodoc.tipocobr AND v.numdoc=vtodoc.numdoc and v.seriefac=vtodoc.seriefac AND v.numfac=vtodoc.numfac)
)SQL")},
    // Supplier due dates grouped by payment document.
    {QStringLiteral("vpagosdoc"), QStringLiteral(R"SQL(
  SELECT DISTINCT vtodoc.tipodoc, vtodoc.fvto , vtodoc.ccclipro, vtodoc.tipocobr,vtodoc.numdoc, vtodoc.importedoc, vtodoc.importependoc, vtodoc.cuentavtos, vtodoc.nremesa, vtodoc.ffacpr, vtodoc.document, v.ccaja, (CASE WHEN vtodoc.cuentavtos=1 THEN v.seriefac ELSE '' END) as seriefac, (CASE WHEN vtodoc.cuentavtos=1 THEN v.numfac ELSE 0 END) as numfac, (CASE WHEN vtodoc.cuentavtos=1 THEN v.nvto ELSE 0 END) as nvto
  FROM ( SELECT h.seriefac,h.numfac,h.tipodoc, h.fvto , b.codigop as ccclipro, h.tipocobr,h.numdoc, sum(ptsvto) as importedoc, sum(h.ptspend) as importependoc, count(*) as cuentavtos, nremesa, b.ffacpr, b.document
    FROM vencimientos h
    LEFT JOIN facpro b ON(h.seriefac=b.seriefac AND h.numfac=b.numfac)
    WHERE h.tipodoc LIKE '_C' AND h.numdoc<>''
    GROUP BY h.seriefac,h.numfac,h.tipodoc, h.fvto , b.codigop, h.tipocobr,h.numdoc, nremesa, b.ffacpr, b.document ) as vtodoc
  LEFT JOIN VVTOSPENDPRO v ON( v.tipodoc=vtodoc.tipodoc AND v.fvto=vtodoc.fvto AND v.codigop=vtodoc.ccclipro AND v.tipocobr=vtodoc.tipocobr AND v.numdoc=vtodoc.numdoc and v.seriefac=vtodoc.seriefac AND v.numfac=vtodoc.numfac)
)SQL")},
    // Cash, card and bank amounts collected per ticket (payments whose account begins "572" count as bank;
    // a card payment, booked on the bank account, counts once, as card).
    {QStringLiteral("vfpagotpv"), QStringLiteral(R"SQL(
  SELECT seriefac, numfac, sum(efectivo) as efectivo, sum(tarjeta) as tarjeta, sum(banco) as banco
  FROM ( select h.seriefac, h.numfac, (case when h.fpagotpv = 'Efectivo' and substring(h.ccaja,1, 3)<> '572' then h.ptscobra else 0 end) as efectivo, (case when h.fpagotpv = 'Tarjeta' then h.ptscobra else 0 end) as tarjeta, (case when substring(h.ccaja, 1, 3)= '572' and coalesce(h.fpagotpv, '') <> 'Tarjeta' then h.ptscobra else 0 end) as banco
    from histcobpag h
    where h.tipodoc = 'SV' and h.modulo = 'TPV') as x
  group by seriefac,numfac
)SQL")},
    // Quantity delivered per customer order line: lines of delivery notes
    // only (an invoice's copies of note lines keep the order's keys).
    {QStringLiteral("vservidoalbcli"), QStringLiteral(R"SQL(
  SELECT seriepre,numpre,lineapre, sum(cantidad) AS servidoalb
  FROM lineasdoc
  where tipodoc='SV' AND lineapre<>0 AND numalb<>0
  GROUP BY seriepre,numpre, lineapre
)SQL")},
    // Quantity received per supplier order line (lines of received notes).
    {QStringLiteral("vservidoalbpro"), QStringLiteral(R"SQL(
  SELECT seriepre,numpre,lineapre, sum(cantidad) AS servidoalb
  FROM lineasdoc
  where tipodoc='EC' AND lineapre<>0 AND numalb<>0
  GROUP BY seriepre,numpre, lineapre
)SQL")},
    // Quantity produced per manufacturing order line.
    {QStringLiteral("vservidoordenfab"), QStringLiteral(R"SQL(
  SELECT seriepre,numpre,linea, sum(cantidad) AS servidoorden
  FROM linmovstock
  where e_s='E' AND tipodoc='OF' AND linea<>0 AND numpre<>0
  GROUP BY seriepre,numpre, linea
)SQL")},
    // Manufacturing stock-part lines with the ordered article and quantity.
    {QStringLiteral("vordenfabextracto"), QStringLiteral(R"SQL(
  SELECT tmp.*, articu.descart
  FROM ( SELECT a.codart AS codartpedido,a.cantidad AS cantidadpedida, x.*
    FROM ( SELECT tipodoc, numparte,e_s,seriepre,numpre,linea,codart,unidades,cantidad,numlotei,numlotep,fcaduca
      FROM linmovstock
      WHERE tipodoc='OF' AND tipomov='FAB' AND numalb=0 ) AS x, lineasdoc AS a
    WHERE a.tipodoc=x.tipodoc AND a.seriepre=x.seriepre AND a.numpre=x.numpre AND a.linea=x.linea AND a.tipodoc='OF' ) AS tmp, articu
  WHERE tmp.codart=articu.codart
  ORDER BY seriepre,numpre,linea,numlotep,e_s,codart
)SQL")},
    // Stock ledger with the batch's stock and the article description.
    // Batches without expiry date (NULL) must still find their stock.
    {QStringLiteral("vextractolote"), QStringLiteral(R"SQL(
  SELECT a.*, b.stock, descart
  FROM vextractoarticu a
  LEFT JOIN vstocklote b ON(a.codart=b.codart AND a.numlotei=b.numlotei AND a.fcaduca IS NOT DISTINCT FROM b.fcaduca), articu c
  WHERE a.codart=c.codart
)SQL")},
    // Batch ledger with the customer or supplier of each movement (traceability): manufacturing entries and
    // exits, stock parts, sales (on delivery notes, and on tickets and invoices without a note) and purchases
    // (on delivery notes, and on invoices without a note). The ledger is read once and each movement meets
    // its document header; a movement whose header is missing still shows, with no customer or supplier.
    {QStringLiteral("vextractotraza"), QStringLiteral(R"SQL(
  SELECT a.*, COALESCE(CASE WHEN a.numalb<>0 AND a.tipodoc IN ('OF','SV') THEN ac.codigoc WHEN a.tipodoc='SV' THEN fc.codigoc WHEN a.numalb<>0 AND a.tipodoc='EC' THEN ap.codigop WHEN a.tipodoc='EC' THEN fp.codigop END,'') AS codclipro, COALESCE(CASE WHEN a.numalb<>0 AND a.tipodoc IN ('OF','SV') THEN ac.rsocialc WHEN a.tipodoc='SV' THEN fc.rsocialc WHEN a.numalb<>0 AND a.tipodoc='EC' THEN ap.rsocialp WHEN a.tipodoc='EC' THEN fp.rsocialp END,'') AS rsocial, COALESCE(CASE WHEN a.numalb<>0 AND a.tipodoc IN ('OF','SV') THEN ac.cifc WHEN a.tipodoc='SV' THEN fc.cifc WHEN a.numalb<>0 AND a.tipodoc='EC' THEN ap.cifp WHEN a.tipodoc='EC' THEN fp.cifp END,'') AS cif
  FROM vextractolote a
  LEFT JOIN albcli ac ON(a.numalb<>0 AND a.tipodoc IN ('OF','SV') AND ac.seriealb=a.seriealb AND ac.numalb=a.numalb)
  LEFT JOIN faccli fc ON(a.numalb=0 AND a.tipodoc='SV' AND fc.tipodoc='SV' AND fc.seriefac=a.seriefac AND fc.numfac=a.numfac)
  LEFT JOIN albpro ap ON(a.numalb<>0 AND a.tipodoc='EC' AND ap.seriealb=a.seriealb AND ap.numalb=a.numalb)
  LEFT JOIN facpro fp ON(a.numalb=0 AND a.tipodoc='EC' AND fp.tipodoc='EC' AND fp.seriefac=a.seriefac AND fp.numfac=a.numfac)
  WHERE a.tipodoc IN ('OF','SV','EC') OR (a.tipodoc='CI' AND a.numalb=0)
)SQL")},
    // Debit, credit and balance of every account per year and entry kind.
    {QStringLiteral("vcontasaldocuenta"), QStringLiteral(R"SQL(
  SELECT c.cconta, c.desconta, COALESCE(sum(a.impd),0) as tdebe, COALESCE(sum(a.imph),0) as thaber, COALESCE(sum(a.impd -a.imph),0) as tsaldo, a.ejercicio, a.tipoasi
  FROM cuentas as c
  LEFT JOIN apunte as a ON(c.cconta=a.cconta)
  GROUP by c.cconta, c.desconta, a.ejercicio, a.tipoasi
  ORDER BY c.cconta
)SQL")},
    // Cash moved between the point-of-sale drawers and the cash accounts (histcobpag kinds "EB" and "SB").
    {QStringLiteral("vtesoesbancotpv"), QStringLiteral(R"SQL(
  select h.id, 0 AS nremesa, h.fechacob, b.codigop as ccclipro, b.rsocialp as rsocial, (CASE WHEN h.tipodoc='EB' THEN 0 ELSE h.ptscobra END) AS ptscobra, (CASE WHEN h.tipodoc='SB' THEN 0 ELSE h.ptscobra END) AS ptspaga, false as estado,h.seriefac::character varying(2), h.numfac, h.nvto, 0 as saldoreal, 0 as saldoteorico, '' as documento, 'E'::text AS tipocobr, ''::text AS numdoc, 0 as cuentavtos, (CASE WHEN h.tipodoc='SB' THEN CONCAT('Entrada efectivo desde TPV caja ',h.seriefac) ELSE CONCAT('Salida efectivo al TPV caja ',h.seriefac) END) AS observa, h.ccaja
  from histcobpag h
  left join facpro b on (h.seriefac=b.seriefac and h.numfac=b.numfac)
  left join vencimientos v on (h.tipodoc=v.tipodoc and h.seriefac=v.seriefac and h.numfac=v.numfac and h.nvto = v.nvto)
  where h.tipodoc='EB' or h.tipodoc='SB'
)SQL")},
    // Customer collections for the treasury panel.
    // The invoice header is matched by kind too (see vvtospendcli).
    {QStringLiteral("vtesohistcob"), QStringLiteral(R"SQL(
  select h.id, h.fechacob, b.codigoc as ccclipro, b.rsocialc as rsocial, h.ptscobra, 0 as ptspaga, false as estado, h.seriefac::character varying(2), h.numfac, h.nvto, 0 as saldoreal, 0 as saldoteorico, v.nremesa, '' as documento, v.tipocobr::character varying(1), v.numdoc::character varying(15), h.observa as observa, h.ccaja
  from histcobpag h
  left join faccli b on (h.tipodoc=b.tipodoc and h.seriefac=b.seriefac and h.numfac=b.numfac)
  left join vencimientos v on (h.tipodoc=v.tipodoc and h.seriefac=v.seriefac and h.numfac=v.numfac and h.nvto = v.nvto)
  where h.tipodoc like '_V'
)SQL")},
    // Collections grouped by collection document, plus single collections.
    {QStringLiteral("vtesocobpordoc"), QStringLiteral(R"SQL(
  select distinct on (fechacob,tipocobr,ccclipro,numdoc) id, 0 AS nremesa,fechacob, ccclipro, rsocial, sum(ptscobra) over(partition by fechacob,tipocobr,ccclipro,numdoc) as ptscobra, ptspaga, estado, seriefac, numfac, nvto, saldoreal, saldoteorico, documento, tipocobr, numdoc, count(*) over(partition by fechacob,tipocobr,ccclipro,numdoc) as cuentavtos, observa, ccaja
  from vtesohistcob
  where numdoc<>'' and numfac>0 and nRemesa=0
  UNION ALL select id, 0 AS nremesa,fechacob, ccclipro, rsocial, ptscobra, ptspaga, estado, seriefac, numfac, nvto, saldoreal, saldoteorico, documento, tipocobr, numdoc, 1 as cuentavtos, observa, ccaja
  from vtesohistcob
  where numdoc='' and numfac>0 and nRemesa=0
)SQL")},
    // Collections grouped by remittance.
    {QStringLiteral("vtesocobremesas"), QStringLiteral(R"SQL(
  select distinct on (nremesa) id,nremesa, fechacob, '' AS ccclipro, '' AS rsocial, sum(ptscobra) over(partition by nRemesa) as ptscobra, ptspaga, estado, seriefac, numfac, nvto, saldoreal, saldoteorico, documento, tipocobr, numdoc, count(*) over(partition by nRemesa) as cuentavtos, observa, ccaja
  from vtesohistcob
  where numfac>0 and nRemesa >0
)SQL")},
    // Manual collections (not tied to an invoice).
    {QStringLiteral("vtesocobmanual"), QStringLiteral(R"SQL(
  select id, 0 as nremesa, fechacob, '' as ccclipro, '' as rsocial, ptscobra, ptspaga, estado, seriefac, numfac, nvto, saldoreal, saldoteorico, documento, 'E' as tipocobr, '' numdoc, 0 as cuentavtos, observa, ccaja
  from vtesohistcob
  where numfac=0
)SQL")},
    // Pending customer due dates (by document and single) for the theoretical balance.
    // The invoice header is matched by kind too (see vvtospendcli).
    {QStringLiteral("vtesosincomppordoc"), QStringLiteral(R"SQL(
  select *
  from ( SELECT distinct on (h.fvto,h.tipocobr,h.ccclipro,h.numdoc) 0 as id,h.nremesa, h.fvto as fechacob ,b.codigoc as ccclipro, b.rsocialc as rsocial, sum(h.importependoc) over(partition by h.fvto,h.tipocobr,h.ccclipro,h.numdoc) as ptscobra , 0 as ptspaga, (CASE WHEN h.importependoc=0 THEN FALSE ELSE TRUE END) as estado, h.seriefac, h.numfac,h.nvto, 0 as saldoreal, 0 as saldoteorico, '' as documento, h.tipocobr, h.numdoc, count(*) FILTER (WHERE ccclipro<>'' and numdoc<>'') over(partition by h.fvto,h.tipocobr,h.ccclipro,h.numdoc) as cuentavtos, '' AS observa, ccaja
    FROM vcobrosdoc h
    LEFT JOIN faccli b on (h.tipodoc=b.tipodoc and h.seriefac=b.seriefac and h.numfac=b.numfac)
    where nremesa=0
    UNION ALL SELECT v.id, nremesa, fvto as fechacob ,b.codigoc as ccclipro, b.rsocialc as rsocial, ptspend as ptscobra , 0 as ptspaga, true as estado, v.seriefac, v.numfac,nvto, 0 as saldoreal, 0 as saldoteorico, '' as documento, v.tipocobr, numdoc, 1 as cuentavtos, v.observa, ccaja
    FROM vencimientos v
    LEFT JOIN faccli b on (v.tipodoc=b.tipodoc and v.seriefac=b.seriefac and v.numfac=b.numfac)
    WHERE v.tipodoc like '_V' and nremesa=0 and numdoc='' and ptspend<>0 ) as t
  WHERE estado
)SQL")},
    // Remitted customer due dates not yet settled, per remittance.
    {QStringLiteral("vtesosincompremesas"), QStringLiteral(R"SQL(
  SELECT distinct on (v.nremesa) v.id, v.nremesa, r.fechar as fechacob, '' as ccclipro, '' as rsocial, sum(ptsvto) over(partition by v.nRemesa) as ptscobra, 0 as ptspaga, true as estado, '' as seriefac, 0 as numfac, 0 as nvto, 0 as saldoreal, 0 as saldoteorico, '' as documento, v.tipocobr, numdoc, count(*) over(partition by v.nRemesa) as cuentavtos, observa, ccaja
  FROM vencimientos v
  LEFT JOIN remesa r ON(v.nremesa=r.nremesa )
  WHERE v.tipodoc like '_V' and v.sitvto='R' and v.numfac>0 and v.nRemesa >0
)SQL")},
    // Supplier payments for the treasury panel.
    {QStringLiteral("vtesohistpag"), QStringLiteral(R"SQL(
  select h.id, h.fechacob, b.codigop as ccclipro, b.rsocialp as rsocial, 0 AS ptscobra, h.ptscobra as ptspaga, false as estado, h.seriefac::character varying(2), h.numfac, h.nvto, 0 as saldoreal, 0 as saldoteorico, v.nremesa, '' as documento, v.tipocobr::character varying(1), v.numdoc::character varying(15), h.observa as observa, h.ccaja
  from histcobpag h
  left join facpro b on (h.seriefac=b.seriefac and h.numfac=b.numfac)
  left join vencimientos v on (h.tipodoc=v.tipodoc and h.seriefac=v.seriefac and h.numfac=v.numfac and h.nvto = v.nvto)
  where h.tipodoc like '_C'
)SQL")},
    // Payments grouped by payment document, plus single payments.
    {QStringLiteral("vtesopagpordoc"), QStringLiteral(R"SQL(
  select distinct on (fechacob,tipocobr,ccclipro,numdoc) id, 0 AS nremesa,fechacob, ccclipro, rsocial, ptscobra, sum(ptspaga) over(partition by fechacob,tipocobr,ccclipro,numdoc) as ptspaga, estado, seriefac, numfac, nvto, saldoreal, saldoteorico, documento, tipocobr, numdoc, count(*) over(partition by fechacob,tipocobr,ccclipro,numdoc) as cuentavtos, observa, ccaja
  from vtesohistpag
  where numdoc<>'' and numfac>0 and nRemesa=0
  UNION ALL select id, 0 AS nremesa,fechacob, ccclipro, rsocial, ptscobra, ptspaga, estado, seriefac, numfac, nvto, saldoreal, saldoteorico, documento, tipocobr, numdoc, 1 as cuentavtos, observa, ccaja
  from vtesohistpag
  where numdoc='' and numfac>0 and nRemesa=0
)SQL")},
    // Manual payments.
    {QStringLiteral("vtesopagmanual"), QStringLiteral(R"SQL(
  select id, 0 as nremesa, fechacob, '' as ccclipro, '' as rsocial, ptscobra, ptspaga, estado, seriefac, numfac, nvto, saldoreal, saldoteorico, documento, 'E' as tipocobr, '' numdoc, 0 as cuentavtos, observa, ccaja
  from vtesohistpag
  where numfac=0
)SQL")},
    // Pending supplier due dates for the theoretical balance.
    {QStringLiteral("vtesopagosincomppordoc"), QStringLiteral(R"SQL(
  select *
  from ( SELECT distinct on (h.fvto,h.tipocobr,h.ccclipro,h.numdoc) 0 as id,h.nremesa, h.fvto as fechacob ,b.codigop as ccclipro, b.rsocialp as rsocial, 0 AS ptscobra , sum(h.importependoc) over(partition by h.fvto,h.tipocobr,h.ccclipro,h.numdoc) as ptspaga, (CASE WHEN h.importependoc=0 THEN FALSE ELSE TRUE END) as estado, h.seriefac, h.numfac,h.nvto, 0 as saldoreal, 0 as saldoteorico, '' as documento, h.tipocobr, h.numdoc, count(*) FILTER (WHERE ccclipro<>'' and numdoc<>'') over(partition by h.fvto,h.tipocobr,h.ccclipro,h.numdoc) as cuentavtos, '' AS observa, ccaja
    FROM vpagosdoc h
    LEFT JOIN facpro b on (h.seriefac=b.seriefac and h.numfac=b.numfac)
    where nremesa=0
    UNION ALL SELECT v.id, nremesa, fvto as fechacob ,b.codigop as ccclipro, b.rsocialp as rsocial, 0 as ptscobra , ptspend as ptspaga, true as estado, v.seriefac, v.numfac,nvto, 0 as saldoreal, 0 as saldoteorico, '' as documento, v.tipocobr, numdoc, 1 as cuentavtos, v.observa, ccaja
    FROM vencimientos v
    LEFT JOIN facpro b on (v.seriefac=b.seriefac and v.numfac=b.numfac)
    WHERE v.tipodoc like '_C' and nremesa=0 and numdoc='' and ptspend<>0 ) as t
  WHERE estado
)SQL")},

    };
    return aVistas;
}

const TVistaSQL* TSQLCompania::vista(const QString& nombre)
{
    const QString n = nombre.trimmed().toLower();
    for (const TVistaSQL& v : vistas())
        if (v.cNombre == n)
            return &v;
    return nullptr;
}
