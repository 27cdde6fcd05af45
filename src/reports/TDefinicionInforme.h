#pragma once
// The definition of a layout file ([UserSection]) as the definition editor
// shows it: every key it knows, read from the file and written back into it.
// The rest of the file (the layout itself, other sections, comments) is left
// as it was, and so is its encoding (UTF-8 with its mark, or Windows-1252).
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class TDefinicionInforme {
public:
    // The keys, in the editor's order, with their captions.
    static const QList<QPair<QString, QString>>& CLAVES();

    // Reads every key (empty when missing); false when the file cannot be read.
    bool leer(const QString& cFichero);
    // Writes every key back; QUERY goes on one line (each line break becomes
    // one blank). False and *cError when the file cannot be written.
    bool grabar(const QString& cFichero, QString* cError = nullptr) const;

    QString valor(const QString& cClave) const { return aValores.value(cClave.toUpper()); }
    void setValor(const QString& cClave, const QString& c) { aValores.insert(cClave.toUpper(), c); }

    QHash<QString, QString> aValores;
};
