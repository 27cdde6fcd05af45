#pragma once
// One column of the document-lines grid: a field of the detail dataset with
// its picture, validation, colours, edit type and default value, bound to a
// browse column when the grid shows that field.
#include "base/TValor.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TZorvLineas;

// Colours are 0xRRGGBB; -1 is the grid's own colour.
constexpr int RGBCOLOR(int r, int g, int b)
{
    return (r << 16) | (g << 8) | b;
}

// A column as the form describes it. Only the name is required: an entry
// with nothing more (soloNombre) keeps the field in the row without showing it.
struct TPropColumna {
    // In the order the forms give them: name, picture, validation method,
    // visible, editable, text colour, background colour, edit type, list of
    // texts (type 5) or button method (type 2).
    TPropColumna(QString cName_ = QString(), QVariant uPicture_ = QVariant(), QString cValid_ = QString(),
                 bool lVisible_ = true, bool lEditable_ = true, int nColortxt_ = -1, int nColorPane_ = -1,
                 int nEditType_ = 1, QVariant uListaOBoton = QVariant())
        : cName(std::move(cName_)), uPicture(std::move(uPicture_)), cValid(std::move(cValid_)), lVisible(lVisible_),
          lEditable(lEditable_), nColortxt(nColortxt_), nColorPane(nColorPane_), nEditType(nEditType_)
    {
        if (uListaOBoton.typeId() == QMetaType::QStringList)
            aEditListText = uListaOBoton.toStringList();
        else if (uListaOBoton.typeId() == QMetaType::QString)
            cClickButton = uListaOBoton.toString();
    }
    static TPropColumna soloNombre(const QString& c)
    {
        TPropColumna p(c);
        p.lSoloNombre = true;
        return p;
    }

    QString cName;
    // A text picture, or a number: the company mask of that number kind (1-8).
    QVariant uPicture;
    QString cValid; // validation method of the form (TZorvLineas::aMetodos)
    bool lVisible = true;
    bool lEditable = true;
    int nColortxt = -1;
    int nColorPane = -1;
    int nEditType = 1; // 1 text, 2 cell with a button, 5 list
    QStringList aEditListText;
    QString cClickButton; // method of the form run by the button of edit type 2
    bool lSoloNombre = false;
};

// A number cell given text that is not a number (%1: the text).
inline const QString MSG_CELDA_NO_NUMERO = QStringLiteral("«%1» no es un número: la celda conserva su valor.");
inline const QString TIT_CELDA_NO_NUMERO = QStringLiteral("Número no válido");

class TColLineas {
public:
    TColLineas(TZorvLineas* oLineas, int nCampo, const QString& cName, const QString& cType, int nLen, int nDec);

    // The cell of the current row (or of the explicit row while the grid
    // processes rows one by one).
    TValor Value() const;
    void setValue(const TValor& v);
    // The value a new row takes: the default (a function value is evaluated),
    // else 0 for numbers, today for dates, false for logicals, blanks as long
    // as the picture for texts.
    TValor blank() const;
    // Called by a validation method to put another value in place of the typed one.
    void changeValue(const TValor& v)
    {
        lChangeValue = true;
        uChangeValue = v;
    }
    // Runs the validation: an empty date is invalid; then the form's method,
    // which may change the value. True when valid; v holds the value to write.
    bool execValid(TValor& v);
    // Takes the properties the form gave.
    void setProp(const TPropColumna& p);
    // The picture: a number kind's company mask, a text as it is, else one
    // made from the field's type, length and decimals.
    QString generaPicture(const QVariant& uPicture) const;
    bool esNumero() const { return cType == QLatin1String("N"); }

    TZorvLineas* oLineas;
    int nCampo;      // position of the field in the row, from 0
    int nColBrw = 0; // browse column, from 1; 0 when the field is not shown
    bool lAutoinc = false;
    bool lChangeValue = false;
    TValor uChangeValue;
    QString cType;
    int nLen = 0;
    int nDec = 0;
    QString cName;
    QString cPicture;
    QString cValid;
    bool lVisible = true;
    bool lEditable = true;
    bool lEditableOriginal = true;
    int nColortxt = -1;
    int nColorPane = -1;
    TValor uDefaultValue; // Nulo: none
    std::function<TValor(const TColLineas&, TZorvLineas&)> bDefaultValue;
    int nEditType = 1;
    QStringList aEditListText;
    QString clickButton;
    bool lBrowse = false;
    TValor antValorEditar; // the cell's value when the current edit started
};
