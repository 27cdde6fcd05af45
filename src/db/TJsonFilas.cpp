#include "db/TJsonFilas.h"

#include "base/TCodec1252.h"

namespace {

const char kHex[] = "0123456789abcdef";

void escapeU(QByteArray& out, unsigned u)
{
    const char c[6] = {'\\', 'u', kHex[(u >> 12) & 15], kHex[(u >> 8) & 15], kHex[(u >> 4) & 15], kHex[u & 15]};
    out.append(c, 6);
}

// A byte below 0x80 as JSON wants it inside a string.
inline void ascii(QByteArray& out, unsigned char b)
{
    switch (b) {
    case '"': out.append("\\\"", 2); return;
    case '\\': out.append("\\\\", 2); return;
    case '\n': out.append("\\n", 2); return;
    case '\r': out.append("\\r", 2); return;
    case '\t': out.append("\\t", 2); return;
    case '\b': out.append("\\b", 2); return;
    case '\f': out.append("\\f", 2); return;
    default:
        if (b < 0x20)
            escapeU(out, b);
        else
            out.append(static_cast<char>(b));
    }
}

// The next code point of valid UTF-8 (the server's text); a broken sequence
// gives U+FFFD for one byte.
char32_t siguienteUtf8(const unsigned char* p, int n, int& i)
{
    // The lead byte's high bits give the count of continuation bytes, and each one adds six bits:
    // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. On a bad sequence only one byte is consumed, so the
    // bytes after it are read again as characters of their own.
    const unsigned char b = p[i];
    int nMas = 0;
    char32_t cp = 0;
    if (b < 0x80) {
        ++i;
        return b;
    }
    if ((b & 0xE0) == 0xC0) {
        nMas = 1;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        nMas = 2;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        nMas = 3;
        cp = b & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // i + nMas is the index of the last continuation byte, so it must lie below n.
    if (i + nMas >= n) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= nMas; ++k) {
        if ((p[i + k] & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    i += nMas + 1;
    return cp;
}

// Chooses 1 to 4 bytes by range; 0xE9 falls under 0x800 and becomes C3 A9.
void utf8(QByteArray& out, char32_t cp)
{
    if (cp < 0x80) {
        out.append(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.append(static_cast<char>(0xC0 | (cp >> 6)));
        out.append(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.append(static_cast<char>(0xE0 | (cp >> 12)));
        out.append(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.append(static_cast<char>(0xF0 | (cp >> 18)));
        out.append(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.append(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

int hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Needs four hex digits starting at p[i]; on failure *u is left untouched.
bool leerU(const char* p, int n, int i, unsigned* u)
{
    if (i + 4 > n)
        return false;
    unsigned v = 0;
    for (int k = 0; k < 4; ++k) {
        const int h = hex(p[i + k]);
        if (h < 0)
            return false;
        v = (v << 4) | static_cast<unsigned>(h);
    }
    *u = v;
    return true;
}

// One escape at p[i] (after the backslash): the unit it stands for and its length.
bool escape(const char* p, int n, int i, unsigned* u, int* nLargo)
{
    // *nLargo counts the bytes after the backslash: 1 for a one-letter escape, 5 for 'u' with its
    // four digits.
    if (i >= n)
        return false;
    *nLargo = 1;
    switch (p[i]) {
    case '"': *u = '"'; return true;
    case '\\': *u = '\\'; return true;
    case '/': *u = '/'; return true;
    case 'b': *u = '\b'; return true;
    case 'f': *u = '\f'; return true;
    case 'n': *u = '\n'; return true;
    case 'r': *u = '\r'; return true;
    case 't': *u = '\t'; return true;
    case 'u': *nLargo = 5; return leerU(p, n, i + 1, u);
    default: return false;
    }
}

} // namespace

// Keeps only a pointer into c, with no copy; token positions are offsets into the same bytes.
TLectorFilasJson::TLectorFilasJson(const QByteArray& c) : p_(c.constData()), n_(static_cast<int>(c.size())) {}

bool TLectorFilasJson::fallo()
{
    // Only the first error is kept, with the byte offset where reading stopped; lFin_ makes every
    // later siguiente() return false at once.
    if (cError.isEmpty())
        cError = ERROR_NO_JSON + QStringLiteral(" (byte %1)").arg(i_);
    lFin_ = true;
    return false;
}

void TLectorFilasJson::blancos()
{
    while (i_ < n_ && (p_[i_] == ' ' || p_[i_] == '\n' || p_[i_] == '\r' || p_[i_] == '\t'))
        ++i_;
}

bool TLectorFilasJson::palabra(const char* c, TTokenJson::Tipo t, std::vector<TTokenJson>& a)
{
    const int n = static_cast<int>(qstrlen(c));
    // The whole word must match. Trailing bytes such as "trueX" are caught afterwards, because
    // siguiente() then expects "," or "]".
    if (i_ + n > n_ || qstrncmp(p_ + i_, c, static_cast<size_t>(n)) != 0)
        return false;
    a.push_back({t, i_, n});
    i_ += n;
    return true;
}

bool TLectorFilasJson::valor(std::vector<TTokenJson>& a)
{
    if (i_ >= n_)
        return false;
    const char c = p_[i_];
    if (c == '"') {
        const int nIni = ++i_;
        // This scan only looks for the closing quote, skipping the byte after each backslash so
        // that \" does not end the string. Escapes are checked later, by JSONCADENAUTF8 or
        // JSONCADENABYTES.
        while (i_ < n_ && p_[i_] != '"') {
            if (p_[i_] == '\\')
                ++i_;
            ++i_;
        }
        if (i_ >= n_)
            return false;
        a.push_back({TTokenJson::Tipo::Cadena, nIni, i_ - nIni});
        ++i_;
        return true;
    }
    if (c == 't')
        return palabra("true", TTokenJson::Tipo::Cierto, a);
    if (c == 'f')
        return palabra("false", TTokenJson::Tipo::Falso, a);
    if (c == 'n')
        return palabra("null", TTokenJson::Tipo::Nulo, a);
    // Takes the longest run of number characters and lets JSONNUMERO judge it. A byte that cannot
    // start any value gives an empty run, which JSONNUMERO rejects.
    const int nIni = i_;
    while (i_ < n_ && (p_[i_] == '-' || p_[i_] == '+' || p_[i_] == '.' || p_[i_] == 'e' || p_[i_] == 'E' ||
                       (p_[i_] >= '0' && p_[i_] <= '9')))
        ++i_;
    if (!JSONNUMERO(p_ + nIni, i_ - nIni))
        return false;
    a.push_back({TTokenJson::Tipo::Numero, nIni, i_ - nIni});
    return true;
}

bool TLectorFilasJson::siguiente(std::vector<TTokenJson>& a)
{
    a.clear();
    if (lFin_)
        return false;
    blancos();
    if (!lEmpezado_) {
        // The opening "[" of the array, or an empty array.
        lEmpezado_ = true;
        if (i_ >= n_ || p_[i_] != '[')
            return fallo();
        ++i_;
        blancos();
        if (i_ < n_ && p_[i_] == ']') {
            ++i_;
            blancos();
            lFin_ = true;
            // Only blanks may follow the closing bracket. Both paths return false, but only
            // trailing bytes set cError, which is how the end of the data is told from a failure.
            return i_ == n_ ? false : fallo();
        }
    } else {
        // After a row: "," and the next one, or the closing "]".
        if (i_ < n_ && p_[i_] == ']') {
            ++i_;
            blancos();
            lFin_ = true;
            return i_ == n_ ? false : fallo();
        }
        if (i_ >= n_ || p_[i_] != ',')
            return fallo();
        ++i_;
        blancos();
    }
    if (i_ >= n_ || p_[i_] != '[')
        return fallo();
    ++i_;
    blancos();
    // An empty row "[]" returns true with no tokens.
    if (i_ < n_ && p_[i_] == ']') {
        ++i_;
        return true;
    }
    for (;;) {
        if (!valor(a))
            return fallo();
        blancos();
        if (i_ < n_ && p_[i_] == ',') {
            ++i_;
            blancos();
            continue;
        }
        if (i_ < n_ && p_[i_] == ']') {
            ++i_;
            return true;
        }
        return fallo();
    }
}

bool PARSEFILASJSON(const QByteArray& c, TFilasJson& f, QString* cError)
{
    f.clear();
    TLectorFilasJson l(c);
    std::vector<TTokenJson> a;
    // Each row's tokens are appended and the running total becomes its end: rows of 3 and 2 values
    // give aFin {3, 5}.
    while (l.siguiente(a)) {
        f.aTokens.insert(f.aTokens.end(), a.begin(), a.end());
        f.aFin.push_back(static_cast<int>(f.aTokens.size()));
    }
    // siguiente() returns false both at the end and on failure; only cError tells the two apart.
    if (!l.cError.isEmpty()) {
        if (cError)
            *cError = l.cError;
        return false;
    }
    return true;
}

bool JSONNUMERO(const char* p, int n)
{
    // Optional minus, then a lone 0 or digits starting 1 to 9, an optional fraction with at least
    // one digit, and an optional exponent. All n bytes must be used, so "01", "1." and "+1" all
    // fail.
    int i = 0;
    if (i < n && p[i] == '-')
        ++i;
    if (i >= n)
        return false;
    if (p[i] == '0') {
        ++i;
    } else if (p[i] >= '1' && p[i] <= '9') {
        while (i < n && p[i] >= '0' && p[i] <= '9')
            ++i;
    } else {
        return false;
    }
    if (i < n && p[i] == '.') {
        ++i;
        const int k = i;
        while (i < n && p[i] >= '0' && p[i] <= '9')
            ++i;
        if (i == k)
            return false;
    }
    if (i < n && (p[i] == 'e' || p[i] == 'E')) {
        ++i;
        if (i < n && (p[i] == '+' || p[i] == '-'))
            ++i;
        const int k = i;
        while (i < n && p[i] >= '0' && p[i] <= '9')
            ++i;
        if (i == k)
            return false;
    }
    return i == n;
}

void JSONTEXTO(QByteArray& out, const char* c, int nBytes, int nRelleno)
{
    const auto* p = reinterpret_cast<const unsigned char*>(c);
    out.append('"');
    int nCaracteres = 0;
    int i = 0;
    while (i < nBytes) {
        // Runs of plain ASCII go as they are, in one piece.
        int j = i;
        // Scanning stops at quotes, backslashes, control bytes and non-ASCII bytes; each of those
        // is handled one at a time below.
        while (j < nBytes && p[j] >= 0x20 && p[j] < 0x80 && p[j] != '"' && p[j] != '\\')
            ++j;
        if (j > i) {
            out.append(c + i, j - i);
            nCaracteres += j - i;
            i = j;
            continue;
        }
        if (p[i] < 0x80) {
            ascii(out, p[i]);
            ++i;
            ++nCaracteres;
            continue;
        }
        const char32_t cp = siguienteUtf8(p, nBytes, i);
        ++nCaracteres;
        unsigned char b = 0;
        // U+0080..U+009F have no printable meaning: escaped, never a raw byte
        // that a reader would take for the code page's letter.
        if (cp >= 0xA0 && BYTE1252(cp, &b)) {
            out.append(static_cast<char>(b));
        } else if (cp > 0xFFFF) {
            const char32_t v = cp - 0x10000;
            escapeU(out, 0xD800 + static_cast<unsigned>(v >> 10));
            escapeU(out, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
        } else {
            escapeU(out, static_cast<unsigned>(cp));
        }
    }
    // The padding counts characters rather than bytes, and each escape counts as one character. A
    // text already longer than nRelleno is not cut.
    for (; nCaracteres < nRelleno; ++nCaracteres)
        out.append(' ');
    out.append('"');
}

void JSONBYTES(QByteArray& out, const QByteArray& bytes)
{
    out.append('"');
    // Bytes from 0x80 up go raw, so JSONCADENABYTES gives them back unchanged.
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            ascii(out, b);
        else
            out.append(c);
    }
    out.append('"');
}

bool JSONCADENAUTF8(const char* p, int n, QByteArray& r)
{
    r.clear();
    r.reserve(n);
    for (int i = 0; i < n;) {
        int j = i;
        while (j < n && static_cast<unsigned char>(p[j]) >= 0x20 && static_cast<unsigned char>(p[j]) < 0x80 &&
               p[j] != '\\')
            ++j;
        if (j > i) {
            r.append(p + i, j - i);
            i = j;
            continue;
        }
        const auto b = static_cast<unsigned char>(p[i]);
        // A raw control byte is malformed. A raw byte from 0x80 up is read as a code-page
        // character via CARACTER1252 and then written as UTF-8.
        if (b != '\\') {
            if (b < 0x20)
                return false;
            if (b < 0x80)
                r.append(static_cast<char>(b));
            else
                utf8(r, CARACTER1252(b));
            ++i;
            continue;
        }
        unsigned u = 0;
        int nLargo = 0;
        if (!escape(p, n, i + 1, &u, &nLargo))
            return false;
        i += 1 + nLargo;
        if (u >= 0xD800 && u <= 0xDBFF) {
            // A surrogate pair: the second half must follow as another escape.
            unsigned u2 = 0;
            if (i + 1 < n && p[i] == '\\' && p[i + 1] == 'u' && leerU(p, n, i + 2, &u2) && u2 >= 0xDC00 &&
                u2 <= 0xDFFF) {
                utf8(r, 0x10000 + ((u - 0xD800) << 10) + (u2 - 0xDC00));
                i += 6;
                continue;
            }
            return false;
        }
        if (u >= 0xDC00 && u <= 0xDFFF)
            return false;
        utf8(r, u);
    }
    return true;
}

bool JSONCADENABYTES(const char* p, int n, QByteArray& r)
{
    r.clear();
    r.reserve(n);
    for (int i = 0; i < n;) {
        // Raw bytes, including control bytes, are copied as they are.
        if (p[i] != '\\') {
            r.append(p[i]);
            ++i;
            continue;
        }
        unsigned u = 0;
        int nLargo = 0;
        if (!escape(p, n, i + 1, &u, &nLargo) || u > 0xFF)
            return false;
        r.append(static_cast<char>(u));
        i += 1 + nLargo;
    }
    return true;
}
