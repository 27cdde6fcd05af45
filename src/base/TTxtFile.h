#pragma once
// Plain text files read and written line by line. Lines are separated by
// CR LF; a file written here has no line end after its last line. Text is
// UTF-8.
//
// Reading:
//   auto f = TTxtFile::New(cRuta);
//   if (f) while (!f->lEoF()) { usar(f->cLine); f->Advance(); }
// Writing:
//   auto f = TTxtFile::Create(cRuta);
//   if (f) { f->Add("uno"); f->Add("dos"); f->End(); }
#include <QByteArray>
#include <QString>
#include <memory>

// Byte-level file on an operating-system handle.
class TFile {
public:
    QString cName;        // path
    int hFile = -1;       // handle; negative when opening failed
    qint64 nLen = 0;      // length in bytes
    int nBufferLen = 2048; // chunk size for searches
    int nMode = 0;        // open flags (read and write; create when missing)

    TFile() = default;
    virtual ~TFile();
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    // Opens for reading and writing; a missing file is created empty.
    bool open(const QString& cRuta);
    // Removes any file of that name and creates a new, empty one.
    bool create(const QString& cRuta);
    bool lOpen() const { return hFile >= 0; }
    void close();

    // Bytes from nPos on, at most nCuantos; fewer at the end of the file.
    QByteArray readAt(qint64 nPos, qint64 nCuantos) const;
    // Appends at the end of the file; false when not every byte was written.
    bool append(const QByteArray& aBytes);
    // First offset at or after nDesde where cPatron starts, searched in
    // chunks of nBufferLen bytes; -1 when there is none.
    qint64 find(const QByteArray& cPatron, qint64 nDesde) const;
};

class TTxtFile : public TFile {
public:
    QString cLine;               // the current line, without its line end
    qint64 nLine = 1;            // current line number, from 1
    qint64 nTLines = 0;          // CR LF pairs when opened, plus one per added line
    int nMaxLineLength = 1024;   // longer lines are read cut at this many characters
    qint64 nOffset = 0;          // byte offset of the current line

    // Opens the file (creating it empty when missing) with the first line as
    // the current one; null when the file cannot be opened.
    static std::unique_ptr<TTxtFile> New(const QString& cRuta);
    // Deletes any file of that name and creates a new, empty one; null when
    // it cannot be created.
    static std::unique_ptr<TTxtFile> Create(const QString& cRuta);

    // The position is at or past the end of the file.
    bool lEoF() const { return nOffset >= nLen; }
    // Moves to the next line; false at the end of the file.
    bool Advance();
    // Appends a line (preceded by CR LF unless the file is empty). The
    // reading position does not move.
    bool Add(const QString& cLinea);
    // Closes the file.
    void End() { close(); }

private:
    void leerLinea();
    qint64 contarLineas() const;
};
