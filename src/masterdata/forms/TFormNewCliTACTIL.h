#pragma once
// "Alta de un nuevo cliente" of the touch sale screens: a new customer, the
// customer of a touch list to modify, or one to delete, typed with the
// on-screen keyboard. Reached through the user-interface port as
// "TFormNewCliTACTIL": in "id" (the customer to modify or delete; none for
// a new one), "borrar" (true: delete it), "nombre" (its name as the list
// shows it); out "id" and "codigoc" of the customer saved.
#include "masterdata/TmantCliente.h"
#include "ui/TForm.h"

#include <QVariantMap>
#include <memory>

class TEdit;
class TEnlaceControlesQt;
class TMySQLdataset;
class TPGconnection;

inline const QString DIALOGO_NEWCLITACTIL = QStringLiteral("TFormNewCliTACTIL");
inline const QString MSG_ELIMINAR_CLIENTE = QStringLiteral("Desea eliminar el cliente: ");

class TFormNewCliTACTIL : public TForm {
    Q_OBJECT
public:
    explicit TFormNewCliTACTIL(TPGconnection* oCon, QWidget* oPadre = nullptr);
    ~TFormNewCliTACTIL() override;

    std::unique_ptr<TMySQLdataset> oDs;
    TmantCliente oMant;
    std::unique_ptr<TEnlaceControlesQt> oEnlace;
    TEdit* oCodigo = nullptr;
    TEdit* oNombre = nullptr;

    inline static const QString CAPTION = QStringLiteral("Alta de un nuevo cliente");

    // The port's dialog; a delete asks and deletes without showing the form.
    int ejecutar(QVariantMap& datos);
    void accept() override;
    void reject() override;

    // Deletes the customer with its conditions and contacts, in one transaction.
    static bool borrarCliente(TPGconnection* oCon, qint64 nId);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
};
