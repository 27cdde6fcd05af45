#pragma once
// The one expression language of reports: layout objects, and the definition
// expressions of a layout (prompt defaults, "REPL" masks, labels per record).
// A small xBase-like language over TValor: literals ("text", 'text', 12.50,
// .T., .F.), variables named SET.field (OMEMQUERY.codart) or bare
// (Dia_Actual), the current record (oMem:field), the prompt values (aDef[n]),
// operators + - * / % = == != <> # < <= > >= $ .AND. .OR. .NOT. !, and a fixed
// list of functions (the layout definition functions, text, number and date
// formatting). Nothing else exists: there is no macro, no code block, no
// method call and no function that reaches files, processes or SQL, so a
// layout that comes from outside cannot do more than compute a value.
#include "base/TValor.h"

#include <QString>
#include <QStringList>
#include <memory>

// What an expression can see. Every look-up may answer false (unknown name).
class TContextoExpresion {
public:
    virtual ~TContextoExpresion() = default;
    // A variable by its canonical name (NOMBRECANONICO).
    virtual bool variable(const QString& cNombre, TValor& valor) const;
    // A field of the current record (oMem:field), name as written.
    virtual bool campoRegistro(const QString& cCampo, TValor& valor) const;
    // Prompt value n (from 1).
    virtual bool valorDef(int n, TValor& valor) const;
    // Page being printed (PAGINA()); 0 outside a print.
    virtual int pagina() const;
};

struct TNodoExpresion;

class TExpresion {
public:
    ~TExpresion();
    // The compiled expression; nullptr and *cError on a syntax fault or a
    // function outside the list.
    static std::shared_ptr<const TExpresion> compilar(const QString& cTexto, QString* cError = nullptr);
    // False and *cError on a fault while computing (unknown name, wrong types).
    bool evaluar(const TContextoExpresion& ctx, TValor& resultado, QString* cError = nullptr) const;
    const QString& texto() const { return cTexto_; }
    // Canonical names of the variables it reads (for the designer's list).
    QStringList variables() const;

    // Calls a listed function by name (any case) with values; the prompt
    // validators of a definition are called this way.
    static bool llamar(const QString& cFuncion, const QList<TValor>& aArgs, TValor& resultado,
                       QString* cError = nullptr);
    static bool funcionPermitida(const QString& cFuncion);
    static QStringList funciones();

    // Longest text an expression may build (SPACE, REPLICATE, PADR ...).
    static constexpr int MAX_TEXTO = 100000;

private:
    TExpresion() = default;
    QString cTexto_;
    std::unique_ptr<TNodoExpresion> raiz_;
};

// Compiles and evaluates at once.
bool EVALUAREXPRESION(const QString& cTexto, const TContextoExpresion& ctx, TValor& resultado,
                      QString* cError = nullptr);

// The canonical form of a variable name: the part before the first "." in
// upper case, "." and the rest in lower case ("oMem_Publicas.RSocial" gives
// OMEM_PUBLICAS.rsocial); a name without "." in upper case.
QString NOMBRECANONICO(const QString& cNombre);

// The text a report shows for a value: texts as they are, numbers in plain
// decimal, dates "dd/mm/yyyy" (the empty date as an empty text), logicals
// "Sí"/"No", bytes as nothing.
QString TEXTOVALOR(const TValor& v);

// xBase TRANSFORM: numbers by their edit mask (TRANSFORMNUM), dates
// "dd/mm/yyyy", logicals "S"/"N", texts by a text picture ("@!" upper case;
// "!" upper-cases one character, "9", "#", "X", "A", "N" take one, anything
// else is put in place).
QString TRANSFORMVALOR(const TValor& v, const QString& cMascara);

inline const QString ERROR_FUNCION_NO_PERMITIDA = QStringLiteral("Función no permitida en la expresión: ");
inline const QString ERROR_VARIABLE_DESCONOCIDA = QStringLiteral("Variable desconocida: ");
