#pragma once
// DBF tables of the older file-based editions: dBase III (with DBT memos),
// FoxPro 2 and Visual FoxPro (with FPT memos). Reads every field type those
// programs write, writes the ones the older editions use, and takes the
// advisory locks with which our own terminals keep out of each other's way.
//
// CDX index files are never read or written here: readers go through the
// records in their physical order and look rows up through their own maps,
// and the older edition rebuilds (REINDEX) its compound indexes on its own
// terminals after a send; the link only ever appends records or changes
// fields in place, so the keys its indexes hold for existing records stay
// right, and the new records reach them on that reindex.
#include "base/TValor.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <memory>

class TDbf {
public:
    enum class Modo { Lectura, Escritura };

    struct Campo {
        QString cNombre; // as stored, upper case
        char cTipo = 'C';
        int nLongitud = 0;
        int nDecimales = 0;
        int nDesplazamiento = 0; // from the start of the record (after the deleted flag byte: 1)
        int nFlags = 0; // Visual FoxPro: 0x01 system, 0x02 nullable, 0x04 binary
        int nBitNulo = -1; // its bit in _NullFlags, -1 when not nullable
    };

    TDbf();
    ~TDbf();
    TDbf(const TDbf&) = delete;
    TDbf& operator=(const TDbf&) = delete;

    // Opens the table (its memo file beside it, .fpt or .dbt, found whatever
    // the case of its name). nCodePage 0 takes the code page from the header's
    // language byte (Windows-1252 when the byte is 0 or unknown); 1252, 850 or
    // 437 overrides it. False with error() on a missing or malformed file.
    bool abrir(const QString& cRuta, Modo modo = Modo::Lectura, int nCodePage = 0);
    void cerrar();
    bool abierta() const;
    QString error() const { return cError_; }
    QString ruta() const { return cRuta_; }

    unsigned char version() const { return nVersion_; }
    int codePage() const { return nCodePage_; }
    int numRegistros() const { return nRegistros_; }
    int longitudRegistro() const { return nLongRegistro_; }
    int longitudCabecera() const { return nLongCabecera_; }
    // The user's fields (the hidden _NullFlags field is left out).
    const QList<Campo>& campos() const { return aCampos_; }
    // Index of a field by name (any case), -1 when the table has none.
    int campo(const QString& cNombre) const;

    // Loads record nRec (1 to numRegistros()). False past the ends.
    bool ir(int nRec);
    int recno() const { return nRecno_; }
    bool borrado() const;

    // The field's value: C text (trailing blanks and NULs cut), N/F a number
    // (null when blank), D a date (the empty date when blank), L a logical
    // (null when "?" or blank), M/G/P the memo (text for M, bytes for G/P and
    // binary memos; null when the record points to no memo block), I/Y/B
    // numbers, T a text "yyyy-MM-dd HH:mm:ss" (null when empty); a nullable
    // field whose null bit is set gives null.
    TValor valor(int nCampo) const;
    TValor valor(const QString& cNombre) const;
    QDateTime fechaHora(int nCampo) const;

    // Writing (Modo::Escritura). blanco() starts a new record of blanks;
    // poner() changes a field of the current record; anadir() appends the
    // current record at the end as the header has it now (records other
    // terminals appended are kept), grabar() writes the record back in place
    // and leaves the header's count alone; borrar() sets or
    // clears the deleted flag of the current record on disk. Memos are
    // appended to the memo file. False with error() when a value does not fit
    // (a number wider than its field) or the file cannot be written.
    void blanco();
    bool poner(int nCampo, const TValor& valor);
    bool poner(const QString& cNombre, const TValor& valor);
    bool anadir();
    bool grabar();
    bool borrar(bool lBorrado = true);
    // Empties the table (no records; the memo file keeps only its header).
    bool vaciar();

    // Advisory fcntl locks (open-file-description locks, one owner per
    // handle) on the table file, shared by every program that opens it
    // through this class. Byte ranges:
    //  - whole file: offset 0 to the largest offset (length 0), so it
    //    conflicts with every other lock and does not depend on the size;
    //  - append: the header (0 to its length - 1), which holds the record
    //    count; anadir() takes it (unless the whole file is held), reads the
    //    count again, writes the record and the new count, and lets it go;
    //  - record: that record's bytes.
    // Each lock is tried nIntentos times, 100 ms apart. Taking the whole-file
    // or the append lock reads the record count again.
    bool bloqueaFichero(int nIntentos = 5);
    void desbloqueaFichero();
    bool bloqueaAnadir(int nIntentos = 5);
    void desbloqueaAnadir();
    // The record count as the header holds it now.
    bool releeNumRegistros();
    bool bloqueaRegistro(int nRec, int nIntentos = 5);
    void desbloqueaRegistro(int nRec);

    // A new empty table: version byte 0x03 (dBase III), 0xF5 (FoxPro 2 with
    // memo) or 0x30 (Visual FoxPro). Only nombre, tipo, longitud and decimales
    // of each field are taken. The memo file is made when a field needs it.
    static bool crear(const QString& cRuta, unsigned char nVersion, const QList<Campo>& campos,
        int nCodePage = 1252, QString* cError = nullptr);

    inline static const QString MSG_CAMPO_LONGITUD =
        QStringLiteral("La tabla %1 no es válida: el campo %2 de tipo %3 no puede tener longitud %4");
    inline static const QString MSG_CABECERA =
        QStringLiteral("La tabla %1 no es válida: su cabecera no corresponde a sus campos");
    inline static const QString MSG_CAMPO_NULO =
        QStringLiteral("La tabla %1 no es válida: el campo %2 no tiene marca de nulo en el registro");

    // Text in and out of a DBF code page (1252, 850, 437).
    static QString DECODIFICADBF(const QByteArray& bytes, int nCodePage);
    static QByteArray CODIFICADBF(const QString& texto, int nCodePage);
    // Language byte of the header for a code page and back.
    static unsigned char BYTECODEPAGE(int nCodePage);
    static int CODEPAGEDEBYTE(unsigned char nByte);

private:
    bool leerCabecera();
    bool escribirCabecera();
    QByteArray leerMemo(qint64 nBloque) const;
    qint64 escribirMemo(const QByteArray& datos, bool lTexto);
    bool esMemo(const Campo& c) const;
    qint64 bloqueMemo(const Campo& c) const;
    // The bit of _NullFlags that says a field is null.
    static int bitNulo(const Campo& c);
    // Bit n of the current record's _NullFlags (false when there is none).
    bool bit(int n) const;
    bool nulo(const Campo& c) const;
    void ponerNulo(const Campo& c, bool lNulo);
    bool bloqueo(short tipo, qint64 inicio, qint64 largo, int nIntentos);

    QString cRuta_;
    QString cError_;
    Modo modo_ = Modo::Lectura;
    std::unique_ptr<QFile> fichero_;
    std::unique_ptr<QFile> memo_;
    unsigned char nVersion_ = 0;
    int nCodePage_ = 1252;
    int nRegistros_ = 0;
    int nLongCabecera_ = 0;
    int nLongRegistro_ = 0;
    int nBloqueMemo_ = 512;
    bool lMemoDbt_ = false;
    QList<Campo> aCampos_;
    int nNullFlags_ = -1; // offset of _NullFlags in the record, -1 when none
    int nLongNullFlags_ = 0;
    int nRecno_ = 0;
    QByteArray registro_;
    bool lFichero_ = false; // holds the whole-file lock
    bool lAnadir_ = false; // holds the append lock
};
