#pragma once
// What the buttons of the warehouse list do: a new warehouse with its
// name, a new name, and deleting a warehouse (also from the terminals that
// have it as theirs).
#include <QList>
#include <QString>
#include <QStringList>

class TAlmacenes;

inline const QString TITULO_MANT_ALMACENES = QStringLiteral("Mantenimiento de Almacenes");
inline const QString MSG_ESCRIBA_ALMACEN = QStringLiteral("Escriba el nuevo ALMACEN");
inline const QString MSG_ALMACEN_DOS = QStringLiteral("Debe introducir un almacén de 2 caracteres");
inline const QString MSG_ALMACEN_EXISTE = QStringLiteral("ALMACEN ya existe en el sistema");
inline const QString MSG_DESCRIPCION_ALMACEN =
    QStringLiteral("Escriba una descripción de 40 caracteres para el almacén [%1]");
inline const QString MSG_MODIFIQUE_ALMACEN = QStringLiteral("Modifique la descripción del ALMACEN: %1");
inline const QString MSG_BORRAR_ALMACEN = QStringLiteral("¿Está seguro de borrar el almacén: [%1] del sistema?");
inline const QString MSG_QUITAR_ALMACEN_TERMINALES =
    QStringLiteral("¿ Desea borrar el almacén: [%1] y quitarlo de los terminales ?");
inline const QString TIT_DECIDA_ALMACEN = QStringLiteral("Decida qué hacer");

class TMantAlmacenes {
public:
    explicit TMantAlmacenes(TAlmacenes* oAlmacenes) : oAlmacenes(oAlmacenes) {}

    QList<QStringList> filas() const;
    // "&Nueva": the code added, "" when none was.
    QString nueva();
    // "&Modificar": true when the name changed.
    bool modificar(const QString& cAlm, const QString& cNombreActual);
    // "&Borrar": true when the warehouse was deleted; the central one is
    // refused before any question.
    bool borrar(const QString& cAlm);

    TAlmacenes* oAlmacenes;
};
