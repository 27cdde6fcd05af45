/*
 * Inline constants, so each file that includes this header shares one definition of each text. The
 * dialog messages use "\r\n\r\n" for a blank line; MSG_CLIENTE_NO_EXISTE takes the customer code
 * through %1, while MSG_DUPLICADO and MSG_EN_FACTURA end in a space for a value written after
 * them.
 */
#pragma once
// Texts the sale and purchase documents share, word for word (and the
// cards that speak of the same things).
#include <QString>
#include <QStringList>

inline const QString MSG_ALB_DE_PEDIDO =
    QStringLiteral("No puede modificar un albarán que proviene de un Pedido.\r\n\r\nDebe borrar primero el Albarán.");
inline const QString MSG_BORRAR_ALB_FACTURADO =
    QStringLiteral("No puede borrar un albarán Facturado,\r\n\r\nDebe borrar primero la factura.");
inline const QString MSG_BORRAR_LINEAS_ALBARAN =
    QStringLiteral("Las líneas actuales del Albarán se borrarán, ¿Desea añadir el pedido?");
inline const QString MSG_CLIENTE_NO_EXISTE = QStringLiteral("No existe el cliente [ %1 ]");
inline const QString MSG_DUPLICADO = QStringLiteral("Duplicado correctamente con la serie/número: ");
inline const QString MSG_EN_FACTURA = QStringLiteral("En factura: ");
inline const QString MSG_MARCAR_ALBARANADO =
    QStringLiteral("No puede marcar un pedido como albaranado si no se genera el albarán");
inline const QString MSG_MODIFICAR_RESPONSABILIDAD =
    QStringLiteral("¿Desea modificarlo de todas formas bajo su responsabilidad?");
inline const QString MSG_VTOS_DISTINTO_ALTA =
    QStringLiteral("Importe total de vencimientos, distinto al total factura\r\nRectifiqueló o cancele el alta de la factura");
inline const QString MSG_VTOS_DISTINTO_MODI = QStringLiteral(
    "Importe total de vencimientos, distinto al total factura\r\nRectifiqueló o cancele la modificación de la factura");
inline const QString TIT_IMPOSIBLE_GUARDAR = QStringLiteral("Imposible guardar factura");
inline const QString TIT_PEDIDOS_PENDIENTES = QStringLiteral("Pedidos Pendientes de Servir");
// The five column headings of the list titled TIT_PEDIDOS_PENDIENTES, in display order.
inline const QStringList CAB_PEDIDOS_PENDIENTES{QStringLiteral("Fecha"), QStringLiteral("Serie"),
                                                QStringLiteral("Número"), QStringLiteral("Cantidades"),
                                                QStringLiteral("Importe Total")};
