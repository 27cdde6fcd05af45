// The rules of the document controller that work on the screen's lines and
// due dates: what a typed code means, the unit-of-measure rule, the VAT-rate
// limit, grouping equal lines, compound articles, the due-date grid, the
// customer and the salesman, the blank line, the quantity keypad, the
// photo and the pending amount, the final payment and printing.
#include "DatosDocPrueba.h"
#include "FormDocPrueba.h"

#include "documents/TColLineas.h"
#include "documents/TEmpresaDoc.h"
#include "reports/ApoyoInformes.h"
#include "reports/TEntornoInformes.h"
#include "reports/TInformeSQL.h"
#include "support/BaseDatosPrueba.h"
#include "support/GuionPrueba.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The codes of the rows, with their quantities.
QStringList filas(const TZorvLineas& g)
{
    QStringList a;
    for (int f = 1; f <= g.getNumFilas(); ++f)
        a << g.getValueColByFila("codart", f).toTexto().trimmed() + ":" +
                 g.getValueColByFila("cantidad", f).toDecimal().toSQL();
    return a;
}

} // namespace

// A typed code is an article's code, its second code, or a barcode that
// only one article has; anything else blanks the line. A finished line keeps
// its article.
TEST(TMantDocReglas, CodigoTecleado)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(f.mant->nuevo());
    struct {
        const char* tecleado;
        const char* codart;
        const char* concepto;
    } aCasos[] = {
        {"A1", "A1", "Manzanas"},
        {"VINO", "A2", "Vino tinto"},
        {"8400000000011", "A1", "Manzanas"},
        {"8400000000099", "", ""}, // two articles have it
        {"NADA", "", ""},
    };
    for (const auto& k : aCasos) {
        int n = f.gLin->getNumFilas();
        if (n == 0 || !f.gLin->getValueColByFila("codart", n).toTexto().trimmed().isEmpty()) {
            f.gLin->add();
            n = f.gLin->getNumFilas();
        }
        ui.olvidar();
        EXPECT_EQ(f.edita(n, "codart", QString(k.tecleado)), *k.codart != 0) << k.tecleado;
        EXPECT_EQ(S(f.gLin->getValueColByFila("codart", n).toTexto().trimmed()), k.codart) << k.tecleado;
        EXPECT_EQ(S(f.gLin->getValueColByFila("concepto", n).toTexto().trimmed()), k.concepto) << k.tecleado;
        if (*k.codart == 0) {
            ASSERT_EQ(ui.vistos().size(), 1u) << k.tecleado;
            EXPECT_EQ(S(ui.vistos()[0].texto), std::string("No se encuentra el código de artículo\r\n\r\n") + k.tecleado);
        } else {
            EXPECT_TRUE(ui.vistos().empty()) << k.tecleado;
        }
    }
    EXPECT_EQ(S(f.gLin->getValueColByFila("sacogranel", 2).toTexto()), "U");
    EXPECT_EQ(S(f.gLin->getValueColByFila("sacogranel", 1).toTexto()), "K");

    // Another code typed over a finished line: said, and the line keeps its article.
    ASSERT_TRUE(f.edita(1, "cantidad", D("2")));
    const TDecimal nTotal = f.mant->cab("tfaccl").toDecimal();
    ui.olvidar();
    EXPECT_TRUE(f.edita(1, "codart", QString("A2")));
    EXPECT_EQ(S(ui.vistos().back().texto),
              "No puede leer otro código y sobreescribir en una línea ya terminada\r\nInserte una nueva línea en blanco");
    EXPECT_EQ(S(f.gLin->getValueColByFila("codart", 1).toTexto().trimmed()), "A1");
    EXPECT_EQ(f.mant->cab("tfaccl").toDecimal(), nTotal);
    EXPECT_EQ(nTotal, D("4.4") + D("0") + D("0"));
}

// Decimals for an article sold by units are refused through the quantity
// keypad, and accepted in the grid's cell.
TEST(TMantDocReglas, CantidadesYTecladoDeCantidad)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(f.mant->nuevo());
    ASSERT_TRUE(f.linea("A1", D("1")));
    ASSERT_TRUE(f.linea("A2", D("1")));
    ui.responderDialogo("TFormModiCantidadTPVcash", [](QVariantMap& d) {
        EXPECT_EQ(d["cantidad"].value<TDecimal>(), TDecimal(1));
        d["cantidad"] = "1.5";
        return 1;
    });
    EXPECT_TRUE(f.mant->CambiaCantidad());
    EXPECT_EQ(S(ui.vistos().back().texto), "Artículo no se puede vender con decimales\r\n1.5");
    EXPECT_EQ(S(ui.vistos().back().titulo), "Acción no permitida");
    EXPECT_EQ(f.gLin->getValueColByFila("cantidad", 2).toDecimal(), TDecimal(1));
    ui.responderDialogo("TFormModiCantidadTPVcash", [](QVariantMap& d) {
        d["cantidad"] = "3";
        return 1;
    });
    EXPECT_TRUE(f.mant->CambiaCantidad());
    EXPECT_EQ(f.mant->cab("tfaccl").toDecimal(), D("2.2") + D("36.3"));
    // On a blank last line the keypad works on the line above.
    f.gLin->add();
    f.gLin->goTo(3);
    ui.responderDialogo("TFormModiCantidadTPVcash", [](QVariantMap& d) {
        d["cantidad"] = "4";
        return 1;
    });
    EXPECT_TRUE(f.mant->CambiaCantidad());
    EXPECT_EQ(filas(*f.gLin), (QStringList{"A1:1", "A2:4", ":0"}));
    EXPECT_EQ(f.gLin->recno(), 3);
    // The cell itself takes decimals; the unit article on the keypad's path only is refused.
    EXPECT_TRUE(f.edita(2, "cantidad", D("1.5")));
    f.gLin->goTo(1);
    EXPECT_TRUE(f.mant->validCantidad(nullptr, D("1.5")));
    EXPECT_EQ(f.mant->cab("tcantcl").toDecimal(), D("2.5"));
}

// Six VAT rates fit in the header; a seventh is refused.
TEST(TMantDocReglas, SeisTiposDeIvaComoMaximo)
{
    PREPARA(bd);
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.articu (codart, descart, iva, ivainc, pvp1, umedida) VALUES "
                            "('R1','r',21,'S',1,'U'),('R2','r',10,'S',1,'U'),('R3','r',4,'S',1,'U'),"
                            "('R4','r',5,'S',1,'U'),('R5','r',7.5,'S',1,'U'),('R6','r',2,'S',1,'U'),('R7','r',1,'S',1,'U')"));
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(f.mant->nuevo());
    for (const char* c : {"R1", "R2", "R3", "R4", "R5", "R6"})
        ASSERT_TRUE(f.linea(c, D("1")));
    ASSERT_TRUE(f.mant->grabar()) << ui.textos().join('|').toStdString();
    EXPECT_EQ(S(f.valor("SELECT iva1 || '/' || iva6 FROM faccli").toTexto()), "21.0/2.0");
    ASSERT_TRUE(f.mant->editar());
    ASSERT_TRUE(f.linea("R7", D("1")));
    EXPECT_FALSE(f.mant->grabar());
    EXPECT_EQ(S(ui.vistos().back().texto), "Imposible continuar, Documento con más de 6 tipos de IVA");
    EXPECT_EQ(f.valor("SELECT count(*) FROM lineasdoc").toDecimal(), TDecimal(6));
}

// A, B, A with the same conditions: A with the quantity of both, then B;
// the totals do not move.
TEST(TMantDocReglas, AgruparLineasIguales)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(f.mant->nuevo());
    ASSERT_TRUE(f.linea("A1", D("1")));
    ASSERT_TRUE(f.linea("A2", D("1")));
    ASSERT_TRUE(f.linea("A1", D("2")));
    const TDecimal nTotal = f.mant->cab("tfaccl").toDecimal();
    f.mant->agruparLineasIguales();
    EXPECT_EQ(filas(*f.gLin), (QStringList{"A1:3", "A2:1"}));
    EXPECT_EQ(f.gLin->getValueColByFila("tlineaii", 1).toDecimal(), D("6.6"));
    EXPECT_EQ(f.mant->cab("tfaccl").toDecimal(), nTotal);
    ASSERT_TRUE(f.mant->grabar());
    EXPECT_EQ(f.valor("SELECT tfaccl FROM faccli").toDecimal(), nTotal);
    EXPECT_EQ(f.valor("SELECT count(*) FROM lineasdoc").toDecimal(), TDecimal(2));
}

// A compound article: asked how many, its line at price 0, its components
// below it at their tariff's price (VAT added where the price has none) and
// the asked quantity times theirs, then a blank line.
TEST(TMantDocReglas, ArticuloCompuesto)
{
    PREPARA(bd);
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.articu (codart, descart, iva, ivainc, pvp1, umedida, captura) "
                            "VALUES ('VACIO', 'Sin componentes', 10, 'S', 5, 'U', 'S')"));
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(f.mant->nuevo());
    f.mant->setCab("tarifa", QString("2"));
    ASSERT_TRUE(f.linea("A2", D("1")));
    EXPECT_FALSE(f.mant->captura()); // not compound
    ASSERT_TRUE(f.linea("MENU", D("1")));
    ui.responderEdit(2, false);
    EXPECT_FALSE(f.mant->captura());
    ui.responderEdit(2);
    EXPECT_TRUE(f.mant->captura());
    EXPECT_EQ(S(ui.vistos().back().texto), "Introduzca cantidad del producto");
    EXPECT_EQ(filas(*f.gLin), (QStringList{"A2:1", "MENU:2", "A1:1", "A3:4", ":0"}));
    EXPECT_EQ(f.gLin->getValueColByFila("precioii", 2).toDecimal(), TDecimal(0));
    EXPECT_EQ(f.gLin->getValueColByFila("precioii", 3).toDecimal(), D("2.5"));
    EXPECT_EQ(f.gLin->getValueColByFila("precioii", 4).toDecimal(), D("2.08"));
    EXPECT_EQ(f.mant->cab("tfaccl").toDecimal(), D("13") + D("2.5") + D("8.32"));
    EXPECT_EQ(f.gLin->recno(), 5);

    ASSERT_TRUE(f.linea("VACIO", D("1")));
    ui.responderEdit(3);
    EXPECT_TRUE(f.mant->captura());
    EXPECT_EQ(S(ui.vistos().back().texto), "Composición VACIO no contiene lineas");
    EXPECT_EQ(S(ui.vistos().back().titulo), "¡Existe un problema!");
    EXPECT_EQ(f.gLin->getValueColByFila("cantidad", 5).toDecimal(), TDecimal(3));
    EXPECT_EQ(f.gLin->getValueColByFila("precioii", 5).toDecimal(), TDecimal(0));
}

// The due-date grid: a new due date covers what is not covered yet; a
// collected one only lets its concept change and cannot be deleted; the
// collected and pending columns are never typed; an amount of 0 is not taken.
TEST(TMantDocReglas, RejillaDeVencimientos)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo(), true);
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(f.mant->nuevo());
    ASSERT_TRUE(f.linea("A2", D("1")));
    TZorvLineas& v = *f.gVto;
    EXPECT_TRUE(f.mant->isOnGenerarVtos());
    ASSERT_TRUE(v.add());
    EXPECT_FALSE(f.mant->isOnGenerarVtos());
    EXPECT_EQ(v.getValueColByFila("nvto", 1).toDecimal(), TDecimal(1));
    EXPECT_EQ(v.getValueColByFila("ptsvto", 1).toDecimal(), D("12.1"));
    EXPECT_EQ(v.getValueColByFila("ptspend", 1).toDecimal(), D("12.1"));
    EXPECT_EQ(S(v.getValueColByFila("descobro", 1).toTexto().trimmed()), "Efectivo");
    EXPECT_EQ(S(v.getValueColByFila("ccaja", 1).toTexto().trimmed()), "570000000");
    EXPECT_FALSE(v.add()); // nothing left to cover

    // 10 of it: the second one covers the rest.
    EXPECT_TRUE(f.edita(1, "ptsvto", D("10"), &v));
    EXPECT_EQ(v.getValueColByFila("ptspend", 1).toDecimal(), D("10"));
    EXPECT_TRUE(f.edita(1, "ptsvto", D("0"), &v));
    EXPECT_EQ(v.getValueColByFila("ptsvto", 1).toDecimal(), D("10"));
    ASSERT_TRUE(v.add());
    EXPECT_EQ(v.getValueColByFila("ptsvto", 2).toDecimal(), D("2.1"));
    EXPECT_FALSE(f.edita(2, "ptscobra", D("1"), &v));
    EXPECT_TRUE(ui.vistos().empty());

    // The collection kind: a known letter, or the picker.
    EXPECT_TRUE(f.edita(2, "tipocobr", QString("t"), &v));
    EXPECT_EQ(S(v.getValueColByFila("tipocobr", 2).toTexto().trimmed()), "T");
    EXPECT_EQ(S(v.getValueColByFila("descobro", 2).toTexto().trimmed()), "Transferencia");
    ui.responderDialogo("fpago", [](QVariantMap& d) {
        EXPECT_EQ(d["tipos"].toStringList().size(), 6);
        d["valor"] = "H. Cheque";
        return 1;
    });
    EXPECT_TRUE(f.edita(2, "tipocobr", QString("Z"), &v));
    EXPECT_EQ(S(v.getValueColByFila("tipocobr", 2).toTexto().trimmed()), "H");
    EXPECT_EQ(S(v.getValueColByFila("descobro", 2).toTexto().trimmed()), "Cheque");

    // Collected: the concept only, and it stays.
    v.goTo(1);
    v.set("ptspend", D("0"));
    EXPECT_FALSE(f.edita(1, "ptsvto", D("3"), &v));
    EXPECT_EQ(S(ui.vistos().back().texto), "Sólo puede modificar el concepto");
    EXPECT_EQ(S(ui.vistos().back().titulo), "¡ Vencimiento cobrado !");
    EXPECT_TRUE(f.edita(1, "descobro", QString("Pagado en tienda"), &v));
    v.goTo(1);
    EXPECT_FALSE(v.del());
    EXPECT_EQ(v.getNumFilas(), 2);
    // A pending one goes, and the rest are numbered again.
    v.goTo(2);
    EXPECT_TRUE(v.del());
    v.goTo(1);
    v.set("nvto", 5);
    v.set("ptspend", D("1"));
    EXPECT_TRUE(v.del());
    EXPECT_EQ(v.getNumFilas(), 1);
    EXPECT_EQ(v.getValueColByFila("nvto", 1).toDecimal(), TDecimal(1));
}

// The customer's data into the header; a customer with the surcharge puts
// it into the totals at once; salesmen by code or by the pick list.
TEST(TMantDocReglas, ClienteYVendedor)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(f.mant->nuevo());
    ASSERT_TRUE(f.linea("A2", D("1")));
    EXPECT_FALSE(f.mant->validCliente("XX"));
    EXPECT_TRUE(ui.vio(MSG_CLIENTE_NO_EXISTE.arg("XX"))) << S(ui.textos().join('|'));
    ui.olvidar();
    EXPECT_TRUE(f.mant->validCliente(""));
    EXPECT_TRUE(f.mant->validCliente("C2"));
    EXPECT_TRUE(ui.vistos().empty()); // no remarks
    EXPECT_EQ(S(f.mant->cab("rec").toTexto()), "S");
    EXPECT_EQ(S(f.mant->cab("cifc").toTexto().trimmed()), "12345678Z");
    EXPECT_EQ(S(f.mant->cab("fpago").toTexto()), "2");
    EXPECT_EQ(f.mant->cab("tptsre").toDecimal(), D("0.52"));
    EXPECT_EQ(f.mant->cab("tfaccl").toDecimal(), D("12.62"));
    ASSERT_TRUE(f.mant->grabar());
    EXPECT_EQ(f.valor("SELECT tfaccl FROM faccli").toDecimal(), D("12.62"));
    EXPECT_EQ(S(f.valor("SELECT re1::text FROM faccli").toTexto()), "5.20");

    ASSERT_TRUE(f.mant->nuevo());
    EXPECT_TRUE(f.mant->CheckVende("01"));
    QVariantMap vistos;
    ui.responderDialogo("scanmini", [&](QVariantMap& d) {
        vistos = d;
        d["valor"] = "02";
        return 1;
    });
    EXPECT_TRUE(f.mant->CheckVende("99"));
    EXPECT_EQ(S(vistos["titulo"].toString()), "Fichero de vendedores");
    EXPECT_EQ(vistos["filas"].toList().size(), 2);
    EXPECT_EQ(S(f.mant->cab("vende").toTexto().trimmed()), "02");
    ui.responderDialogo("scanmini", [](QVariantMap&) { return 2; });
    EXPECT_FALSE(f.mant->BuscaVen());
    EXPECT_EQ(S(f.mant->cab("vende").toTexto().trimmed()), "");
}

// The desk screen's lines: a new blank line keeps the default quantity out
// of the totals; the photo of the line's article; the pending amount of the
// ticket shown on the move; the final payment dialog.
TEST(TMantDocReglas, LineasFotoPendienteYCobro)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    int nSlot = 0;
    f.mant->bPostAddLinea = [&](TMantDoc&, TZorvLineas&) {
        ++nSlot;
        return true;
    };
    ASSERT_TRUE(f.mant->nuevo());
    EXPECT_EQ(nSlot, 1); // the blank line of a new document
    f.gLin->setDefaultValueCol("cantidad", TDecimal(1));
    ASSERT_TRUE(f.gLin->add());
    EXPECT_EQ(nSlot, 2);
    EXPECT_EQ(f.gLin->getValueColByFila("cantidad", 2).toDecimal(), TDecimal(0));
    EXPECT_EQ(f.mant->cab("tcantcl").toDecimal(), TDecimal(0));
    ASSERT_TRUE(f.edita(2, "codart", QString("VINO")));
    EXPECT_EQ(f.gLin->getValueColByFila("cantidad", 2).toDecimal(), TDecimal(1)); // the column's default
    EXPECT_EQ(f.mant->cab("tcantcl").toDecimal(), TDecimal(1));
    f.mant->showFotoLinea();
    EXPECT_EQ(f.vista.aFotos.last(), 7);

    // The final payment: cancelled refuses the save; accepted stamps the new ticket.
    QVariantMap vistos;
    ui.responderDialogo("TFormCobros", [&](QVariantMap& d) {
        vistos = d;
        return 2;
    });
    EXPECT_FALSE(f.mant->cobroFinal());
    EXPECT_TRUE(vistos["ocultarSerie"].toBool());
    EXPECT_TRUE(vistos["ocultarVendedor"].toBool());
    EXPECT_FALSE(vistos["pedirVendedor"].toBool());
    EXPECT_EQ(S(vistos["serie"].toString()), "26");
    f.mant->setCab("fpago", QString("3"));
    ui.responderDialogo("TFormCobros", [](QVariantMap&) { return 1; });
    EXPECT_TRUE(f.mant->cobroFinal());
    EXPECT_EQ(S(f.mant->cab("fpago").toTexto()), "1");
    ASSERT_TRUE(f.mant->grabar());

    // Read again: pending the whole ticket; with its payment, nothing.
    f.cab->Blank();
    ASSERT_TRUE(f.cab->GoTop());
    ASSERT_FALSE(f.vista.aPendientes.isEmpty());
    EXPECT_TRUE(f.vista.aPendientes.last().startsWith("Pendiente ")) << S(f.vista.aPendientes.last());
    EXPECT_TRUE(f.vista.aPendientes.last().endsWith("12.10")) << S(f.vista.aPendientes.last());
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.histcobpag (tipodoc, seriefac, numfac, nvto, ptscobra) "
                            "VALUES ('SV', '26', 1, 1, 12.10)"));
    ASSERT_TRUE(f.cab->GoTop());
    EXPECT_EQ(S(f.vista.aPendientes.last()), "");
}

// The pending amount shown after a save and on each move is the figure of
// the view of invoices' pending amounts, also when the payment rows are
// partial, of another kind or series, complete or more than the total.
TEST(TMantDocReglas, PendienteComoLaVista)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(f.mant->nuevo());
    ASSERT_TRUE(f.linea("A1", TDecimal(3)));
    f.mant->calcDocumento();
    const TDecimal nTotal = f.mant->cab("tfaccl").toDecimal();
    ASSERT_TRUE(nTotal > TDecimal(2)) << nTotal.toSQL().toStdString();
    f.pago(1, TDecimal(1));
    ASSERT_TRUE(f.mant->grabar());
    const QString cSerie = f.mant->cab("seriefac").toTexto().trimmed();
    const qint64 nNumero = f.mant->cab("numfac").toDecimal().toLongLong();

    auto pendienteVista = [&] {
        return f.valor("SELECT ptspendfra FROM vfraspendcli WHERE seriefac = $1 AND numfac = $2",
                       {TValor(cSerie), TValor(nNumero)})
            .toDecimal();
    };
    // What the screen should say for what the view gives.
    auto texto = [&] {
        const TDecimal n = pendienteVista();
        return n.isZero() ? QString() : QStringLiteral("Pendiente ") + TRANSFORMNUM(n, EMPRESADOC().DevMasc(7)).trimmed();
    };
    ASSERT_FALSE(f.vista.aPendientes.isEmpty());
    EXPECT_EQ(pendienteVista(), nTotal - TDecimal(1));
    EXPECT_EQ(S(f.vista.aPendientes.last()), S(texto())) << "tras grabar";

    const struct {
        const char* caso;
        const char* tipodoc;
        const char* serie; // nullptr: the ticket's
        const char* importe;
        bool lCuenta;
    } aCasos[] = {
        {"otro tipo de documento", "EC", nullptr, "5.00", false},
        {"otra serie", "SV", "ZZ", "5.00", false},
        {"otro cobro parcial", "SV", nullptr, "0.50", true},
        {"cobrado del todo", "SV", nullptr, "rest", true},
        {"cobrado de más", "SV", nullptr, "2.00", true},
    };
    TDecimal nPendiente = nTotal - TDecimal(1);
    for (const auto& k : aCasos) {
        const TDecimal nImporte = QByteArray(k.importe) == "rest" ? nPendiente : TDecimal::fromString(std::string_view(k.importe)).value();
        ASSERT_TRUE(bd.ejecutar(QStringLiteral("INSERT INTO empresa_empresa.histcobpag (tipodoc, seriefac, numfac, nvto, "
                                               "ptscobra) VALUES ('%1', '%2', %3, 1, %4)")
                                    .arg(QString::fromLatin1(k.tipodoc), k.serie ? QString::fromLatin1(k.serie) : cSerie)
                                    .arg(nNumero)
                                    .arg(nImporte.toSQL())))
            << k.caso;
        if (k.lCuenta)
            nPendiente -= nImporte;
        f.vista.aPendientes.clear();
        ASSERT_TRUE(f.cab->GoTop()) << k.caso;
        ASSERT_FALSE(f.vista.aPendientes.isEmpty()) << k.caso;
        EXPECT_EQ(pendienteVista(), nPendiente) << k.caso;
        EXPECT_EQ(S(f.vista.aPendientes.last()), S(texto())) << k.caso;
    }
    EXPECT_TRUE(nPendiente < TDecimal(0));
}

// After a save that asked for it, the choice of ticket or invoice prints
// the document through the report runner with the starter layouts.
TEST(TMantDocReglas, ImprimirTicketYFactura)
{
    PREPARA(bd);
    TEntornoPrueba e;
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    TEntornoInformes& r = ENTORNOINFORMES();
    r = TEntornoInformes();
    r.oConfig = f.p->oZorvConexion.get();
    r.oEmpresa = f.p->oMySQL.get();
    for (const char* c : {"ticket_Ticket.lst", "faccli_Factura.lst"}) {
        QFile l(DISENOSINICIALES(c));
        ASSERT_TRUE(l.open(QIODevice::ReadOnly));
        ASSERT_TRUE(f.p->oZorvConexion->exec("INSERT INTO informes (nombre, letiqueta, titulo, informe) VALUES ($1, false, $2, $3)",
                                             {QString(c).section('_', 0, 0), QString(c).section('_', 1).section('.', 0, 0),
                                              TValor(l.readAll())}));
    }
    e.backend.aImpresoras = {"TICKETS", "OFICINA"};
    f.p->oHardware->setImpTicket("TICKETS");

    ASSERT_TRUE(f.mant->nuevo());
    ASSERT_TRUE(f.linea("VINO", D("2")));
    f.mant->lImprimeTicket = true;
    ui.responderOpcion(1);
    ASSERT_TRUE(f.mant->grabar()) << ui.textos().join('|').toStdString();
    EXPECT_TRUE(ui.vistos().back().texto.startsWith("Tipo de formato para imprimir")) << S(ui.vistos().back().texto);
    EXPECT_EQ(S(ui.vistos().back().titulo), "Decida que hacer");
    EXPECT_FALSE(f.mant->lImprimeTicket);
    ASSERT_EQ(e.backend.aImpresos.size(), 1);
    const QString cTicket = PDFTEXTO(e.backend.aImpresos.first());
    EXPECT_TRUE(cTicket.contains("Vino tinto")) << S(cTicket);
    EXPECT_TRUE(cTicket.contains("24,20")) << S(cTicket);
    EXPECT_TRUE(cTicket.contains("Ticket 26/000001")) << S(cTicket);

    // The invoice: the print dialog, to the screen.
    ui.responderDialogo(TInformeSQL::DIALOGO_IMPRIMIR, [](QVariantMap& d) {
        d["accion"] = "pantalla";
        return 1;
    });
    f.mant->imprimirFra();
    ASSERT_EQ(e.backend.aVistas.size(), 1);
    QStringList aTextos;
    for (const TPaginaInforme& p : e.backend.aVistas.first())
        for (const TElementoPagina& el : p.aElementos)
            aTextos << el.cTexto;
    EXPECT_TRUE(aTextos.contains("Número: 26/000001")) << S(aTextos.join('|'));
    EXPECT_TRUE(aTextos.join('|').contains("|TOTAL|       24,20 €|")) << S(aTextos.join('|'));

    // A terminal with a scale prints the ticket in its own format, without
    // the currency symbol, telling the layout that the print is a copy; the
    // symbol is back afterwards.
    {
        QFile l(DISENOSINICIALES("ticket_Ticket.lst"));
        ASSERT_TRUE(l.open(QIODevice::ReadOnly));
        QString cBalanza = QString::fromUtf8(l.readAll());
        cBalanza.replace("si=\"OMEM_PUBLICAS.lpie1\" valor=\"OMEM_PUBLICAS.cpie1\"",
                         "valor=\"'Divisa[' + OMEM_PUBLICAS.divisa + '] ' + IIF(OMEM_KUBRIX.isCopia, 'COPIA', 'ORIGINAL')\"");
        ASSERT_TRUE(cBalanza.contains("OMEM_KUBRIX"));
        ASSERT_TRUE(f.p->oZorvConexion->exec("INSERT INTO informes (nombre, letiqueta, titulo, informe) VALUES ($1, false, $2, $3)",
                                             {QString("ticket"), QString("Balanza"), TValor(cBalanza.toUtf8())}));
    }
    r.bValorEmpresa = [&](const QString& c) {
        return c.trimmed().toLower() == u"divisa" ? TValor(f.p->oDatosEmp->cDivisa) : TValor();
    };
    f.p->oConfiTPV["lbasculakubrix"] = true;
    f.p->oHardware->setFormatoTicket("Balanza");
    const QString cDivisa = f.p->oDatosEmp->cDivisa;
    ASSERT_FALSE(cDivisa.isEmpty());
    f.mant->imprimirTicket();
    ASSERT_EQ(e.backend.aImpresos.size(), 2);
    EXPECT_TRUE(e.backend.aImpresos.last().endsWith("_TICKETS.pdf")) << S(e.backend.aImpresos.last());
    const QString cBascula = PDFTEXTO(e.backend.aImpresos.last());
    EXPECT_TRUE(cBascula.contains("Divisa[] COPIA")) << S(cBascula);
    EXPECT_EQ(S(f.p->oDatosEmp->cDivisa), S(cDivisa));
    r = TEntornoInformes();
}

// The searches and pick lists the controller opens through the port: the
// article search, the ticket search, the bank and warehouse pickers; and
// the guard of an invoiced delivery note.
TEST(TMantDocReglas, BusquedasYListas)
{
    PREPARA(bd);
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.banco (cbanco, nbanco) VALUES ('572000001', 'Banco uno');"
                            "INSERT INTO empresa_empresa.almacenes (alm, nombre) VALUES ('01', 'Tienda'), ('02', 'Almacén');"
                            "INSERT INTO empresa_empresa.albcli (tipodoc, seriealb, numalb, marcafac) VALUES ('SV','26',1,'F')"));
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(f.mant->nuevo());
    f.gLin->goCelda(1, f.gLin->nColByNameField("codart"));
    ui.responderDialogo("TFormScanArt", [](QVariantMap& d) {
        d["codart"] = "A2";
        return 1;
    });
    EXPECT_EQ(S(f.mant->buscaArt(f.gLin->colActual(), TValor())), "A2");
    EXPECT_EQ(S(f.gLin->getValueColByFila("concepto", 1).toTexto().trimmed()), "Vino tinto");
    EXPECT_EQ(f.gLin->nColAt(), f.gLin->nColByNameField("concepto"));
    EXPECT_EQ(f.mant->cab("tfaccl").toDecimal(), TDecimal(0)); // no quantity yet
    ui.responderDialogo("TFormScanArt", [](QVariantMap&) { return 2; });
    EXPECT_EQ(S(f.mant->buscaArt(f.gLin->colActual(), TValor())), "");
    ASSERT_TRUE(f.edita(1, "cantidad", D("1")));
    ASSERT_TRUE(f.mant->grabar());
    const qint64 nId = f.cab->Recno();

    f.cab->Blank();
    ui.responderDialogo("TFormScanTPV", [&](QVariantMap& d) {
        d["id"] = nId;
        return 1;
    });
    EXPECT_TRUE(f.mant->OnBuscar());
    EXPECT_EQ(f.vista.nConsultas, 1);
    EXPECT_EQ(f.mant->cab("numfac").toDecimal(), TDecimal(1));
    EXPECT_EQ(f.gLin->getNumFilas(), 1);

    QVariantMap vistos;
    ui.responderDialogo("scanmini", [&](QVariantMap& d) {
        vistos = d;
        d["valor"] = "572000001";
        return 1;
    });
    TValor uCuenta;
    EXPECT_TRUE(f.mant->BuscaCajaBanco(nullptr, uCuenta));
    EXPECT_EQ(S(uCuenta.toTexto()), "572000001");
    EXPECT_EQ(S(vistos["titulo"].toString()), "Fichero de Bancos");
    EXPECT_EQ(vistos["filas"].toList().size(), 3); // cash, bank and the bank of the company

    TValor uAlm(QString("01"));
    EXPECT_TRUE(f.mant->BuscaAlmacen(nullptr, uAlm));
    ui.responderDialogo("scanmini", [&](QVariantMap& d) {
        vistos = d;
        d["valor"] = "02";
        return 1;
    });
    uAlm = TValor(QString("09"));
    EXPECT_TRUE(f.mant->BuscaAlmacen(nullptr, uAlm));
    EXPECT_EQ(S(uAlm.toTexto()), "02");
    EXPECT_EQ(S(vistos["titulo"].toString()), "Fichero de Almacenes");
    EXPECT_EQ(vistos["cabeceras"].toStringList(), (QStringList{"ALMACEN", "Nombre"}));

    // The central warehouse (code of two blanks): a cell of blanks names it
    // and it can be chosen from the list; an empty cell names none.
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.almacenes (alm, nombre) VALUES ('  ', 'Central')"));
    uAlm = TValor(QString("  "));
    EXPECT_TRUE(f.mant->BuscaAlmacen(nullptr, uAlm));
    ui.responderDialogo("scanmini", [&](QVariantMap& d) {
        vistos = d;
        d["valor"] = "";
        return 1;
    });
    uAlm = TValor(QString());
    EXPECT_TRUE(f.mant->BuscaAlmacen(nullptr, uAlm));
    EXPECT_EQ(vistos["filas"].toList().size(), 3);
    EXPECT_EQ(S(uAlm.toTexto()), "  ");
    ui.responderDialogo("scanmini", [](QVariantMap&) { return 2; });
    uAlm = TValor(QString("09"));
    EXPECT_FALSE(f.mant->BuscaAlmacen(nullptr, uAlm));
    EXPECT_EQ(S(uAlm.toTexto()), "09");

    TMySQLdataset alb(f.p->oMySQL.get(), "albcli");
    ASSERT_TRUE(alb.Open() && alb.GoTop());
    EXPECT_FALSE(f.mant->onPreEditAlbaran(alb));
    EXPECT_EQ(S(ui.vistos().back().texto), "No puede modificar un albarán Facturado,\r\n\r\nDebe borrar primero la factura.");
}

// A purchase document: the supplier's own code of an article, or the
// article's code; an unknown code blanks the line without a message.
TEST(TMantDocReglas, CodigoDelProveedor)
{
    PREPARA(bd);
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.codigop (codigop, sucod, codart) VALUES "
                            "('P1', 'SU-77', 'A2'), ('P2', 'SU-77', 'A3')"));
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    ASSERT_TRUE(f.mant->nuevo());
    f.mant->setCab("tipodoc", QString("EC"));
    f.cProv = "P1";
    ASSERT_TRUE(f.edita(1, "codart", QString("SU-77")));
    EXPECT_EQ(S(f.gLin->getValueColByFila("codart", 1).toTexto().trimmed()), "A2");
    ASSERT_TRUE(f.gLin->add());
    ASSERT_TRUE(f.edita(2, "codart", QString("A1")));
    EXPECT_EQ(S(f.gLin->getValueColByFila("concepto", 2).toTexto().trimmed()), "Manzanas");
    ASSERT_TRUE(f.gLin->add());
    EXPECT_FALSE(f.edita(3, "codart", QString("ZZZ")));
    EXPECT_EQ(S(f.gLin->getValueColByFila("codart", 3).toTexto().trimmed()), "");
    EXPECT_TRUE(ui.vistos().empty()) << S(ui.textos().join('|'));

    // An article with sizes and colours: the grid of sizes gives the lines,
    // applied from the last one; codes that are no article are left out.
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.articu (codart, descart, iva, ivainc, pvp1, umedida, "
                            "propiedad1, propiedad2) VALUES ('CAMISA', 'Camisa', 21, 'S', 20, 'U', 'Talla', 'Color'),"
                            "('CAMISA-S', 'Camisa S', 21, 'S', 20, 'U', '', ''), ('CAMISA-M', 'Camisa M', 21, 'S', 22, 'U', '', '')"));
    ui.responderDialogo("TFormTallasCompra", [](QVariantMap& d) {
        EXPECT_EQ(S(d["codart"].toString()), "CAMISA");
        d["lineas"] = QVariantList{QVariantList{"CAMISA-S", "2"}, QVariantList{"CAMISA-M", "3"},
                                   QVariantList{"NOEXISTE", "1"}};
        return 1;
    });
    EXPECT_TRUE(f.edita(3, "codart", QString("CAMISA")));
    EXPECT_EQ(filas(*f.gLin), (QStringList{"A2:0", "A1:0", "CAMISA-M:3", "CAMISA-S:2"}));
    EXPECT_EQ(f.mant->cab("tfaccl").toDecimal(), D("66") + D("40"));
}

namespace {

class VisorPrueba : public TVisorCash {
public:
    QStringList a;
    void mostrarLinea(const TZorvLineas& g, int n) override
    {
        a << g.getValueColByFila("codart", n).toTexto().trimmed();
    }
    void reset() override { a << "reset"; }
};

} // namespace

// The line display of the desk screen follows the grid's row changes.
TEST(TMantDocReglas, VisorDeLineas)
{
    PREPARA(bd);
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    VisorPrueba v;
    f.mant->createVisor(&v);
    ASSERT_TRUE(f.mant->nuevo());
    ASSERT_TRUE(f.linea("A2", D("1")));
    ASSERT_TRUE(f.linea("A1", D("1")));
    TZorvLineas& g = *f.gLin;
    g.goTo(1);
    v.a.clear();
    f.vista.aFotos.clear();
    f.mant->hideZoomArticu(g);
    EXPECT_EQ(v.a, QStringList{"A2"});
    EXPECT_EQ(f.vista.aFotos, QList<int>{7});
    f.mant->hideZoomArticu(g, true, "MenuInicio");
    EXPECT_EQ(v.a.last(), "reset");
    f.mant->hideZoomArticu(g, true, "AddLinea");
    EXPECT_EQ(v.a.last(), "reset");
    g.lDisableSaltaLineaInADD = true;
    f.mant->hideZoomArticu(g, true, "AddLinea");
    EXPECT_EQ(v.a.last(), "A2");
    f.mant->hideZoomArticu(g, true, "Otra");
    EXPECT_EQ(v.a.size(), 4);
    f.mant->createVisor(nullptr);
    f.mant->hideZoomArticu(g);
    EXPECT_EQ(v.a.size(), 4);
    f.mant->hideZoomArticuOnlyFOTO(g, true, "MenuInicio");
    EXPECT_EQ(f.vista.aFotos.last(), 0);
    EXPECT_FALSE(f.mant->AbreCajon()); // this terminal has no drawer
}

// What every document controller must define says so when it is not.
TEST(TMantDocReglas, OperacionesSinDefinir)
{
    GuionPrueba ui;
    TMantDoc m(nullptr);
    EXPECT_EQ(S(m.getTitleMant()), "");
    EXPECT_EQ(S(m.getNameImgPest()), "");
    EXPECT_EQ(m.SigNumDoc(), 0);
    m.generaVtos();
    ASSERT_EQ(ui.vistos().size(), 4u);
    const char* aTextos[] = {"Debe definirse getTitleMant()", "Debe definirse getTitleMant()",
                             "Debe definirse SigNumDoc", "Debe definirse generaVtos"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(S(ui.vistos()[i].texto), aTextos[i]);
        EXPECT_EQ(S(ui.vistos()[i].titulo), "Error técnico");
    }
}
