#pragma once
// Supplier orders (pedpro, kind "PP"): "P" while some line is short, "A"
// when every line has been received on delivery notes (the notes keep it);
// an "A" order cannot be deleted, and "A" cannot be chosen by hand. F9
// duplicates an order; the capture below minimum stock fills the lines
// with the supplier's articles at or below their minimum.
#include "purchasing/TMantCompra.h"
#include "documents/TTextosDocumentos.h"

inline const QString MSG_NUM_PEDIDO_EXISTE = QStringLiteral("Número de Pedido ya existe");
inline const QString MSG_BORRAR_PEDIDO_ALBARANADO =
    QStringLiteral("No puede borrar un pedido ya albaranado, borre el ALBARAN primero");
inline const QString MSG_NECESITA_PROVEEDOR = QStringLiteral("Necesita introducir un proveedor");
inline const QString MSG_BUSCANDO_BAJO_MINIMOS = QStringLiteral("Buscando bajo mínimos del proveedor \r\n\r\n");
inline const QString TIT_ESPERE_BAJO_MINIMOS = QStringLiteral("Espere...");
inline const QString MSG_SIN_BAJO_MINIMOS = QStringLiteral("No existen bajo mínimos para este proveedor");
inline const QString MSG_BORRAR_LINEAS_PEDIDO =
    QStringLiteral("Las líneas actuales del Pedido se borrarán, ¿Desea añadir los bajo mínimos?");
inline const QString TRAZA_RECLOCK_PEDPRO = QStringLiteral("Resultado reclockPedPro");
inline const QStringList ESTADOS_PEDPRO{QStringLiteral("P. Pedido"), QStringLiteral("A. Albaranado (Entregado)")};

class TMantPedpro : public TMantCompra {
public:
    explicit TMantPedpro(TFormDoc* oForm);

    QString getTitleMant() override { return QStringLiteral("Ped. Compras"); }
    QString getNameImgPest() override { return QStringLiteral("Bola_pedpro"); }
    QString getTipoDoc() const override { return QStringLiteral("PP"); }
    TDefDoc defDoc() const override;
    qint64 SigNumDoc() override;

    bool validNumPre();
    // The state combo: "A" is refused (the notes set it).
    bool validMarcapre(const QString& cEstado);
    bool duplicarPedpro(const QString& cSerie, qint64 nNumero);
    bool duplicarPedpro();
    bool CapturaBajoMinimos();
    void imprimirPed();

protected:
    std::unique_ptr<TCalculo> crearCalculo() override;
    bool onPostNew() override;
    bool onPreDelete() override;
    bool onPresaveRelations() override;
    bool onPresaveLinea(TMySQLdataset& oLinea, int nLinea) override;
    bool onPostSave() override;
    void trazasGrabacion(TNumerador::TResultado r, qint64 nNumero) override;
};
