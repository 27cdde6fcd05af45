#pragma once
// The search dialogs of the clinic files, on the generic search dialog: the
// filters "Código:" and "Nombre:" (or "Descripción:"), the advanced search
// over every text column, and the result grid of the file's columns. Opened
// through the user-interface port by name (see TDefScan, clinic/TFichaClinica.h).
#include "clinic/TFichaClinica.h"
#include "ui/TFormBusca.h"

class TBusca;
class TPGconnection;

class TFormScanClinica : public TFormBusca {
    Q_OBJECT
public:
    TFormScanClinica(const TDefScan& oDef, TPGconnection* oCon, QWidget* oPadre = nullptr);

    TDefScan oDef;
    TBusca* oBuscaClinica = nullptr;
    QList<TEdit*> aEditsFiltro;

    // Runs the dialog with the port's datos (see TDefScan); its modal result.
    int ejecutar(QVariantMap& datos);
    // The chosen row's answer into datos.
    void respuesta(QVariantMap& datos) const;

    inline static const QString TXT_IGNORAR = QStringLiteral("Ignorar filtros y buscar contenido:");
};

// The five dialogs by the names the controllers use.
class TFormScanPaciente : public TFormScanClinica {
    Q_OBJECT
public:
    explicit TFormScanPaciente(TPGconnection* oCon, QWidget* oPadre = nullptr);
};
class TFormScanCompania : public TFormScanClinica {
    Q_OBJECT
public:
    explicit TFormScanCompania(TPGconnection* oCon, QWidget* oPadre = nullptr);
};
class TFormScanProfesional : public TFormScanClinica {
    Q_OBJECT
public:
    explicit TFormScanProfesional(TPGconnection* oCon, QWidget* oPadre = nullptr);
};
class TFormScanTratamiento : public TFormScanClinica {
    Q_OBJECT
public:
    explicit TFormScanTratamiento(TPGconnection* oCon, QWidget* oPadre = nullptr);
};
class TFormScanDiagnostico : public TFormScanClinica {
    Q_OBJECT
public:
    explicit TFormScanDiagnostico(TPGconnection* oCon, QWidget* oPadre = nullptr);
};
