// Till tickets in the books: a ticket saved at the counter gets its sales
// entry and the entry of its collections (cash to the drawer, card to the
// bank), once however often it is saved; a later collection of a ticket left
// pending is posted too, and the customer's account ends settled.
#include "ContaPrueba.h"

#include "devices/THardware.h"
#include "documents/TMantTPV.h"
#include "pos/TMantCobroTPVauto.h"
#include "pos/TMantCobrosTPV.h"
#include "support/GuionPrueba.h"

namespace {

// The lines of the entry of a key, "D 430000000 12.10" in line order.
QString lineas(const FormDocPrueba& f, const QString& cVieneasi)
{
    return f.valor(QStringLiteral("SELECT string_agg(CASE WHEN a.impd <> 0 THEN 'D ' ELSE 'H ' END || trim(a.cconta) || "
                                  "' ' || round(a.impd + a.imph, 2), ',' ORDER BY a.napu) FROM apunte a JOIN asiento s "
                                  "ON s.ejercicio = a.ejercicio AND s.tipoasi = a.tipoasi AND s.nasi = a.nasi WHERE "
                                  "s.vieneasi = $1"),
                   {cVieneasi})
        .toTexto();
}

// A ticket of A2 (12.10, 10.00 + 2.10 of VAT) paid as given.
bool ticketCobrado(FormDocPrueba& f, GuionPrueba& ui, const char* cEfectivo, const char* cTarjeta,
                   const QString& cCliente = QString())
{
    if (!f.mant->nuevo() || (!cCliente.isEmpty() && !f.mant->validCliente(cCliente)) || !f.linea("A2", TDecimal(1)))
        return false;
    if (D(cEfectivo) + D(cTarjeta) < D("12.10"))
        ui.responder(true); // something stays pending: yes
    ui.responderDialogo(DLG_COBROS, [&](QVariantMap& d) {
        TMantCobrosTPV p(*d.value("mant").value<TMantTPV*>());
        p.efectivo = D(cEfectivo);
        p.tarjeta = D(cTarjeta);
        return p.aceptarCobro() ? 1 : 2;
    });
    return f.mant->cobroFinal() && f.mant->grabar();
}

} // namespace

TEST(ContaTickets, TicketYCobrosEnElDiario)
{
    BaseDatosPrueba bd;
    REQUIERE_BD(bd);
    ASSERT_TRUE(EMPRESACONTA(bd));
    ASSERT_TRUE(bd.ejecutar("INSERT INTO empresa_empresa.cliente (codigoc, rsocialc, cuentac, rec) VALUES "
                            "('C9', 'Cliente Nueve', '430000009', 'N')"));
    RelojFijo oReloj;
    GuionPrueba ui;
    FormDocPrueba f(bd.conninfo());
    ASSERT_TRUE(f.lOk);
    f.p->oHardware->setTPV({});
    INSTALARCONTABILIDAD();

    // 5.00 in cash and 7.10 by card.
    ASSERT_TRUE(ticketCobrado(f, ui, "5", "7.10")) << S(ui.textos().join('|'));
    const QString cSerie = f.mant->cab("seriefac").toTexto().trimmed();
    const qint64 nNumero = f.mant->cab("numfac").toDecimal().toLongLong();
    const QString cFra = TVieneasi::fra(QStringLiteral("FC"), cSerie, nNumero);
    EXPECT_EQ(lineas(f, cFra), "D 430000000 12.10,H 700000000 10.00,H 477000021 2.10");
    EXPECT_EQ(lineas(f, cFra + "H1"), "H 430000000 12.10,D 570000000 5.00,D 572000000 7.10");
    // Saved again: still one entry of each.
    ASSERT_TRUE(f.mant->editar());
    ASSERT_TRUE(f.mant->grabar()) << S(ui.textos().join('|'));
    EXPECT_EQ(f.valor("SELECT count(*) FROM asiento").toDecimal(), TDecimal(2));

    // A customer's ticket left pending and collected later at the till.
    ASSERT_TRUE(ticketCobrado(f, ui, "2", "0", "C9")) << S(ui.textos().join('|'));
    const QString cSerie2 = f.mant->cab("seriefac").toTexto().trimmed();
    const qint64 nNumero2 = f.mant->cab("numfac").toDecimal().toLongLong();
    const QString cFra2 = TVieneasi::fra(QStringLiteral("FC"), cSerie2, nNumero2);
    EXPECT_EQ(lineas(f, cFra2 + "H1"), "H 430000009 2.00,D 570000000 2.00");
    TMantCobroTPVauto t(QStringLiteral("C9"));
    ASSERT_TRUE(t.loadVto());
    t.seleccionar(cSerie2, nNumero2);
    t.nImporte = D("10.10");
    t.cFormaPago = FORMAS_COBRO[0];
    t.cCajaBanco = QStringLiteral("570000000");
    ASSERT_TRUE(t.cobrarTicket()) << S(ui.textos().join('|'));
    EXPECT_EQ(lineas(f, cFra2 + "H1"), "H 430000009 12.10,D 570000000 2.00,D 570000000 10.10");

    // The sales, the VAT, the cash and the bank of both tickets; the
    // customers' account settled; every entry balanced.
    auto saldo = [&](const char* c) {
        return f.valor(QStringLiteral("SELECT coalesce(sum(impd - imph), 0) FROM apunte WHERE cconta = $1"),
                       {QString::fromLatin1(c)})
            .toDecimal();
    };
    EXPECT_EQ(saldo("700000000"), D("-20"));
    EXPECT_EQ(saldo("477000021"), D("-4.20"));
    EXPECT_EQ(saldo("570000000"), D("17.10"));
    EXPECT_EQ(saldo("572000000"), D("7.10"));
    EXPECT_EQ(saldo("430000000"), TDecimal(0));
    EXPECT_EQ(saldo("430000009"), TDecimal(0));
    EXPECT_EQ(f.valor("SELECT count(*) FROM asiento WHERE tdebeasi <> thabeasi").toDecimal(), TDecimal(0));
}
