#pragma once
// The menus of every edition, compiled in: the edition table (code, title)
// and the group builders (one top-level menu each) that each edition's
// builder appends in its own order. Option ids are stored in table accesos
// by the user editor, so they never change between versions.
#include <QList>
#include <QString>
#include <QStringList>

// One menu entry: a bracketed id path such as "(1-9-2)" (its level is the
// number of "-" plus one), the caption with "&" before the accelerator (an
// empty caption is a separator), the dispatcher action (empty for popup
// headers and separators) and whether it opens a popup holding the deeper
// entries that follow.
struct TEntradaMenu {
    QString cId;
    QString cCaption;
    QString cAccion;
    bool lPopup = false;
    bool operator==(const TEntradaMenu&) const = default;
};
using TGrupoMenu = QList<TEntradaMenu>;

struct TEdicion {
    QString cCodigo;
    QString cTitulo;
};

// The editions, in the order of the edition table.
const QList<TEdicion>& EDICIONES();
// The title of an edition ("" when the code is not one).
QString TITULOEDICION(const QString& cCodigo);

// Group builders. The variant selects among alternative entry lists; the
// edition code matters only to MNUCOMPRA ("ZADIVIDFAB" lists delivery notes
// in its touch variant) and technician mode only to MNUUTILCLINICAS.
TGrupoMenu MNUFICHAS(const QString& cVariante);
TGrupoMenu MNUOBRA();
TGrupoMenu MNUCONTA();
TGrupoMenu MNUVENTA(const QString& cVariante);
TGrupoMenu MNUCOMPRA(const QString& cVariante, const QString& cModulo);
TGrupoMenu MNUCOBPAGO(const QString& cVariante);
TGrupoMenu MNUFABRICA(const QString& cVariante);
TGrupoMenu MNUTRAZA();
TGrupoMenu MNUTPV(const QString& cVariante);
TGrupoMenu MNUIART(const QString& cVariante);
TGrupoMenu MNUIVENTA(const QString& cVariante);
TGrupoMenu MNUICOMPRA(const QString& cVariante);
TGrupoMenu MNUIALM(const QString& cVariante);
TGrupoMenu MNUICOBPAG(const QString& cVariante);
TGrupoMenu MNUIPREPED();
TGrupoMenu MNUIETI();
TGrupoMenu MNUIFERTI();
TGrupoMenu MNUINFORMESCLINICAS();
TGrupoMenu MNUPEDIDOSINTERNET();
TGrupoMenu MNUUTILFERTI();
TGrupoMenu MNUUTILZEREZUCINA();
TGrupoMenu MNUUTILCLINICAS(bool lTecnico);
TGrupoMenu MNUSALIR();

// The groups of an edition, in menu order; false for a code that is not an
// edition (an edition without groups gives true and no groups).
bool GRUPOSEDICION(const QString& cModulo, bool lTecnico, QList<TGrupoMenu>* aGrupos);

// Level of an option id: the number of "-" plus one.
int NIVELOPCION(const QString& cId);
