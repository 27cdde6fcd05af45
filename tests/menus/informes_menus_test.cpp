// Every report entry of every edition's menu, opened from the menu as a new
// user does on a fresh installation: the starter layouts the program
// installs hold the entry's report kind, and each of the kind's layouts
// prints from the report page over a small company (its statement runs on
// the real server with the prompts at their defaults, and a PDF comes out).
#include "MenusPrueba.h"
#include "support/GuionPrueba.h"
#include "ui/AyudaUI.h"
#include "app/TAplicacion.h"
#include "reports/ApoyoInformes.h"
#include "reports/TEntornoInformes.h"
#include "reports/TImprimirConsulta.h"
#include "reports/TInformeSQL.h"
#include "reports/forms/TFormInformes.h"
#include "shell/TCatalogoMenu.h"
#include "shell/TcheckIntall.h"
#include "shell/forms/TFormMenuGestion.h"

#include <QDir>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include "RutasPrueba.h"

namespace {

// The report kind a menu entry opens; empty when it opens something else.
QString tipoDeInforme(const QString& cAccion)
{
    if (cAccion.compare(QStringLiteral("inf_etiart"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("etiart");
    if (cAccion.compare(QStringLiteral("inf_ventabe"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("ventabe");
    return TFmenus::codigoInforme(cAccion);
}

// A small company dated today, so that the prompts' defaults (the current
// year up to today) take it in: masters, a sales invoice with its due dates
// and a collection, a ticket paid in cash, a delivery note, a pending order,
// the purchase documents, a stock part, a recipe, a cash close and a cash
// movement.
const char* const kEmpresa = R"SQL(
SET search_path TO empresa_empresa;
INSERT INTO vende (vende, nomvende) VALUES ('01', 'Ana Vendedora');
INSERT INTO cliente (codigoc, rsocialc, poblacic, cifc, tfno1c, vende, zona, riesgo) VALUES
  ('C1', 'Cliente Uno', 'Soria', 'B12345674', '600000001', '01', 'NORTE', 1000),
  ('C2', 'Cliente Dos', 'Teruel', '12345678Z', '600000002', '', '', 0),
  ('C3', 'Cliente Tres', 'Lugo', 'A58818501', '', '01', 'SUR', -1);
INSERT INTO provee (codigop, rsocialp, cifp) VALUES ('P1', 'Harinas del Sur', 'A12345674');
INSERT INTO articu (codart, descart, familia, iva, pvp1, pvp2, pvp3, min, max, umedida, stockini, pmpini) VALUES
  ('A1', 'Harina de trigo', '01', 21, 2, 2, 2, 50, 100, 'U', 10, 1),
  ('A2', 'Pan de leña', '01', 4, 1.5, 1.5, 1.5, 0, 0, 'U', 0, 0),
  ('A3', 'Abono a granel', '0301', 10, 0, 0, 0.3, 0, 0, 'K', 0, 0),
  ('A4', 'Sal gorda', '02', 21, 1, 1, 1, 0, 0, 'U', 5, 0.2);
INSERT INTO almacenes (alm, nombre) VALUES ('01', 'Tienda');
INSERT INTO faccli (tipodoc, seriefac, numfac, ffaccl, codigoc, rsocialc, cifc, base1, iva1, re1, base2, iva2, re2,
  tptsiva, tptsre, tfaccl, netofcli, modulo) VALUES
  ('SV', '26', 1, CURRENT_DATE, 'C1', 'Cliente Uno', 'B12345674', 100, 21, 0, 50, 4, 0, 23, 0, 173, 150, ''),
  ('SV', '26', 2, CURRENT_DATE, '', '', '', 10, 21, 0, 0, 0, 0, 2.1, 0, 12.1, 10, 'TPV');
INSERT INTO lineasdoc (tipodoc, seriefac, numfac, lineafra, linea, codigoclipro, fechamov, codart, alm, concepto,
  cantidad, precio, iva, tlinea) VALUES
  ('SV', '26', 1, 1, 1, 'C1', CURRENT_DATE, 'A1', '01', 'Harina de trigo', 50, 2, 21, 100),
  ('SV', '26', 1, 2, 2, 'C1', CURRENT_DATE, 'A2', '01', 'Pan de leña', 33.333333, 1.5, 4, 50),
  ('SV', '26', 2, 1, 1, '', CURRENT_DATE, 'A1', '01', 'Harina de trigo', 5, 2, 21, 10);
INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, ptscobra, ptspend, tipocobr, sitvto, numdoc) VALUES
  ('SV', '26', 1, 1, CURRENT_DATE, 100, 0, 100, 'E', 'P', ''),
  ('SV', '26', 1, 2, CURRENT_DATE, 73, 0, 73, 'T', 'P', ''),
  ('SV', '26', 2, 1, CURRENT_DATE, 12.1, 0, 12.1, 'E', 'P', '');
INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptsvto, ptscobra, fechacob, ccaja, observa, modulo, fpagotpv, hora) VALUES
  ('SV', '26', 1, 1, 100, 60, CURRENT_DATE, '570000000', 'Cobro parcial', '', '', '10:00'),
  ('SV', '26', 2, 1, 12.1, 12.1, CURRENT_DATE, '570000000', '', 'TPV', 'Efectivo', '09:30'),
  ('ME', '26', 0, 0, 50, 50, CURRENT_DATE, '', 'Entrada de dinero', 'TPV', 'Efectivo', '08:00');
INSERT INTO albcli (tipodoc, seriealb, numalb, ffaccl, codigoc, rsocialc, cifc, base1, iva1, tptsiva, tfaccl, marcafac) VALUES
  ('SV', '26', 1, CURRENT_DATE, 'C2', 'Cliente Dos', '12345678Z', 20, 21, 4.2, 24.2, 'P');
INSERT INTO lineasdoc (tipodoc, seriealb, numalb, linea, codigoclipro, fechamov, codart, alm, concepto, cantidad, precio, iva, tlinea) VALUES
  ('SV', '26', 1, 1, 'C2', CURRENT_DATE, 'A1', '', 'Harina de trigo', 10, 2, 21, 20);
INSERT INTO precli (tipodoc, seriepre, numpre, ffaccl, codigoc, rsocialc, cifc, base1, iva1, tptsiva, tfaccl, marcapre) VALUES
  ('PC', '26', 1, CURRENT_DATE, 'C1', 'Cliente Uno', 'B12345674', 8, 21, 1.68, 9.68, 'T');
INSERT INTO lineasdoc (tipodoc, seriepre, numpre, linea, codigoclipro, fechamov, codart, concepto, cantidad, servido, precio, iva, tlinea) VALUES
  ('PC', '26', 1, 1, 'C1', CURRENT_DATE, 'A1', 'Harina de trigo', 4, 1, 2, 21, 8);
INSERT INTO pedpro (tipodoc, seriepre, numpre, ffacpr, codigop, rsocialp, cifp, base1, iva1, tptsiva, tfacpro) VALUES
  ('PP', '26', 1, CURRENT_DATE, 'P1', 'Harinas del Sur', 'A12345674', 30, 21, 6.3, 36.3);
INSERT INTO lineasdoc (tipodoc, seriepre, numpre, linea, codigoclipro, fechamov, codart, concepto, cantidad, servido, precio, iva, tlinea) VALUES
  ('PP', '26', 1, 1, 'P1', CURRENT_DATE, 'A1', 'Harina de trigo', 30, 0, 1, 21, 30);
INSERT INTO albpro (tipodoc, seriealb, numalb, ffacpr, freg, codigop, rsocialp, cifp, base1, iva1, tptsiva, tfacpro, marcafac) VALUES
  ('EC', '26', 1, CURRENT_DATE, CURRENT_DATE, 'P1', 'Harinas del Sur', 'A12345674', 40, 21, 8.4, 48.4, 'P');
INSERT INTO facpro (tipodoc, seriefac, numfac, ffacpr, freg, nfacpr, codigop, rsocialp, cifp, base1, iva1, re1, tptsiva,
  tptsre, retencio, ptsreten, tfacpro) VALUES
  ('EC', '26', 1, CURRENT_DATE, CURRENT_DATE, 'F-778', 'P1', 'Harinas del Sur', 'A12345674', 200, 21, 0, 42, 0, 15, 30, 212);
INSERT INTO lineasdoc (tipodoc, seriealb, numalb, seriefac, numfac, linea, lineafra, codigoclipro, fechamov, codart, alm,
  concepto, cantidad, precio, iva, tlinea) VALUES
  ('EC', '26', 1, '', 0, 1, 0, 'P1', CURRENT_DATE, 'A1', '01', 'Harina de trigo', 40, 1, 21, 40),
  ('EC', '', 0, '26', 1, 1, 1, 'P1', CURRENT_DATE - 1, 'A3', '', 'Abono a granel', 1000, 0.2, 21, 200);
INSERT INTO vencimientos (tipodoc, seriefac, numfac, nvto, fvto, ptsvto, ptscobra, ptspend, tipocobr, sitvto, numdoc) VALUES
  ('EC', '26', 1, 1, CURRENT_DATE, 212, 0, 212, 'T', 'P', '');
INSERT INTO histcobpag (tipodoc, seriefac, numfac, nvto, ptsvto, ptscobra, fechacob, ccaja, observa, hora) VALUES
  ('EC', '26', 1, 1, 212, 12, CURRENT_DATE, '572000000', 'Pago a cuenta', '11:00');
INSERT INTO linmovstock (e_s, tipomov, numparte, fecha, lineaparte, tipodoc, codart, alm, concepto, cantidad, unidades)
  VALUES ('E', 'INV', 1, CURRENT_DATE, 1, 'CI', 'A4', '01', 'Sal gorda', 3, 0);
INSERT INTO escanda (escanda, ficha, descart, tkilos) VALUES ('A2', 1, 'Pan de leña', 1);
INSERT INTO linesc (escanda, ficha, linea, codart, descart, cantidad, precio, compone, tlinea) VALUES
  ('A2', 1, 1, 'A1', 'Harina de trigo', 0.6, 1, 60, 0.6);
INSERT INTO cierrac (caja, ncierre, fechac, horac, f1c, f2c, dhora, hhora, efectivo, tarjeta, vale, totalcobro, descuadr, vende)
  VALUES ('26', 1, CURRENT_DATE, '21:00', CURRENT_DATE, CURRENT_DATE, '00:00', '23:59', 62.1, 0, 0, 62.1, 0, '01');
)SQL";

} // namespace

TEST(InformesDeLosMenus, CadaEntradaEncuentraSusFormatosYSeImprimen)
{
    ContextoMenus c;
    REQUIERE_BD(c.bd);
    TEntornoPrueba e;
    e.backend.aImpresoras = {QStringLiteral("PRUEBA")};
    GuionPrueba ui;
    INSTALARMODULOSQT();
    TEntornoInformes& ent = ENTORNOINFORMES();
    ent.oConfig = c.p.oZorvConexion.get();
    ent.oEmpresa = c.p.oMySQL.get();
    ent.cEmpresa = QStringLiteral("EMPRESA");
    ent.bValorEmpresa = [](const QString& k) {
        return k == u"RSocial" ? TValor(QStringLiteral("Comercial Prueba S.L.")) : TValor();
    };

    // A new installation: the starter layouts, as scripts/run leaves them
    // for the program, loaded into the configuration schema.
    QTemporaryDir dir;
    const QDir oOrigen((rutas::fuentes() + QStringLiteral("/resources/layouts")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(TcheckIntall::CARPETA_FORMATOS)));
    for (const QString& f : oOrigen.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(oOrigen.filePath(f), dir.filePath(TcheckIntall::CARPETA_FORMATOS + u'/' + f)));
    TcheckIntall oInstala(c.p.oZorvConexion.get(), dir.path());
    ASSERT_TRUE(oInstala.instalarFormatos());
    ASSERT_EQ(oInstala.aInstalados.size(), oOrigen.entryList(QDir::Files).size());
    // A layout's title identifies it at installation: each starter layout
    // has its own, or one would overwrite another of another kind.
    EXPECT_EQ(c.bd.valor(QStringLiteral("SELECT count(*) FROM vantora_config.informes")).toInt(),
              oOrigen.entryList(QDir::Files).size());
    QString cError;
    ASSERT_TRUE(c.bd.ejecutar(QString::fromUtf8(kEmpresa), &cError)) << cError.toStdString();

    QSet<QString> aFormatosVistos;   // kind|title printed already
    QSet<QString> aTiposSinDatos;    // kinds with a layout that found nothing to print
    QHash<QString, QString> aTextos; // kind -> the text of its PDFs
    int nEntradas = 0;
    for (const TEdicion& ed : EDICIONES()) {
        QList<TGrupoMenu> aGrupos;
        if (!GRUPOSEDICION(ed.cCodigo, false, &aGrupos))
            continue;
        QStringList aAcciones;
        for (const TGrupoMenu& g : aGrupos)
            for (const TEntradaMenu& x : g)
                if (!tipoDeInforme(x.cAccion).isEmpty() && !aAcciones.contains(x.cAccion))
                    aAcciones << x.cAccion;
        if (aAcciones.isEmpty())
            continue;
        TFormMenuGestion w;
        w.setMenu(c.modulos(ed.cCodigo));
        w.resize(1024, 768);
        w.oFolderResize->nAltoPantalla = 768;
        ACTIVAR(&w);
        for (const QString& a : aAcciones) {
            const QString cTipo = tipoDeInforme(a);
            SCOPED_TRACE((ed.cCodigo + u' ' + a + u' ' + cTipo).toStdString());
            ++nEntradas;
            // These two ask something first (their own tests print them): their layouts are there.
            if (cTipo == u"ventabe" || cTipo == u"etiart") {
                ui.olvidar();
                TInformeSQL oInf(cTipo);
                EXPECT_FALSE(oInf.aInformes.isEmpty());
                EXPECT_FALSE(ui.vio(TInformeSQL::MSG_NO_ENCONTRADO + cTipo));
                continue;
            }
            ui.olvidar();
            ASSERT_TRUE(w.ejecutar(a));
            auto* p = qobject_cast<TFormInformes*>(w.oFolderProcesos->currentWidget());
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->cNameInforme, cTipo);
            EXPECT_FALSE(ui.vio(TInformeSQL::MSG_NO_ENCONTRADO + cTipo)) << ui.textos().join(u'\n').toStdString();
            ASSERT_NE(p->oInforme, nullptr);
            ASSERT_FALSE(p->oInforme->aInformes.isEmpty()) << "sin formato: " << cTipo.toStdString();
            for (int i = 0; i < p->oLista->count(); ++i) {
                const QString cClave = cTipo + u'|' + p->oInforme->aInformes.at(i).titulo.trimmed();
                if (aFormatosVistos.contains(cClave))
                    continue;
                aFormatosVistos.insert(cClave);
                SCOPED_TRACE(cClave.toStdString());
                p->oLista->setCurrentRow(i);
                ui.olvidar();
                const qsizetype n = e.backend.aImpresos.size();
                p->imprimir();
                if (ui.vio(TImprimirConsulta::MSG_SIN_DATOS) && ui.vistos().size() == 1) {
                    aTiposSinDatos.insert(cTipo);
                    continue;
                }
                ASSERT_EQ(e.backend.aImpresos.size(), n + 1) << ui.textos().join(u'\n').toStdString();
                EXPECT_TRUE(ui.vistos().empty()) << ui.textos().join(u'\n').toStdString();
                aTextos[cTipo] += PDFTEXTO(e.backend.aImpresos.back());
            }
            p->salir();
        }
    }
    EXPECT_GT(nEntradas, 0);
    // Kinds printed on this company: its documents and masters reach the paper.
    const QList<QPair<const char*, QStringList>> aEsperados{
        {"ivacli", {"Libro de IVA de facturas emitidas", "26/1", "Cliente Uno", "B12345674", "100,00", "21,00", "50,00",
                    "4,00", "173,00",
                    // The subtotal of each rate of the period: 100 + 10 at 21 %, 50 at 4 %.
                    "Subtotal I.V.A. 4,00 %", "Subtotal I.V.A. 21,00 %", "110,00", "23,10"}},
        {"ivapro", {"Libro de IVA de facturas recibidas", "F-778", "Harinas del Sur", "200,00", "42,00", "30,00", "212,00"}},
        {"inventa", {"Inventario general", "Familia: 01", "Harina de trigo", "Sal gorda"}},
        {"resfacp", {"Resumen de facturas recibidas", "26/1", "Harinas del Sur", "200,00", "212,00"}},
        {"resalbp", {"Resumen de albaranes recibidos", "Harinas del Sur", "40,00", "48,40", "Pendiente"}},
        {"resfacc", {"Resumen de facturas emitidas", "Cliente Uno", "150,00", "173,00"}},
        {"resalbc", {"Resumen de albaranes emitidos", "Cliente Dos", "24,20"}},
        {"detfacc", {"Detalle de facturas emitidas", "Pan de leña", "50,00"}},
        {"fptecob", {"Facturas pendientes de cobro", "Cliente Uno", "113,00"}},
        {"prevcob", {"Previsión de cobros", "Cliente Uno", "73,00"}},
        {"histcob", {"Histórico de cobros", "Cobro parcial", "60,00"}},
        {"fptepag", {"Facturas pendientes de pago", "Harinas del Sur", "200,00"}},
        {"histpag", {"Histórico de pagos", "Pago a cuenta", "12,00"}},
        {"prepenc", {"Pedidos de clientes pendientes de servir", "Harina de trigo", "3,000"}},
        {"pedpenp", {"Pedidos a proveedores pendientes de recibir", "30,000"}},
        {"listmin", {"Artículos bajo mínimo", "Harina de trigo"}},
        {"cliposr", {"Riesgo y estado", "1.000,00", "887,00"}},
        {"clixven", {"Clientes por vendedor", "Ana Vendedora", "Cliente Tres"}},
        {"clisins", {"Cliente Tres"}},
        {"movcaja", {"Movimientos de caja", "Entrada de dinero", "50,00"}},
        {"ciecaja", {"Cierres de caja", "62,10"}},
        {"diariot", {"Diario de tickets", "12,10"}},
        {"vtaxmes", {"Ventas mensuales", "185,10"}},
        {"calcalmacen", {"Cálculo del almacenaje", "Abono a granel", "300,00"}},
        {"invalm", {"Inventario por almacén", "Tienda"}},
    };
    for (const auto& [cTipo, aTextosTipo] : aEsperados) {
        SCOPED_TRACE(cTipo);
        const QString cTexto = aTextos.value(QString::fromLatin1(cTipo));
        for (const QString& t : aTextosTipo)
            EXPECT_TRUE(cTexto.contains(t)) << t.toStdString() << "\n" << cTexto.toStdString();
    }
    // The year's sales, 150 + 10 in bases, printed with the month's name.
    EXPECT_TRUE(aTextos.value(QStringLiteral("vtaxmes")).contains(QStringLiteral("160,00")));
    std::string cSinDatos;
    for (const QString& t : aTiposSinDatos)
        cSinDatos += t.toStdString() + " ";
    // Only the kinds this company has nothing for may print nothing.
    const QSet<QString> aPuedenSinDatos{QStringLiteral("sinmov"), QStringLiteral("trazalote"),
                                        QStringLiteral("ordenfabextracto"), QStringLiteral("comp500"),
                                        QStringLiteral("vent500"), QStringLiteral("diarion"), QStringLiteral("descuad"),
                                        QStringLiteral("justifi"), QStringLiteral("ticket"), QStringLiteral("faccli"),
                                        QStringLiteral("albcli"), QStringLiteral("precli"),
                                        QStringLiteral("clini_citasprof"), QStringLiteral("invalm")};
    for (const QString& t : aTiposSinDatos)
        EXPECT_TRUE(aPuedenSinDatos.contains(t)) << "sin datos: " << cSinDatos;
    ENTORNOINFORMES() = TEntornoInformes();
}

// Numbers on paper read the Spanish way: a picture with a decimal point or a
// thousands comma swaps them ("@E"), or an invoice prints "21.0" beside
// "1.234,50" and a ticket's 1,5 kg as "1.500".
TEST(InformesDeLosMenus, LosFormatosEscribenLosNumerosAlModoEspanol)
{
    const QDir oOrigen((rutas::fuentes() + QStringLiteral("/resources/layouts")));
    // TRANSFORM(value, 'picture'): the picture's functions, then its template.
    static const QRegularExpression re(QStringLiteral(R"(TRANSFORM\((?:[^()']|'[^']*'|\([^()]*\))*,\s*'(@(\w*)\s+)?([^']*)'\))"));
    QStringList aMal;
    int nNumeros = 0;
    for (const QString& f : oOrigen.entryList({QStringLiteral("*.lst")}, QDir::Files)) {
        QFile o(oOrigen.filePath(f));
        ASSERT_TRUE(o.open(QIODevice::ReadOnly));
        const QString cTexto = QString::fromUtf8(o.readAll());
        for (auto it = re.globalMatch(cTexto); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString cPlantilla = m.captured(3);
            if (!cPlantilla.contains(u'9') || (!cPlantilla.contains(u'.') && !cPlantilla.contains(u',')))
                continue;
            ++nNumeros;
            if (!m.captured(2).contains(u'E', Qt::CaseInsensitive))
                aMal << f + QStringLiteral(": ") + m.captured(0);
        }
    }
    EXPECT_GT(nNumeros, 100);
    EXPECT_TRUE(aMal.isEmpty()) << aMal.join(u'\n').toStdString();
}

// A printed total is the sum of the lines it prints: a sum over a value that
// the detail line prints with d decimals adds that value rounded to d
// (lines of 22,325 and 207,295 printed 22,33 and 207,30 over a total of
// 229,62).
TEST(InformesDeLosMenus, LasSumasSumanLoQueSeImprime)
{
    const QDir oOrigen((rutas::fuentes() + QStringLiteral("/resources/layouts")));
    static const QRegularExpression reSuma(QStringLiteral(R"re(^Suma=nombre=(\S+) valor="([^"]*)")re"),
                                           QRegularExpression::MultilineOption);
    static const QRegularExpression reTransform(QStringLiteral(R"(TRANSFORM\(((?:[^()']|'[^']*'|\([^()]*\))*),\s*'@\w*\s+([^']*)'\))"));
    QStringList aMal;
    int nSumas = 0;
    for (const QString& f : oOrigen.entryList({QStringLiteral("*.lst")}, QDir::Files)) {
        QFile o(oOrigen.filePath(f));
        ASSERT_TRUE(o.open(QIODevice::ReadOnly));
        const QString cTexto = QString::fromUtf8(o.readAll());
        // What the detail lines print, with the decimals of its picture.
        QHash<QString, int> aDecimales;
        const qsizetype nLinea = cTexto.indexOf(QStringLiteral("[Banda Linea"));
        if (nLinea < 0)
            continue;
        const qsizetype nFin = cTexto.indexOf(QStringLiteral("\n["), nLinea + 1);
        const QString cLinea = cTexto.mid(nLinea, nFin < 0 ? -1 : nFin - nLinea);
        for (auto it = reTransform.globalMatch(cLinea); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString cMascara = m.captured(2);
            if (!cMascara.contains(u'.'))
                continue;
            aDecimales.insert(m.captured(1).trimmed(), int(cMascara.size() - cMascara.lastIndexOf(u'.') - 1));
        }
        for (auto it = reSuma.globalMatch(cTexto); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString cValor = m.captured(2);
            if (!aDecimales.contains(cValor))
                continue;
            ++nSumas;
            aMal << f + QStringLiteral(": ") + m.captured(0) + QStringLiteral(" (ROUND(..., %1))").arg(aDecimales.value(cValor));
        }
    }
    EXPECT_TRUE(aMal.isEmpty()) << nSumas << "\n" << aMal.join(u'\n').toStdString();
}

// Each prompt of a layout has its text, place, default, type and picture:
// the lists are split at their commas (a comma inside an item is written as
// ";"), so a picture "999,999.99" split in two gave the amount the mask
// "999" and showed "***" in place of 3.005,06.
TEST(InformesDeLosMenus, CadaPreguntaTieneSusDatos)
{
    const QDir oOrigen((rutas::fuentes() + QStringLiteral("/resources/layouts")));
    QStringList aMal;
    for (const QString& f : oOrigen.entryList({QStringLiteral("*.lst"), QStringLiteral("*.lbl")}, QDir::Files)) {
        QFile o(oOrigen.filePath(f));
        ASSERT_TRUE(o.open(QIODevice::ReadOnly));
        const QString cTexto = QString::fromUtf8(o.readAll());
        QHash<QString, qsizetype> aCuentas;
        for (const char* k : {"TEXTOSAY", "FILASAY", "VALORNCOL", "VALORDEF", "VALORTIPO", "VALORPICT", "VALORVALID"}) {
            const QRegularExpression re(QStringLiteral("^%1=(.*)$").arg(QLatin1String(k)),
                                        QRegularExpression::MultilineOption);
            const QRegularExpressionMatch m = re.match(cTexto);
            if (m.hasMatch())
                aCuentas.insert(QLatin1String(k), m.captured(1).trimmed().split(u',').size());
        }
        if (!aCuentas.contains(QStringLiteral("TEXTOSAY")))
            continue;
        const qsizetype n = aCuentas.value(QStringLiteral("TEXTOSAY"));
        for (auto it = aCuentas.constBegin(); it != aCuentas.constEnd(); ++it)
            if (it.value() != n)
                aMal << f + QStringLiteral(": ") + it.key() + QStringLiteral(" tiene %1, TEXTOSAY %2").arg(it.value()).arg(n);
    }
    EXPECT_TRUE(aMal.isEmpty()) << aMal.join(u'\n').toStdString();
}
