/*
 * Builds the supplier invoice page on top of the shared purchase page: header extras, the lines
 * grid and buttons, then pages for due dates, payments, the expense split and journal entries. Due
 * dates get their own datasets, grid and adapter, stored in the TFormDoc pointers before
 * enlazarDoc binds the controller. refrescarVista, called by the shared page after moves and
 * saves, recomputes the invoiced mark, the pending text, the payments list and the entries.
 * facturarAlbaranes fills a TGenFacpro from the new invoice's header, lets a dialog generate the
 * invoice and then reopens the page on it.
 */
#include "purchasing/forms/TFormFacpro.h"

#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "documents/TColLineas.h"
#include "documents/TZorvLineas.h"
#include "documents/forms/TVistaAsientos.h"
#include "documents/forms/TZorvLineasQt.h"
#include "purchasing/TGenFacpro.h"
#include "purchasing/forms/TFormScanCompras.h"
#include "ui/TBrowse.h"
#include "ui/TComboBox.h"
#include "ui/TEdit.h"
#include "ui/TfrmPadreFicha2.h"

#include <QLabel>
#include <QPushButton>

TFormFacpro::TFormFacpro(TfrmPadreFicha2* oPagina)
    : TFormDocCompra(oPagina, QStringLiteral("facpro"), QStringLiteral("tipodoc,seriefac,numfac"),
                     QStringLiteral("pantFraCompra"), DLG_SCANFACPRO)
{
}

TFormFacpro::~TFormFacpro()
{
    // The controller is reset first, ahead of the due-date adapter; left to member order the
    // adapter, declared later, would go first.
    oMant.reset();
    oGridVtosQt.reset();
}

void TFormFacpro::CreateForm()
{
    crearCabecera(QStringLiteral("seriefac"), QStringLiteral("numfac"), QStringLiteral("Nº Factura:"));
    campo(oPagina1, QStringLiteral("F. Registro:"), QStringLiteral("freg"), 330, 108, 90, 110);
    lista(oPagina1, QStringLiteral("Operación:"), QStringLiteral("tipofpr"), TIPOS_FPR, 4, 108, 80, 226);
    crearLineas({{"codart", QStringLiteral("Código"), 100, true},
                 {"alm", QStringLiteral("Alm"), 36, true},
                 {"concepto", QStringLiteral("Descripción"), 200, true},
                 {"cantidad", QStringLiteral("Cantidad"), 80, true},
                 {"servido", QStringLiteral("Servido"), 70, false},
                 {"dto", QStringLiteral("Dto"), 50, true},
                 {"precio", QStringLiteral("Precio"), 80, true},
                 {"precioii", QStringLiteral("Precio II"), 80, true},
                 {"iva", QStringLiteral("IVA"), 50, true},
                 {"tlineaii", QStringLiteral("Total II"), 90, false},
                 {"tlinea", QStringLiteral("Total"), 90, false},
                 {"seriealb", QStringLiteral("S.Alb"), 44, false},
                 {"numalb", QStringLiteral("Nº Alb"), 60, false},
                 {"linea", QStringLiteral("L.Alb"), 50, false},
                 {"sacogranel", QStringLiteral("Granel"), 50, false},
                 {"tipotara", QStringLiteral("T.Tara"), 50, false},
                 {"pesotara", QStringLiteral("Peso Tara"), 70, false},
                 {"transaccion", QStringLiteral("Transacción"), 120, false},
                 {"numlotei", QStringLiteral("Lote"), 100, false},
                 {"numlotep", QStringLiteral("Lote Prov."), 100, false},
                 {"fcaduca", QStringLiteral("Caducidad"), 90, false},
                 {"fechamov", QStringLiteral("Fecha"), 90, false},
                 {"codigoclipro", QStringLiteral("Proveedor"), 80, false},
                 {"unidades", QStringLiteral("Uds."), 60, true}},
                240);
    oBtnFacturar = boton(QStringLiteral("F8\nFacturar Albaranes"), 4, 190);
    oBtnImprimir = boton(QStringLiteral("Imprimir\nFactura"), 200, 140);
    // These labels sit on the button row, 4 pixels below nYBotones_, so they need crearLineas to
    // have set it.
    oFacturado = Colocar(new QLabel(TEXTO_FACTURADO), 350, nYBotones_ + 4, 170, 40, oPagina1);
    oFacturado->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold; font-size: 18px;"));
    oPendiente = Colocar(new QLabel, 526, nYBotones_ + 4, 246, 40, oPagina1);

    // Due dates.
    QWidget* pv = pagina(QStringLiteral("&2. Vencimientos"));
    // Due dates and payment history have their own datasets on the page's connection, opened here
    // rather than by crearLineas.
    oDsVtos = std::make_unique<TMySQLdataset>(conexion(), QStringLiteral("vencimientos"));
    oDsVtos->Open();
    oDsPagos = std::make_unique<TMySQLdataset>(conexion(), QStringLiteral("histcobpag"));
    oDsPagos->Open();
    oGridVtos = std::make_unique<TZorvLineas>(oDsVtos->aFieldsInfo());
    oGridVtos->cNameLineas = QStringLiteral("vtosFacpro");
    // ptsvto validates, ccaja and tipocobr offer a search, and the paid and pending amounts are
    // read-only.
    oGridVtos->aPropColumns = {TPropColumna(QStringLiteral("nvto")),
                               TPropColumna(QStringLiteral("fvto")),
                               // Due amounts at the cent, in the documents' total mask.
                               TPropColumna(QStringLiteral("ptsvto"), MASC_TOTAL_DOC, QStringLiteral("validPtsvto")),
                               TPropColumna(QStringLiteral("ptscobra"), MASC_TOTAL_DOC, QString(), true, false),
                               TPropColumna(QStringLiteral("ptspend"), MASC_TOTAL_DOC, QString(), true, false),
                               TPropColumna(QStringLiteral("ccaja"), QVariant(), QStringLiteral("BuscaCajaBanco")),
                               TPropColumna(QStringLiteral("tipocobr"), QVariant(), QStringLiteral("BuscaFpago")),
                               TPropColumna(QStringLiteral("descobro")),
                               TPropColumna(QStringLiteral("numdoc"))};
    oBrwVtos = Colocar(new TBrowse, 4, 6, 772, 300, pv);
    for (const auto& [c, t, n] : {std::tuple{"nvto", "Nº", 40}, std::tuple{"fvto", "Vencimiento", 100},
                                  std::tuple{"ptsvto", "Importe", 100}, std::tuple{"ptscobra", "Pagado", 100},
                                  std::tuple{"ptspend", "Pendiente", 100}, std::tuple{"ccaja", "Caja/Banco", 100},
                                  std::tuple{"tipocobr", "Tipo", 50}, std::tuple{"descobro", "Concepto pago", 160},
                                  std::tuple{"numdoc", "Nº Documento", 120}})
        oBrwVtos->AddColumn(QString::fromUtf8(t), QString::fromLatin1(c), n);
    QWidget* pp = pagina(QStringLiteral("&3. Pagos"));
    oBrwPagos = Colocar(new TBrowse, 4, 6, 772, 300, pp);

    // The expense split, as the final check left it.
    QWidget* pg = pagina(QStringLiteral("  Cuentas Compras/Gastos  "));
    for (int i = 1; i <= 6; ++i) {
        const int y = 10 + (i - 1) * 36;
        // Six read-only rows show fields cgasto1..6, impg1..6 and ivacgasto1..6, 36 pixels apart:
        // row 3 is at y 82.
        campo(pg, QStringLiteral("Cuenta %1:").arg(i), QStringLiteral("cgasto%1").arg(i), 4, y, 80, 110)
            ->setReadOnly(true);
        campo(pg, QStringLiteral("Importe:"), QStringLiteral("impg%1").arg(i), 210, y, 60, 110)->setReadOnly(true);
        campo(pg, QStringLiteral("% IVA:"), QStringLiteral("ivacgasto%1").arg(i), 390, y, 50, 60)->setReadOnly(true);
    }
    QWidget* pa = pagina(QStringLiteral("&5. Asientos"));
    oAsientos = Colocar(new TVistaAsientos, 4, 6, 772, 300, pa);

    // The due-date pointers are set before enlazarDoc so they are in place when it binds.
    oSQLvencimientos = oDsVtos.get();
    oSQLhistcobpag = oDsPagos.get();
    oLineasVto = oGridVtos.get();
    oGridVtosQt = std::make_unique<TZorvLineasQt>(oBrwVtos, oGridVtos.get());
    oMant = std::make_unique<TMantFacpro>(this);
    // The number field's exit check is the controller's invoice-number validation.
    enlazarDoc(oMant.get(), QStringLiteral("seriefac"), QStringLiteral("numfac"), [this] { return oMant->validNumFra(); });
    connect(oBtnFacturar, &QPushButton::clicked, this, [this] { facturarAlbaranes(); });
    connect(oBtnImprimir, &QPushButton::clicked, this, [this] { oMant->imprimirFra(); });
    // A new invoice moving to its due dates sees them made.
    connect(oPaginas, &QTabWidget::currentChanged, this, [this](int n) {
        // On tabs 1 and 2, a new invoice whose controller asks for due dates gets its totals
        // checked and its due dates generated on each visit.
        if ((n == 1 || n == 2) && oDs->lAppend && oMant->isOnGenerarVtos()) {
            oMant->checkCalculo();
            oMant->generaVtos();
        }
    });
    // Runs OnSkip and the first refrescarVista once everything is bound.
    consultar();
}

bool TFormFacpro::tecla(int nTecla)
{
    if (nTecla == Qt::Key_F8) {
        // F8 goes through the button, so the key and the click share one path.
        oBtnFacturar->click();
        return true;
    }
    return false;
}

void TFormFacpro::refrescarVista()
{
    // Nothing to refresh until the controller exists.
    if (!oMant)
        return;
    const QString cSerie = oDs->get(QStringLiteral("seriefac")).toTexto();
    const qint64 nNumero = oDs->get(QStringLiteral("numfac")).toDecimal().toLongLong();
    // A record counts only when it is saved with a positive number; a new or unnumbered one hides
    // the mark, clears the pending text and shows no entries.
    const bool lHay = nNumero > 0 && !oDs->lAppend;
    // The invoiced mark needs the controller's check by series and number.
    oFacturado->setVisible(lHay && oMant->isFacturado(cSerie, nNumero));
    const QString cPend = lHay ? oMant->textoPendiente() : QString();
    oPendiente->setText(cPend);
    // Green when fully paid, dark red otherwise, including when empty.
    oPendiente->setStyleSheet(cPend == TEXTO_PAGADO ? QStringLiteral("color: green; font-weight: bold;")
                                                    : QStringLiteral("color: #b00000;"));
    QList<QVariantList> aPagos;
    const QString cMascara = EMPRESADOC().DevMasc(MASC_TOTAL_DOC);
    auto importe = [&cMascara](const TDecimal& n) { return TRANSFORMNUM(n, cMascara).trimmed(); };
    // Only history rows with a non-zero paid amount become payment lines.
    for (const TFila& f : oDsPagos->oMemDataReg.aData()) {
        // Field numbers from nFieldByName start at 1 and row values at 0, hence the minus one:
        // field 3 reads value 2.
        auto v = [&](const char* c) { return f.value(oDsPagos->nFieldByName(QString::fromLatin1(c)) - 1); };
        if (!v("ptscobra").toDecimal().isZero())
            aPagos << QVariantList{v("nvto").toDecimal().toLongLong(), importe(v("ptsvto").toDecimal()),
                                   v("fechacob").toFecha(), importe(v("ptscobra").toDecimal()),
                                   v("ccaja").toTexto(), v("observa").toTexto(), v("document").toTexto()};
    }
    // The payments grid is rebuilt from scratch on every refresh, columns included.
    oBrwPagos->ClearColumns();
    oBrwPagos->setArray({QStringLiteral("Nº"), QStringLiteral("Importe"), QStringLiteral("Fecha Pago"),
                         QStringLiteral("Importe pagado"), QStringLiteral("Caja/Banco"), QStringLiteral("Observaciones"),
                         QStringLiteral("Documento")},
                        aPagos);
    oBrwPagos->columnasDeFuente(120);
    oAsientos->mostrar(lHay ? oMant->asientos() : QList<TFilaAsiento>());
}

bool TFormFacpro::facturarAlbaranes()
{
    // Returns false without a message when the record is not new or has no supplier.
    if (!oDs->lAppend)
        return false;
    const QString cProv = oMant->cab(QStringLiteral("codigop")).toTexto().trimmed();
    // Only for a new invoice with its supplier.
    if (cProv.isEmpty())
        return false;
    const QString cNumero = oMant->cab(QStringLiteral("nfacpr")).toTexto().trimmed();
    // A supplier invoice number already used for this supplier stops the run before any dialog
    // opens.
    if (!cNumero.isEmpty() && oMant->isExistNumFraProvee(cNumero, cProv)) {
        MSGSTOP(MSG_NFACPR_EXISTE, TIT_IMPOSIBLE_GUARDAR);
        return false;
    }
    TGenFacpro oGen(conexion());
    oGen.codigo_proveedor = cProv;
    // Through these two helpers, header text is trimmed and numbers are read as integers.
    auto t = [this](const char* c) { return oMant->cab(QString::fromLatin1(c)).toTexto().trimmed(); };
    auto n = [this](const char* c) { return oMant->cab(QString::fromLatin1(c)).toDecimal().toInt(); };
    TDatosFraCompra& f = oGen.oFra;
    f.seriefac = t("seriefac");
    f.nfacpr = cNumero;
    f.tipofpr = t("tipofpr");
    f.fpago = t("fpago");
    f.document = t("document");
    f.freg = oMant->cab(QStringLiteral("freg")).toFecha();
    f.ffacpr = oMant->cab(QStringLiteral("ffacpr")).toFecha();
    f.nvenci = n("nvenci");
    f.dias1 = n("dias1");
    f.dias2 = n("dias2");
    f.codigop = cProv;
    f.rsocialp = t("rsocialp");
    f.direccip = t("direccip");
    f.poblacip = t("poblacip");
    f.cpostalp = t("cpostalp");
    f.provincp = t("provincp");
    f.cifp = t("cifp");
    // The invoice number currently in the header is handed over as the one to generate.
    oGen.numFraGenerar = oMant->cab(QStringLiteral("numfac")).toDecimal().toLongLong();
    QVariantMap d{{QStringLiteral("gen"), QVariant::fromValue(&oGen)}};
    const int r = UI().dialogo(DLG_SELECALBPRO, d);
    // A non-positive lastNumfac means nothing was generated; the alert appears only when the
    // dialog reports it ran.
    if (oGen.lastNumfac <= 0) {
        if (d.value(QStringLiteral("ejecutado")).toBool())
            MSGALERT(MSG_GENERACION_CANCELADA, TITULO_ATENCION);
        return false;
    }
    Q_UNUSED(r);
    // The controller completes the generated invoice, then the page leaves edit and append state
    // without asking and reopens on the new record's id.
    return oMant->completarFacturaGenerada(oGen.lastSeriefac, oGen.lastNumfac, [this](qint64 nId) {
        // The invoice being entered was dropped without a question.
        oPadre->setLEdit(false);
        oPadre->lAppend = false;
        return oPadre->ConsultaId(nId);
    });
}
