// The search dialog against the real server: filters, the advanced search,
// acceptance and its navigation list, cancelling.
#include "BusquedaPrueba.h"

#include "db/TMySQLdataset.h"
#include "ui/AyudaUI.h"
#include "ui/TBrowse.h"
#include "ui/TBusca.h"
#include "ui/TComboBox.h"
#include "ui/TControl.h"
#include "ui/TDateEdit.h"
#include "ui/TDialogosPequenos.h"
#include "ui/TEdit.h"
#include "ui/TFormBusca.h"
#include "ui/TInterfazQt.h"
#include "ui/TZoomForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

// A search dialog over "clientes" with the grid columns id, codigo, nombre
// and the filter controls the test asks for.
struct Dialogo {
    std::unique_ptr<TMySQLdataset> ds;
    std::unique_ptr<TFormBusca> form;
    TBusca* busca = nullptr;

    // The dataset is opened and set as the form's table, and the grid columns and filters are
    // placed, all before TBusca is made. cOrder is set before Create, and the filters are bound
    // last with addControls.
    Dialogo(TPGconnection* con, const QList<QWidget*>& aFiltros = {}, const QString& cOrden = QStringLiteral("codigo"))
    {
        ds = std::make_unique<TMySQLdataset>(con, QStringLiteral("clientes"));
        EXPECT_TRUE(ds->Open());
        form = std::make_unique<TFormBusca>();
        form->setTabla(ds.get());
        // This column order puts codigo at index 1, which codigos reads.
        form->oBrowse->AddColumn(QStringLiteral("Id"), QStringLiteral("id"), 40);
        form->oBrowse->AddColumn(QStringLiteral("Código"), QStringLiteral("codigo"), 80);
        form->oBrowse->AddColumn(QStringLiteral("Nombre"), QStringLiteral("nombre"), 200);
        int x = 8;
        for (QWidget* w : aFiltros) {
            form->Colocar(w, x, 8, 120, 28);
            x += 128;
        }
        // busca is a raw pointer that is never deleted here; it is made with the form as its first
        // argument.
        busca = new TBusca(form.get(), con);
        busca->cOrder = cOrden;
        busca->Create();
        busca->addControls(aFiltros);
    }
    QStringList codigos() const
    {
        QStringList a;
        for (const QVariantList& f : busca->filasResultado())
            a << f.value(1).toString().trimmed();
        return a;
    }
};

// The object name gives the field the filter is bound to. A TEdit with no name is the case the
// missing-name test checks.
TEdit* edit(const char* cargo)
{
    auto* e = new TEdit;
    e->setObjectName(QString::fromLatin1(cargo));
    return e;
}

} // namespace

TEST_F(BusquedaPG, FiltrosDeTextoEncuentranExactamenteLoTecleado)
{
    struct Caso {
        const char* campo;
        QString tecleado;
        QStringList esperados;
    };
    // Expected behaviour: case is ignored and text trimmed, "_" and "%" are literal, matching is
    // by prefix rather than by containment, and a quote is only ever part of the value.
    const QList<Caso> casos{
        {"nombre", QStringLiteral("O'Brien"), {QStringLiteral("C001")}},
        {"nombre", QStringLiteral("o'brien  "), {QStringLiteral("C001")}}, // any case, trimmed
        {"nombre", QStringLiteral("O"), {QStringLiteral("C001"), QStringLiteral("C002"), QStringLiteral("C003")}},
        {"codigo", QStringLiteral("a_b"), {QStringLiteral("a_b")}},        // "_" is not a wildcard
        {"nombre", QStringLiteral("Rebaja 50%"), {QStringLiteral("C004")}},
        {"nombre", QStringLiteral("Brien"), {}},                             // begins with, not contains
        {"nombre", QStringLiteral("x' OR '1'='1"), {}},
    };
    for (const Caso& c : casos) {
        TEdit* e = edit(c.campo);
        // A fresh dialog for each case, so no filter carries over.
        Dialogo d(con.get(), {e});
        e->setText(c.tecleado);
        d.busca->Buscar(false);
        EXPECT_EQ(d.codigos(), c.esperados) << c.campo << " " << c.tecleado.toStdString();
        // The typed text travels bound, never inside the statement.
        if (c.tecleado.trimmed().size() > 3) {
            EXPECT_FALSE(d.busca->cSqlUltima.contains(c.tecleado.trimmed())) << d.busca->cSqlUltima.toStdString();
        }
    }
}

TEST_F(BusquedaPG, BusquedaAvanzadaTextoEnteroEnCualquierColumnaSinMayusculas)
{
    struct Caso {
        QString texto;
        QStringList esperados;
    };
    // The advanced search matches the whole phrase, in order, in any text column, ignoring case.
    // "la mancha" matches "Casa de LA MANCHA" but not "Mancha de la casa".
    const QList<Caso> casos{
        {QStringLiteral("la mancha"), {QStringLiteral("C008")}}, // together and in order; C009 holds them apart
        {QStringLiteral("MADRID"), {QStringLiteral("C004"), QStringLiteral("C005")}}, // another text column
        {QStringLiteral("50%"), {QStringLiteral("C004")}},     // "500" does not match
        {QStringLiteral("o'brien"), {QStringLiteral("C001")}},
        {QStringLiteral("a_b"), {QStringLiteral("a_b")}},
        {QStringLiteral("toledo"), {QStringLiteral("C008"), QStringLiteral("a_b"), QStringLiteral("axb")}},
    };
    for (const Caso& c : casos) {
        Dialogo d(con.get());
        d.form->oEditAvanza->setText(c.texto);
        d.form->oBtnAvanza->click();
        QStringList a = d.codigos();
        QStringList e = c.esperados;
        // Both lists are sorted, so only which rows match is compared, not their order.
        a.sort();
        e.sort();
        EXPECT_EQ(a, e) << c.texto.toStdString();
    }
    // A blank free text searches everything.
    Dialogo d(con.get());
    d.busca->BuscarAvanzada();
    // All nine rows, and the label ends with the row count.
    EXPECT_EQ(d.codigos().size(), 9);
    EXPECT_TRUE(d.form->oLabelResultado->text().startsWith(QStringLiteral("Tiempo: ")));
    EXPECT_TRUE(d.form->oLabelResultado->text().endsWith(QStringLiteral("Registros: 9")));
}

TEST_F(BusquedaPG, FiltrosDeNumeroFechaCasillaYCombo)
{
    auto* saldo = edit("saldo");
    auto* alta = new TDateEdit;
    alta->setObjectName(QStringLiteral("alta"));
    auto* activo = new QCheckBox;
    activo->setObjectName(QStringLiteral("activo"));
    auto* familia = new TComboBox;
    familia->setObjectName(QStringLiteral("familia"));
    Dialogo d(con.get(), {saldo, alta, activo, familia});
    EXPECT_TRUE(d.busca->oControls->AsignArray(QStringLiteral("familia"), {QStringLiteral("A"), QStringLiteral("B")}));
    // Four controls are bound, one per filter widget.
    ASSERT_EQ(d.busca->oControls->aControles.size(), 4);
    // Binding gave the number its blank value: a zero adds no condition.
    EXPECT_TRUE(saldo->lNumerico());

    // Only the unchecked box filters: NOT activo.
    QList<TValor> p;
    // With nothing set, the blank date, the zero number and the combo add no condition, but the
    // unchecked box still asks for NOT activo.
    EXPECT_EQ(d.busca->oControls->WhereFromCtrls(p), QStringLiteral(" WHERE  NOT activo"));
    d.busca->Buscar(false);
    // C002 and C005 are the two inactive rows.
    EXPECT_EQ(d.codigos(), (QStringList{QStringLiteral("C002"), QStringLiteral("C005")}));

    activo->setChecked(true);
    saldo->setValor(TDecimal::val(QStringLiteral("12.5")));
    d.busca->Buscar(false);
    // C004 and C005 share the saldo 12.5, but C005 is inactive, which leaves C004.
    EXPECT_EQ(d.codigos(), QStringList{QStringLiteral("C004")});

    saldo->setValor(TDecimal(0));
    alta->setFecha(QDate(2024, 1, 31));
    d.busca->Buscar(false);
    // A zero saldo drops its condition again. The active rows dated 2024-01-31 are C001 and C004.
    EXPECT_EQ(d.codigos(), (QStringList{QStringLiteral("C001"), QStringLiteral("C004")}));

    alta->setFecha(QDate());
    familia->Select(2); // "A"
    d.busca->Buscar(false);
    // With the date cleared, only activo and familia filter: of the two "A" rows, only C001 is
    // active.
    EXPECT_EQ(d.codigos(), QStringList{QStringLiteral("C001")}) << d.busca->cSqlUltima.toStdString();
}

TEST_F(BusquedaPG, AceptarPosicionaLaFichaYDaLaListaDeNavegacion)
{
    auto* cod = edit("codigo");
    auto* activo = new QCheckBox;
    activo->setObjectName(QStringLiteral("activo"));
    Dialogo d(con.get(), {cod, activo});
    cod->setText(QStringLiteral("C00"));
    activo->setChecked(true);
    d.busca->Buscar(false);
    // Codes beginning with "C00" that are active: C002 and C005 drop out, and a_b and axb never
    // match.
    ASSERT_EQ(d.codigos(), (QStringList{QStringLiteral("C001"), QStringLiteral("C003"), QStringLiteral("C004"),
                                        QStringLiteral("C008"), QStringLiteral("C009")}));
    // Five rows accepted at the third: the record page steps to the fourth
    // and back to the second.
    d.busca->oBrowse->GoTo(3);
    d.busca->clickOK();
    EXPECT_EQ(d.form->result(), IDOK);
    TMySQLdataset& ds = *d.ds;
    EXPECT_EQ(ds.get(QStringLiteral("codigo")).toTexto().trimmed(), QStringLiteral("C004"));
    // 3 is C004's place among the five. Skip then walks that list, not the table: +1 gives C008
    // rather than C005, and -2 gives C003.
    EXPECT_EQ(ds.getSkipIndex(), 3);
    ds.Skip(1);
    EXPECT_EQ(ds.get(QStringLiteral("codigo")).toTexto().trimmed(), QStringLiteral("C008"));
    ds.Skip(-2);
    EXPECT_EQ(ds.get(QStringLiteral("codigo")).toTexto().trimmed(), QStringLiteral("C003"));
}

TEST_F(BusquedaPG, AceptarSinResultadoAvisaYSigueAbierto)
{
    auto* nom = edit("nombre");
    Dialogo d(con.get(), {nom});
    nom->setText(QStringLiteral("nadie"));
    d.busca->Buscar(false);
    EXPECT_EQ(d.busca->oBrowse->nLen(), 0);
    // The result is set to 0 first, so a 0 afterwards shows that clickOK did not accept.
    d.form->setResult(0);
    d.busca->clickOK();
    EXPECT_TRUE(guion.vio(TBusca::MSG_SIN_DATOS));
    // The warning shown last carries the attention title.
    EXPECT_EQ(guion.vistos().back().titulo, TITULO_ATENCION);
    EXPECT_EQ(d.form->result(), 0);
}

TEST_F(BusquedaPG, OperacionDeAceptacionRecibeLaFichaElegida)
{
    Dialogo d(con.get());
    long long nRecibido = 0;
    // The callback records Recno of the dataset it receives, to be compared with the id of the
    // chosen row.
    d.busca->setOk([&nRecibido](TMySQLdataset* ds) { nRecibido = ds->Recno(); });
    d.form->oEditAvanza->setText(QStringLiteral("toledo"));
    d.busca->BuscarAvanzada();
    d.busca->oBrowse->GoTo(2);
    // The row is taken before accept, so the comparison uses what the grid showed.
    const QVariantList fila = d.busca->filaElegida();
    d.form->accept();
    EXPECT_EQ(d.form->result(), IDOK);
    EXPECT_NE(nRecibido, 0);
    // The id is looked up in the database by the row's code, independently of the callback.
    EXPECT_EQ(nRecibido, idDe(fila.value(1).toString().trimmed()));
}

TEST_F(BusquedaPG, ControlSinCargoSeAvisaYQuedaFuera)
{
    auto* sinCargo = new TEdit;
    auto* nom = edit("nombre");
    Dialogo d(con.get(), {sinCargo, nom});
    // A control with no object name is reported and left out, so only nombre is bound.
    EXPECT_TRUE(guion.vio(TControls::MSG_FALTA_CARGO));
    ASSERT_EQ(d.busca->oControls->aControles.size(), 1);
    EXPECT_EQ(d.busca->oControls->aControles[0].cNombreField, QStringLiteral("nombre"));
}

TEST_F(BusquedaPG, ConsultaPersonalizadaSinFilasNoHaceNada)
{
    Dialogo d(con.get());
    d.busca->cQueryBusca = QStringLiteral("SELECT id, codigo, nombre FROM clientes WHERE saldo > 1000 #cwhere# ORDER BY codigo");
    // No row has saldo over 1000. The test expects cSqlUltima to stay empty after this search.
    d.busca->BuscarAvanzada();
    EXPECT_TRUE(d.busca->cSqlUltima.isEmpty());

    // With rows, the condition goes in place of the mark.
    d.busca->cQueryBusca = QStringLiteral("SELECT id, codigo, nombre FROM clientes #cwhere# ORDER BY codigo");
    // "madrid" is only in poblacion, which this query does not return, so nothing matches.
    d.form->oEditAvanza->setText(QStringLiteral("madrid"));
    d.busca->BuscarAvanzada();
    // The advanced search of a custom query looks in the columns it returns.
    EXPECT_EQ(d.codigos(), QStringList{}) << d.busca->cSqlUltima.toStdString();
    d.form->oEditAvanza->setText(QStringLiteral("lote"));
    d.busca->BuscarAvanzada();
    EXPECT_EQ(d.codigos(), QStringList{QStringLiteral("C005")});
    // The condition takes the place of #cwhere#: ILIKE on codigo and nombre, both on the single
    // bound parameter $1, followed directly by ORDER BY.
    EXPECT_TRUE(d.busca->cSqlUltima.contains(QStringLiteral("WHERE codigo ILIKE $1 OR nombre ILIKE $1 ORDER BY")));
}

TEST_F(BusquedaPG, EscapeCancelaYLaFichaDejaSuVista)
{
    Dialogo d(con.get());
    d.ds->cViewExpLocal = QStringLiteral("familia = 'A'");
    // The local expression makes SetView switch cView away from the table name.
    d.ds->SetView();
    ASSERT_NE(d.ds->cView(), QStringLiteral("clientes"));
    d.form->show();
    // Escape cancels, and the dataset drops its view and goes back to the table name.
    TECLA(d.form.get(), Qt::Key_Escape);
    EXPECT_EQ(d.form->result(), IDCANCEL);
    EXPECT_FALSE(d.ds->lView);
    EXPECT_EQ(d.ds->cView(), QStringLiteral("clientes"));
}

TEST_F(BusquedaPG, ResultadoAnteriorSeMuestraEnSuFila)
{
    Dialogo d(con.get());
    // All nine rows in codigo order are kept as the earlier result.
    d.busca->BuscarAvanzada();
    const QList<QVariantList> aFilas = d.busca->filasResultado();

    auto ds = std::make_unique<TMySQLdataset>(con.get(), QStringLiteral("clientes"));
    ASSERT_TRUE(ds->Open());
    TFormBusca f;
    f.setTabla(ds.get());
    f.oBrowse->AddColumn(QStringLiteral("Id"), QStringLiteral("id"), 40);
    f.oBrowse->AddColumn(QStringLiteral("Código"), QStringLiteral("codigo"), 80);
    // The new dialog receives those rows with row 4 selected, so Create shows them without
    // searching.
    f.setArrayBrw(aFilas, 4);
    auto* b = new TBusca(&f, con.get());
    b->Create();
    EXPECT_EQ(b->oBrowse->nLen(), 9);
    EXPECT_EQ(b->oBrowse->nAt(), 4);
    // Built from the grid's field names, joined with commas and no blanks.
    EXPECT_EQ(b->cSelectBusca, QStringLiteral("id,codigo"));
}

TEST_F(BusquedaPG, DialogoGenericoPorElPuertoDevuelveLaFilaElegida)
{
    TPGconnection* c = con.get();
    // The small dialogs take their connection from this function.
    REGISTRARDIALOGOSPEQUENOS([c] { return c; });
    TInterfazQt oQt;
    // The callback runs on the modal form once it opens. The returned flag, checked after dialogo
    // returns, shows that it ran.
    auto lHecho = ALABRIRMODAL([](QWidget* w) {
        auto* f = qobject_cast<TFormBusca*>(w);
        ASSERT_NE(f, nullptr);
        // "brien" matches the three O'Brien rows, and in codigo order the second is C002.
        f->oEditAvanza->setText(QStringLiteral("brien"));
        f->oBtnAvanza->click();
        f->oBrowse->GoTo(2);
        f->oBtnOk->click();
    });
    // The table name has a capital and a trailing blank, yet still reaches clientes.
    QVariantMap datos{{QStringLiteral("tabla"), QStringLiteral("Clientes ")},
                      {QStringLiteral("orden"), QStringLiteral("codigo")},
                      {QStringLiteral("columnas"),
                       QVariantList{QVariantMap{{QStringLiteral("titulo"), QStringLiteral("Id")},
                                                {QStringLiteral("campo"), QStringLiteral("id")}},
                                    QVariantMap{{QStringLiteral("titulo"), QStringLiteral("Nombre")},
                                                {QStringLiteral("campo"), QStringLiteral("nombre")}}}}};
    EXPECT_EQ(oQt.dialogo(DLG_BUSCA, datos), IDOK);
    EXPECT_TRUE(*lHecho);
    // dialogo writes the chosen id and row back into datos. Index 1 of fila is nombre, the second
    // column asked for.
    EXPECT_EQ(datos.value(QStringLiteral("id")).toLongLong(), idDe(QStringLiteral("C002")));
    EXPECT_EQ(datos.value(QStringLiteral("fila")).toList().value(1).toString().trimmed(), QStringLiteral("O Brien"));
}

TEST(BusquedaTamano, AreaEstandarCrecidaEnPantallaAltaYCentradaEnLasDemas)
{
    struct Caso {
        const char* nombre;
        QRect pantalla; // the screen's work area
        QRect esperado;
        double escala;
    };
    // Caption 26: H = 1080 - 26 - 4 = 1050, p = 36.76..., W = 1397.7.
    const QList<Caso> casos{
        {"pantalla alta", QRect(0, 0, 1920, 1080), QRect(261, 1, 1398, 1040), 100 + (1050.0 - 664) * 100 / 1050},
        {"pantalla de 768", QRect(0, 0, 1024, 738), QRect(1, 37, 1022, 664), 100},
        {"pantalla ancha y baja", QRect(0, 0, 1366, 728), QRect(172, 32, 1022, 664), 100},
    };
    // Saved so that each terminarZoom can be checked for putting the scale back.
    const double nAntes = ESCALAAPLICACION();
    for (const Caso& c : casos) {
        TFormBusca f;
        auto* b = new TBusca(&f, nullptr);
        b->Create();
        // The zoom of the dialog, measured on the case's screen.
        f.oZoom.reset();
        f.oZoom = std::make_unique<TZoomForm>(&f, false, false);
        TZoomForm& z = *f.oZoom;
        z.rPantalla = c.pantalla;
        z.rCliente = c.pantalla.adjusted(0, 60, 0, 0); // a main window under its menu
        z.nAltoTitulo = 26;
        z.nTopOrig = 1;
        z.nLeftOrig = (c.pantalla.width() - ANCHOESTANDAR) / 2;
        z.nHeightOrig = c.pantalla.height() - 26 - 4;
        b->setAutoSize();
        // On the two lower screens the 1022×664 area is centred: (1366-1022)/2 = 172 and
        // (728-664)/2 = 32. The tall screen grows the area instead.
        EXPECT_EQ(f.geometry(), c.esperado) << c.nombre;
        EXPECT_NEAR(ESCALAAPLICACION(), c.escala, 1e-9) << c.nombre;
        f.terminarZoom();
        EXPECT_EQ(ESCALAAPLICACION(), nAntes) << c.nombre;
    }
}
