#pragma once
// The touch screens' cash close: "X" shows the figures of the register since
// its last close and changes nothing; "Z" also takes the counted cash and
// saves the close (and prints it). TFormDesgloseZ lists the movements not
// closed yet.
#include "pos/TMantCierreCaja.h"
#include "ui/TForm.h"

#include <QHash>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TBrowse;
class TEdit;
class TMySQLdataset;
class TMantRestauracion;
class TtecladoCobros;

inline const QString DLG_ZCAJA = QStringLiteral("TFormZCaja"); // in "tipo": "X" or "Z"

class TFormZCaja : public TForm {
    Q_OBJECT
public:
    TFormZCaja(const QString& cTipoCierre, TPGconnection* oCon, QWidget* oParent = nullptr);
    ~TFormZCaja() override;

    QString cTipoCierre;
    TMantRestauracion* oTmantParent = nullptr;
    std::unique_ptr<TMySQLdataset> oSQLcierrac;
    std::unique_ptr<TMantCierreCaja> oCierre;

    QComboBox* oSerie = nullptr;
    TEdit* oRecuento = nullptr;
    QLineEdit* oObserva = nullptr;
    QHash<QString, QLabel*> aImportes; // by field of "cierrac"
    QPushButton *oBtnSoloCerrar = nullptr, *oBtnCerrarImprimir = nullptr, *oBtnCajon = nullptr,
                *oBtnDesglose = nullptr, *oBtnCancelar = nullptr;
    TtecladoCobros* oTeclado = nullptr;

    // Defaults for the chosen register and its figures.
    void LoadDEFAULT(bool lMensajes = true);
    void refrescar();
    // Saves the Z; then prints it when asked.
    bool cerrar(bool lImprimir);

private:
    TPGconnection* oCon_;
};

class TFormDesgloseZ : public TForm {
    Q_OBJECT
public:
    TFormDesgloseZ(TMantCierreCaja& oCierre, QWidget* oParent = nullptr);
    TBrowse* oBrw = nullptr;
};

// Opens the X ("X") or Z ("Z") close; its modal result. The sale screens'
// "Otros" panel calls it (or the dialog DLG_ZCAJA through the port).
int ABRIRZCAJA(const QString& cTipo, QWidget* oParent = nullptr, TMantRestauracion* oTmant = nullptr);
