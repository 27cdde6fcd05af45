#pragma once
// The meat labels of a received delivery note, kept in table etiqtesmora.
// While the note is edited its labels live in memory under temporary numbers
// (oMemEtiqTesmora); the label being edited is one row (oMemFieldsEtiqueta).
// Saving the note deletes the labels it referred to when it was loaded and
// stores each line's label again under a number taken by the allocator inside
// the save's transaction, so that two notes saved at once never share a
// number (and a packing label never prints another animal's data).
#include "purchasing/TEtiquetasCompra.h"

#include <QDate>
#include <QMap>
#include <QStringList>
#include <QVariantMap>

class TTesmoraEtiqTabla : public TTesmoraEtiq {
public:
    // oCon: the company connection for load and the numbering (the global
    // context's when none is given).
    explicit TTesmoraEtiqTabla(TPGconnection* oCon = nullptr);

    // The label's columns, without numetiq.
    static const QStringList CAMPOS;
    // Columns that hold dates and the number of pieces.
    static bool esFecha(const QString& cCampo);

    QMap<qint64, QVariantMap> oMemEtiqTesmora; // the note's labels by temporary number
    QVariantMap oMemFieldsEtiqueta;            // the label being edited
    qint64 nEtiq = 0;                          // its temporary number
    bool lAppend = false;
    bool lUpdate = false;
    QList<qint64> aNumetiqOriginalesInDisk;    // stored numbers the note referred to when loaded

    // A blank label (empty texts, no dates, 0 pieces).
    static QVariantMap blank();

    // Edit mode on label n of the memory list, or add mode with a blank row.
    bool loadTemp(qint64 n);
    // The editing row into the memory list under nEtiq (a new temporary
    // number in add mode or when it is 0); false only when no number results.
    bool saveTemp();
    void edit() { lUpdate = true, lAppend = false; }
    void addnew() { lAppend = true, lUpdate = false; }
    void endEdit() { lAppend = lUpdate = false; }
    bool locate(qint64 n) const { return n > 0 && oMemEtiqTesmora.contains(n); }
    qint64 SignumEtiqTemp() const;
    // The number the next stored label would take now (no lock).
    qint64 sigNumEtiqDisk();

    void loadAllLinFromDisk(TPGconnection& oCon, const QList<qint64>& aNumEtiq) override;
    qint64 appendLinToDisk(TPGconnection& oCon, int nLinea, qint64 nNumEtiq, const QString& cTipoEtiq) override;
    // A line deleted while editing: its temporary label goes (the stored one
    // stays until the note is saved).
    bool del(qint64 nNumEtiq) override;
    bool delAllLinOriginalesDisk(TPGconnection& oCon) override;
    void grabacionConfirmada() override { aNumetiqOriginalesInDisk.clear(); }

    // One stored label (blank when missing); deleting one stored label.
    QVariantMap load(qint64 n, bool* lExiste = nullptr);
    bool delDisk(qint64 n);

    // Installs this store as the one the purchase documents use.
    static void instalar();

    inline static const QString FICHERO_ETIQUETAS = QStringLiteral("ETIQUETAS TRAZABILIDAD");

private:
    TPGconnection* con() const;
    TPGconnection* oCon_ = nullptr;
};
