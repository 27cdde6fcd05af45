#pragma once
// Manufacturing orders ("OF" in precli and lineasdoc): what the workshop
// must make for stock. The scale terminal serves them (state O while one
// holds an order) and finishes them (state T) writing their stock parts;
// this controller guards the states, numbers new orders under the series'
// lock and removes the parts of an order whose lines change or that is
// deleted once made.
#include "documents/TMantTPV.h"

#include <QStringList>

inline const QString TIT_ORDENFAB = QStringLiteral("Orden Fab.");
inline const QString FICHERO_ORDENFAB = QStringLiteral("ORDENES DE FABRICACION");
inline const QStringList ESTADOS_ORDENFAB{QStringLiteral("F. A Fabricar"), QStringLiteral("O. Ocupado fabricando"),
    QStringLiteral("T. Terminado Fabricar")};
inline const QString MSG_ORDEN_NUMERO_EXISTE = QStringLiteral("Número de Pedido ya existe");
inline const QString MSG_ORDEN_MODI_OCUPADA
    = QStringLiteral("No puede modificar una orden de fabricación OCUPADO FABRICANDO");
inline const QString MSG_ORDEN_MODI_FABRICADA
    = QStringLiteral("No puede modificar una orden ya fabricada.\n\nSólo puede borrarla para deshacer la fabricación.");
inline const QString MSG_ORDEN_BORRAR_OCUPADA
    = QStringLiteral("No puede borrar una orden de fabricación OCUPADO SIRVIENDO");
inline const QString MSG_ORDEN_BORRAR_FABRICADA
    = QStringLiteral("Tenga en cuenta que se van a borrar los partes de fabricación.\n\n¿ Está usted seguro ?");
inline const QString MSG_ORDEN_FABRICADA_ENTRETANTO = QStringLiteral(
    "La orden se ha terminado de fabricar mientras tanto.\n\nVuelva a borrarla si quiere deshacer la fabricación.");
inline const QString INFORME_ORDENFAB = QStringLiteral("ordenfabextracto");

class TMantOrdenFab : public TMantTPV {
public:
    explicit TMantOrdenFab(TFormDoc* oForm, TVistaBases* oBrwBases = nullptr);

    TDefDoc defDoc() const override;
    QString getTipoDoc() const override { return QStringLiteral("OF"); }
    QString getModulo() const override { return QString(); }
    QString getTitleMant() override { return TIT_ORDENFAB; }
    QString getNameImgPest() override { return QStringLiteral("Bola_ordenfab"); }
    qint64 SigNumDoc() override { return sigNumero(); }

    bool validNumPre(qint64 nNumero) { return validNumDoc(nNumero, MSG_ORDEN_NUMERO_EXISTE); }
    bool onPreEditOrdenFab();
    bool onPreDeleteOrdenFab();
    bool onPresaveRelationsFaccli();
    bool OnPresaveLfaccli(TMySQLdataset& oLinea, int nLinea);
    bool showNotas(bool lEditando);
    // "Imprimir" / "Orden/Partes".
    void imprimirOrdenPartes();

protected:
    std::unique_ptr<TCalculo> crearCalculo() override;
    bool onPreNew() override;
    bool onPostNew() override { return onPostNewFaccli(); }
    bool onPreEdit() override { return onPreEditOrdenFab(); }
    bool onPreDelete() override { return onPreDeleteOrdenFab(); }
    bool onPresaveLinea(TMySQLdataset& oLinea, int nLinea) override { return OnPresaveLfaccli(oLinea, nLinea); }
    bool onPresaveRelations() override { return onPresaveRelationsFaccli(); }
    bool onPostSave() override { return true; }
    bool onBorrando(TPGconnection& oCon) override;
    bool onCabeceraGuardada(const QList<TValor>& aFila, const QStringList& aCampos, bool lBorrar) override;

private:
    // marcapre as stored now (upper case).
    QString estadoGuardado() const;
    bool lBorrarPartes_ = false;
};
