#pragma once
// The preparation notes of the pending comanda ("Anotaciones de preparación
// de cocina o barra"): the comanda rows of one article, the instructions of
// its note list with their ticks, and how many units of the selected row
// take them. The rows are the comanda's own buffer: nothing to put back.
#include "db/TMarrayDataSet.h"

#include <QList>
#include <QStringList>

class TComanda;

inline const QString MSG_SIN_NOTAS_PRODUCTO = QStringLiteral("No existen notas para el producto");
inline const QString TIT_ALTA_NOTAS = QStringLiteral("Dele de alta a las notas");
inline const QString TIT_ANOTACIONES = QStringLiteral("Anotaciones de preparación de cocina o barra");

class TMantComanda {
public:
    TMantComanda(TComanda& oComanda, const QString& cCodart);

    // Loads the rows and the instructions; false (with its alert) when the
    // article has no instructions: the dialog closes.
    bool iniciar();
    // The comanda rows of the article ("cantidad", "concepto", "notas" ...).
    TMarrayDataSet filas() const;
    // Selects row n (from 1) of filas(): its ticks and quantity choices.
    void seleccionar(int n);
    void marcar(int nInstruccion);
    // The notes of the ticked instructions, each followed by " * ".
    QString notasMarcadas() const;
    // "Anotar": the chosen quantity of the selected row takes the ticked notes.
    bool saveNotas();

    TComanda& oComanda;
    QString cCodart;
    QString cConcepto;
    int nFila = 0;
    QStringList aInstrucciones;
    QList<bool> aMarcadas;
    QList<int> aCantidades; // 1 to the selected row's whole units
    int nCantidad = 1;      // the chosen one
};
