#pragma once
// What the buttons of the series maintenance dialog do: a new series with
// its description, a new description, and deleting a series (also from the
// terminals that have it as their own).
#include <QList>
#include <QString>
#include <QStringList>

class TSeries;

inline const QString TITULO_MANT_SERIES = QStringLiteral("Mantenimiento de Series de la aplicación");
inline const QString MSG_ESCRIBA_SERIE = QStringLiteral("Escriba la nueva SERIE");
inline const QString MSG_SERIE_DOS = QStringLiteral("Debe introducir una serie de 2 caracteres");
inline const QString MSG_SERIE_EXISTE = QStringLiteral("SERIE ya existe en el sistema");
inline const QString MSG_DESCRIPCION_SERIE = QStringLiteral("Escriba una descripción de 40 caracteres para la serie [%1]");
inline const QString MSG_MODIFIQUE_SERIE = QStringLiteral("Modifique la descripción de la SERIE: %1");
inline const QString MSG_BORRAR_SERIE = QStringLiteral("¿Está seguro de borrar la serie: [%1] del sistema?");
inline const QString TIT_DECIDA_QUE = QStringLiteral("Decida qué hacer");
inline const QString MSG_SERIE_EN_TERMINALES = QStringLiteral("Serie [%1] existe para ser usada en uno o varios terminales");
inline const QString MSG_QUITAR_DE_TERMINALES = QStringLiteral("¿ Desea borrar la serie: [%1] y quitarla de los terminales ?");

class TMantSeries {
public:
    explicit TMantSeries(TSeries* oSeries) : oSeries(oSeries) {}

    // Every company series: {code, description}.
    QList<QStringList> filas() const;
    // "&Nueva": the code added, "" when none was.
    QString nueva();
    // "&Modificar": true when the description changed.
    bool modificar(const QString& cSerie, const QString& cNombreActual);
    // "&Borrar": true when the series was deleted.
    bool borrar(const QString& cSerie);

    TSeries* oSeries;
};
