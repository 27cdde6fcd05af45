#pragma once
// The lines of an open table that this terminal rang up and has not stored
// yet, kept in a small file of the data folder as they are rung up (written
// whole and synced to disk each time), so that a terminal that is killed,
// loses its power or crashes offers them back at its next start. The file
// goes when the table's save is stored.
//
// With the lines go the header's id and save token as this terminal read
// them, and the tokens of the saves it tried since: a save that was stored
// before the terminal died is found by its token, and its lines are not
// offered again.
#include "base/TValor.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TDiarioMesa {
public:
    struct TContenido {
        qint64 nMesa = 0;       // the table (1 to 999)
        qint64 nId = 0;         // its header's id as read (0: none)
        QString cTestigo;       // the header's save token as read
        QStringList aTestigos;  // tokens of the saves tried since
        QList<QHash<QString, TValor>> aLineas; // the lines not stored, by field
    };

    // cFichero: the file's path; its folder is made when missing.
    explicit TDiarioMesa(const QString& cFichero) : cFichero_(cFichero) {}
    // The files of a terminal of one company (database, schema and terminal
    // name, reduced to safe characters) in the data folder: one per table.
    static QString ficheroMesa(const QString& cBase, const QString& cEsquema, const QString& cTerminal, qint64 nMesa);
    // The lock file of that terminal's files.
    static QString ficheroCerrojo(const QString& cBase, const QString& cEsquema, const QString& cTerminal);
    // Every table file of that terminal there is.
    static QStringList ficherosTerminal(const QString& cBase, const QString& cEsquema, const QString& cTerminal);

    const QString& cFichero() const { return cFichero_; }
    // Written whole under another name, synced, then put in place: a cut in
    // the middle leaves the previous contents. False when it could not be.
    bool escribir(const TContenido& c) const;
    // Nothing when there is no file (or it cannot be read as one).
    std::optional<TContenido> leer() const;
    void borrar() const;
    bool existe() const;

private:
    QString cFichero_;
};

// Held, for as long as it lives, by the one process that keeps a terminal's
// files: a second program started as the same terminal neither writes them
// nor offers back the lines of the first, which is alive. The system lets
// it go when the process ends, however it ends.
class TCerrojoDiario {
public:
    explicit TCerrojoDiario(const QString& cFichero);
    ~TCerrojoDiario();
    TCerrojoDiario(const TCerrojoDiario&) = delete;
    TCerrojoDiario& operator=(const TCerrojoDiario&) = delete;
    bool tomado() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
