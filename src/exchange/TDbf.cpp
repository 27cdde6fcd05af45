/*
 * Reads and writes dBase-family tables (.dbf) and their memo files (.dbt or .fpt) for several
 * terminals that share them. `abrir` resolves the path, opens the table and runs `leerCabecera`,
 * which checks the header and builds `aCampos_` with each field's offset in the record and its
 * null bit. It then finds the memo file and its block size. `ir` loads one record into
 * `registro_`, where `valor` and `fechaHora` decode fields. `blanco` and `poner` build a record in
 * the same buffer, and `anadir`, `grabar` and `borrar` write it back. `fcntl` range locks on the
 * whole file, the header or one record keep terminals apart. `crear` writes a new empty table and
 * its memo file.
 */
#include "exchange/TDbf.h"

#include "base/TCodec1252.h"
#include "base/TFechas.h"
#include "base/TRutas.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Upper halves of the two DOS code pages the older editions used.
constexpr std::array<char16_t, 128> kCp850 = { 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5,
    0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4,
    0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1,
    0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551,
    0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8,
    0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF,
    0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF,
    0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9,
    0x00B3, 0x00B2, 0x25A0, 0x00A0 };
constexpr std::array<char16_t, 128> kCp437 = { 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5,
    0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4,
    0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1,
    0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551,
    0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558,
    0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF,
    0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5,
    0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0 };

// Only 850 and 437 have a table here; any other page gets nullptr, and callers then fall back to
// Windows-1252 through DE1252/A1252.
const std::array<char16_t, 128>* tablaDos(int nCodePage)
{
    if (nCodePage == 850)
        return &kCp850;
    if (nCodePage == 437)
        return &kCp437;
    return nullptr;
}

// Little-endian: bytes 01 02 00 00 give 0x0201 = 513. Used for the DBF header, record counts,
// binary fields and .dbt memo pointers.
quint32 le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}
// Big-endian, as .fpt memo headers store their numbers: bytes 00 00 02 00 give 512.
quint32 be32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[3]) | quint32(u[2]) << 8 | quint32(u[1]) << 16 | quint32(u[0]) << 24;
}
// Writes the low byte first, so ponLe32(p, 513) gives 01 02 00 00.
void ponLe32(char* p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}
// Writes the high byte last in memory order reversed, so ponBe32(p, 8) gives 00 00 00 08.
void ponBe32(char* p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[3 - i] = char((v >> (8 * i)) & 0xFF);
}

// These three version bytes switch on the Visual FoxPro layout everywhere in this file: per-field
// flags at descriptor byte 18, an 8-byte double for 'B', 4-byte binary memo pointers and a
// 263-byte block after the field list.
bool esFoxVisual(unsigned char v)
{
    return v == 0x30 || v == 0x31 || v == 0x32;
}

// The one length of the fields read as binary numbers (integer, currency,
// date-time, Visual FoxPro double); 0 for the others.
int longitudBinaria(char cTipo, unsigned char nVersion)
{
    // Outside Visual FoxPro a 'B' field is a memo pointer, not a double, so it has no fixed length
    // here.
    switch (cTipo) {
    case 'I':
        return 4;
    case 'Y':
    case 'T':
        return 8;
    case 'B':
        return esFoxVisual(nVersion) ? 8 : 0;
    default:
        return 0;
    }
}

// A text field: the bytes cut or padded with blanks to the length.
QByteArray ajusta(QByteArray b, int n)
{
    // For example, "ABC" with n = 5 becomes "ABC  ", and "ABCDEF" with n = 4 becomes "ABCD".
    if (b.size() > n)
        b.truncate(n);
    else
        b.append(QByteArray(n - b.size(), ' '));
    return b;
}

} // namespace

TDbf::TDbf() = default;
// Closing here also gives back every lock this handle holds on the table.
TDbf::~TDbf()
{
    cerrar();
}

// Bytes below 0x80 map straight to the same code point. A higher byte u is looked up at index u -
// 0x80 of the chosen table, so byte 0x81 reads entry 1.
QString TDbf::DECODIFICADBF(const QByteArray& bytes, int nCodePage)
{
    const auto* tabla = tablaDos(nCodePage);
    if (!tabla)
        return DE1252(bytes);
    QString s;
    s.reserve(bytes.size());
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        s.append(u < 0x80 ? QChar(u) : QChar((*tabla)[u - 0x80]));
    }
    return s;
}

// Reverses the table by a linear search of its 128 entries. A character that is neither ASCII nor
// in the table is written as '?', so the text cannot be recovered from the file.
QByteArray TDbf::CODIFICADBF(const QString& texto, int nCodePage)
{
    const auto* tabla = tablaDos(nCodePage);
    if (!tabla)
        return A1252(texto);
    QByteArray b;
    b.reserve(texto.size());
    for (QChar c : texto) {
        if (c.unicode() < 0x80) {
            b.append(char(c.unicode()));
            continue;
        }
        char r = '?';
        for (int i = 0; i < 128; ++i)
            if ((*tabla)[i] == c.unicode()) {
                r = char(0x80 + i);
                break;
            }
        b.append(r);
    }
    return b;
}

// Gives the language byte that `crear` stores at header offset 29. Any page but 437 or 850 gets
// 0x03, which `CODEPAGEDEBYTE` maps back to 1252 through its default, so a created table reopens
// with the page it was made with.
unsigned char TDbf::BYTECODEPAGE(int nCodePage)
{
    switch (nCodePage) {
    case 437:
        return 0x01;
    case 850:
        return 0x02;
    default:
        return 0x03;
    }
}

// Several header bytes share each DOS page. Any byte not listed, including 0, is read as 1252.
int TDbf::CODEPAGEDEBYTE(unsigned char nByte)
{
    switch (nByte) {
    case 0x01:
        return 437;
    case 0x02:
    case 0x0A:
    case 0x0E:
    case 0x10:
    case 0x11:
    case 0x12:
    case 0x14:
    case 0x15:
    case 0x16:
    case 0x17:
    case 0x18:
    case 0x19:
    case 0x1A:
    case 0x1D:
    case 0x25:
    case 0x37:
    case 0x55:
    case 0x56:
        return 850;
    case 0x09:
    case 0x0B:
    case 0x0D:
    case 0x0F:
    case 0x13:
    case 0x1B:
    case 0x1C:
    case 0x1F:
    case 0x24:
    case 0x26:
        return 437;
    default:
        return 1252;
    }
}

bool TDbf::abierta() const
{
    return fichero_ && fichero_->isOpen();
}

// Every per-table value is reset so that the next `abrir`, or a call on a closed table, finds no
// fields, no record and no lock flags. The flags must go because closing the descriptor has
// already dropped the locks.
void TDbf::cerrar()
{
    if (fichero_) {
        // Closing the descriptor drops every fcntl lock this process holds on the file.
        fichero_->close();
        fichero_.reset();
    }
    if (memo_) {
        memo_->close();
        memo_.reset();
    }
    aCampos_.clear();
    nRecno_ = 0;
    nRegistros_ = 0;
    registro_.clear();
    lFichero_ = false;
    lAnadir_ = false;
}

// Reads header bytes 4–7 again. A value that goes negative as an int is ignored and the old count
// kept. Example: header 97, record 50, file 1097 bytes gives room for (1097 - 97) / 50 = 20
// records, so a header claiming 25 is held to 20. A trailing EOF byte does not change the
// division.
bool TDbf::releeNumRegistros()
{
    if (!abierta())
        return false;
    char n[4];
    if (!fichero_->seek(4) || fichero_->read(n, 4) != 4)
        return false;
    const int nLeidos = static_cast<int>(le32(n));
    if (nLeidos >= 0)
        nRegistros_ = nLeidos;
    // As when opening: a count beyond the records the file holds (a damaged
    // header) is held to them, so that an append goes at the real end and
    // never gigabytes out.
    const qint64 nCaben = (fichero_->size() - nLongCabecera_) / nLongRegistro_;
    if (nRegistros_ > nCaben)
        nRegistros_ = static_cast<int>(std::max<qint64>(0, nCaben));
    return true;
}

// Any table already open is closed first. The requested path is resolved through BUSCARFICHERO
// before opening. On any failure `fichero_` is dropped, so `abierta()` reports false and `cError_`
// holds the reason.
bool TDbf::abrir(const QString& cRuta, Modo modo, int nCodePage)
{
    cerrar();
    cError_.clear();
    if (cRuta.trimmed().isEmpty()) {
        cError_ = QStringLiteral("No se ha indicado el fichero DBF");
        return false;
    }
    const QFileInfo fi(cRuta);
    cRuta_ = BUSCARFICHERO(fi.absolutePath(), fi.fileName());
    modo_ = modo;
    fichero_ = std::make_unique<QFile>(cRuta_);
    // Written tables go unbuffered: other terminals append and change records
    // between our reads, and a read buffer would show us stale bytes.
    if (!fichero_->open(modo == Modo::Lectura ? QIODevice::ReadOnly : (QIODevice::ReadWrite | QIODevice::Unbuffered))) {
        cError_ = QStringLiteral("No se puede abrir ") + cRuta_ + QStringLiteral(": ") + fichero_->errorString();
        fichero_.reset();
        return false;
    }
    if (!leerCabecera()) {
        fichero_.reset();
        return false;
    }
    // A nonzero page overrides the one read from header byte 29. Passing 0 keeps the header's.
    if (nCodePage != 0)
        nCodePage_ = nCodePage;
    bool lMemo = false;
    for (const Campo& c : aCampos_)
        lMemo = lMemo || esMemo(c);
    // The memo file is looked for only when some field needs one (`esMemo`), under the requested
    // base name in the resolved table's directory.
    if (lMemo) {
        const QString base = fi.completeBaseName();
        const QString dir = QFileInfo(cRuta_).absolutePath();
        QString cMemo;
        // .fpt is tried before .dbt, and the first that exists wins.
        for (const char* ext : { ".fpt", ".dbt" }) {
            const QString r = BUSCARFICHERO(dir, base + QString::fromLatin1(ext));
            if (QFileInfo::exists(r)) {
                cMemo = r;
                break;
            }
        }
        // With no memo file found, `memo_` stays empty: memo fields then read as empty, and
        // writing one fails in `escribirMemo`.
        if (!cMemo.isEmpty()) {
            memo_ = std::make_unique<QFile>(cMemo);
            if (!memo_->open(modo == Modo::Lectura ? QIODevice::ReadOnly : QIODevice::ReadWrite)) {
                cError_ = QStringLiteral("No se puede abrir ") + cMemo;
                cerrar();
                return false;
            }
            lMemoDbt_ = cMemo.endsWith(QStringLiteral(".dbt"), Qt::CaseInsensitive);
            // A .dbt uses fixed 512-byte blocks. An .fpt gives its block size big-endian in header
            // bytes 6–7, so 00 40 means 64; a zero there falls back to 64. A header shorter than 8
            // bytes keeps the 512 set by `leerCabecera`.
            const QByteArray cab = memo_->read(8);
            if (lMemoDbt_)
                nBloqueMemo_ = 512;
            else if (cab.size() == 8) {
                const int n = (static_cast<unsigned char>(cab[6]) << 8) | static_cast<unsigned char>(cab[7]);
                nBloqueMemo_ = n > 0 ? n : 64;
            }
        }
    }
    return true;
}

// Header layout used here: byte 0 is the version, 4–7 the record count, 8–9 the header length,
// 10–11 the record length and 29 the code-page byte. The 32-byte field descriptors follow from
// offset 32 up to a '\r'.
bool TDbf::leerCabecera()
{
    // Nothing of a table read before may remain.
    aCampos_.clear();
    nNullFlags_ = -1;
    nLongNullFlags_ = 0;
    nBloqueMemo_ = 512;
    lMemoDbt_ = false;
    fichero_->seek(0);
    const QByteArray cab = fichero_->read(32);
    if (cab.size() < 32) {
        cError_ = QStringLiteral("Fichero DBF no válido: ") + cRuta_;
        return false;
    }
    nVersion_ = static_cast<unsigned char>(cab[0]);
    nRegistros_ = static_cast<int>(le32(cab.constData() + 4));
    nLongCabecera_ = static_cast<unsigned char>(cab[8]) | static_cast<unsigned char>(cab[9]) << 8;
    nLongRegistro_ = static_cast<unsigned char>(cab[10]) | static_cast<unsigned char>(cab[11]) << 8;
    nCodePage_ = CODEPAGEDEBYTE(static_cast<unsigned char>(cab[29]));
    const qint64 nTamano = fichero_->size();
    // 33 is the smallest header: 32 bytes plus the terminator.
    if (nLongCabecera_ < 33 || nLongRegistro_ < 1 || nLongCabecera_ > nTamano || nRegistros_ < 0) {
        cError_ = QStringLiteral("Fichero DBF no válido: ") + cRuta_;
        return false;
    }
    // A count beyond the file's end (a send cut short) is held to the records there.
    const qint64 nCaben = (nTamano - nLongCabecera_) / nLongRegistro_;
    if (nRegistros_ > nCaben)
        nRegistros_ = static_cast<int>(nCaben);
    const QByteArray desc = fichero_->read(nLongCabecera_ - 32);
    // Offsets start at 1 because byte 0 of every record is the deleted flag ('*' or blank).
    int nDesp = 1;
    int nBit = 0;
    int p = 0;
    for (; p + 32 <= desc.size() && desc[p] != '\r'; p += 32) {
        Campo c;
        const char* d = desc.constData() + p;
        // The name stops at the first NUL within 11 bytes and is upper-cased, so lookups in
        // `campo` ignore case.
        c.cNombre = QString::fromLatin1(d, static_cast<int>(strnlen(d, 11))).trimmed().toUpper();
        c.cTipo = d[11];
        c.nLongitud = static_cast<unsigned char>(d[16]);
        c.nDecimales = static_cast<unsigned char>(d[17]);
        c.nFlags = esFoxVisual(nVersion_) ? static_cast<unsigned char>(d[18]) : 0;
        // Outside Visual FoxPro the decimals byte of a text field is its high length byte: length
        // 0x2C with decimals 0x01 gives 300.
        if (c.cTipo == 'C' && !esFoxVisual(nVersion_))
            c.nLongitud |= c.nDecimales << 8; // Clipper's long texts
        c.nDesplazamiento = nDesp;
        nDesp += c.nLongitud;
        // The _NullFlags field still takes its bytes in the record (`nDesp` already moved past
        // it), but it is kept out of `aCampos_`; only its position and length are stored.
        if (c.cTipo == '0') {
            nNullFlags_ = c.nDesplazamiento;
            nLongNullFlags_ = c.nLongitud;
            continue;
        }
        // Bits go out in field order. A nullable field takes one bit, and a varchar takes one for
        // "shorter". A nullable varchar takes both, the length bit first. Example: nullable C gets
        // bit 0, nullable V gets bits 1–2, and a plain V gets bit 3.
        if ((c.nFlags & 0x02) || c.cTipo == 'V' || c.cTipo == 'Q') {
            c.nBitNulo = nBit;
            nBit += (c.cTipo == 'V' || c.cTipo == 'Q') && (c.nFlags & 0x02) ? 2 : 1;
        }
        aCampos_.append(c);
    }
    // The header must be the field list and no more: its terminator right
    // after the last field, then only Visual FoxPro's backlink or zeros, and
    // the record as long as its fields. A header length that says otherwise
    // would read every record shifted (garbage, or rows without fields).
    bool lCabeceraBien = !aCampos_.isEmpty() && p < desc.size() && desc[p] == '\r' && nDesp == nLongRegistro_;
    if (lCabeceraBien) {
        // In Visual FoxPro the terminator is followed by 263 bytes, so the check for zeros starts
        // after them.
        const int nEnlace = esFoxVisual(nVersion_) ? 263 : 0;
        lCabeceraBien = desc.size() >= p + 1 + nEnlace;
        for (qsizetype i = p + 1 + nEnlace; i < desc.size() && lCabeceraBien; ++i)
            lCabeceraBien = desc[i] == '\0';
    }
    // The first record starts with its deleted flag: a header that ends
    // inside its own padding would start it on a zero.
    if (lCabeceraBien && nRegistros_ > 0) {
        char cMarca = 0;
        lCabeceraBien = fichero_->seek(nLongCabecera_) && fichero_->getChar(&cMarca) && (cMarca == ' ' || cMarca == '*');
    }
    if (!lCabeceraBien) {
        cError_ = MSG_CABECERA.arg(QFileInfo(cRuta_).fileName());
        aCampos_.clear();
        return false;
    }
    // Every field must be readable as its type says before any record is:
    // binary numbers have one length, a varchar keeps its length in its last
    // byte, and a null bit must lie inside the _NullFlags field.
    const QString cTabla = QFileInfo(cRuta_).fileName();
    // This runs after the header check, so a rejected field leaves `aCampos_` empty and the table
    // unopened.
    for (const Campo& c : std::as_const(aCampos_)) {
        const int nFija = longitudBinaria(c.cTipo, nVersion_);
        if ((nFija > 0 && c.nLongitud != nFija) || ((c.cTipo == 'V' || c.cTipo == 'Q') && c.nLongitud < 1)) {
            cError_ = MSG_CAMPO_LONGITUD.arg(cTabla, c.cNombre, QString(QChar::fromLatin1(c.cTipo)))
                          .arg(c.nLongitud);
            aCampos_.clear();
            return false;
        }
        // The bit's byte must lie within _NullFlags: bit 9 needs at least 2 bytes (9 / 8 = 1).
        if (nNullFlags_ >= 0 && c.nBitNulo >= 0 && bitNulo(c) / 8 >= nLongNullFlags_) {
            cError_ = MSG_CAMPO_NULO.arg(cTabla, c.cNombre);
            aCampos_.clear();
            return false;
        }
    }
    return true;
}

// Trims and upper-cases the name, then returns the first matching index, or -1 when there is none.
int TDbf::campo(const QString& cNombre) const
{
    const QString n = cNombre.trimmed().toUpper();
    for (int i = 0; i < aCampos_.size(); ++i)
        if (aCampos_[i].cNombre == n)
            return i;
    return -1;
}

// Records are numbered from 1 and sit at header + (n - 1) × record length. With header 97 and
// record 50, record 3 starts at byte 197. On failure `nRecno_` keeps its old value.
bool TDbf::ir(int nRec)
{
    // Past the count read last: another terminal may have appended since.
    if (abierta() && nRec > nRegistros_)
        releeNumRegistros();
    if (!abierta() || nRec < 1 || nRec > nRegistros_)
        return false;
    if (!fichero_->seek(nLongCabecera_ + qint64(nRec - 1) * nLongRegistro_))
        return false;
    registro_ = fichero_->read(nLongRegistro_);
    if (registro_.size() != nLongRegistro_)
        return false;
    nRecno_ = nRec;
    return true;
}

// A record counts as deleted only when a record is loaded and its first byte is '*'.
bool TDbf::borrado() const
{
    return !registro_.isEmpty() && registro_[0] == '*';
}

// 'B' is a memo pointer only outside Visual FoxPro, where it is an 8-byte double instead.
bool TDbf::esMemo(const Campo& c) const
{
    switch (c.cTipo) {
    case 'M':
    case 'G':
    case 'P':
        return true;
    case 'B':
        return !esFoxVisual(nVersion_);
    default:
        return false;
    }
}

// A 4-byte field is a binary little-endian block number. Any other length holds the number as
// ASCII digits padded with blanks: "        12" gives 12, and an all-blank field gives 0 ("no
// memo").
qint64 TDbf::bloqueMemo(const Campo& c) const
{
    const char* p = registro_.constData() + c.nDesplazamiento;
    if (c.nLongitud == 4)
        return le32(p);
    return QByteArray(p, c.nLongitud).trimmed().toLongLong();
}

// Block n begins at n × block size. The guard also rejects 0 and negative numbers, which callers
// use for "no memo".
QByteArray TDbf::leerMemo(qint64 nBloque) const
{
    // A block number past the memo file (a damaged record) reads nothing.
    if (!memo_ || nBloque <= 0 || nBloque > memo_->size() / nBloqueMemo_)
        return {};
    const qint64 pos = nBloque * nBloqueMemo_;
    if (pos >= memo_->size() || !memo_->seek(pos))
        return {};
    // A dBase IV block starts with FF FF 08 00 and a length. Without that marker the block is read
    // as dBase III text: 512-byte chunks up to the first 0x1A or the end of the file.
    if (lMemoDbt_) {
        const QByteArray cab = memo_->read(8);
        if (cab.size() == 8 && static_cast<unsigned char>(cab[0]) == 0xFF && static_cast<unsigned char>(cab[1]) == 0xFF
            && cab[2] == 0x08 && cab[3] == 0x00) {
            // dBase IV: the length counts the 8 bytes of its own header.
            const qint64 n = static_cast<qint64>(le32(cab.constData() + 4)) - 8;
            return n > 0 ? memo_->read(std::min<qint64>(n, memo_->size() - pos)) : QByteArray();
        }
        memo_->seek(pos);
        QByteArray datos;
        while (!memo_->atEnd()) {
            const QByteArray trozo = memo_->read(512);
            const int fin = trozo.indexOf('\x1A');
            if (fin >= 0) {
                datos.append(trozo.left(fin));
                break;
            }
            datos.append(trozo);
        }
        return datos;
    }
    // An .fpt block has an 8-byte header: its type, then its data length, both big-endian. A
    // length that runs past the end of the file reads as empty.
    const QByteArray cab = memo_->read(8);
    if (cab.size() < 8)
        return {};
    const qint64 n = be32(cab.constData() + 4);
    if (n > memo_->size() - pos - 8)
        return {};
    return memo_->read(n);
}

// For a nullable varchar the null bit is the one after its "shorter" bit. Every other field's null
// bit is the one assigned in `leerCabecera`.
int TDbf::bitNulo(const Campo& c)
{
    // A nullable varchar has two bits: "shorter than the field" and then "null".
    return (c.cTipo == 'V' || c.cTipo == 'Q') && (c.nFlags & 0x02) ? c.nBitNulo + 1 : c.nBitNulo;
}

// Bit 0 is the lowest bit of the first _NullFlags byte, so n = 10 reads bit 2 of byte 1.
// Out-of-range bits, or a table with no _NullFlags, read as 0.
bool TDbf::bit(int n) const
{
    if (n < 0 || nNullFlags_ < 0 || n / 8 >= nLongNullFlags_)
        return false;
    return (static_cast<unsigned char>(registro_[nNullFlags_ + n / 8]) >> (n % 8)) & 1;
}

// Only fields flagged nullable (0x02) can be null. For a varchar that is not nullable its single
// bit means "shorter", never null.
bool TDbf::nulo(const Campo& c) const
{
    if (c.nBitNulo < 0 || !(c.nFlags & 0x02))
        return false;
    return bit(bitNulo(c));
}

// An unknown name gives a null TValor, not an error.
TValor TDbf::valor(const QString& cNombre) const
{
    const int i = campo(cNombre);
    return i < 0 ? TValor() : valor(i);
}

// A 'T' field is a Julian day number followed by milliseconds since midnight, both 32-bit
// little-endian. A pair of zeros means empty. Other types go through `valor(...).toFecha()` and
// get midnight as their time.
QDateTime TDbf::fechaHora(int nCampo) const
{
    if (nCampo < 0 || nCampo >= aCampos_.size() || registro_.isEmpty())
        return {};
    const Campo& c = aCampos_[nCampo];
    const char* p = registro_.constData() + c.nDesplazamiento;
    if (c.cTipo == 'T') {
        const qint64 jd = static_cast<qint32>(le32(p));
        const qint64 ms = static_cast<qint32>(le32(p + 4));
        if (jd == 0 && ms == 0)
            return {};
        return QDateTime(QDate::fromJulianDay(jd), QTime(0, 0).addMSecs(static_cast<int>(ms)));
    }
    const QDate d = valor(nCampo).toFecha();
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

// Needs a record loaded by `ir`, or built by `blanco`. Without one every field reads null.
TValor TDbf::valor(int nCampo) const
{
    if (nCampo < 0 || nCampo >= aCampos_.size() || registro_.isEmpty())
        return {};
    const Campo& c = aCampos_[nCampo];
    if (nulo(c))
        return {};
    const char* p = registro_.constData() + c.nDesplazamiento;
    const QByteArray bruto(p, c.nLongitud);
    switch (c.cTipo) {
    case 'C': {
        // Flag 0x04 marks binary text, which is returned as raw bytes with no trimming and no
        // code-page decoding.
        if (c.nFlags & 0x04)
            return TValor(bruto);
        int n = bruto.size();
        // Trailing blanks and NULs are padding and are stripped before decoding.
        while (n > 0 && (bruto[n - 1] == ' ' || bruto[n - 1] == '\0'))
            --n;
        return TValor(DECODIFICADBF(bruto.left(n), nCodePage_));
    }
    case 'V': {
        // Shorter than the field: its length is in the last byte.
        int n = bruto.size();
        // When the "shorter" bit is set, the last byte holds the length, capped at n - 1. In a
        // 10-byte field whose last byte is 3, only the first 3 bytes are kept.
        if (n > 0 && bit(c.nBitNulo))
            n = std::min(n - 1, static_cast<int>(static_cast<unsigned char>(bruto[n - 1])));
        return TValor(DECODIFICADBF(bruto.left(n), nCodePage_));
    }
    case 'N':
    case 'F': {
        const QByteArray t = bruto.trimmed();
        // A field starting with '*' holds an overflowed number and reads as null, like a blank
        // one.
        if (t.isEmpty() || t.startsWith('*'))
            return {};
        const auto d = TDecimal::fromString(std::string_view(t.constData(), t.size()));
        return d ? TValor(*d) : TValor();
    }
    case 'D': {
        const QByteArray t = bruto.trimmed();
        // An empty or all-zero date gives an invalid QDate wrapped in a TValor, not a null TValor.
        if (t.isEmpty() || t == "00000000")
            return TValor(QDate());
        return TValor(QDate::fromString(QString::fromLatin1(t), QStringLiteral("yyyyMMdd")));
    }
    case 'L': {
        // '?' or any other byte is treated as undefined and reads null.
        const char l = bruto.isEmpty() ? '?' : bruto[0];
        if (l == 'T' || l == 't' || l == 'Y' || l == 'y')
            return TValor(true);
        if (l == 'F' || l == 'f' || l == 'N' || l == 'n')
            return TValor(false);
        return {};
    }
    case 'I':
        return TValor(static_cast<long long>(static_cast<qint32>(le32(p))));
    case 'Y': {
        // Currency is a 64-bit little-endian integer in ten-thousandths: 125000 reads as 12.5.
        const qint64 n = static_cast<qint64>(le32(p)) | static_cast<qint64>(le32(p + 4)) << 32;
        return TValor(TDecimal(static_cast<long long>(n)) / TDecimal(10000));
    }
    case 'B':
        // The 8 bytes are copied as they lie into a double in host byte order.
        if (esFoxVisual(nVersion_)) {
            double d = 0;
            std::memcpy(&d, p, sizeof d);
            return TValor(TDecimal::fromDouble(d));
        }
        return bloqueMemo(c) <= 0 ? TValor() : TValor(leerMemo(bloqueMemo(c)));
    case 'T': {
        const QDateTime t = fechaHora(nCampo);
        // Rendered in the same "yyyy-MM-dd HH:mm:ss" text that `poner` parses when writing a 'T'
        // field.
        return t.isValid() ? TValor(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : TValor();
    }
    case 'M': {
        const qint64 nBloque = bloqueMemo(c);
        if (nBloque <= 0)
            return {};
        const QByteArray m = leerMemo(nBloque);
        if (c.nFlags & 0x04)
            return TValor(m);
        // Text memos are decoded with the table's code page and tagged through `TValor::memo`.
        return TValor::memo(DECODIFICADBF(m, nCodePage_));
    }
    case 'G':
    case 'P':
        return bloqueMemo(c) <= 0 ? TValor() : TValor(leerMemo(bloqueMemo(c)));
    // A 'Q' field returns all of its bytes; its length bit is not applied here.
    case 'Q':
        return TValor(bruto);
    default:
        // Any other type is decoded as text without trimming.
        return TValor(DECODIFICADBF(bruto, nCodePage_));
    }
}

// ---- writing ----

void TDbf::blanco()
{
    // The whole record starts blank, which makes the deleted flag blank too. Binary fields
    // (integer, currency, date-time, Visual double, 4-byte memo pointers) are zeroed instead, so
    // they read as 0 or empty. `nRecno_` becomes 0, so `grabar` refuses the buffer until `anadir`
    // places it.
    registro_ = QByteArray(nLongRegistro_, ' ');
    for (const Campo& c : aCampos_) {
        if (c.cTipo == 'I' || c.cTipo == 'Y' || c.cTipo == 'T' || (c.cTipo == 'B' && esFoxVisual(nVersion_))
            || ((c.cTipo == 'M' || c.cTipo == 'G' || c.cTipo == 'P') && c.nLongitud == 4))
            std::memset(registro_.data() + c.nDesplazamiento, 0, c.nLongitud);
    }
    if (nNullFlags_ >= 0)
        std::memset(registro_.data() + nNullFlags_, 0, nLongNullFlags_);
    nRecno_ = 0;
}

// Only the null bit is touched. A nullable varchar's "shorter" bit is left as it was.
void TDbf::ponerNulo(const Campo& c, bool lNulo)
{
    if (c.nBitNulo < 0 || nNullFlags_ < 0 || !(c.nFlags & 0x02))
        return;
    const int bit = bitNulo(c);
    if (bit / 8 >= nLongNullFlags_)
        return;
    char& b = registro_[nNullFlags_ + bit / 8];
    b = lNulo ? char(b | (1 << (bit % 8))) : char(b & ~(1 << (bit % 8)));
}

// An unknown name sets `cError_`, unlike `valor`, which quietly returns null.
bool TDbf::poner(const QString& cNombre, const TValor& valor)
{
    const int i = campo(cNombre);
    if (i < 0) {
        cError_ = QStringLiteral("No existe el campo ") + cNombre;
        return false;
    }
    return poner(i, valor);
}

// Needs a full record in `registro_`, from `ir` or `blanco`. The null bit is set from the value
// before the field bytes are built.
bool TDbf::poner(int nCampo, const TValor& v)
{
    if (nCampo < 0 || nCampo >= aCampos_.size() || registro_.size() != nLongRegistro_)
        return false;
    const Campo& c = aCampos_[nCampo];
    char* p = registro_.data() + c.nDesplazamiento;
    ponerNulo(c, v.esNulo());
    QByteArray b;
    switch (c.cTipo) {
    case 'C':
    case 'V':
        // Text is encoded with the table's code page, or taken as raw bytes for binary fields. It
        // is then cut or blank-padded to the field length.
        b = ajusta((c.nFlags & 0x04) ? v.toBytes() : CODIFICADBF(v.toTexto(), nCodePage_), c.nLongitud);
        break;
    case 'N':
    case 'F': {
        if (v.esNulo()) {
            b = QByteArray(c.nLongitud, ' ');
            break;
        }
        // The number is formatted with the field's decimals and right-justified. 12.5 in N(8,2)
        // gives "   12.50". A result longer than the field fails rather than being cut.
        const QByteArray t = v.toDecimal().toString(c.nDecimales).toLatin1();
        if (t.size() > c.nLongitud) {
            cError_ = QStringLiteral("El valor ") + QString::fromLatin1(t) + QStringLiteral(" no cabe en el campo ")
                + c.cNombre;
            return false;
        }
        b = QByteArray(c.nLongitud - t.size(), ' ') + t;
        break;
    }
    case 'D': {
        const QDate d = v.toFecha();
        // An invalid date is written as 8 blanks, which `valor` reads back as an empty date.
        b = d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray(8, ' ');
        b = ajusta(b, c.nLongitud);
        break;
    }
    case 'L':
        // Padded: an older table may give a logical more than one byte.
        b = ajusta(QByteArray(1, v.esNulo() ? '?' : (v.toLogico() ? 'T' : 'F')), c.nLongitud);
        break;
    case 'I':
        b = QByteArray(4, '\0');
        // The value is made a whole number and stored as 32-bit little-endian.
        ponLe32(b.data(), static_cast<quint32>(static_cast<qint32>(v.toDecimal().toLongLong())));
        break;
    case 'Y': {
        b = QByteArray(8, '\0');
        // Scaled to ten-thousandths and rounded to a whole number: 12.5 becomes 125000, written as
        // low word 125000 and high word 0.
        const qint64 n = (v.toDecimal() * TDecimal(10000)).round(0).toLongLong();
        ponLe32(b.data(), static_cast<quint32>(n & 0xFFFFFFFF));
        ponLe32(b.data() + 4, static_cast<quint32>(static_cast<quint64>(n) >> 32));
        break;
    }
    case 'T': {
        b = QByteArray(8, '\0');
        // Only text in "yyyy-MM-dd HH:mm:ss" parses. A null or unparseable value leaves 8 zero
        // bytes, which `fechaHora` reads as empty.
        const QDateTime t = v.esNulo() ? QDateTime() : QDateTime::fromString(v.toTexto(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (t.isValid()) {
            ponLe32(b.data(), static_cast<quint32>(t.date().toJulianDay()));
            ponLe32(b.data() + 4, static_cast<quint32>(t.time().msecsSinceStartOfDay()));
        }
        break;
    }
    case 'B':
        if (esFoxVisual(nVersion_)) {
            b = QByteArray(8, '\0');
            const double d = v.toDecimal().toDouble();
            std::memcpy(b.data(), &d, sizeof d);
            break;
        }
        [[fallthrough]];
    case 'M':
    case 'G':
    case 'P': {
        // Only an 'M' field without the binary flag is encoded as text. 'G', 'P', binary 'M' and
        // non-Visual 'B' fields store their bytes unchanged.
        const bool lTexto = c.cTipo == 'M' && !(c.nFlags & 0x04);
        const QByteArray datos = lTexto ? CODIFICADBF(v.toTexto(), nCodePage_) : v.toBytes();
        qint64 nBloque = 0;
        // An empty value writes no block and stores pointer 0, which reads back as null. Each
        // non-empty value is written to a new block at the memo file's next free block.
        if (!datos.isEmpty()) {
            nBloque = escribirMemo(datos, lTexto);
            if (nBloque <= 0)
                return false;
        }
        if (c.nLongitud == 4) {
            b = QByteArray(4, '\0');
            ponLe32(b.data(), static_cast<quint32>(nBloque));
        } else {
            // A pointer of any length other than 4 is written as right-justified digits: block 12
            // in a 10-byte field gives "        12", and pointer 0 gives blanks.
            b = nBloque ? QByteArray::number(nBloque).rightJustified(c.nLongitud, ' ') : QByteArray(c.nLongitud, ' ');
        }
        break;
    }
    default:
        b = ajusta(CODIFICADBF(v.toTexto(), nCodePage_), c.nLongitud);
    }
    // Every case fills the field exactly; never copy past what was made.
    if (b.size() != c.nLongitud) {
        cError_ = QStringLiteral("El valor no cabe en el campo ") + c.cNombre;
        return false;
    }
    std::memcpy(p, b.constData(), static_cast<size_t>(c.nLongitud));
    return true;
}

// Returns the block number the data was written at, or -1 with `cError_` set. The next free block
// is read from header bytes 0–3: little-endian in .dbt, big-endian in .fpt.
qint64 TDbf::escribirMemo(const QByteArray& datos, bool lTexto)
{
    if (!memo_) {
        cError_ = QStringLiteral("La tabla no tiene fichero de memos: ") + cRuta_;
        return -1;
    }
    memo_->seek(0);
    QByteArray cab = memo_->read(4);
    if (cab.size() < 4) {
        cError_ = QStringLiteral("Fichero de memos no válido");
        return -1;
    }
    const qint64 nBloque = lMemoDbt_ ? le32(cab.constData()) : be32(cab.constData());
    // The next free block lies at the end of the file (the last block may be
    // unpadded) and past the 512-byte header: a damaged header must not make
    // us write over the header or at an offset of gigabytes.
    const qint64 nFin = (memo_->size() + nBloqueMemo_ - 1) / nBloqueMemo_;
    // With 64-byte blocks a pointer of 7 (448 bytes) lands inside the 512-byte header and is
    // refused; 8 is the first allowed.
    if (nBloque * nBloqueMemo_ < 512 || nBloque > nFin) {
        cError_ = QStringLiteral("Fichero de memos no válido: ") + memo_->fileName();
        return -1;
    }
    QByteArray bloque;
    if (lMemoDbt_) {
        // A .dbt block ends with two 0x1A bytes, which the dBase III reader in `leerMemo` stops
        // at.
        bloque = datos + QByteArray("\x1A\x1A", 2);
    } else {
        // An .fpt block gets type 1 for text and 0 otherwise, followed by the data length, both
        // big-endian.
        bloque = QByteArray(8, '\0');
        ponBe32(bloque.data(), lTexto ? 1 : 0);
        ponBe32(bloque.data() + 4, static_cast<quint32>(datos.size()));
        bloque += datos;
    }
    // Rounded up to whole blocks: 100 data bytes plus the 8-byte header is 108 bytes, which in
    // 64-byte blocks takes 2 blocks padded to 128. The next free block then becomes nBloque + 2.
    const qint64 nBloques = (bloque.size() + nBloqueMemo_ - 1) / nBloqueMemo_;
    bloque.append(QByteArray(nBloques * nBloqueMemo_ - bloque.size(), '\0'));
    if (!memo_->seek(nBloque * nBloqueMemo_) || memo_->write(bloque) != bloque.size()) {
        cError_ = QStringLiteral("No se puede escribir el fichero de memos");
        return -1;
    }
    char sig[4];
    if (lMemoDbt_)
        ponLe32(sig, static_cast<quint32>(nBloque + nBloques));
    else
        ponBe32(sig, static_cast<quint32>(nBloque + nBloques));
    // The next-free pointer is written after the data, so a failed data write leaves it unchanged.
    memo_->seek(0);
    memo_->write(sig, 4);
    return nBloque;
}

// Only the first 8 bytes are rewritten: the version, the date of change (year minus 1900, month,
// day) and the record count.
bool TDbf::escribirCabecera()
{
    char cab[8];
    const QDate hoy = TReloj::hoy();
    cab[0] = char(nVersion_);
    cab[1] = char(hoy.year() - 1900);
    cab[2] = char(hoy.month());
    cab[3] = char(hoy.day());
    ponLe32(cab + 4, static_cast<quint32>(nRegistros_));
    return fichero_->seek(0) && fichero_->write(cab, 8) == 8;
}

// Needs the table opened to write and a full record in `registro_`. The count is read again and
// the record written at the end of the table. The count in the header then goes up by one, and
// `nRecno_` points at the new record.
bool TDbf::anadir()
{
    if (modo_ != Modo::Escritura || registro_.size() != nLongRegistro_) {
        cError_ = QStringLiteral("La tabla no está abierta para escribir: ") + cRuta_;
        return false;
    }
    // The record count is read again under the append lock (or the
    // whole-file lock): another terminal may have appended since we opened.
    const bool lPropio = !lFichero_ && !lAnadir_;
    // The append lock is taken here only when the caller holds neither it nor the whole-file lock,
    // and it is released at the end.
    if (lPropio && !bloqueaAnadir()) {
        cError_ = QStringLiteral("No se ha podido bloquear para añadir: ") + cRuta_;
        return false;
    }
    bool lOk = releeNumRegistros();
    // Byte 0 is forced blank, so a copy of a deleted record is appended as a live one.
    registro_[0] = ' ';
    const qint64 pos = nLongCabecera_ + qint64(nRegistros_) * nLongRegistro_;
    // The record goes where the old end-of-file byte was, followed by a new 0x1A.
    lOk = lOk && fichero_->seek(pos) && fichero_->write(registro_ + QByteArray(1, '\x1A')) == nLongRegistro_ + 1;
    if (lOk) {
        ++nRegistros_;
        nRecno_ = nRegistros_;
        lOk = escribirCabecera();
    }
    if (lPropio)
        desbloqueaAnadir();
    if (!lOk)
        cError_ = QStringLiteral("No se puede escribir ") + cRuta_;
    return lOk;
}

// Requires a current record (`nRecno_` set by `ir` or `anadir`). After `blanco` it fails, because
// the buffer has no place in the file yet.
bool TDbf::grabar()
{
    if (modo_ != Modo::Escritura || nRecno_ < 1 || registro_.size() != nLongRegistro_) {
        cError_ = QStringLiteral("No hay registro que grabar en ") + cRuta_;
        return false;
    }
    // Only the record: the count in the header belongs to whoever appends.
    if (!fichero_->seek(nLongCabecera_ + qint64(nRecno_ - 1) * nLongRegistro_)
        || fichero_->write(registro_) != nLongRegistro_) {
        cError_ = QStringLiteral("No se puede escribir ") + cRuta_;
        return false;
    }
    fichero_->flush();
    return true;
}

// Only the flag byte is written, and the record stays in place and in the count. `borrar(false)`
// makes a deleted record live again.
bool TDbf::borrar(bool lBorrado)
{
    if (modo_ != Modo::Escritura || nRecno_ < 1) {
        cError_ = QStringLiteral("No hay registro que borrar en ") + cRuta_;
        return false;
    }
    registro_[0] = lBorrado ? '*' : ' ';
    const qint64 pos = nLongCabecera_ + qint64(nRecno_ - 1) * nLongRegistro_;
    if (!fichero_->seek(pos) || fichero_->write(registro_.constData(), 1) != 1) {
        cError_ = QStringLiteral("No se puede escribir ") + cRuta_;
        return false;
    }
    fichero_->flush();
    return true;
}

// Cuts the table back to its header and an end-of-file byte, with a count of 0.
bool TDbf::vaciar()
{
    if (modo_ != Modo::Escritura)
        return false;
    nRegistros_ = 0;
    nRecno_ = 0;
    if (!fichero_->resize(nLongCabecera_) || !fichero_->seek(nLongCabecera_) || fichero_->write("\x1A", 1) != 1
        || !escribirCabecera())
        return false;
    if (memo_) {
        // The memo file shrinks to its first free block: block 1 (512 bytes) for .dbt. For .fpt it
        // is the block after the 512-byte header, rounded up: 64-byte blocks give 8, and 100-byte
        // blocks give 6 (600 bytes).
        const qint64 nPrimero = lMemoDbt_ ? 1 : (512 + nBloqueMemo_ - 1) / nBloqueMemo_;
        memo_->resize(nPrimero * nBloqueMemo_);
        char sig[4];
        if (lMemoDbt_)
            ponLe32(sig, static_cast<quint32>(nPrimero));
        else
            ponBe32(sig, static_cast<quint32>(nPrimero));
        memo_->seek(0);
        memo_->write(sig, 4);
        memo_->flush();
    }
    fichero_->flush();
    return true;
}

// ---- locks ----

bool TDbf::bloqueo(short tipo, qint64 inicio, qint64 largo, int nIntentos)
{
    // A length of 0 locks from the start offset to the end of the file and any growth beyond it.
    // An unlock is tried once.
    if (!abierta())
        return false;
    // Open-file-description locks: they belong to this handle, so two handles
    // of one process keep out of each other's way like two terminals, and
    // closing one handle does not drop the locks of another.
    struct flock fl {};
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = inicio;
    fl.l_len = largo;
    // Open-file-description locks require `l_pid` to be 0.
    fl.l_pid = 0;
    // nIntentos = 5 makes up to five tries with four 100 ms pauses between them, and 0 or less
    // makes one try. Errors other than EACCES or EAGAIN end the attempt at once.
    for (int i = 0; i < std::max(1, nIntentos); ++i) {
        if (::fcntl(fichero_->handle(), F_OFD_SETLK, &fl) == 0)
            return true;
        if (tipo == F_UNLCK || (errno != EACCES && errno != EAGAIN))
            break;
        if (i + 1 < nIntentos)
            QThread::msleep(100);
    }
    return false;
}

// Locks the whole file, start 0 and length 0.
bool TDbf::bloqueaFichero(int nIntentos)
{
    // A read lock suffices to keep writers out when the table is open only
    // for reading; a table opened to write takes the exclusive one.
    if (!bloqueo(modo_ == Modo::Escritura ? F_WRLCK : F_RDLCK, 0, 0, nIntentos))
        return false;
    lFichero_ = true;
    lAnadir_ = false; // the whole-file lock took in the header's range
    // What we read at opening may be old: the count as it is now.
    releeNumRegistros();
    return true;
}

// Unlocking the whole range also releases any header or record lock held on this handle.
void TDbf::desbloqueaFichero()
{
    bloqueo(F_UNLCK, 0, 0, 1);
    lFichero_ = false;
    lAnadir_ = false;
}

// The append lock covers bytes 0 to header length, so appenders queue on the header that holds the
// count. A held append or whole-file lock counts as success without locking again.
bool TDbf::bloqueaAnadir(int nIntentos)
{
    if (lFichero_ || lAnadir_)
        return true;
    if (!bloqueo(modo_ == Modo::Escritura ? F_WRLCK : F_RDLCK, 0, nLongCabecera_, nIntentos))
        return false;
    lAnadir_ = true;
    releeNumRegistros();
    return true;
}

// Skipped under the whole-file lock, because unlocking the header range would cut a hole in it.
void TDbf::desbloqueaAnadir()
{
    if (!lAnadir_ || lFichero_)
        return;
    bloqueo(F_UNLCK, 0, nLongCabecera_, 1);
    lAnadir_ = false;
}

bool TDbf::bloqueaRegistro(int nRec, int nIntentos)
{
    // Under the whole-file lock the record is ours already (and unlocking its
    // range later would open a hole in the whole-file lock).
    if (lFichero_)
        return true;
    // The record's own byte range: with header 97 and record 50, record 3 locks bytes 197–246. It
    // never overlaps the header, so record locks and the append lock can be held together.
    return bloqueo(modo_ == Modo::Escritura ? F_WRLCK : F_RDLCK, nLongCabecera_ + qint64(nRec - 1) * nLongRegistro_,
        nLongRegistro_, nIntentos);
}

void TDbf::desbloqueaRegistro(int nRec)
{
    if (lFichero_)
        return;
    bloqueo(F_UNLCK, nLongCabecera_ + qint64(nRec - 1) * nLongRegistro_, nLongRegistro_, 1);
}

// ---- new tables ----

bool TDbf::crear(const QString& cRuta, unsigned char nVersion, const QList<Campo>& campos, int nCodePage,
    QString* cError)
{
    // Only `cNombre`, `cTipo`, `nLongitud` and `nDecimales` of each given field are used. Offsets
    // are computed here.
    const bool lVisual = esFoxVisual(nVersion);
    bool lMemo = false;
    QByteArray desc;
    int nDesp = 1;
    for (const Campo& c : campos) {
        QByteArray d(32, '\0');
        // Names are upper-cased, stored as Latin-1 and cut to 10 bytes. The rest of the 11-byte
        // name area stays NUL, which ends it for `leerCabecera`.
        const QByteArray nombre = c.cNombre.toUpper().toLatin1().left(10);
        std::memcpy(d.data(), nombre.constData(), static_cast<size_t>(nombre.size()));
        d[11] = c.cTipo;
        int n = c.nLongitud;
        // Fixed-size types ignore the given length: 'D' is always 8 and 'L' always 1. Memo
        // pointers are 4 binary bytes in Visual FoxPro and 10 digits otherwise. 'C' and 'N' keep
        // the given length.
        switch (c.cTipo) {
        case 'D':
        case 'Y':
        case 'T':
            n = 8;
            break;
        case 'L':
            n = 1;
            break;
        case 'I':
            n = 4;
            break;
        case 'B':
            n = lVisual ? 8 : 10;
            break;
        case 'M':
        case 'G':
        case 'P':
            n = lVisual ? 4 : 10;
            break;
        default:
            break;
        }
        if (c.cTipo == 'M' || c.cTipo == 'G' || c.cTipo == 'P' || (c.cTipo == 'B' && !lVisual))
            lMemo = true;
        // The length must fit one descriptor byte, so long Clipper texts cannot be created here.
        if (n < 1 || n > 254) {
            if (cError)
                *cError = QStringLiteral("Longitud no válida del campo ") + c.cNombre;
            return false;
        }
        // Visual FoxPro descriptors also carry the field's offset in the record at bytes 12–15.
        if (lVisual)
            ponLe32(d.data() + 12, static_cast<quint32>(nDesp));
        d[16] = char(n);
        d[17] = char(c.nDecimales);
        // General and picture fields are given flag 0x04, the flag this file reads as "binary".
        if (lVisual && (c.cTipo == 'G' || c.cTipo == 'P'))
            d[18] = 0x04;
        desc += d;
        nDesp += n;
    }
    // The terminator, plus 263 zero bytes for Visual FoxPro, matches what `leerCabecera` checks.
    desc += '\r';
    if (lVisual)
        desc += QByteArray(263, '\0');
    unsigned char nVer = nVersion;
    // Version 0x03 is written as 0x83 when any memo field exists. Every other version is written
    // as given.
    if (lMemo && nVersion == 0x03)
        nVer = 0x83;
    QByteArray cab(32, '\0');
    const QDate hoy = TReloj::hoy();
    cab[0] = char(nVer);
    cab[1] = char(hoy.year() - 1900);
    cab[2] = char(hoy.month());
    cab[3] = char(hoy.day());
    // The header length includes the terminator. Two fields in a non-Visual table give 32 + 64 + 1
    // = 97, and the record length is 1 plus the field lengths.
    const int nCab = 32 + desc.size();
    cab[8] = char(nCab & 0xFF);
    cab[9] = char(nCab >> 8);
    cab[10] = char(nDesp & 0xFF);
    cab[11] = char(nDesp >> 8);
    if (lVisual && lMemo)
        cab[28] = 0x02;
    cab[29] = char(BYTECODEPAGE(nCodePage));
    QFile f(cRuta);
    // The table holds the header, the field list and an end-of-file byte. Header bytes 4–7 stay
    // zero, so the count is 0.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(cab + desc + QByteArray(1, '\x1A')) != nCab + 1) {
        if (cError)
            *cError = QStringLiteral("No se puede crear ") + cRuta;
        return false;
    }
    f.close();
    if (lMemo) {
        const QFileInfo fi(cRuta);
        // Only version 0x03 gets a .dbt memo file. All others get an .fpt with 64-byte blocks.
        const bool lDbt = nVersion == 0x03;
        QFile m(fi.absolutePath() + u'/' + fi.completeBaseName() + (lDbt ? QStringLiteral(".dbt") : QStringLiteral(".fpt")));
        QByteArray mc(512, '\0');
        // Both headers take 512 bytes. A .dbt's next free block is 1, and an .fpt's is 512 / 64 =
        // 8 with 64 in bytes 6–7. Either pointer times its block size reaches 512, so
        // `escribirMemo`'s check accepts it.
        if (lDbt) {
            ponLe32(mc.data(), 1);
        } else {
            ponBe32(mc.data(), 512 / 64);
            mc[6] = 0;
            mc[7] = 64;
        }
        if (!m.open(QIODevice::WriteOnly | QIODevice::Truncate) || m.write(mc) != mc.size()) {
            if (cError)
                *cError = QStringLiteral("No se puede crear el fichero de memos de ") + cRuta;
            return false;
        }
    }
    return true;
}
