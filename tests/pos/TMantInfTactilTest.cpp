// The touch sales report: the filters (place, family, period) as a table of
// cases over a small set of tickets, open tables and closes; the closes list
// with its weekdays and the range chosen in either direction; sorting, the
// chart's title and labels, the printed data sets; and the screens offscreen.
#include "ContextoTPV.h"

#include "pos/TMantInfTactil.h"
#include "CapturaPantalla.h"
#include "masterdata/PantallasPrueba.h"
#include "pos/forms/TFormInfTactil.h"
#include "db/TMarrayDataSet.h"
#include "reports/ApoyoInformes.h"
#include "support/GuionPrueba.h"
#include "ui/TBrowse.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

bool sql(TPublic& p, const QString& c)
{
    TQuery q(p.oMySQL.get());
    const bool lOk = q.Query(c);
    EXPECT_TRUE(lOk) << q.cError().toStdString() << "\n" << c.toStdString();
    return lOk;
}

// Articles of both places in a family tree, tickets of the open period and of
// two closes of register 01, an open table, an invoice that is not of the
// point of sale, and one close of register 1 numbered so that register and
// number run together read as register 01's close 12 would not.
bool datos(TPublic& p)
{
    return sql(p, "INSERT INTO articu (codart, descart, familia, lugarpreparacion) VALUES "
                  "('A1','CAFE','01','BARRA'), ('A2','BOCADILLO DE CALAMARES','0101','COCINA'), "
                  "('A3','TARTA','010203','COCINA'), ('A4','AGUA','02','BARRA'), ('A5','ZUMO','0_','BARRA')") &&
           sql(p, "INSERT INTO faccli (tipodoc, seriefac, numfac, modulo, seriecierre, numcierre) VALUES "
                  "('SV','A',1,'TPV','',0), ('SV','A',2,'TPV','01',12), ('SV','A',3,'TPV','01',13), "
                  "('TA','',5,'TPV','',0), ('SV','B',1,'','',0), ('SV','A',4,'TPV','11',2)") &&
           sql(p, "INSERT INTO lineasdoc (tipodoc, seriefac, numfac, codart, concepto, cantidad, tlineaii) VALUES "
                  "('SV','A',1,'A1','CAFE',2,2.40), ('SV','A',1,'A2','BOCADILLO DE CALAMARES',1,4.50), "
                  "('SV','A',2,'A1','CAFE',3,3.60), ('SV','A',2,'A3','TARTA',1,3.00), "
                  "('SV','A',3,'A4','AGUA',5,5.00), ('TA','',5,'A4','AGUA',1,1.00), "
                  "('SV','B',1,'A1','CAFE',100,120), ('SV','A',4,'A5','ZUMO',7,14)") &&
           sql(p, "INSERT INTO cierrac (caja, ncierre, fechac, horac) VALUES "
                  "('01',12,'2026-12-10','21:00'), ('02',5,'2026-12-11','20:00'), ('01',13,'2026-12-12','22:30'), "
                  "('02',6,'2026-12-13','10:00')");
}

// "concept units amount" of every row, in order.
QStringList filas(const TMantInfTactil& m)
{
    QStringList a;
    for (const TFilaInfTactil& f : m.aFilas)
        a << f.concepto + u' ' + f.totcant.toString(0) + u' ' + f.totimporte.toString(2);
    return a;
}

// The three starter layouts of the report in the configuration schema.
bool layouts(const ContextoTPV& c)
{
    for (const char* t : {"Ventas por productos", "Ventas por productos (bascula Dibal)", "Ventas por productos (bascula Kubrix)"}) {
        QFile f(DISENOSINICIALES(QStringLiteral("inftactil_%1.lst").arg(QString::fromUtf8(t))));
        if (!f.open(QIODevice::ReadOnly) ||
            !c.config(QStringLiteral("INSERT INTO informes (nombre, titulo, letiqueta, informe) VALUES "
                                     "('inftactil', '%1', false, decode('%2', 'base64'))")
                          .arg(QString::fromUtf8(t), QString::fromLatin1(f.readAll().toBase64()))))
            return false;
    }
    return true;
}

TCierreTPV cierre(const char* cCaja, qint64 n)
{
    return TCierreTPV{QString::fromLatin1(cCaja), n, QDate(2026, 12, 10), QStringLiteral("21:00"), QString()};
}

} // namespace

TEST(TMantInfTactil, FiltrosDeLugarFamiliaYPeriodo)
{
    ContextoTPV c;
    ASSERT_TRUE(c.ok);
    ASSERT_TRUE(datos(*c.p));
    struct Caso {
        const char* nombre;
        int nLugar;
        QString cFamilia;
        bool lAnteriores;
        QList<TCierreTPV> aCierres;
        QStringList aEsperado;
    };
    const QList<Caso> aCasos{
        // Tickets and still-open tables of the period not closed yet.
        {"antes del cierre", TMantInfTactil::TODOS, "", false, {},
         {"AGUA 1 1.00", "BOCADILLO DE CALAMARES 1 4.50", "CAFE 2 2.40"}},
        {"barra", TMantInfTactil::BARRA, "", false, {}, {"AGUA 1 1.00", "CAFE 2 2.40"}},
        {"cocina", TMantInfTactil::COCINA, "", false, {}, {"BOCADILLO DE CALAMARES 1 4.50"}},
        // No close chosen: every sale of the point of sale ever recorded.
        {"cierres sin elegir", TMantInfTactil::TODOS, "", true, {},
         {"AGUA 6 6.00", "BOCADILLO DE CALAMARES 1 4.50", "CAFE 5 6.00", "TARTA 1 3.00", "ZUMO 7 14.00"}},
        // The family and every family below it.
        {"familia 01", TMantInfTactil::TODOS, "01", true, {},
         {"BOCADILLO DE CALAMARES 1 4.50", "CAFE 5 6.00", "TARTA 1 3.00"}},
        // "_" is a character of the code, not a wildcard.
        {"familia con comodin", TMantInfTactil::TODOS, "0_", true, {}, {"ZUMO 7 14.00"}},
        {"un cierre", TMantInfTactil::TODOS, "", true, {cierre("01", 12)}, {"CAFE 3 3.60", "TARTA 1 3.00"}},
        // Register "1" close 12 is not register "11" close 2.
        {"registro y numero aparte", TMantInfTactil::TODOS, "", true, {cierre("1", 12)}, {}},
        {"dos cierres y cocina", TMantInfTactil::COCINA, "", true, {cierre("01", 12), cierre("01", 13)}, {"TARTA 1 3.00"}},
    };
    for (const Caso& k : aCasos) {
        TMantInfTactil m;
        m.nLugar = k.nLugar;
        m.cFamilia = k.cFamilia;
        m.lCierresAnteriores = k.lAnteriores;
        m.aCierresSelect = k.aCierres;
        ASSERT_TRUE(m.calcular()) << k.nombre;
        EXPECT_EQ(filas(m), k.aEsperado) << k.nombre;
    }
}

TEST(TMantInfTactil, ListaDeCierresYRangoEnCualquierSentido)
{
    ContextoTPV c;
    ASSERT_TRUE(c.ok);
    ASSERT_TRUE(datos(*c.p));
    const QList<TCierreTPV> a = TMantInfTactil::cierres(nullptr);
    ASSERT_EQ(a.size(), 4);
    // Latest first, with the weekday of the server (Sunday first).
    QStringList aEtiquetas;
    for (const TCierreTPV& o : a)
        aEtiquetas << o.etiqueta();
    EXPECT_EQ(aEtiquetas, QStringList({"02/6 13/12/2026 10:00 Domingo", "01/13 12/12/2026 22:30 Sabado",
                                       "02/5 11/12/2026 20:00 Viernes", "01/12 10/12/2026 21:00 Jueves"}));

    TMantInfTactil m;
    m.elegirCierres(a, 3, 1);
    EXPECT_EQ(m.cierresSelect, QStringLiteral("('026','0113','025')"));
    m.elegirCierres(a, 1, 3);
    EXPECT_EQ(m.cierresSelect, QStringLiteral("('026','0113','025')"));
    EXPECT_EQ(m.aCierresSelect.size(), 3);
    m.elegirCierres(a, 4, 4);
    EXPECT_EQ(m.cierresSelect, QStringLiteral("('0112')"));
    m.elegirCierres(a, 0, 2);
    EXPECT_TRUE(m.cierresSelect.isEmpty());
    EXPECT_TRUE(m.aCierresSelect.isEmpty());

    // From must not be later than to (date and time).
    EXPECT_FALSE(TMantInfTactil::rangoValido(a.at(0), a.at(3)));
    EXPECT_TRUE(TMantInfTactil::rangoValido(a.at(3), a.at(0)));
    EXPECT_TRUE(TMantInfTactil::rangoValido(a.at(1), a.at(1)));
    EXPECT_EQ(TMantInfTactil::diaSemana(1), QStringLiteral("Domingo"));
    EXPECT_EQ(TMantInfTactil::diaSemana(4), QStringLiteral("Miercoles"));
}

TEST(TMantInfTactil, OrdenTituloGraficaYDatosImpresos)
{
    ContextoTPV c;
    ASSERT_TRUE(c.ok);
    ASSERT_TRUE(datos(*c.p));
    TMantInfTactil m;
    m.lCierresAnteriores = true;
    ASSERT_TRUE(m.calcular());
    EXPECT_EQ(m.tituloGrafica(), QStringLiteral("Ventas de productos ordenado por Nombre producto "));
    EXPECT_EQ(m.etiquetasGrafica().at(1), QStringLiteral("BOCADILLO DE CA"));
    EXPECT_EQ(m.totalUnidades(), TDecimal(20));
    EXPECT_EQ(m.totalImportes(), TDecimal::val("33.50"));

    m.ordenar(2);
    EXPECT_EQ(m.tituloGrafica(), QStringLiteral("Ventas de productos ordenado por Unidades "));
    EXPECT_EQ(m.aFilas.first().concepto, QStringLiteral("BOCADILLO DE CALAMARES"));
    m.ordenar(2);
    EXPECT_EQ(m.aFilas.first().concepto, QStringLiteral("ZUMO"));
    m.ordenar(3);
    EXPECT_EQ(m.tituloGrafica(), QStringLiteral("Ventas de productos ordenado por Importes "));
    EXPECT_EQ(m.aFilas.first().concepto, QStringLiteral("TARTA"));
    EXPECT_EQ(m.valoresGrafica().first(), TDecimal(1));
    m.lGraficaImportes = true;
    EXPECT_EQ(m.valoresGrafica().first(), TDecimal(3));
    // A new calculation keeps the mark.
    ASSERT_TRUE(m.calcular());
    EXPECT_EQ(m.aFilas.first().concepto, QStringLiteral("TARTA"));

    // An ascending mark on the concept asks the statement for the reverse order.
    m.ordenar(1, true);
    EXPECT_TRUE(m.sql(nullptr).trimmed().endsWith(QStringLiteral("DESC")));

    m.nLugar = TMantInfTactil::COCINA;
    m.cFamiliaLabel = QStringLiteral("01 BEBIDAS");
    m.cDesdeLabel = QStringLiteral("Desde Cierre Nº: 01/12");
    const TMarrayDataSet oCab = m.memCabecera();
    EXPECT_EQ(oCab.fieldGetByName(QStringLiteral("filtroLugarPrepara")).toTexto(), QStringLiteral("COCINA"));
    EXPECT_EQ(oCab.fieldGetByName(QStringLiteral("filtroFamilia")).toTexto(), QStringLiteral("01 BEBIDAS"));
    EXPECT_EQ(oCab.fieldGetByName(QStringLiteral("desdeCierre")).toTexto(), QStringLiteral("Desde Cierre Nº: 01/12"));
    TMarrayDataSet oDatos = m.memBrowse();
    EXPECT_EQ(oDatos.RecCount(), 5);
    EXPECT_EQ(oDatos.fieldGetByName(QStringLiteral("concepto")).toTexto(), m.aFilas.first().concepto);
    EXPECT_EQ(oDatos.fieldGetByName(QStringLiteral("totimporte")).toDecimal(), m.aFilas.first().totimporte);
}

TEST(TFormInfTactil, PantallaCierresYCalculo)
{
    ContextoTPV c;
    ASSERT_TRUE(c.ok);
    ASSERT_TRUE(datos(*c.p));
    GuionPrueba ui;
    TFormInfTactil f;
    // The closes dialog as the user works it: from the third row back to the first.
    int nAbierto = 0;
    f.bElegirCierres = [&](TFormInfTactil& w) {
        ++nAbierto;
        TFormEligeCierres d(w.oMant, &w);
        abrir(d);
        CAPTURAR(d, QStringLiteral("TFormEligeCierres"));
        EXPECT_EQ(d.oLblDesde->text(), QStringLiteral("Desde Cierre Nº: 02/6 13/12/2026 10:00 Domingo"));
        EXPECT_TRUE(d.elegirDesde(3));
        EXPECT_FALSE(ui.vio(MSG_DESDE_MAYOR));
        d.salir();
    };
    abrir(f);
    f.oSlider->setValue(1);
    EXPECT_EQ(nAbierto, 1);
    EXPECT_EQ(f.cierresSelect, QStringLiteral("('026','0113','025')"));
    EXPECT_TRUE(f.oLblDesde->isVisible());
    EXPECT_EQ(f.oLblDesde->text(), QStringLiteral("Desde Cierre Nº: 02/5 11/12/2026 20:00 Viernes"));
    f.oCmbLugar->setCurrentIndex(TMantInfTactil::BARRA);
    f.oBtnCalcular->click();
    EXPECT_EQ(filas(f.oMant), QStringList({"AGUA 5 5.00"}));
    EXPECT_EQ(f.oBrw->nLen(), 1);
    EXPECT_EQ(f.oLblTotUnidades->text(), QStringLiteral("Total unidades: 5"));

    // Back to the open period: the labels go; no second dialog on the way.
    f.oSlider->setValue(0);
    EXPECT_FALSE(f.oLblDesde->isVisible());
    f.oCmbLugar->setCurrentIndex(TMantInfTactil::TODOS);
    f.oBtnCalcular->click();
    EXPECT_EQ(f.oBrw->nLen(), 3);
    f.ordenarColumna(1);
    EXPECT_EQ(f.oMant.tituloGrafica(), QStringLiteral("Ventas de productos ordenado por Unidades "));
    CAPTURAR(f, QStringLiteral("TFormInfTactil"));
    EXPECT_EQ(nAbierto, 1);

    // A database without closes: the message, and the dialog does not open.
    ASSERT_TRUE(sql(*c.p, "DELETE FROM cierrac"));
    TMantInfTactil m;
    TFormEligeCierres d(m, &f);
    EXPECT_FALSE(d.lHayCierres());
    EXPECT_TRUE(ui.vio(MSG_SIN_CIERRES));
}

TEST(TFormInfTactil, DesdePosteriorAHastaRechazado)
{
    ContextoTPV c;
    ASSERT_TRUE(c.ok);
    ASSERT_TRUE(datos(*c.p));
    GuionPrueba ui;
    TMantInfTactil m;
    TFormEligeCierres d(m);
    ASSERT_TRUE(d.elegirHasta(4) == false); // the earliest as "to" while "from" is the latest
    EXPECT_TRUE(ui.vio(MSG_DESDE_MAYOR));
    EXPECT_EQ(d.idHasta, 1);
    EXPECT_TRUE(d.elegirDesde(4));
    EXPECT_TRUE(d.elegirHasta(2));
    d.salir();
    EXPECT_EQ(m.cierresSelect, QStringLiteral("('0113','025','0112')"));
}

// "Imprimir valores" on the ticket printer through the starter layout: the
// filters and every row with the totals.
TEST(TFormInfTactil, ImprimeLosValoresConSuFormato)
{
    TEntornoPrueba e;
    e.backend.aImpresoras = {"TICKET"};
    ContextoTPV c;
    ASSERT_TRUE(c.ok);
    ASSERT_TRUE(datos(*c.p));
    ASSERT_TRUE(layouts(c));
    c.p->oHardware->setImpTicket(QStringLiteral("TICKET"));
    GuionPrueba ui;
    TFormInfTactil f;
    f.oCmbLugar->setCurrentIndex(TMantInfTactil::BARRA);
    f.oBtnCalcular->click();
    f.oBtnImprimir->click();
    ASSERT_EQ(e.backend.aImpresos.size(), 1) << ui.textos().join(u'\n').toStdString();
    const QString cTexto = PDFTEXTO(e.backend.aImpresos[0]);
    for (const char* t : {"Ventas por productos", "Lugar: BARRA", "CAFE", "AGUA", "Total unidades: 3"})
        EXPECT_TRUE(cTexto.contains(QString::fromUtf8(t))) << t << "\n" << cTexto.toStdString();
}

// Esc on the closes dialog keeps what was chosen before: the report's labels
// and the closes it counts always go together.
TEST(TFormInfTactil, EscEnLosCierresNoCambiaNada)
{
    ContextoTPV c;
    ASSERT_TRUE(c.ok);
    ASSERT_TRUE(datos(*c.p));
    GuionPrueba ui;
    TFormInfTactil f;
    bool lEsc = false;
    f.bElegirCierres = [&](TFormInfTactil& w) {
        TFormEligeCierres d(w.oMant, &w);
        abrir(d);
        EXPECT_TRUE(d.elegirDesde(3));
        if (!lEsc) {
            d.salir();
            return;
        }
        EXPECT_TRUE(d.elegirDesde(2));
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&d, &e);
        EXPECT_FALSE(d.isVisible());
    };
    abrir(f);
    f.oSlider->setValue(1);
    const QString cSelect = f.cierresSelect, cDesde = f.oLblDesde->text();
    EXPECT_EQ(cSelect, QStringLiteral("('026','0113','025')"));
    f.oSlider->setValue(0);
    lEsc = true;
    f.oSlider->setValue(1);
    EXPECT_EQ(f.cierresSelect, cSelect);
    EXPECT_EQ(f.oLblDesde->text(), cDesde);
    EXPECT_EQ(f.oMant.memCabecera().fieldGetByName(QStringLiteral("desdeCierre")).toTexto(), cDesde);
}
