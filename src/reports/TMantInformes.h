#pragma once
// Keeping the stored layouts of table informes: the list, export of one or
// all layouts to a folder, import of one file or of a folder, deletion, and
// the converter of old engine variable names.
//
// A layout carries SQL and expressions that run on every terminal printing
// its kind, so importing one needs technician mode or the administrator
// group, and a file is stored only when it reads as a layout of ours. The
// user's files are only read: a folder import never renames them.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TPGconnection;

struct TFilaMantInforme {
    long long id = 0;
    QString nombre;
    bool lEtiqueta = false;
    QString titulo;
    QString cliente;
};

class TMantInformes {
public:
    explicit TMantInformes(TPGconnection* oConfig);

    // "select id, nombre, letiqueta, titulo, cliente FROM informes ORDER BY id".
    QList<TFilaMantInforme> loadInformes() const;

    // Writes layout id into the folder under its export name; the message
    // tells where (or "Error buscando " + id).
    bool exportaInforme(long long id, const QString& cCarpeta) const;
    // Every layout; the number written (-1 after a failure).
    int exportaTodos(const QString& cCarpeta) const;
    // Imports a file (kind from its name); questions and messages unless
    // silent, when a refusal is told in *cError instead. True when stored.
    bool importaInforme(const QString& cFichero, bool lSilencioso = false, QString* cError = nullptr) const;
    // Every "kind_title.lst/.lbl" of the folder, silently; the number imported.
    int importaTodos(const QString& cCarpeta) const;
    bool borrar(long long id) const;
    // "Grabar" of the store dialog: the title is written into the file's
    // TITULO first, then the file is stored as a new layout of kind cNombre
    // (lower case). False with *cError when the file is no layout of ours.
    bool guardarNuevo(const QString& cFichero, const QString& cNombre, const QString& cTitulo, bool lEtiqueta,
                      const QString& cCliente, QString* cError = nullptr) const;

    // Whether this user may bring layouts in (technician or administrator).
    static bool puedeImportar();

    // The kind of an imported file: its name without the folder and the
    // extension, lower case, cut before the first "_".
    static QString tipoDeFichero(const QString& cFichero);
    static bool esEtiqueta(const QString& cFichero);
    // The TITULO of a layout's definition, trimmed ("" when missing).
    static QString tituloDe(const QByteArray& bytes);
    // Files of a folder that "Importar Todos" takes, in name order.
    static QStringList ficherosImportables(const QString& cCarpeta);

    // The old engine variable names rewritten to the current data sets;
    // aTablas: the table names of the catalogue.
    static QString CONVERTIRTEXTO(const QString& cTexto, const QStringList& aTablas);
    // Converts the layout file in place after asking; false when left as it was.
    static bool convertir(const QString& cFichero);

    // Largest layout file taken in.
    static constexpr qint64 TAMANO_MAXIMO = 8 * 1024 * 1024;

    inline static const QString TITULO = QStringLiteral("Mantenimiento de Informes");
    inline static const QString TITULO_DECIDA = QStringLiteral("Decida con cuidado...");
    inline static const QString MSG_SIN_PERMISO_IMPORTAR =
        QStringLiteral("Importar informes es cosa del técnico o del grupo administrador:\r\n"
                       "un informe lleva consultas que se ejecutan en todos los terminales.");
    inline static const QString MSG_EXPORTADO = QStringLiteral("Exportado correctamente: ");
    inline static const QString MSG_EXPORTADOS = QStringLiteral("Exportados correctamente todos los informes");
    inline static const QString MSG_SIN_INFORMES = QStringLiteral("No se encontraron informes para exportar");
    inline static const QString MSG_ACTUALIZADO = QStringLiteral("Informe actualizado correctamente");
    inline static const QString MSG_ALTA = QStringLiteral("Informe dado de alta correctamente");
    inline static const QString MSG_CONVERTIDO = QStringLiteral("Desea grabar fichero convertido como: ");

private:
    TPGconnection* oCon = nullptr;
    bool escribir(const QString& cCarpeta, const QString& cNombre, const QByteArray& bytes, QString* cFull) const;
};
