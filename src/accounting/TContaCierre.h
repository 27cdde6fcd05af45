#pragma once
// Year end: the regularisation entry (type "2", groups 6 and 7 balanced
// against the result account 129), then the closing entry (type "3",
// groups 1 to 5 balanced) with the opening entry of the next year (type "0",
// the same balances reopened).
//
// The regularisation is written in one transaction, and so are the closing
// and its opening together; both take an advisory lock on (company, year) so
// that two terminals never close one year twice. The year worked on is the
// one of the date chosen in the dialog, for the guards and the entries
// alike. A closing that finds the next year's opening already there (its
// closing was deleted in the journal and is being made again) writes the
// opening again under its number instead of adding a second one.
#include "accounting/TConta.h"

#include <QDate>
#include <functional>
#include <QString>

class TDatosemp;
class TPGconnection;

class TContaCierre {
public:
    TContaCierre(TPGconnection* oCon, const TDatosemp& oEmp);

    TConta oConta;
    QString Ejercicio; // year code worked on
    QString docAsi;    // document of the regularisation and closing entries
    QString tipoasi = QStringLiteral("2");

    inline static const QString cTextReg = QStringLiteral("Regularización del ejercicio");
    inline static const QString cTextRegPyG = QStringLiteral("Resultado del ejercicio");
    inline static const QString cTextCierre = QStringLiteral("Cierre del ejercicio");
    inline static const QString cTextApertura = QStringLiteral("Apertura del ejercicio");
    inline static const QString VIENE_REGULARIZA = QStringLiteral("CIERRE-R");
    inline static const QString VIENE_CIERRE = QStringLiteral("CIERRE");
    inline static const QString VIENE_APERTURA = QStringLiteral("APERTURA");
    inline static const QString TIPO_APERTURA = QStringLiteral("0");
    inline static const QString TIPO_REGULARIZA = QStringLiteral("2");

    static QString getEjercicio(const QDate& d) { return TConta::getEjercicio(d); }
    // Works on the year of this date from now on (entries and guards).
    void setFecha(const QDate& d);
    // 31/12 of the year worked on; 01/01 of the next one.
    QDate fechaCierre() const;
    QDate fechaApertura() const;

    // No regularisation (closing) entry in the year yet.
    bool checkRegularizar(const QString& cEjercicio);
    bool checkCerrar(const QString& cEjercicio);
    // The year has balances on groups 6 and 7 to regularise.
    bool hayQueRegularizar(const QString& cEjercicio);

    enum class TResultado {
        Hecho,          // written and committed
        NadaQuePostear, // no balance to post: nothing written
        YaHecho,        // the entry is already there
        SinRegularizar, // closing asked for before the regularisation
        Ocupado,        // another terminal is closing the year
        Descuadrado,    // the year has entries whose debit and credit differ
        Fallo,          // a database error (on the connection)
    };
    TResultado regularizar();
    TResultado cerrar();
    // What the last step did, in the words the dialog shows.
    QString cMensaje;
    qint64 nAsiento = 0;   // regularisation or closing entry written
    qint64 nApertura = 0;  // opening entry written
    int nApuntes = 0;      // lines of the entry (closing: of each entry)

    inline static const QString MSG_REGULARIZADO =
        QStringLiteral("Regularización del ejercicio %1 hecha: asiento nº %2 con %3 apuntes.\r\nResultado del ejercicio: %4");
    inline static const QString MSG_NADA_REGULARIZAR =
        QStringLiteral("El ejercicio %1 no tiene saldos en los grupos 6 y 7: no hay nada que regularizar.");
    inline static const QString MSG_CERRADO =
        QStringLiteral("Cierre del ejercicio %1 hecho: asiento de cierre nº %2 con %3 apuntes y asiento de apertura "
                       "nº %4 del ejercicio %5.");
    inline static const QString MSG_NADA_CERRAR =
        QStringLiteral("El ejercicio %1 no tiene saldos en los grupos 1 a 5: no hay nada que cerrar.");
    inline static const QString MSG_OCUPADO =
        QStringLiteral("Otro puesto está regularizando o cerrando el ejercicio %1.\r\nInténtelo dentro de un momento.");
    inline static const QString MSG_YA_REGULARIZADO =
        QStringLiteral("¡ Imposible REGULARIZAR ! \r\nEste ejercicio ya tiene un asiento de Regularización\r\n\r\n"
                       "Si quiere deshacerlo, vaya al Diario de Asientos y elimineló.");
    inline static const QString MSG_SIN_REGULARIZAR =
        QStringLiteral("¡ Imposible CERRAR el ejercicio sin haber regularizado antes ! ");
    inline static const QString MSG_SIGUIENTE_CERRADO =
        QStringLiteral("¡ Imposible CERRAR el ejercicio %1 ! \r\nEl ejercicio %2 ya tiene un asiento de Cierre y su "
                       "apertura no puede rehacerse.\r\n\r\nSi quiere cerrar de nuevo, elimine antes el cierre del "
                       "ejercicio %2 en el Diario de Asientos.");
    inline static const QString MSG_DESCUADRADOS =
        QStringLiteral("¡ Imposible CERRAR el ejercicio %1 ! \r\nTiene asientos descuadrados, que el cierre y la "
                       "apertura arrastrarían:\r\n\r\n%2\r\nCuádrelos o elimínelos en el Diario de Asientos.");
    inline static const QString MSG_YA_CERRADO =
        QStringLiteral("¡ Imposible CERRAR ejercicio ! \r\nEste ejercicio ya tiene un asiento de Cierre\r\n\r\n"
                       "Si quiere deshacerlo, vaya al Diario de Asientos y elimineló.");

private:
    struct TSaldo {
        QString cCuenta;
        TDecimal nSaldo;
    };
    QList<TSaldo> saldos(const QString& cSql);
    static bool conSaldo(const QList<TSaldo>& a);
    // A step in one transaction under the year's lock: committed only when
    // it answers Hecho (it gets the count of errors before it began).
    TResultado enTransaccion(const std::function<TResultado(qsizetype)>& bPaso);
    bool bloquear();
    bool existeTipo(const QString& cEjercicio, const QString& cTipo);
    // The year's entries whose lines do not balance, one line of text each
    // (at most a screenful; the rest counted).
    QString descuadrados(const QString& cEjercicio);
    // Lines from 1 on an entry: a debit balance on the credit side (or the
    // reverse with lEspejo); the debit and credit sums written.
    int escribir(qint64 n, const QDate& d, const QString& cTipo, const QList<TSaldo>& a, const QString& cConcepto,
                 bool lEspejo, TDecimal* nDebe, TDecimal* nHaber);
    bool creaApunteRegulariza129(qint64 n, const QDate& d, int nApunte, const TDecimal& nDebe, const TDecimal& nHaber);
    qint64 cabeceraApertura(const QDate& d, const QString& cEjercicioNuevo);
};
