#pragma once
// What a scale terminal has served of an order becomes stock documents: a
// customer order ("PC") a delivery note with the served lines and its stock
// parts, then delivered ("L"); a manufacturing order ("OF") stock parts
// only, then finished ("T"). One transaction: crearAlbaran is true only when
// it was committed, so that the caller keeps the serving rows otherwise.
#include <QString>

class TPGconnection;

inline const QString MSG_SIN_ORIGEN = QStringLiteral("No encuentra el documento orígen. LLame al Dpto. Técnico");
inline const QString MSG_FIN_ALBARAN_PEDIDO = QStringLiteral("Fin de Generación de Albarán de Pedido Fabricación");
inline const QString MSG_FIN_PARTES = QStringLiteral("Fin de Generación de Partes de Fabricación");
inline const QString MSG_NO_FINALIZADO = QStringLiteral("No se ha podido finalizar el pedido");

class TGenAlbcli {
public:
    explicit TGenAlbcli(TPGconnection* oCon);

    // cTipo "PC" or "OF", with the order's series and number.
    bool crearAlbaran(const QString& cTipo, const QString& cSerie, qint64 nNumero);
    // The delivery note made by the last committed call (0: none).
    QString cSerieAlb;
    qint64 nNumAlb = 0;
    bool lMostrar = true;

private:
    bool haySalidas(const QString& cTipo, const QString& cSerie, qint64 nNumero);
    bool albaranDePedido(const QString& cSerie, qint64 nNumero, bool* lSinOrigen);
    TPGconnection* oCon_;
};
