/*
 * Imports data from the previous DBF-based version. The source is a company folder found inside a
 * base folder, named after the current company's code. setCarpeta checks that folder and enables
 * the module group only when it exists. Each module button calls ejecutarModulo with its number,
 * which picks one TImportVantoraOld import and then reports the per-table results. Only the base
 * folder is stored, under PathExporta, and it is saved when the window closes. The installer
 * registers the menu action and a technician button that runs TImportArt.
 */
#include "exchange/forms/TFormImportVantoraOld.h"

#include "base/TIni.h"
#include "base/TInterfaz.h"
#include "base/TRutas.h"
#include "db/TQuery.h"
#include "exchange/TImportArt.h"
#include "exchange/TImportVantoraOld.h"
#include "shell/TDatosemp.h"
#include "shell/TFmenus.h"
#include "shell/TPublic.h"
#include "shell/forms/TAccionesMenuQt.h"
#include "shell/forms/TFormMenuBase.h"
#include "shell/forms/TFormMenuGestion.h"
#include "ui/TEdit.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace {

const QString SECCION_IMPORT = QStringLiteral("EXPORT");

// Button i runs module i+1. There are eleven entries, matching the constructor's loop bound.
const char* const aTextosModulos[] = {
    "   1.- Importar FICHAS",
    "   2.- Importar Contabilidad ( Asientos/Apuntes )",
    "   3.- Importar Cuentas Contables",
    "   4.- Importar VENTAS (Fras. Venta/Vtos/Hist)",
    "   5.- Importar Albaranes de Venta",
    "   6.- Importar Pedidos/Presupestos de Venta",
    "   7.- Importar COMPRAS (Fras. Compra/Vtos/Hist)",
    "   8.- Importar Albaranes de Compra",
    "   9.- Importar Pedidos/Presupuestos de Compra",
    "  10.- Importar Movimientos de Caja",
    "  11.- Importar series de facturas",
};

QString rutaAjustesImport()
{
    return RUTADATOS(TFormImportVantoraOld::FICHERO_AJUSTES);
}

QString codigoEmpresa()
{
    // Empty when there is no oP or no company data; setCarpeta then treats the folder as missing.
    return oP && oP->oDatosEmp ? oP->oDatosEmp->p_empact.trimmed() : QString();
}

} // namespace

TFormImportVantoraOld::TFormImportVantoraOld(TPGconnection* oCon, const QString& cPermiso, QWidget* oParent)
    : TForm(oParent, TITULO, 760, 620), oCon_(oCon)
{
    setObjectName(QStringLiteral("TFormImportVantoraOld"));
    auto* l = Colocar(new QLabel(QStringLiteral("Carpeta de las empresas Vantora 2000")), 10, 12, 290, 24);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    oCarpeta = Colocar(new TEdit(), 305, 12, 390, 24);
    oCarpeta->setReadOnly(true);
    oBtnCarpeta = Colocar(new QPushButton(QStringLiteral("...")), 700, 12, 40, 24);
    auto elegir = [this] {
        const QString c = QFileDialog::getExistingDirectory(this, QStringLiteral("Carpeta"), CARPETADIALOGO(oCarpeta->text()));
        if (!c.isEmpty())
            setCarpeta(c);
    };
    connect(oBtnCarpeta, &QPushButton::clicked, this, elegir);
    // F2 opens the same folder dialog as the "..." button.
    connect(new QShortcut(QKeySequence(Qt::Key_F2), this), &QShortcut::activated, this, elegir);

    oGrupo = Colocar(new QGroupBox(QStringLiteral("Importación por módulos")), 10, 48, 440, 520);
    // Buttons are spaced 44 pixels apart: the eleventh (i = 10) sits at y = 24 + 440 = 464 inside
    // the group.
    for (int i = 0; i < 11; ++i) {
        auto* b = Colocar(new QPushButton(QString::fromUtf8(aTextosModulos[i])), 10, 24 + i * 44, 420, 38, oGrupo);
        b->setStyleSheet(QStringLiteral("text-align: left; padding-left: 6px;"));
        connect(b, &QPushButton::clicked, this, [this, i] { ejecutarModulo(i + 1); });
        aModulos << b;
    }
    oBtnError1 = Colocar(new QPushButton(QStringLiteral("Error cobros 1 Negativos")), 470, 56, 270, 34);
    oBtnError2 = Colocar(new QPushButton(QStringLiteral("Error cobros Faltan EP")), 470, 96, 270, 34);
    // The two repairs are shown only in technician mode; whether they are enabled depends on the
    // permission letter.
    const bool lTecnico = oP && oP->lTecnico;
    oBtnError1->setVisible(lTecnico);
    oBtnError2->setVisible(lTecnico);
    // The second repair is module -10, a caja import called with true; the first calls
    // errorCobros1 directly.
    connect(oBtnError2, &QPushButton::clicked, this, [this] { ejecutarModulo(-10); });
    connect(oBtnError1, &QPushButton::clicked, this, [this] {
        TImportVantoraOld oImp(oCon_, oP ? oP->oDatosEmp.get() : nullptr);
        const int n = oImp.errorCobros1();
        oTexto->setText(n == 0 ? QStringLiteral("Ningún error encontrado")
                               : QStringLiteral("Arreglados ") + QString::number(n) + QStringLiteral(" cobros"));
    });
    Colocar(new QLabel(QStringLiteral("Mensajes de la importación")), 470, 150, 270, 24);
    oTexto = Colocar(new QLabel(), 470, 178, 270, 120);
    oTexto->setWordWrap(true);
    oTexto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    BotonCancelar(640, 580, 100, 30)->setText(QStringLiteral("&Salir"));

    const TIni oIni(rutaAjustesImport());
    // Runs before lSoloConsulta_ is set, so the permission block that follows must disable the
    // group again.
    setCarpeta(oIni.leerTexto(SECCION_IMPORT, QStringLiteral("PathExporta"), QStringLiteral("C:\\")));
    if (cPermiso.trimmed().toUpper() == u"C") {
        lSoloConsulta_ = true;
        oGrupo->setEnabled(false);
        oBtnError1->setEnabled(false);
        oBtnError2->setEnabled(false);
    }
}

TFormImportVantoraOld::~TFormImportVantoraOld() = default;

QString TFormImportVantoraOld::carpetaEmpresa() const
{
    // Looks for an entry named after the company code inside the absolute base folder and appends
    // '/'.
    return BUSCARFICHERO(QDir(RUTADATOS(cCarpeta_)).absolutePath(), codigoEmpresa()) + u'/';
}

void TFormImportVantoraOld::setCarpeta(const QString& cCarpeta)
{
    cCarpeta_ = cCarpeta;
    oCarpeta->setText(cCarpeta);
    // The group is enabled only when the company code is known and its folder is a directory.
    // Otherwise a message is shown, but the chosen folder is still kept and saved.
    const bool lExiste = !codigoEmpresa().isEmpty() && QFileInfo(carpetaEmpresa()).isDir();
    if (!lExiste)
        MSGINFO(QStringLiteral("No existe la carpeta de importación de la empresa [ ") + codigoEmpresa()
                + QStringLiteral(" ]"),
            TITULO_ATENCION);
    oGrupo->setEnabled(lExiste && !lSoloConsulta_);
}

bool TFormImportVantoraOld::ejecutarModulo(int n)
{
    TImportVantoraOld oImp(oCon_, oP ? oP->oDatosEmp.get() : nullptr);
    oImp.setPathDatos(carpetaEmpresa());
    oImp.bTexto = [this](const QString& c) {
        oTexto->setText(c);
        UI().procesarEventos();
    };
    bool lSoloApuntes = false;
    // Module 3 asks its question before the wait cursor appears; a yes limits the accounts to
    // those used in the entries.
    if (n == 3)
        lSoloApuntes = MSGYESNO(PREGUNTA_CUENTAS, QStringLiteral("Elija qué hacer"));
    // Disabled during the run because the progress callback processes events, so a second button
    // could be clicked meanwhile.
    oGrupo->setEnabled(false);
    WAITON(QStringLiteral("Importando..."));
    bool lOk = false;
    switch (n) {
    case 1: lOk = oImp.importFichas(); break;
    case 2: lOk = oImp.importConta(); break;
    case 3: lOk = oImp.importCC(lSoloApuntes); break;
    case 4: lOk = oImp.importFaccli(); break;
    case 5: lOk = oImp.importAlbcli(); break;
    case 6: lOk = oImp.importPrecli(); break;
    case 7: lOk = oImp.importFacpro(); break;
    case 8: lOk = oImp.importAlbpro(); break;
    case 9: lOk = oImp.importPedpro(); break;
    case 10: lOk = oImp.importMovcaja(); break;
    case 11: lOk = oImp.importseries(); break;
    case -10: lOk = oImp.importMovcaja(true); break;
    default: break;
    }
    WAITOFF();
    // Re-enabled for every run except read-only, without checking the folder again.
    oGrupo->setEnabled(!lSoloConsulta_);
    // One message with the counts (and the first errors) of every table.
    QStringList a;
    // Each result contributes its summary line and at most its first five errors, indented by
    // three spaces.
    for (const auto& r : oImp.aResultados) {
        a << r.texto();
        for (const QString& e : r.aErrores.mid(0, 5))
            a << QStringLiteral("   ") + e;
    }
    if (!a.isEmpty())
        MSGINFO(a.join(QStringLiteral("\r\n")), QStringLiteral("Resultado de la importación"));
    oTexto->setText(lOk ? QStringLiteral("Fin de la importación") : QStringLiteral("Importación no realizada"));
    return lOk;
}

void TFormImportVantoraOld::done(int r)
{
    TIni oIni(rutaAjustesImport());
    // Only the base folder is saved; the results are not kept.
    oIni.escribirTexto(SECCION_IMPORT, QStringLiteral("PathExporta"), cCarpeta_);
    oIni.guardar(rutaAjustesImport());
    TForm::done(r);
}

void INSTALARIMPORTVANTORAOLDQT()
{
    TFmenus::registrar(QStringLiteral("util_import_vantoraold"), [](TFmenus& m) {
        if (!oP || !oP->oMySQL.get())
            return;
        QWidget* w = VENTANAMENU(m);
        TFormImportVantoraOld f(oP->oMySQL.get(), m.cPermiso(), w ? w : QApplication::activeWindow());
        f.Activate();
    });
    // Price decimals come from the company data and default to 2 when there is none.
    TFormMenuGestion::registrarBotonTecnico(QStringLiteral("Import Art"), [](TFormMenuGestion&) {
        if (!oP || !oP->oMySQL)
            return;
        TImportArt(oP->oMySQL.get(), oP->oDatosEmp ? oP->oDatosEmp->getDecPrecVenta() : 2).ejecutar();
    });
}
