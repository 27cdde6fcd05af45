#pragma once
// "Diseñar": the layout file as text, checked as it is typed, with a preview
// of its first page on the job's current values (the first record and the
// fixed data sets). "&Grabar" writes the file; the caller stores it back.
#include "ui/TForm.h"

#include <QHash>
#include <QImage>
#include <QString>

#include "base/TValor.h"

class QLabel;
class QPlainTextEdit;
class QTimer;
class TMotorInforme;

class TFormDisenoInforme : public TForm {
    Q_OBJECT
public:
    TFormDisenoInforme(const QString& cFichero, const QString& cTitulo, const TMotorInforme& muestra,
                       QWidget* oPadre = nullptr);

    // The first page of the layout text on the sample values, at nDpi; a null
    // picture and *cError when the text is not a valid layout. *aAvisos gets
    // the faults met while computing values.
    static QImage vistaPrevia(const QString& cTexto, const QHash<QString, TValor>& aValores, double nDpi,
                              QString* cError, QStringList* aAvisos = nullptr);

    QString texto() const;
    void setTexto(const QString& c);
    // Writes the text as the layout file (UTF-8); false and a message on failure.
    bool grabar();

private:
    void refrescar();

    QString cFichero_;
    QHash<QString, TValor> aValores_;
    QPlainTextEdit* oEditor_ = nullptr;
    QLabel* oVista_ = nullptr;
    QLabel* oEstado_ = nullptr;
    QTimer* oTemporizador_ = nullptr;
};
