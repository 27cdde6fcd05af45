#pragma once
// The family tree: codes of two digits per level ("01", "0102", "010203",
// "01020304"), each row holding the names of its ancestors' levels and its
// own (familia1..familia4) and a comment. TMantFamilias holds what the
// family page does: new family or sub-family (code from the allocator under
// the parent's code), rename (the level's name in the family and every
// descendant), comment and delete (refused while sub-families depend on it).
#include "db/TNumerador.h"

#include <QList>
#include <QString>
#include <QStringList>

class TPGconnection;

inline const QString MSG_LIMITE_NIVEL4 = QStringLiteral("No se pueden añadir más subfamilias");
inline const QString TIT_LIMITE_NIVEL4 = QStringLiteral("Límite Nivel 4");
inline const QString MSG_NIVEL_LLENO = QStringLiteral("No quedan códigos libres en este nivel de familias (hasta 99)");
inline const QString TIT_CREACION_FAMILIA = QStringLiteral("Creación de una nueva ");
inline const QString TIT_MODIFICACION_FAMILIA = QStringLiteral("Modificación de Nombre Familia o comentario");
inline const QString RAMA_RAIZ = QStringLiteral("Raíz (No pertenece a ninguna otra)");
inline const QString MSG_BORRAR_FAMILIA = QStringLiteral("Desea borrar la familia ");
inline const QString TIT_BORRAR_FAMILIA = QStringLiteral("Decida qué hacer...");
inline const QString MSG_FAMILIA_CON_HIJAS = QStringLiteral(
    "No se puede borrar la familia %1\r\nOtras familias dependen de ella.\r\nBorre primero esas familias.");
inline const QString MSG_FAMILIA_OCUPADA = QStringLiteral("El fichero [FAMILIAS] está ocupado por otro usuario.");
inline const QString SQL_INFORME_FAMILIAS = QStringLiteral("SELECT * FROM familias ORDER BY familia");

struct TFilaFamilia {
    QString cFamilia;
    QString aNombres[4];
    QString cComenta;
    int nivel() const { return int(cFamilia.trimmed().size()) / 2; }
    // The name of its own level.
    QString nombre() const { return nivel() >= 1 && nivel() <= 4 ? aNombres[nivel() - 1] : QString(); }
};

// Level of a family code: 1 for two characters ... 4; 0 for none.
int NIVELFAMILIA(const QString& cFamilia);
// The caption's text after its first ")", trimmed.
QString TEXTOITEM(const QString& cCaption);
// "(" + code + ") " + the level's name: an item of the tree.
QString CAPTIONFAMILIA(const TFilaFamilia& f);
// "* " + name1 + "   -> " + name2 ... of the family's branch, the family's
// own name only when asked; "" for a top family without it.
QString TEXTORAMACOMPLETA(const TFilaFamilia& f, bool lIncluirItem);
// The level names joined by "/", empty levels left out.
QString NOMBREFAMILIA(const TFilaFamilia& f);

// The codes of the families under a parent ("" for the top level): two
// digits more than the parent's code, 01 to 99.
TSerieNumeros SERIEFAMILIAS(const QString& cPadre);

// The rows of the table in code order. The global context keeps the last
// load (aTreeFamilias); with lRecargar (or an empty cache) it is read again.
QList<TFilaFamilia> LEERFAMILIAS(TPGconnection* oCon, bool lRecargar = true);

class TMantFamilias {
public:
    explicit TMantFamilias(TPGconnection* oCon = nullptr);

    // "Familia" (a sibling of cSeleccionada, a top family when the tree is
    // empty) or "Subfamilia" (a child of cSeleccionada): the dialog asks for
    // its name and comment, then the row is written with the next free code
    // under the parent. The new code; "" when cancelled or refused.
    QString nueva(const QString& cSeleccionada, bool lSubfamilia);
    // Name and comment of the family; the level's name follows in every descendant.
    bool modificar(const QString& cFamilia);
    // After the question; refused while sub-families depend on it.
    bool borrar(const QString& cFamilia);

    TFilaFamilia fila(const QString& cFamilia) const;
    bool tieneHijas(const QString& cFamilia) const;
    // Articles whose family is exactly this code; -1 when the count fails.
    long long contarArticulos(const QString& cFamilia) const;
    // Writes a new family with the next free code under the parent (names
    // of the ancestors taken from the parent's row); the code, "" when it
    // was refused (the message shown).
    QString insertar(const QString& cPadre, const QString& cNombre, const QString& cComenta);
    bool renombrar(const QString& cFamilia, const QString& cNombre, const QString& cComenta);

    // The edit dialog through the user-interface port: in "titulo", "rama",
    // "nombre", "comenta"; out "nombre", "comenta".
    inline static const QString DIALOGO_MANTFAM = QStringLiteral("TFormMantFam");

private:
    TPGconnection* oCon_;
};
