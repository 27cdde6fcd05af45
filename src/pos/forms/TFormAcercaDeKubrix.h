#pragma once
// "Acerca de TouchVantoraScale": the scale terminal's information box, with
// the maker, the connector file and its version, the connector's MD5 and
// this program's file name.
#include "ui/TForm.h"

#include <QStringList>

class QLabel;
class QPushButton;
class TBascula;

class TFormAcercaDeKubrix : public TForm {
    Q_OBJECT
public:
    // The scale given, else the terminal's.
    explicit TFormAcercaDeKubrix(TBascula* oBascula = nullptr, QWidget* oPadre = nullptr);
    QStringList aLineas;
    QList<QLabel*> aLabels;
    QPushButton* oBtnSalir = nullptr;

    inline static const QString CAPTION = QStringLiteral("Acerca de TouchVantoraScale");
    inline static const QString IMAGEN = QStringLiteral("TouchVantoraScale3");
};
