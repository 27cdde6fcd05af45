// The small dialogs: access code, pick lists, kind picker, notes, rich text,
// and the multi-row selection of grids.
#include "support/GuionPrueba.h"
#include "base/TClaveAcceso.h"
#include "ui/AyudaUI.h"
#include "ui/TBrowse.h"
#include "ui/TBrowseSelect.h"
#include "ui/TDialogosPequenos.h"
#include "ui/TFormFpago.h"
#include "ui/TFormNotas.h"
#include "ui/TFormPideClave.h"
#include "ui/TFormRTF.h"
#include "ui/TFormScanMini.h"
#include "ui/TInterfazQt.h"
#include "ui/TRtf.h"
#include "ui/TTeclados.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>
#include <sodium.h>

#include <gtest/gtest.h>

namespace {

// Builds a libsodium password-hash string of the code's UTF-8 bytes, using the minimum work and
// memory limits so the tests stay fast.
QString hashDe(const QString& c)
{
    // sodium_init returns 1 when already initialised and a negative value only on failure, so any
    // value of 0 or more is accepted.
    EXPECT_GE(sodium_init(), 0);
    // crypto_pwhash_STRBYTES has room for the whole hash string and its terminating zero.
    char h[crypto_pwhash_STRBYTES];
    const QByteArray b = c.toUtf8();
    EXPECT_EQ(crypto_pwhash_str(h, b.constData(), static_cast<unsigned long long>(b.size()),
                                crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN),
              0);
    return QString::fromLatin1(h);
}

} // namespace

TEST(Clave, CodigoTecleadoContraElGuardado)
{
    const QString h = hashDe(QStringLiteral("1234"));
    struct Caso {
        QString tecleada, esperada;
        bool ok;
    };
    // Typed codes are trimmed before checking. Against a hash they are verified. Against a plain
    // stored code both sides are compared after trimming. An empty entry is never accepted, and a
    // malformed hash refuses every entry.
    const QList<Caso> casos{
        {QStringLiteral("1234"), h, true},
        {QStringLiteral(" 1234 "), h, true},
        {QStringLiteral("1235"), h, false},
        {QString(), h, false},
        {QStringLiteral("   "), h, false},
        {QStringLiteral("1234"), QStringLiteral("1234"), true}, // a code older data kept in the clear
        {QStringLiteral(" 1234 "), QStringLiteral("1234  "), true},
        {QStringLiteral("12345"), QStringLiteral("1234"), false},
        {QString(), QString(), false}, // an empty entry is refused even against an empty code
        {QStringLiteral("x"), QString(), false},
        {QStringLiteral("1234"), QStringLiteral("$argon2id$roto"), false},
        {h, h, false}, // the stored hash typed back is not the code
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CLAVEACEPTADA(c.tecleada, c.esperada), c.ok)
            << c.tecleada.toStdString() << " / " << c.esperada.left(12).toStdString();
}

TEST(Clave, PromptConTecladoPIN)
{
    const QString h = hashDe(QStringLiteral("4321"));
    struct Caso {
        const char* nombre;
        QString teclas; // "C" clears; "!" presses Cancelar instead of Aceptar
        int resultado;
        // Count expected from nMovimientos after the buttons are pressed: 12 when the code is
        // refused, 0 when it is accepted or cancelled.
        int movimientos;
    };
    const QList<Caso> casos{
        {"código correcto", QStringLiteral("4321"), IDOK, 0},
        {"código erróneo", QStringLiteral("4322"), IDCANCEL, 12},
        {"vacío", QString(), IDCANCEL, 12},
        {"borrado y tecleado de nuevo", QStringLiteral("9C4321"), IDOK, 0},
        {"cancelar", QStringLiteral("4321!"), IDCANCEL, 0},
    };
    for (const Caso& c : casos) {
        TFormPideClave d;
        d.claveToCheck = h;
        d.inicializar();
        // With no title given, the prompt shows TITULO_DEFECTO.
        EXPECT_EQ(d.oPrompt->text(), TFormPideClave::TITULO_DEFECTO);
        // Only the keypad writes in the entry.
        EXPECT_EQ(d.oEntrada->focusPolicy(), Qt::NoFocus);
        bool lCancelar = false;
        // Each character presses the keypad button of that label, so "9C4321" types 9, clears, and
        // leaves "4321".
        for (QChar k : c.teclas) {
            if (k == u'!') {
                lCancelar = true;
                continue;
            }
            QPushButton* b = d.oTeclado->tecla(QString(k));
            ASSERT_NE(b, nullptr);
            b->click();
        }
        // The entry text is checked only for cases that finish by typing the right code and are
        // not cancelled.
        if (!c.teclas.isEmpty() && !lCancelar && c.teclas.endsWith(QStringLiteral("4321"))) {
            EXPECT_EQ(d.oEntrada->text(), QStringLiteral("4321")) << c.nombre;
        }
        (lCancelar ? d.oBtnCancelar : d.oBtnAceptar)->click();
        EXPECT_EQ(d.result(), c.resultado) << c.nombre;
        EXPECT_EQ(d.nMovimientos(), c.movimientos) << c.nombre;
        // A refused code empties the entry; pressing Cancelar leaves it as typed.
        if (c.resultado == IDCANCEL && !lCancelar) {
            EXPECT_TRUE(d.oEntrada->text().isEmpty()) << c.nombre;
        }
    }
}

TEST(Clave, PromptPorElPuerto)
{
    // Registration lets TInterfazQt::dialogo build these dialogs from their names.
    REGISTRARDIALOGOSPEQUENOS();
    TInterfazQt oQt;
    // The lambda drives the modal dialog once it opens; the returned flag is checked afterwards to
    // show the lambda actually ran.
    auto lHecho = ALABRIRMODAL([](QWidget* w) {
        auto* d = qobject_cast<TFormPideClave*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->oPrompt->text(), QStringLiteral("Clave del encargado"));
        for (const char* k : {"2", "0", "2", "4"})
            d->oTeclado->tecla(QString::fromLatin1(k))->click();
        d->oBtnAceptar->click();
    });
    // "titulo" becomes the prompt text and "clave" the stored hash the typed code is checked
    // against.
    QVariantMap datos{{QStringLiteral("titulo"), QStringLiteral("Clave del encargado")},
                      {QStringLiteral("clave"), hashDe(QStringLiteral("2024"))}};
    EXPECT_EQ(oQt.dialogo(DLG_PIDECLAVE, datos), IDOK);
    EXPECT_TRUE(*lHecho);
}

TEST(SeleccionRejilla, MarcarYDesmarcarFilas)
{
    TBrowse b;
    b.AddColumn(QStringLiteral("Nº"), QStringLiteral("n"));
    b.setArray({QStringLiteral("n")}, {{1}, {2}, {3}, {4}});
    int nRefrescos = 0;
    // The callback counts grid refreshes; building the selection already refreshes once.
    TBrowseSelect s(&b, [&nRefrescos] { ++nRefrescos; });
    EXPECT_EQ(nRefrescos, 1);
    // Rows are numbered from 1: aSelect holds one flag per row, while 0 and 5 are outside the four
    // rows and never selected.
    s.resetSelect();
    EXPECT_EQ(s.aSelect, QList<bool>(4, false));
    EXPECT_TRUE(s.aSelectedRows.isEmpty());

    s.select(1);
    s.select(3);
    const QList<int> antes = s.aSelectedRows;
    s.select(2);
    s.select(2); // twice: unselected, and the list as before
    EXPECT_FALSE(s.isSelect(2));
    EXPECT_EQ(s.aSelectedRows, antes);
    s.select(1); // the last element takes its place
    EXPECT_EQ(s.aSelectedRows, QList<int>{3});
    EXPECT_TRUE(s.isSelect(3));
    EXPECT_FALSE(s.isSelect(0));
    EXPECT_FALSE(s.isSelect(5));
    b.GoTo(4);
    // With no argument, select toggles the grid's current row, here row 4.
    s.select();
    EXPECT_TRUE(s.isSelect(4));

    // Space and double click toggle the current row.
    b.GoTo(2);
    TECLA(&b, Qt::Key_Space);
    EXPECT_TRUE(s.isSelect(2));
    emit b.doubleClicked(b.currentIndex());
    EXPECT_FALSE(s.isSelect(2));

    s.selectAll();
    EXPECT_EQ(s.aSelect, QList<bool>(4, true));
    EXPECT_EQ(s.aSelectedRows, (QList<int>{1, 2, 3, 4}));
    // Eleven refreshes: one at construction, one for resetSelect, six select calls, the space key,
    // the double click and selectAll.
    EXPECT_EQ(nRefrescos, 11);
}

TEST(ListasElegir, TipoDeCobroConIntroYConEscape)
{
    const QStringList aTipos{QStringLiteral("E. Efectivo"), QStringLiteral("T. Tarjeta"), QStringLiteral("B. Banco")};
    {
        TFormFpago d(aTipos);
        ACTIVAR(&d);
        d.oBrowse->setFocus();
        d.oBrowse->GoTo(2);
        // Return accepts the current row: Value is the whole text, and its first letter is the
        // code of the payment kind.
        TECLA(d.oBrowse, Qt::Key_Return);
        EXPECT_EQ(d.result(), IDOK);
        EXPECT_EQ(d.Value, QStringLiteral("T. Tarjeta"));
        EXPECT_EQ(d.Value.left(1), QStringLiteral("T"));
    }
    {
        TFormFpago d(aTipos);
        ACTIVAR(&d);
        d.oBrowse->setFocus();
        d.oBrowse->GoTo(3);
        // Escape cancels and leaves Value empty even though row 3 was current.
        TECLA(d.oBrowse, Qt::Key_Escape);
        EXPECT_EQ(d.result(), IDCANCEL);
        EXPECT_TRUE(d.Value.isEmpty());
    }
}

TEST(ListasElegir, ListaDeDosYDeCincoColumnasPorElPuerto)
{
    REGISTRARDIALOGOSPEQUENOS();
    TInterfazQt oQt;
    struct Caso {
        QString dialogo;
        int nColumnas;
        int nTecla; // how the row is accepted
    };
    // DLG_SCANMINI shows 2 columns and is accepted with Return; DLG_SCANPEDIDOS shows 5 and, with
    // nTecla 0, is accepted by double click.
    for (const Caso& c : {Caso{DLG_SCANMINI, 2, Qt::Key_Return}, Caso{DLG_SCANPEDIDOS, 5, 0}}) {
        auto lHecho = ALABRIRMODAL([c](QWidget* w) {
            auto* d = qobject_cast<TFormScanMini*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->oArrayBrowse1->aCols().size(), c.nColumnas);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Seleccione"));
            d->oArrayBrowse1->setFocus();
            d->oArrayBrowse1->GoTo(2);
            if (c.nTecla)
                TECLA(d->oArrayBrowse1, c.nTecla);
            else
                emit d->oArrayBrowse1->doubleClicked(d->oArrayBrowse1->currentIndex());
        });
        // Only two headers are given, yet DLG_SCANPEDIDOS still shows 5 columns. The chosen row's
        // first cell " 02 " comes back trimmed in "valor", and its 1-based number in "fila", both
        // written into datos.
        QVariantMap datos{{QStringLiteral("titulo"), QStringLiteral("Almacenes")},
                          {QStringLiteral("cabeceras"), QStringList{QStringLiteral("Código"), QStringLiteral("Nombre")}},
                          {QStringLiteral("filas"), QVariantList{QVariantList{QStringLiteral("01  "), QStringLiteral("Central")},
                                                                  QVariantList{QStringLiteral(" 02 "), QStringLiteral("Tienda")}}}};
        EXPECT_EQ(oQt.dialogo(c.dialogo, datos), IDOK);
        EXPECT_TRUE(*lHecho);
        EXPECT_EQ(datos.value(QStringLiteral("valor")).toString(), QStringLiteral("02"));
        EXPECT_EQ(datos.value(QStringLiteral("fila")).toInt(), 2);
    }
    // Esc in the grid cancels.
    auto lHecho = ALABRIRMODAL([](QWidget* w) {
        auto* d = qobject_cast<TFormScanMini*>(w);
        ASSERT_NE(d, nullptr);
        TECLA(d->oArrayBrowse1, Qt::Key_Escape);
    });
    QVariantMap datos{{QStringLiteral("filas"), QVariantList{QVariantList{QStringLiteral("01")}}}};
    EXPECT_EQ(oQt.dialogo(DLG_SCANMINI, datos), IDCANCEL);
    // On cancel no "valor" key is added to datos.
    EXPECT_FALSE(datos.contains(QStringLiteral("valor")));
}

TEST(Notas, LongitudYConsulta)
{
    // 3000 characters show that nLen 0 puts no cap on the note.
    const QString cLargo(3000, u'x');
    struct Caso {
        const char* nombre;
        int nLen;
        bool lConsulta;
        QString tecleado;
        QString esperado;
    };
    // With nLen 10 only the first ten characters are kept, and accepting trims the surrounding
    // blanks.
    const QList<Caso> casos{
        {"sin límite", 0, false, cLargo, cLargo},
        {"límite de 10", 10, false, QStringLiteral("0123456789ABCDEF"), QStringLiteral("0123456789")},
        {"recortada al aceptar", 0, false, QStringLiteral("  hola  "), QStringLiteral("hola")},
    };
    for (const Caso& c : casos) {
        TFormNotas d;
        d.nLen = c.nLen;
        d.lConsulta = c.lConsulta;
        d.inicializar();
        d.oTexto->setFocus();
        d.oTexto->insertPlainText(c.tecleado);
        d.oBtnAceptar->click();
        EXPECT_EQ(d.result(), IDOK) << c.nombre;
        EXPECT_EQ(d.cNota, c.esperado) << c.nombre;
    }
    // Consultation: the text cannot change and "&Aceptar" still gives 1.
    TFormNotas d;
    d.cNota = QStringLiteral("Entregar por la mañana");
    d.lConsulta = true;
    d.inicializar();
    // In consultation mode the text is disabled, so the stored note comes back unchanged.
    EXPECT_FALSE(d.oTexto->isEnabled());
    d.oBtnAceptar->click();
    EXPECT_EQ(d.result(), IDOK);
    EXPECT_EQ(d.cNota, QStringLiteral("Entregar por la mañana"));
    // Cancel gives 2.
    TFormNotas d2;
    d2.inicializar();
    d2.oBtnCancelar->click();
    EXPECT_EQ(d2.result(), IDCANCEL);
}

TEST(EditorRTF, FormatoBarraYGuardado)
{
    TFormRTF d;
    // TEXTOARTF turns plain text into RTF; with text loaded, printing is enabled, while the empty
    // editor below has it disabled.
    d.setRtf(TEXTOARTF(QStringLiteral("hola mundo")));
    d.inicializar();
    EXPECT_TRUE(d.oBtnImprimir->isEnabled());
    QTextCursor c = d.oRich->textCursor();
    c.setPosition(0);
    // Selects the first four characters, "hola", before applying formats.
    c.setPosition(4, QTextCursor::KeepAnchor);
    d.oRich->setTextCursor(c);
    d.oBtnNegrita->click();
    EXPECT_TRUE(d.oBtnNegrita->isChecked());
    // Underline by style: the same style again takes it off.
    d.subrayar(QTextCharFormat::DotLine);
    EXPECT_EQ(d.oRich->currentCharFormat().underlineStyle(), QTextCharFormat::DotLine);
    EXPECT_TRUE(d.oBtnSubrayado->isChecked());
    d.subrayar(QTextCharFormat::DotLine);
    EXPECT_EQ(d.oRich->currentCharFormat().underlineStyle(), QTextCharFormat::NoUnderline);
    // Centering checks its alignment button and unchecks the left one, so only one alignment shows
    // as active.
    d.oBtnCentro->click();
    EXPECT_TRUE(d.oBtnCentro->isChecked());
    EXPECT_FALSE(d.oBtnIzquierda->isChecked());
    // Formatting changes are undoable, so the undo button is enabled.
    EXPECT_TRUE(d.oBtnDeshacer->isEnabled());

    // Moving into plain text: the tool bar follows.
    c.setPosition(7);
    d.oRich->setTextCursor(c);
    EXPECT_FALSE(d.oBtnNegrita->isChecked());

    d.oBtnGuardar->click();
    EXPECT_EQ(d.result(), IDOK);
    // Saving clears the selection before the RTF is stored in cTextRTF.
    EXPECT_FALSE(d.oRich->textCursor().hasSelection());
    EXPECT_EQ(RTFATEXTO(d.cTextRTF), QStringLiteral("hola mundo"));
    // \b and \qc are the RTF control words for bold and a centered paragraph, proving the formats
    // were saved, not just the text.
    EXPECT_TRUE(d.cTextRTF.contains("\\b")) << d.cTextRTF.toStdString();
    EXPECT_TRUE(d.cTextRTF.contains("\\qc")) << d.cTextRTF.toStdString();

    TFormRTF vacio;
    vacio.inicializar();
    EXPECT_FALSE(vacio.oBtnImprimir->isEnabled());
    // The font size list offers 18 entries.
    EXPECT_EQ(TFormRTF::tamanos().size(), 18);
}
