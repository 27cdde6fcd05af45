#pragma once
// The JSON of table dumps: an array of rows, each row an array of values,
// bytes on disk in Windows-1252. Strings are written with the standard JSON
// escapes; characters beyond the code page travel as \uXXXX escapes, so no
// text is lost, and bytes of byte-array columns go one to one. A reader
// accepts the same and what older installations wrote (standard escaping,
// Windows-1252 bytes unescaped).
#include <QByteArray>
#include <QString>
#include <vector>

// One value of a row: its kind and, for strings and numbers, where its text
// lies in the chunk (a string's text between its quotes, still escaped).
struct TTokenJson {
    enum class Tipo : char { Cadena, Numero, Cierto, Falso, Nulo };
    Tipo tipo = Tipo::Nulo;
    int nIni = 0;
    int nLen = 0;
};

// The rows of a chunk: the values of row i are aTokens[inicio(i) .. aFin[i]).
struct TFilasJson {
    std::vector<TTokenJson> aTokens;
    std::vector<int> aFin;
    int nFilas() const { return static_cast<int>(aFin.size()); }
    int inicio(int i) const { return i == 0 ? 0 : aFin[static_cast<size_t>(i - 1)]; }
    void clear()
    {
        aTokens.clear();
        aFin.clear();
    }
};

// Reads the rows of a complete array one at a time: only the values of the
// row being read are kept.
class TLectorFilasJson {
public:
    explicit TLectorFilasJson(const QByteArray& c); // c must outlive the reader
    // The next row's values (positions in c); false at the end of the array
    // or when the text is not an array of rows (cError set).
    bool siguiente(std::vector<TTokenJson>& aFila);
    QString cError;

private:
    bool fallo();
    void blancos();
    bool valor(std::vector<TTokenJson>& a);
    bool palabra(const char* c, TTokenJson::Tipo t, std::vector<TTokenJson>& a);
    const char* p_;
    int n_;
    int i_ = 0;
    bool lEmpezado_ = false;
    bool lFin_ = false;
};

// Parses a complete array of rows ("[]" or "[[...],[...]]", blanks allowed
// between tokens). False with a Spanish cError on anything else.
bool PARSEFILASJSON(const QByteArray& c, TFilasJson& f, QString* cError = nullptr);

// Writing. A text from the server (UTF-8) as a JSON string in Windows-1252,
// padded with blanks up to nRelleno characters.
void JSONTEXTO(QByteArray& out, const char* utf8, int nBytes, int nRelleno = 0);
inline void JSONTEXTO(QByteArray& out, const QString& c, int nRelleno = 0)
{
    const QByteArray u = c.toUtf8();
    JSONTEXTO(out, u.constData(), static_cast<int>(u.size()), nRelleno);
}
// Bytes as a JSON string: one byte per character, quotes, backslashes and
// control bytes escaped.
void JSONBYTES(QByteArray& out, const QByteArray& bytes);

// Reading a string token's text. As text: raw bytes are Windows-1252, escapes
// are Unicode; the result is UTF-8. As bytes: raw bytes as they are, an escape
// must stand for one byte (\u0000 to \u00FF). False when malformed.
bool JSONCADENAUTF8(const char* p, int n, QByteArray& utf8);
bool JSONCADENABYTES(const char* p, int n, QByteArray& bytes);
// The text of a number token is a JSON number.
bool JSONNUMERO(const char* p, int n);

inline const QString ERROR_NO_JSON = QStringLiteral("Error, No es JSON");
