// The layout format and the engine's pagination, with a page recorder and
// the font-free measurer (the drawing side has its own tests).
#include "ApoyoInformes.h"

#include "base/TIni.h"
#include "reports/TDisenoInforme.h"
#include "reports/TInformeSQL.h"

#include <gtest/gtest.h>

namespace {

const QString kCabecera = QStringLiteral("[Informe]\nFormato=vantora-informe 1\n");

// Parses an inline layout for a test. EXPECT_TRUE is used rather than ASSERT_TRUE because gtest's
// fatal assertions only work in functions returning void. On a parse failure the parser's message
// is added to the failure and a default-built layout is returned, so the test goes on and fails on
// its own checks instead of dereferencing an empty optional.
std::shared_ptr<const TDisenoInforme> disenoLeido(const QString& c)
{
    QString cError;
    auto d = TDisenoInforme::leer(c.toUtf8(), &cError);
    EXPECT_TRUE(d.has_value()) << cError.toStdString();
    return d ? std::make_shared<const TDisenoInforme>(*d) : std::make_shared<const TDisenoInforme>();
}

// A list of nLineas records "L0001" ... through the engine's own protocol.
int imprimirLista(TMotorInforme& m, int nLineas, const QString& cOrigen = QStringLiteral("OMEMQUERY"),
                  const std::function<void(int)>& antes = {})
{
    // The first record's value is set before the first imprimir() so that bands drawn when the
    // first page opens already find the field defined.
    m.definir(cOrigen + QStringLiteral(".linea"), TValor(QStringLiteral("L0001")));
    // Zero means go on; any other code stops the record loop and is what the helper returns.
    int r = m.imprimir();
    for (int i = 1; i <= nLineas && r == 0; ++i) {
        // The number is padded to four digits with '0', so i = 7 gives "L0007" and i = 500 gives
        // "L0500".
        m.definir(cOrigen + QStringLiteral(".linea"), TValor(QStringLiteral("L%1").arg(i, 4, 10, QChar(u'0'))));
        m.definir(cOrigen + QStringLiteral(".n"), TValor(i));
        // The hook runs after linea and n are set but before the record is printed, so a test can
        // overwrite linea or set group keys for that same record.
        if (antes)
            antes(i);
        r = m.imprimirCampos(cOrigen);
        // PAGINA_LLENA means the record did not fit: imprimir() opens a new page and the same
        // record is tried again, repeating until it is placed or another code comes back.
        while (r == TMotorInforme::PAGINA_LLENA) {
            r = m.imprimir();
            if (r == 0)
                r = m.imprimirCampos(cOrigen);
        }
    }
    if (r == 0) {
        // finCampos() closes the listing with the same full-page protocol, so closing bands such
        // as group and table footers can spill onto a fresh page.
        r = m.finCampos();
        while (r == TMotorInforme::PAGINA_LLENA) {
            r = m.imprimir();
            if (r == 0)
                r = m.finCampos();
        }
    }
    // terminar() runs even after a failure so the output is closed; the first nonzero printing
    // code takes precedence over terminar()'s own result.
    const int f = m.terminar();
    return r != 0 ? r : f;
}

} // namespace

TEST(TDisenoInforme, ErroresConSuLinea)
{
    // Each case pairs a text that leer must reject with a fragment its message must hold. For
    // example, the wrong Formato sits on the text's second line, so "Línea 2" is required, and
    // margins 200 + 20 exceed A4's 210 mm width.
    struct {
        const char* texto;
        const char* error; // a fragment of the message
    } const aCasos[] = {
        {"[Informe]\nTipo=lista\n", "Formato de informe no reconocido"},
        {"[Informe]\nFormato=otro 2\nTipo=lista\n", "Línea 2"},
        {"[Informe]\nFormato=vantora-informe 1\n", "Falta Tipo="},
        {"[Informe]\nFormato=vantora-informe 1\nTipo=lista\nPapel=B7\n", "papel desconocido"},
        {"[Informe]\nFormato=vantora-informe 1\nTipo=lista\n[Banda Linea]\nTexto=valor=\"1\"\n", "falta pos="},
        {"[Informe]\nFormato=vantora-informe 1\nTipo=lista\n[Banda Linea]\nTexto=pos=0,0,1,1 valor=\"FOPEN('x')\"\n",
         "Función no permitida"},
        {"[Informe]\nFormato=vantora-informe 1\nTipo=lista\n[Banda Lina]\n", "tipo de banda desconocido"},
        {"[Informe]\nFormato=vantora-informe 1\nTipo=lista\n[Banda Linea]\nTexto=pos=0,0,1,1 valor=\"'x\n",
         "falta cerrar las comillas"},
        {"[Informe]\nFormato=vantora-informe 1\nTipo=lista\n[Banda Linea]\nBarras=pos=0,0,1,1 tipo=pdf417 valor=\"1\"\n",
         "código de barras desconocido"},
        {"[Informe]\nFormato=vantora-informe 1\nTipo=lista\n[Banda Etiqueta]\n", "Las bandas Etiqueta"},
        {"[Informe]\nFormato=vantora-informe 1\nTipo=etiqueta\n[Banda Etiqueta]\n", "tamaño de la etiqueta"},
        {"[Informe]\nFormato=vantora-informe 1\nTipo=lista\n[Banda CabeceraGrupo]\nAlto=5\n", "Clave="},
        {"[Informe]\nFormato=vantora-informe 1\nTipo=lista\nMargenes=200,0,20,0\n", "más estrecho"},
    };
    for (const auto& c : aCasos) {
        QString cError;
        // The offending text is streamed on failure so the failing case can be identified.
        EXPECT_FALSE(TDisenoInforme::leer(QByteArray(c.texto), &cError).has_value()) << c.texto;
        EXPECT_TRUE(cError.contains(QString::fromUtf8(c.error))) << cError.toStdString() << " / " << c.error;
    }
}

TEST(TDisenoInforme, LosDisenosInicialesSeLeenYSuDefinicionSobreviveAlIni)
{
    // DISENOSINICIALES with an empty name gives the starter-layout folder, and with a file name it
    // gives that file's path.
    const QStringList aFicheros = QDir(DISENOSINICIALES(QString())).entryList(QDir::Files);
    ASSERT_GE(aFicheros.size(), 4); // every starter layout, however many there are
    for (const QString& cNombre : aFicheros) {
        const QByteArray f = cNombre.toUtf8();
        const QString cFichero = DISENOSINICIALES(cNombre);
        QString cError;
        const auto d = TDisenoInforme::leerFichero(cFichero, &cError);
        ASSERT_TRUE(d.has_value()) << f.constData() << ": " << cError.toStdString();
        // A layout counts as a label layout exactly when its file ends in ".lbl".
        EXPECT_EQ(d->lEtiqueta, cFichero.endsWith(QLatin1String(".lbl"))) << f.constData();

        // The INI class rewrites a key of the definition and leaves the rest
        // of the layout as it was.
        TIni ini(cFichero);
        const QString cTitulo = ini.leerTexto(QStringLiteral("UserSection"), QStringLiteral("TITULO"));
        EXPECT_FALSE(cTitulo.isEmpty()) << f.constData();
        // Named as an exported layout: kind, "_", title; the installation reads the kind from the name
        // (a kind may hold "_" itself: "clini_citasprof").
        const QString cCola = TInformeSQL::getNameFileExport(QString(), cTitulo, d->lEtiqueta);
        EXPECT_TRUE(cNombre.endsWith(cCola) && cNombre.size() > cCola.size()) << f.constData();
        ini.escribirTexto(QStringLiteral("UserSection"), QStringLiteral("TITULO"), QStringLiteral("Nuevo título"));
        // After the INI class rewrites TITULO, the bytes must still parse as a layout and keep
        // every band.
        const auto d2 = TDisenoInforme::leer(ini.toBytes(), &cError);
        ASSERT_TRUE(d2.has_value()) << f.constData() << ": " << cError.toStdString();
        EXPECT_EQ(d2->aBandas.size(), d->aBandas.size()) << f.constData();
        TIni ini2;
        // A second TIni loaded from the same bytes must read back the new title, so the rewrite
        // survives the round trip.
        ini2.fromBytes(ini.toBytes());
        EXPECT_EQ(ini2.leerTexto(QStringLiteral("UserSection"), QStringLiteral("TITULO")), QStringLiteral("Nuevo título"));
    }
    // The ticket layout uses roll paper 80 mm wide.
    const auto d = TDisenoInforme::leerFichero(DISENOSINICIALES(QStringLiteral("ticket_Ticket.lst")));
    ASSERT_TRUE(d.has_value());
    EXPECT_TRUE(d->lRollo());
    EXPECT_DOUBLE_EQ(d->papel.width(), 80);
}

// A5 is 148 × 210 mm. With 10 mm margins and 12 + 6 + 6 mm of header, table header and footer, at
// most (190 − 24) / 5 = 33 lines of 5 mm fit on a page, so 500 lines need well over 10 pages.
TEST(TMotorInforme, CadaLineaUnaVezAunqueLasPaginasSeLlenen)
{
    // 500 lines of 5 mm on A5 pages with a header and a footer.
    auto d = disenoLeido(kCabecera + QStringLiteral(
                                    "Tipo=lista\nPapel=A5\nMargenes=10,10,10,10\n"
                                    "[Banda CabeceraPagina]\nAlto=12\nTexto=pos=0,0,100,6 valor=\"'CABECERA'\"\n"
                                    "[Banda CabeceraTabla]\nAlto=6\nTexto=pos=0,0,100,5 valor=\"'TITULOS'\"\n"
                                    "[Banda Linea]\nAlto=5\nTexto=pos=0,0,60,5 valor=\"OMEMQUERY.linea\"\n"
                                    "[Banda PiePagina]\nAlto=6\nTexto=pos=0,0,100,5 valor=\"'Pag ' + STR(PAGINA(),3)\"\n"));
    TMotorInforme m(d);
    TSalidaMemoria s;
    m.empezar(&s, nullptr);
    ASSERT_EQ(imprimirLista(m, 500), 0);
    ASSERT_TRUE(s.lTerminada);
    ASSERT_GT(s.aPaginas.size(), 10);

    QStringList aLineas;
    // Only record texts start with 'L'. The other texts are CABECERA, TITULOS and "Pag …".
    for (const QString& t : s.textos())
        if (t.startsWith(u'L'))
            aLineas << t;
    ASSERT_EQ(aLineas.size(), 500);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(aLineas.at(i), QStringLiteral("L%1").arg(i + 1, 4, 10, QChar(u'0')));

    // Every page: its header, its table header, its footer, nothing past the footer.
    const double nFondo = d->papel.height() - d->margenes.bottom();
    for (const TPaginaInforme& p : s.aPaginas) {
        QStringList t;
        for (const TElementoPagina& e : p.aElementos) {
            t << e.cTexto;
            EXPECT_LE(e.r.bottom(), nFondo + 0.001) << "página " << p.nNumero;
        }
        EXPECT_EQ(t.count(QStringLiteral("CABECERA")), 1);
        EXPECT_EQ(t.count(QStringLiteral("TITULOS")), 1);
        // arg with width 3 right-aligns the number, so page 7 gives "Pag   7", the same as
        // STR(PAGINA(),3) in the footer.
        EXPECT_TRUE(t.contains(QStringLiteral("Pag %1").arg(p.nNumero, 3))) << p.nNumero;
    }
    // The count is 500 records, not the number of print attempts, even though many records were
    // retried.
    EXPECT_EQ(m.lineasImpresas(), 500);
}

TEST(TMotorInforme, UnaLineaMasAltaQueLaPaginaSeCortaYNoDetieneElListado)
{
    // A wrapping text far taller than an A6 page: cut at the page end, then the rest goes on.
    auto d = disenoLeido(kCabecera + QStringLiteral("Tipo=lista\nPapel=A6\nMargenes=5,5,5,5\n"
                                               "[Banda Linea]\nAlto=5\nTexto=pos=0,0,40,5 ajuste=si valor=\"OMEMQUERY.linea\"\n"));
    TMotorInforme m(d);
    TSalidaMemoria s;
    m.empezar(&s, nullptr);
    // 20000 characters wrapped in a 40 mm wide box need far more height than an A6 page (105 × 148
    // mm) offers.
    const QString cLarga = QString(20000, u'x');
    int nLlamadas = 0;
    const int r = imprimirLista(m, 3, QStringLiteral("OMEMQUERY"), [&](int i) {
        ++nLlamadas;
        if (i == 2)
            m.definir(QStringLiteral("OMEMQUERY.linea"), TValor(cLarga));
    });
    EXPECT_EQ(r, 0);
    // The hook ran for all three records, so the tall record did not end the loop.
    EXPECT_EQ(nLlamadas, 3);
    const QStringList t = s.textos();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t.at(0), QStringLiteral("L0001"));
    // The element keeps the whole text; the cut is expressed by its clip rectangle, not by
    // shortening the string.
    EXPECT_EQ(t.at(1), cLarga);
    EXPECT_EQ(t.at(2), QStringLiteral("L0003"));
    // The long line is clipped to its page and the third line is on the next one.
    ASSERT_EQ(s.aPaginas.size(), 3);
    const TElementoPagina& e = s.aPaginas.at(1).aElementos.at(0);
    EXPECT_FALSE(e.rRecorte.isNull());
    // 148 − 5 = 143 mm is the page height minus the bottom margin.
    EXPECT_LE(e.rRecorte.bottom(), 148 - 5 + 0.001);
}

// With n = 1…5 and families A A B C C, fam restarts with each family: A = 1 + 2 = 3, B = 3, C = 4
// + 5 = 9. The total never restarts: 15. STR(x, 4) pads to four characters, so 3 gives "   3".
TEST(TMotorInforme, GruposSumasYPies)
{
    auto d = disenoLeido(kCabecera + QStringLiteral(
                                    "Tipo=lista\nPapel=A4\n"
                                    "[Sumas]\nSuma=nombre=fam valor=\"OMEMQUERY.n\" reinicio=grupo\nSuma=nombre=total valor=\"OMEMQUERY.n\"\n"
                                    "[Banda CabeceraGrupo]\nClave=OMEMQUERY.familia\nAlto=5\nTexto=pos=0,0,50,5 valor=\"'G ' + OMEMQUERY.familia\"\n"
                                    "[Banda Linea]\nAlto=5\nTexto=pos=0,0,50,5 valor=\"OMEMQUERY.linea\"\n"
                                    "[Banda PieGrupo]\nClave=OMEMQUERY.familia\nAlto=5\nTexto=pos=0,0,50,5 valor=\"'F ' + OMEMQUERY.familia + STR(SUMA.fam, 4)\"\n"
                                    "[Banda Linea]\nDatos=OMEM_RUPTURA\nAlto=5\nTexto=pos=0,0,50,5 valor=\"'R ' + OMEM_RUPTURA.texto\"\n"
                                    "[Banda PieTabla]\nAlto=5\nTexto=pos=0,0,50,5 valor=\"'T' + STR(SUMA.total, 4)\"\n"));
    TMotorInforme m(d);
    TSalidaMemoria s;
    m.empezar(&s, nullptr);
    const QStringList aFam = {QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                              QStringLiteral("C")};
    const int r = imprimirLista(m, 5, QStringLiteral("OMEMQUERY"), [&](int i) {
        m.definir(QStringLiteral("OMEMQUERY.familia"), TValor(aFam.at(i - 1)));
        // familia is already B here, yet "R aviso" comes before "F A   3": the group change only
        // takes effect when the OMEMQUERY record itself is printed.
        if (i == 3) { // a break row printed at once, between records
            m.definir(QStringLiteral("OMEM_RUPTURA.texto"), TValor(QStringLiteral("aviso")));
            EXPECT_EQ(m.imprimirCampos(QStringLiteral("OMEM_RUPTURA")), 0);
        }
        // A data set with no band of its own prints nothing.
        m.definir(QStringLiteral("OMEM_OTROS_DATOS.hora"), TValor(QStringLiteral("10:00:00")));
        // imprimirCampos still returns 0 for this data set, and the expected texts gain nothing
        // from it.
        EXPECT_EQ(m.imprimirCampos(QStringLiteral("OMEM_OTROS_DATOS")), 0);
    });
    ASSERT_EQ(r, 0);
    EXPECT_EQ(s.textos(), (QStringList{QStringLiteral("G A"), QStringLiteral("L0001"), QStringLiteral("L0002"),
                                       QStringLiteral("R aviso"), QStringLiteral("F A   3"), QStringLiteral("G B"),
                                       QStringLiteral("L0003"), QStringLiteral("F B   3"), QStringLiteral("G C"),
                                       QStringLiteral("L0004"), QStringLiteral("L0005"), QStringLiteral("F C   9"),
                                       QStringLiteral("T  15")}));
}

TEST(TMotorInforme, SumasDeCadaNivelDeGrupo)
{
    // Family and subfamily: the family sum runs across its subfamilies; a
    // sum without grupo= starts again with every subfamily.
    auto d = disenoLeido(kCabecera + QStringLiteral(
                                    "Tipo=lista\nPapel=A4\n"
                                    "[Sumas]\nSuma=nombre=fam valor=\"OMEMQUERY.n\" reinicio=grupo grupo=\"OMEMQUERY.familia\"\n"
                                    "Suma=nombre=sub valor=\"OMEMQUERY.n\" reinicio=grupo\n"
                                    "[Banda CabeceraGrupo]\nClave=OMEMQUERY.familia\nAlto=0\n"
                                    "[Banda CabeceraGrupo]\nClave=OMEMQUERY.familia + OMEMQUERY.sub\nAlto=0\n"
                                    "[Banda PieGrupo]\nClave=OMEMQUERY.familia + OMEMQUERY.sub\nAlto=5\n"
                                    "Texto=pos=0,0,50,5 valor=\"'S ' + OMEMQUERY.familia + OMEMQUERY.sub + STR(SUMA.sub, 3)\"\n"
                                    "[Banda PieGrupo]\nClave=OMEMQUERY.familia\nAlto=5\n"
                                    "Texto=pos=0,0,50,5 valor=\"'F ' + OMEMQUERY.familia + STR(SUMA.fam, 3)\"\n"));
    TMotorInforme m(d);
    TSalidaMemoria s;
    m.empezar(&s, nullptr);
    const QStringList aFam = QStringLiteral("A A A B B").split(u' ');
    const QStringList aSub = QStringLiteral("1 1 2 1 1").split(u' ');
    ASSERT_EQ(imprimirLista(m, 5, QStringLiteral("OMEMQUERY"),
                            [&](int i) {
                                m.definir(QStringLiteral("OMEMQUERY.familia"), TValor(aFam.at(i - 1)));
                                m.definir(QStringLiteral("OMEMQUERY.sub"), TValor(aSub.at(i - 1)));
                            }),
              0);
    QStringList aPies;
    for (const QString& t : s.textos())
        if (!t.startsWith(u'L'))
            aPies << t;
    // A1 = 1 + 2 = 3, A2 = 3, and family A = 6. B has a single subfamily, so B1 and B are both 4 +
    // 5 = 9. STR(x, 3) gives "  3".
    EXPECT_EQ(aPies, (QStringList{QStringLiteral("S A1  3"), QStringLiteral("S A2  3"), QStringLiteral("F A  6"),
                                  QStringLiteral("S B1  9"), QStringLiteral("F B  9")}));

    // A sum that names no group of the layout is refused.
    QString cError;
    // A grupo= key that no group band of the layout uses makes leer fail.
    EXPECT_FALSE(TDisenoInforme::leer((kCabecera + QStringLiteral("Tipo=lista\n[Sumas]\n"
                                                                 "Suma=nombre=x valor=\"1\" reinicio=grupo grupo=\"OMEMQUERY.otra\"\n"))
                                          .toUtf8(),
                                      &cError)
                     .has_value());
    EXPECT_TRUE(cError.contains(QStringLiteral("grupo sin bandas"))) << cError.toStdString();
}

TEST(TMotorInforme, SaltoDePaginaPorGrupoConElPieDeCadaDocumento)
{
    auto d = disenoLeido(kCabecera + QStringLiteral(
                                    "Tipo=lista\nPapel=A4\n"
                                    "[Banda CabeceraPagina]\nAlto=5\nTexto=pos=0,0,50,5 valor=\"'Doc ' + OMEMQUERY.familia\"\n"
                                    "[Banda CabeceraGrupo]\nClave=OMEMQUERY.familia\nSaltoPagina=si\nAlto=0\n"
                                    "[Banda Linea]\nAlto=5\nTexto=pos=0,0,50,5 valor=\"OMEMQUERY.linea\"\n"
                                    "[Banda PieGrupo]\nClave=OMEMQUERY.familia\nAlto=5\nTexto=pos=0,0,50,5 valor=\"'Fin ' + OMEMQUERY.familia\"\n"
                                    "[Banda PiePagina]\nAlto=5\nTexto=pos=0,0,50,5 valor=\"'Pie ' + OMEMQUERY.familia\"\n"));
    TMotorInforme m(d);
    TSalidaMemoria s;
    m.empezar(&s, nullptr);
    const QStringList aFam = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")};
    // The family is set before the first page opens, so the first page header reads "Doc 1".
    m.definir(QStringLiteral("OMEMQUERY.familia"), TValor(QStringLiteral("1")));
    ASSERT_EQ(imprimirLista(m, 3, QStringLiteral("OMEMQUERY"),
                            [&](int i) { m.definir(QStringLiteral("OMEMQUERY.familia"), TValor(aFam.at(i - 1))); }),
              0);
    ASSERT_EQ(s.aPaginas.size(), 2);
    QStringList p1, p2;
    for (const TElementoPagina& e : s.aPaginas.at(0).aElementos)
        p1 << e.cTexto;
    for (const TElementoPagina& e : s.aPaginas.at(1).aElementos)
        p2 << e.cTexto;
    // Each page shows its own document in header, footer and group footer.
    EXPECT_EQ(p1, (QStringList{QStringLiteral("Doc 1"), QStringLiteral("L0001"), QStringLiteral("L0002"),
                               QStringLiteral("Fin 1"), QStringLiteral("Pie 1")}));
    EXPECT_EQ(p2, (QStringList{QStringLiteral("Doc 2"), QStringLiteral("L0003"), QStringLiteral("Fin 2"),
                               QStringLiteral("Pie 2")}));
}

TEST(TMotorInforme, RolloCreceConElContenido)
{
    // Margins run left, top, right, bottom (the label test's x = 5 and y = 10 confirm this), so
    // the top margin here is 4 and the bottom margin 6.
    auto d = disenoLeido(kCabecera + QStringLiteral("Tipo=lista\nPapel=rollo 80\nMargenes=4,4,4,6\n"
                                               "[Banda CabeceraPagina]\nAlto=10\n"
                                               "[Banda Linea]\nAlto=4\nTexto=pos=0,0,70,4 valor=\"OMEMQUERY.linea\"\n"
                                               "[Banda PieTabla]\nAlto=8\n"));
    // A short list and a long one both stay on a single page whose height follows the content.
    for (int n : {3, 200}) {
        TMotorInforme m(d);
        TSalidaMemoria s;
        m.empezar(&s, nullptr);
        ASSERT_EQ(imprimirLista(m, n), 0);
        ASSERT_EQ(s.aPaginas.size(), 1) << n;
        EXPECT_DOUBLE_EQ(s.aPaginas.first().tamano.width(), 80);
        // For n = 3: 4 top + 10 header + 12 lines + 8 table footer + 6 bottom = 40 mm; for n = 200
        // the total is 828 mm.
        EXPECT_DOUBLE_EQ(s.aPaginas.first().tamano.height(), 4 + 10 + n * 4 + 8 + 6) << n;
        EXPECT_EQ(s.textos().size(), n);
    }
}

TEST(TMotorInforme, EtiquetasEnLaHojaDesdeLaPrimeraPosicion)
{
    auto d = disenoLeido(kCabecera + QStringLiteral("Tipo=etiqueta\nPapel=A4\nMargenes=5,10,5,10\n"
                                               "[Etiqueta]\nAncho=60\nAlto=30\nColumnas=3\nFilas=2\nSeparacionH=5\nSeparacionV=2\n"
                                               "[Banda Etiqueta]\nTexto=pos=1,1,50,5 valor=\"OMEMQUERY.linea\"\n"));
    TMotorInforme m(d);
    TSalidaMemoria s;
    // The third argument skips that many label positions on the first sheet.
    m.empezar(&s, nullptr, 4); // positions 1 to 4 of the first sheet were used
    for (int i = 1; i <= 5; ++i) {
        m.definir(QStringLiteral("OMEMQUERY.linea"), TValor(QString::number(i)));
        // Each imprimir call with the data-set name places one label in the next free position.
        ASSERT_EQ(m.imprimir(QStringLiteral("OMEMQUERY")), 0);
    }
    ASSERT_EQ(m.terminar(), 0);
    ASSERT_EQ(s.aPaginas.size(), 2);
    // Sheet 1: positions 5 and 6 (second row); sheet 2: positions 1 to 3.
    const auto& p1 = s.aPaginas.at(0).aElementos;
    ASSERT_EQ(p1.size(), 2);
    // Positions run along rows of three, so position 5 is row 2, column 2: x = 5 + (60 + 5) + 1 =
    // 71 and y = 10 + (30 + 2) + 1 = 43. Position 6 adds another 65 to x.
    EXPECT_EQ(p1.at(0).r.topLeft(), QPointF(5 + 65 + 1, 10 + 32 + 1));
    EXPECT_EQ(p1.at(1).r.topLeft(), QPointF(5 + 130 + 1, 10 + 32 + 1));
    const auto& p2 = s.aPaginas.at(1).aElementos;
    ASSERT_EQ(p2.size(), 3);
    // After the second row is used, the next label starts a new sheet at the first position.
    EXPECT_EQ(p2.at(0).r.topLeft(), QPointF(5 + 1, 10 + 1));
    EXPECT_EQ(p2.at(2).cTexto, QStringLiteral("5"));
    EXPECT_EQ(m.etiquetasImpresas(), 5);
}

TEST(TMotorInforme, CancelarTerminaElTrabajo)
{
    auto d = disenoLeido(kCabecera + QStringLiteral("Tipo=lista\n[Banda Linea]\nAlto=5\nTexto=pos=0,0,50,5 valor=\"OMEMQUERY.linea\"\n"));
    TMotorInforme m(d);
    TSalidaMemoria s;
    m.empezar(&s, nullptr);
    ASSERT_EQ(m.imprimir(), 0);
    m.definir(QStringLiteral("OMEMQUERY.linea"), TValor(QStringLiteral("x")));
    ASSERT_EQ(m.imprimirCampos(), 0);
    // After cancelar every later call returns CANCELADO, and the output is still closed and marked
    // as cancelled.
    m.cancelar();
    EXPECT_EQ(m.imprimirCampos(), TMotorInforme::CANCELADO);
    EXPECT_EQ(m.imprimir(), TMotorInforme::CANCELADO);
    EXPECT_EQ(m.finCampos(), TMotorInforme::CANCELADO);
    EXPECT_EQ(m.terminar(), TMotorInforme::CANCELADO);
    EXPECT_TRUE(s.lTerminada);
    EXPECT_TRUE(s.lCancelada);
}

TEST(TMotorInforme, ValoresQueFallanSeAnotanYNoDetienen)
{
    // A field that does not exist and an image URL are each noted as errors while the listing goes
    // on.
    auto d = disenoLeido(kCabecera + QStringLiteral("Tipo=lista\n[Banda Linea]\nAlto=5\n"
                                               "Texto=pos=0,0,50,5 valor=\"OMEMQUERY.noexiste\"\n"
                                               "Texto=pos=50,0,50,5 valor=\"OMEMQUERY.linea\"\n"
                                               "Imagen=pos=0,0,10,10 valor=\"'http://ejemplo.invalid/logo.png'\"\n"));
    TMotorInforme m(d);
    TSalidaMemoria s;
    m.empezar(&s, nullptr);
    ASSERT_EQ(imprimirLista(m, 2), 0);
    EXPECT_TRUE(s.textos().contains(QStringLiteral("L0002")));
    // aErrores collects the messages. The missing field's name and "no local" for the URL image
    // both appear, while L0002 still prints.
    EXPECT_TRUE(m.aErrores().join(u'\n').contains(QStringLiteral("OMEMQUERY.noexiste")));
    EXPECT_TRUE(m.aErrores().join(u'\n').contains(QStringLiteral("no local")));
}
