#pragma once
// The scale transactions of one ticket (the search of the terminal
// configuration): its sale lines with the transaction of each weighing,
// the weight, the price, the amount and the tare.
#include <QList>
#include <QString>
#include <QStringList>

class TPGconnection;

class TMantKubrixTickets {
public:
    // The company connection when none is given.
    explicit TMantKubrixTickets(TPGconnection* oCon = nullptr);

    // The ticket's lines in order, each as the grid shows it (columns of
    // COLUMNAS). The series is cut to two characters; the number must be
    // 1 to 999999 (nothing is found otherwise).
    QList<QStringList> buscar(const QString& cSerie, int nNumero);
    QString cError; // the server's reason when the search failed

    inline static const QString TITULO = QStringLiteral("Búsqueda de transacciones de un ticket");
    inline static const QStringList COLUMNAS{"Transacción", "Producto", "Peso kg", "Importe €/kg",
                                             "Total €", "T.Tara", "Tara kg"};
    static constexpr int MAX_NUMERO = 999999;
    // The search dialog by name.
    inline static const QString DIALOGO = QStringLiteral("TFormKubrixTickets");

private:
    TPGconnection* oCon = nullptr;
};
