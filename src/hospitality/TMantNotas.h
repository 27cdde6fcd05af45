#pragma once
// Named lists of preparation instructions for comandas (table notas: one
// instruction per line, lines separated by CR LF), linked to articles by
// articu.nombrenota. Saving a list, renaming it together with every article
// that uses it, and deleting it are each one transaction with bound values
// that holds the list's row (and the lists' key, so that a name checked free
// stays free); another user's change in progress refuses with a message.
#include <QString>
#include <QStringList>

class TPGconnection;

inline const QString MSG_NOTA_EN_BLANCO = QStringLiteral("No puede dejar el nombre de la nota en blanco");
inline const QString MSG_NOTA_EXISTE = QStringLiteral("Ya existe una nota con ese nombre. Rectifique por favor.");
inline const QString TIT_NOTA_ATENCION = QStringLiteral("¡Atención!");
inline const QString MSG_NOTA_ELIMINADA = QStringLiteral("Otro usuario ha eliminado la nota");
inline const QString TIT_NOTA_ERROR = QStringLiteral("Error");
inline const QString MSG_NOTA_BLOQUEADA =
    QStringLiteral("Otro usuario está modificando las notas. Inténtelo de nuevo en unos momentos.");
inline const QString MSG_ALTA_NOTA = QStringLiteral("Necesita dar de alta alguna nota");
inline const QString TIT_ELIJA_NOTA = QStringLiteral("Elija opción");

class TMantNotas {
public:
    explicit TMantNotas(TPGconnection* oCon);

    QStringList nombres() const; // sorted
    bool existe(const QString& cNombre) const;
    QString notas(const QString& cNombre) const;
    // The instructions of a text, one per line, blank ones left out.
    static QStringList instrucciones(const QString& cNotas);
    // The text stored: the instructions joined by CR LF.
    static QString limpiar(const QString& cNotas);
    static QString preguntaEliminar(const QString& cNombre);

    // A new list (cAntes empty) or the list cAntes changed; a rename moves
    // every article that used it. False, with its message, when refused.
    bool guardar(const QString& cAntes, const QString& cNombre, const QString& cNotas);
    // Asks first; true when the list went, else false with its message.
    bool eliminar(const QString& cNombre);

private:
    TPGconnection* oCon_;
};
