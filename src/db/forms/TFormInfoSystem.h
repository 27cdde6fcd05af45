#pragma once
// "Información del Sistema": the database server of the company connection,
// the tables with rows and their sizes, and the sessions holding a
// transaction open, with the forced end of one that blocks the others.
#include "db/TInfoSystem.h"
#include "ui/TForm.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class TBrowse;
class TBrowseConsulta;

class TFormInfoSystem : public TForm {
    Q_OBJECT
public:
    // bIPPublica gives the terminal's public address; lTecnico: technician mode.
    TFormInfoSystem(TPGconnection* oCon, bool lTecnico, std::function<QString()> bIPPublica = {},
                    QWidget* oParent = nullptr);
    ~TFormInfoSystem() override;

    TInfoSystem oInfo;
    bool lTecnico = false;
    QLabel* oSayVersion = nullptr;
    QLabel* oSayHost = nullptr;
    QLabel* oSayClientIP = nullptr;
    QLabel* oSayBytea = nullptr;
    QLabel* oSayConexiones = nullptr;
    QLabel* oSayEncoding = nullptr;
    QPushButton* oBtnEscape = nullptr;
    TBrowse* oBrwTablas = nullptr;
    QLabel* oSayTotal = nullptr;
    TBrowse* oBrwBloqueos = nullptr;
    QCheckBox* oChkSoloBloqueos = nullptr;
    QPushButton* oBtnRefrescar = nullptr;
    QPushButton* oBtnDesbloquear = nullptr;
    QPushButton* oBtnSalir = nullptr;

    // The option's letter: "C" and "N" change nothing on the server.
    void setPermiso(const QString& cLetra);
    bool getBlocks();
    void Desbloquear();
    void SetEscape();
    void verSentencia(int nFila);

private:
    void cargarTablas();
    std::unique_ptr<TBrowseConsulta> oConsulta_;
    bool lCambios_ = true;
};
