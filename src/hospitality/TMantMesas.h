#pragma once
// The open tables and accounts of the shop (headers "TA" with a blank series
// and numbers 1 to 999, shared by every terminal): the cards of the tables
// grid, the next free account, and moving or merging a table onto another
// number. A move or merge is one transaction through the document re-key
// helper, and is refused while another terminal has either table open.
#include "db/TMarrayDataSet.h"

#include <QList>
#include <QString>
#include <functional>

class TPGconnection;

inline const QString MSG_CUENTA_MAYOR_999 = QStringLiteral("No se puede añadir una cuenta mayor de 999");
inline const QString TIT_ATENCION_MESAS = QStringLiteral("¡Atención!");
inline const QString MSG_MESA_DESTINO_EXISTE = QStringLiteral("Mesa destino ya existe. ");
inline const QString TIT_ELIJA_CUIDADOSAMENTE = QStringLiteral("Elija cuidadosamente");
inline const QString MSG_MISMA_MESA = QStringLiteral("La mesa / cuenta de destino es la misma que la de origen");
inline const QString MSG_MESA_NO_EXISTE = QStringLiteral("La mesa / cuenta %1 ya no está abierta");
inline const QString MSG_MESA_CAMBIADA =
    QStringLiteral("La mesa / cuenta %1 ha cambiado en otro terminal. Vuelva a intentarlo.");

class TMantMesas {
public:
    explicit TMantMesas(TPGconnection* oCon);

    // The cards: memory dataset "CUENTAS" (numfac, tfaccl, rsocialc) by number.
    TMarrayDataSet cuentas() const;
    // The highest open number + 1 (1 with none open); 0 above 999.
    static qint64 siguienteCuenta(const TMarrayDataSet& oCuentas);
    bool existe(qint64 nMesa) const;

    enum class TCambio { Movida, Unida, Cancelada, Misma, Bloqueada, Cambiada, Fallida };
    // Table nOrigen becomes nDestino; when nDestino is open the waiter is
    // asked, and its lines join nDestino's. Messages are shown here.
    TCambio cambiarMesa(qint64 nOrigen, qint64 nDestino);
    static QString preguntaUnir(qint64 nOrigen, qint64 nDestino);

    // Inside the caller's transaction: whether another session holds the
    // header or a line of any of these tables (the lock rows are taken under
    // the same advisory lock, so none can appear until the transaction ends).
    static bool bloqueadas(TPGconnection& oCon, const QList<qint64>& aMesas);

    // Tests make the work fail after the header moved.
    std::function<bool()> bTrasCabecera;
    // Tests act as another terminal between the question and the transaction.
    std::function<void()> bAntesDeGrabar;

private:
    TPGconnection* oCon_;
};
