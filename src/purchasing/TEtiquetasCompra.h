#pragma once
// The meat labels of received delivery notes. Each note line may carry the
// record number of its label (lineasdoc.numetiq and tipoetiq); the label
// store keeps them. The store is filled by the batch-entry module; until it
// is installed the lines keep whatever label number they have and nothing
// is stored anywhere.
#include <QList>
#include <QMetaType>
#include <QString>
#include <functional>
#include <memory>

class TPGconnection;

class TTesmoraEtiq {
public:
    virtual ~TTesmoraEtiq() = default;
    // The labels the note's lines refer to, read when the note is opened for editing.
    virtual void loadAllLinFromDisk(TPGconnection& /*oCon*/, const QList<qint64>& /*aNumEtiq*/) {}
    // The label of a line (of kind cTipoEtiq: "E", "T" or "C") stored again
    // inside the save's transaction: the number under which it now lives (the
    // one given when it has nothing; 0 when the line carries no label).
    virtual qint64 appendLinToDisk(TPGconnection& /*oCon*/, int /*nLinea*/, qint64 nNumEtiq,
                                   const QString& /*cTipoEtiq*/)
    {
        return nNumEtiq;
    }
    // A line deleted: its temporary label goes.
    virtual bool del(qint64 /*nNumEtiq*/) { return true; }
    // The labels an existing note referred to when it was loaded, before
    // they are stored again line by line.
    virtual bool delAllLinOriginalesDisk(TPGconnection& /*oCon*/) { return true; }
    // The note's save committed: the labels loaded with it are gone for good.
    // (Until then they are remembered, so a save that failed and is tried
    // again still deletes them.)
    virtual void grabacionConfirmada() {}

    // The label store of the program (installed by the batch-entry module);
    // empty: the inert store above.
    inline static std::function<std::unique_ptr<TTesmoraEtiq>()> bCrearPrograma;
    static std::unique_ptr<TTesmoraEtiq> crear()
    {
        return bCrearPrograma ? bCrearPrograma() : std::make_unique<TTesmoraEtiq>();
    }
};

Q_DECLARE_METATYPE(TTesmoraEtiq*)
