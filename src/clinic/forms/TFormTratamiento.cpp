/*
 * Builds the treatment record form on TFormFichaClinica, backed by a TmantTratamiento for the
 * connection. The code, description and price go on the page, and the normal and traffic-unit
 * protocols go as two memos on one tab.
 */
#include "clinic/forms/TFormTratamiento.h"

#include "ui/TEdit.h"

#include <QTabWidget>

TFormTratamiento::TFormTratamiento(TfrmPadreFicha2* p, TPGconnection* oCon)
    : TFormFichaClinica(p, std::make_unique<TmantTratamiento>(oCon), QStringLiteral("Tratamientos"),
                        QStringLiteral("   Ficha de TRATAMIENTOS"))
{
}

void TFormTratamiento::crearControles()
{
    codigo(10, 46);
    campo(QStringLiteral("Descripción:"), QStringLiteral("desctrat"), 10, 78, 110, 400);
    oPrecio = campo(QStringLiteral("Precio:"), QStringLiteral("preciotrat"), 10, 110, 110, 110);
    aPictures.insert(QStringLiteral("preciotrat"), QStringLiteral("@E 99999.99"));
    // Leaving the price of a new record checks its code too.
    connect(oPrecio, &QLineEdit::editingFinished, this, &TFormTratamiento::comprobarCodigoLibre);
    QTabWidget* t = pestanas({QStringLiteral("Protocolos")}, 150);
    QWidget* g = t->widget(0);
    etiqueta(QStringLiteral("Protocolo normal"), 10, 8, 300, g);
    // Both memos are placed on the tab page g, one above the other.
    memo(QStringLiteral("protocolotrat"), 10, 32, 776, 150, g);
    etiqueta(QStringLiteral("Protocolo Unidad de Tráfico"), 10, 190, 300, g);
    memo(QStringLiteral("protocolouttrat"), 10, 214, 776, 210, g);
}
