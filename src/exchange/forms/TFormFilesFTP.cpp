/*
 * Shows the packages waiting to be received: the origin, date and time of each are taken from its
 * file name by TPaqueteEnvRec. Borrar asks for confirmation, then moves the selected name out of
 * aFicheros into aBorrados and rebuilds the table. The registered dialog reads the list from the
 * map under "ficheros" and writes "borrados" and "salir" back for the caller.
 */
#include "exchange/forms/TFormFilesFTP.h"

#include "base/TInterfaz.h"
#include "exchange/TPaqueteEnvRec.h"
#include "exchange/TrecibirTPVinCENTRAL.h"
#include "ui/TInterfazQt.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

TFormFilesFTP::TFormFilesFTP(const QStringList& a, QWidget* oParent)
    : TForm(oParent, QStringLiteral("Ficheros pendientes de recibir"), 560, 400)
    , aFicheros(a)
{
    setObjectName(QStringLiteral("TFormFilesFTP"));
    // No system menu: the window closes through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    oBrw = Colocar(new QTableWidget(0, 3), 10, 10, 540, 330);
    oBrw->setHorizontalHeaderLabels(
        {QStringLiteral("Nombre de la ubicación que envía"), QStringLiteral("Fecha"), QStringLiteral("Hora")});
    oBrw->setSelectionBehavior(QAbstractItemView::SelectRows);
    oBrw->setSelectionMode(QAbstractItemView::SingleSelection);
    oBrw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oBrw->verticalHeader()->hide();
    oBrw->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    oBrw->setColumnWidth(1, 110);
    oBrw->setColumnWidth(2, 90);
    oBtnBorrar = Colocar(new QPushButton(QStringLiteral("Borrar")), 350, 355, 95, 32);
    oBtnSalir = Colocar(new QPushButton(QStringLiteral("Salir")), 455, 355, 95, 32);
    connect(oBtnBorrar, &QPushButton::clicked, this, [this] { borrar(); });
    connect(oBtnSalir, &QPushButton::clicked, this, [this] {
        lSalir = true;
        End(IDOK);
    });
    llenar();
}

void TFormFilesFTP::llenar()
{
    // The table is rebuilt from scratch after each deletion, and the first row is selected again
    // when any remain.
    oBrw->setRowCount(static_cast<int>(aFicheros.size()));
    for (int i = 0; i < aFicheros.size(); ++i) {
        const QString& n = aFicheros.at(i);
        oBrw->setItem(i, 0, new QTableWidgetItem(TPaqueteEnvRec::getNombreOrigenDelEnvio(n).trimmed().toUpper()));
        oBrw->setItem(i, 1, new QTableWidgetItem(TPaqueteEnvRec::getFechaDelEnvio(n).toString(QStringLiteral("dd/MM/yyyy"))));
        oBrw->setItem(i, 2, new QTableWidgetItem(TPaqueteEnvRec::getHoraDelEnvio(n)));
    }
    if (!aFicheros.isEmpty())
        oBrw->selectRow(0);
}

bool TFormFilesFTP::borrar()
{
    const int i = oBrw->currentRow();
    // No current row (-1) deletes nothing.
    if (i < 0 || i >= aFicheros.size())
        return false;
    const QString n = aFicheros.at(i);
    if (!MSGNOYES(MSG_BORRAR.arg(TPaqueteEnvRec::getNombreOrigenDelEnvio(n),
                                 TPaqueteEnvRec::getFechaDelEnvio(n).toString(QStringLiteral("dd/MM/yyyy")),
                                 TPaqueteEnvRec::getHoraDelEnvio(n)),
                  TrecibirTPVinCENTRAL::TITULO_DECIDA))
        return false;
    // Only the name is recorded here; the caller receives it under "borrados".
    aBorrados << n;
    aFicheros.removeAt(i);
    llenar();
    return true;
}

void REGISTRARFILESFTPQT()
{
    REGISTRARDIALOGO(TrecibirTPVinCENTRAL::DLG_FILES_FTP, [](QVariantMap& d) {
        TFormFilesFTP f(d.value(QStringLiteral("ficheros")).toStringList(), QApplication::activeWindow());
        // The Activate result is returned unchanged, and lSalir stays false unless Salir was
        // pressed.
        const int n = f.Activate();
        d.insert(QStringLiteral("borrados"), f.aBorrados);
        d.insert(QStringLiteral("salir"), f.lSalir);
        return n;
    });
}
