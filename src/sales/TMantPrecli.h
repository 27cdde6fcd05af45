#pragma once
// Customer quotes and orders ("PC" in precli): the state of the order
// (marcapre) and its guards, numbering under the series' lock, the keys of
// the lines, the duplicate of an order, its notes and its print.
//
// The state follows the delivery notes that serve it (TMantAlbcli): L when
// every line is served, T otherwise; O while a scale terminal serves it.
#include "documents/TMantTPV.h"
#include "pos/TMantCobroTPVauto.h"

#include <QList>
#include "documents/TTextosDocumentos.h"

inline const QString TIT_PRECLI = QStringLiteral("Presupuestos/Pedidos de clientes");
inline const QString FICHERO_PRECLI = QStringLiteral("PEDIDO-PRESUPUESTO CLIENTE");
inline const QStringList ESTADOS_PRECLI{QStringLiteral("P. Presupuesto Pendiente"),
                                        QStringLiteral("A. Anulado (Pres. NO Aceptado)"),
                                        QStringLiteral("T. Terminado y Pedido"),
                                        QStringLiteral("L. Albaranado (Entregado)"),
                                        QStringLiteral("F. A Fabricar/Servir"),
                                        QStringLiteral("O. Ocupado sirviendo")};
inline const QString MSG_NUMERO_PEDIDO_EXISTE = QStringLiteral("Número de Pedido ya existe");
inline const QString MSG_MODI_OCUPADO = QStringLiteral("No puede modificar un pedido OCUPADO SIRVIENDO");
inline const QString MSG_MODI_ALBARANADO =
    QStringLiteral("No puede modificar un pedido ya albaranado, borre el ALBARAN primero");
inline const QString MSG_BORRAR_OCUPADO = QStringLiteral("No puede borrar un pedido OCUPADO SIRVIENDO");
inline const QString MSG_BORRAR_ALBARANADO =
    QStringLiteral("No puede borrar un pedido ya albaranado, borre el ALBARAN primero");
inline const QString MSG_DUPLICAR_SIN_CONSULTA =
    QStringLiteral("No se permite duplicar sin estar en el menú consulta");
inline const QString MSG_DUPLICAR = QStringLiteral("¿Está seguro que quiere duplicar el documento?");
inline const QString TRAZA_LOCK_PRECLI = QStringLiteral("Resultado reclockPrecli");

// The small dialogs of the user-interface foundation that these screens open.
inline const QString DLG_NOTASDOC = QStringLiteral("notas");         // in "nota", "consulta", "longitud"; out "nota"

struct TClaveAlbaran {
    QString seriealb;
    qint64 numalb = 0;
    bool operator==(const TClaveAlbaran&) const = default;
};

class TMantPrecli : public TMantTPV {
public:
    explicit TMantPrecli(TFormDoc* oForm, TVistaBases* oBrwBases = nullptr);

    // The form prints after a save (tests switch it off).
    bool lImprimirAlGrabar = true;
    // The page is consulting (the duplicate asks for it).
    std::function<bool()> bEnConsulta;

    TDefDoc defDoc() const override;
    QString getTipoDoc() const override { return QStringLiteral("PC"); }
    QString getModulo() const override { return QString(); }
    QString getTitleMant() override { return TIT_PRECLI; }
    QString getNameImgPest() override { return QStringLiteral("Bola_pedidos"); }
    qint64 SigNumDoc() override { return sigNumero(); }

    bool validNumPre(qint64 nNumero) { return validNumDoc(nNumero, MSG_NUMERO_PEDIDO_EXISTE); }
    bool recLockPrecli(const QString& cSerie, const QString& cNombre = FICHERO_PRECLI);
    // The state chosen in the combo: L is the notes' to set.
    bool validMarcaPre(const QString& cEstado);
    bool onPreEditPrecli();
    bool onPreDeletePrecli();
    bool OnPresaveLfaccli(TMySQLdataset& oLinea, int nLinea);

    QList<TClaveAlbaran> getAalbaranes(const QString& cSerie, qint64 nNumero);
    bool isPedidoAlbaranado(const QString& cSerie, qint64 nNumero);
    // F9: the order on screen copied into a new one (state P, today).
    bool duplicarPrecli();
    bool showNotas(bool lEditando);
    void imprimirPre();

protected:
    std::unique_ptr<TCalculo> crearCalculo() override;
    bool onPreNew() override;
    bool onPostNew() override;
    bool onPreEdit() override { return onPreEditPrecli(); }
    bool onPreDelete() override { return onPreDeletePrecli(); }
    bool onPresaveLinea(TMySQLdataset& oLinea, int nLinea) override { return OnPresaveLfaccli(oLinea, nLinea); }
    bool onPresaveRelations() override;
    bool onPostSave() override;
    bool onBorrando(TPGconnection&) override { return true; }
    void trazasGrabacion(TNumerador::TResultado r, qint64 nNumero) override;
};
