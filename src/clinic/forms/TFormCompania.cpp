/*
 * Lays out the insurer's card over a TmantCompania: the shared contact block for the "comp"
 * columns, then one tab of fields bound by column name, with the bank account watched and the
 * price given a display picture.
 */
#include "clinic/forms/TFormCompania.h"

#include "ui/TEdit.h"

#include <QTabWidget>

TFormCompania::TFormCompania(TfrmPadreFicha2* p, TPGconnection* oCon)
    : TFormFichaClinica(p, std::make_unique<TmantCompania>(oCon), QStringLiteral("Compañias"),
                        QStringLiteral("   Ficha de COMPAÑIAS"))
{
}

void TFormCompania::crearControles()
{
    // Every column of this card ends in "comp", the suffix passed to the contact block.
    bloqueContacto(QStringLiteral("comp"));
    QTabWidget* t = pestanas({QStringLiteral("&1. Datos generales")});
    QWidget* g = t->widget(0);
    campo(QStringLiteral("Teléfono:"), QStringLiteral("tfno1comp"), 10, 12, 170, 150, g);
    campo(QStringLiteral("Teléfono 2:"), QStringLiteral("tfno2comp"), 400, 12, 110, 150, g);
    campo(QStringLiteral("Persona de contacto:"), QStringLiteral("contactcomp"), 10, 44, 170, 220, g);
    oIban = campo(QStringLiteral("Número de Cuenta IBAN:"), QStringLiteral("ibancomp"), 10, 76, 170, 260, g);
    // The IBAN edit is handed to vigilarCuentaBanco, which watches what is typed there.
    vigilarCuentaBanco(oIban);
    oPrecio = campo(QStringLiteral("Precio Sesión:"), QStringLiteral("preciocomp"), 10, 108, 170, 130, g);
    // The price is displayed through the "@E 99,999,999.99" picture, keyed by its column name.
    aPictures.insert(QStringLiteral("preciocomp"), QStringLiteral("@E 99,999,999.99"));
    etiqueta(QStringLiteral("Observaciones"), 10, 144, 200, g);
    memo(QStringLiteral("observacomp"), 10, 168, 776, 172, g);
}
