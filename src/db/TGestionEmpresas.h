#pragma once
// Companies: a company is a schema "empresa_" + code on the company
// connection plus a row of table empresa in the configuration schema (code
// and description). This class keeps the two in step, lists, creates,
// duplicates, renames and deletes companies, and switches the company
// connection to another one.
//
// A company code is 1 to 20 characters of A-Z and 0-9, stored upper case;
// the schema uses it in lower case. Every code is checked against that rule
// before it reaches a schema name; names are quoted as identifiers anyway.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

class TPGconnection;
class TIniEmpresa;

using TListaEmpresas = QList<QPair<QString, QString>>; // (code, description)

class TGestionEmpresas {
public:
    TGestionEmpresas(TPGconnection* oConConfig, TPGconnection* oConEmpresa);

    // The schema engine for a company schema, with its views, functions and
    // triggers (lWithCheck: a full check when selected).
    static std::unique_ptr<TIniEmpresa> iniEmpresa(TPGconnection* oCon, const QString& cEsquema, bool lWithCheck);

    static bool codigoValido(const QString& cCodigo);
    static QString esquema(const QString& cCodigo); // "empresa_" + lower code

    // Codes of the "empresa_" schemas (upper case, valid codes only).
    QStringList getEmpresasHD();
    // Rows of empresa ordered by code.
    TListaEmpresas getEmpresasTabla();
    // Every schema gets a row, every row without schema goes; then the rows.
    TListaEmpresas getEmpresas();

    // A company exists when its schema holds more than two of the company
    // tables. The default company counts as existing (start-up creates it).
    bool isExistEmpresa(const QString& cCodigo);
    // How many tables of the company set its schema holds (-1 on error).
    int nTablasEmpresa(const QString& cCodigo);
    // Whether the schema itself exists.
    bool isExistEsquema(const QString& cCodigo);
    bool isEmpresaActual(const QString& cCodigo) const;
    QString getEmpresaActual() const; // upper case

    // Creates the schema with every table, view and function; the company
    // connection stays on the schema it had.
    bool creaNuevaEmpresa(const QString& cCodigo);
    // Asks for the code and description, creates the company and its row;
    // the new code is written back.
    bool Nueva(QString& cCodigo);
    // Asks for the new description.
    bool modiName(const QString& cCodigo, QString& cDescripcion);
    // Asks for confirmation and deletes the schema and the row.
    bool del(const QString& cCodigo);
    // A new company (asked for) with a copy of the rows of this one.
    bool duplicar(const QString& cCodigo, QString* cNuevo = nullptr);
    // Copies the rows of every table the two companies share (new ids).
    bool copy(const QString& cDesde, const QString& cHasta);

    bool delEmpresaHD(const QString& cCodigo);
    bool delEmpresaTabla(const QString& cCodigo);
    bool addEmpresaTabla(const QString& cCodigo, const QString& cDescripcion);
    bool setDescripcion(const QString& cCodigo, const QString& cDescripcion);

    // Selects the company's schema on the company connection (no structure
    // check); the schema engine of the new company is given back.
    bool cambiaDeEmpresa(const QString& cCodigo, std::unique_ptr<TIniEmpresa>* oIni = nullptr);

    inline static const QString CARACTERES = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    inline static const QString MSG_NOMBRE = QStringLiteral("Escriba el nombre para la nueva empresa");
    inline static const QString MSG_NOMBRE_VACIO = QStringLiteral("Debe introducir un nombre para la empresa");
    inline static const QString MSG_NOMBRE_MALO = QStringLiteral(
        "Debe introducir un nombre máximo de 20 caracteres que sólo contenga los siguientes caracteres:\r\n\r\n");
    inline static const QString MSG_DESCRIPCION = QStringLiteral("Escriba una descripción para la empresa: ");
    inline static const QString MSG_YA_EXISTE = QStringLiteral("No se puede crear porque ya existe la empresa: ");
    inline static const QString MSG_CREANDO = QStringLiteral("Creando empresa: ");
    inline static const QString MSG_MODIFIQUE = QStringLiteral("Modifique la descripción de la empresa: ");
    inline static const QString MSG_NO_EXISTE = QStringLiteral("Empresa ya no existe, otro usuario la habrá borrado");
    inline static const QString MSG_ES_ACTUAL = QStringLiteral(" es la actual y no se puede eliminar");
    inline static const QString MSG_PRIMERA =
        QStringLiteral("La empresa [EMPRESA de primera creación] no se puede eliminar");
    inline static const QString MSG_CONFIRMA_BORRAR = QStringLiteral("Está seguro de borrar todos los datos y empresa: ");
    inline static const QString TITULO_CONFIRMA = QStringLiteral("Elija con atención");
    inline static const QString MSG_NO_BORRADA = QStringLiteral("No se ha podido borrar la empresa: ");
    inline static const QString MSG_NO_EXISTE_DESTINO = QStringLiteral("No existe en destino tabla: ");
    inline static const QString MSG_FIN_COPIA = QStringLiteral("Fin de la duplicación");
    inline static const QString TITULO_COPIA = QStringLiteral("Progreso copia");

    TPGconnection* oConConfig() const { return oConConfig_; }
    TPGconnection* oConEmpresa() const { return oConEmpresa_; }

private:
    QStringList tablasDe(const QString& cEsquema);
    QStringList columnasDe(const QString& cEsquema, const QString& cTabla);

    TPGconnection* oConConfig_;
    TPGconnection* oConEmpresa_;
};
