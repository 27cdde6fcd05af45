#pragma once
// The technician's layout screens: the list of stored layouts with export
// and import ("Mantenimiento de Informes"), and the dialog that stores a
// layout file from disk as a new layout ("Grabación de disco a SQL").
#include "reports/TMantInformes.h"
#include "ui/TForm.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TPGconnection;

class TFormMantInformes : public TForm {
    Q_OBJECT
public:
    explicit TFormMantInformes(TPGconnection* oConfig, bool lTecnico, QWidget* oPadre = nullptr);

    void loadInformes();
    void exportaInforme();
    void exportaTodos();
    void importaInforme();
    void importaTodos();
    void borrar();
    // The option's letter: "C" only looks and exports, "M" brings in no new
    // layouts, "N" neither changes nor deletes one (imports may overwrite).
    void setPermiso(const QString& cLetra);
    // The id and the kind of the selected row (0 / "" without one).
    long long getIdInforme() const;
    QString getNombrenforme() const;

    // A folder chosen through the port ("" when cancelled).
    static QString elegirCarpeta(const QString& cTitulo, const QString& cCarpeta, const QString& cBoton);
    inline static const QString DIALOGO_CARPETA = QStringLiteral("ElegirCarpeta");

    QString cPath;
    QTableWidget* oLista = nullptr;
    QList<QPushButton*> aBotones; // in order: Exportar, Importar, Borrar, Exportar Todos, Importar Todos, Salir

private:
    TMantInformes oMant;
};

class TFormSaveInformeToSQL : public TForm {
    Q_OBJECT
public:
    TFormSaveInformeToSQL(TPGconnection* oConfig, const QString& cFullFilename, QWidget* oPadre = nullptr);

    void grabar();

    QString cFilenameOnly;
    QString cFullFilename;
    QString cTitulo;
    QLineEdit* oNombre = nullptr;
    QLineEdit* oTitulo = nullptr;
    QCheckBox* oEtiqueta = nullptr;
    QLineEdit* oCliente = nullptr;

    inline static const QString TITULO = QStringLiteral("Grabación de disco a SQL");

private:
    TMantInformes oMant;
};

// Registers the folder choice on Qt (the port's "ElegirCarpeta" dialog).
void INSTALARMANTINFORMESQT();
