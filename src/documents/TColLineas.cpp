/*
 * One grid column, reached through the grid. Value reads the cell of the row being processed, and
 * setValue writes by name through setValueCol. blank gives a new row's value. execValid turns
 * typed text into a number and then runs the form's validation method from aMetodos. setProp and
 * generaPicture apply the form's description.
 */
#include "documents/TColLineas.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "documents/TZorvLineas.h"

TColLineas::TColLineas(TZorvLineas* oLineas_, int nCampo_, const QString& cName_, const QString& cType_, int nLen_,
                       int nDec_)
    : oLineas(oLineas_), nCampo(nCampo_), cType(cType_.trimmed().toUpper()), nLen(nLen_), nDec(nDec_),
      cName(cName_)
{
    // Before setProp, the picture comes from the field's type, length and decimals alone.
    cPicture = generaPicture(QVariant());
}

TValor TColLineas::Value() const
{
    return oLineas->celda(oLineas->filaProceso(), nCampo);
}

void TColLineas::setValue(const TValor& v)
{
    oLineas->setValueCol(cName, v);
}

TValor TColLineas::blank() const
{
    // A default function takes priority over a fixed default value.
    if (bDefaultValue)
        return bDefaultValue(*this, *oLineas);
    if (!uDefaultValue.esNulo())
        return uDefaultValue;
    if (cType == QLatin1String("N"))
        return TValor(TDecimal(0));
    if (cType == QLatin1String("D"))
        return TValor(TReloj::hoy());
    if (cType == QLatin1String("L"))
        return TValor(false);
    // With a picture of "XXXX" the blank is four spaces; with no picture it is nLen spaces.
    if (cType == QLatin1String("C"))
        return TValor(QString(cPicture.isEmpty() ? nLen : int(cPicture.size()), u' '));
    return TValor::blanco(cType, nLen);
}

bool TColLineas::execValid(TValor& v)
{
    if (cType == QLatin1String("D") && !v.toFecha().isValid())
        return false;
    // Text in a number cell ("dos") would be read as 0 (and a quantity of 0
    // deletes a line in some screens): refused, the cell keeps its value.
    if (esNumero() && v.tipo() == TValor::Tipo::Texto) {
        const QString c = v.toTexto().trimmed();
        // Blank text counts as 0. Otherwise v is replaced by the parsed decimal, so the validation
        // method receives a number.
        const std::optional<TDecimal> n = c.isEmpty() ? std::optional<TDecimal>(TDecimal(0)) : TDecimal::fromString(c);
        if (!n) {
            MSGSTOP(MSG_CELDA_NO_NUMERO.arg(c), TIT_CELDA_NO_NUMERO);
            return false;
        }
        v = TValor(*n);
    }
    if (cValid.trimmed().isEmpty())
        return true;
    // Method names are matched trimmed and in lower case. An unknown or empty method counts as
    // valid.
    const auto it = oLineas->aMetodos.constFind(cValid.trimmed().toLower());
    if (it == oLineas->aMetodos.constEnd() || !*it)
        return true;
    // Clearing the flags first keeps a substitute left over from an earlier call from being
    // applied.
    lChangeValue = false;
    uChangeValue = TValor();
    const bool lOk = (*it)(*this, v);
    // The method asked for a substitute through changeValue. v takes it, and the grid gets the
    // focus back.
    if (lChangeValue) {
        v = uChangeValue;
        lChangeValue = false;
        oLineas->setFocus();
    }
    return lOk;
}

void TColLineas::setProp(const TPropColumna& p)
{
    cPicture = generaPicture(p.uPicture);
    cValid = p.cValid;
    lVisible = p.lVisible;
    lEditable = p.lEditable;
    // The form's editability is kept apart, so lEditable can change and still be restored.
    lEditableOriginal = p.lEditable;
    nColortxt = p.nColortxt;
    nColorPane = p.nColorPane;
    nEditType = p.nEditType;
    aEditListText = p.aEditListText;
    clickButton = p.cClickButton;
    // A column given by name only stays out of the browse.
    lBrowse = !p.lSoloNombre;
}

QString TColLineas::generaPicture(const QVariant& uPicture) const
{
    const int nTipo = uPicture.typeId();
    // An integer picture selects one of the company's number masks.
    if (nTipo == QMetaType::Int || nTipo == QMetaType::LongLong || nTipo == QMetaType::UInt)
        return oLineas->oEmpresa.DevMasc(uPicture.toInt());
    if (nTipo == QMetaType::QString && !uPicture.toString().isEmpty())
        return uPicture.toString();
    // Integer digits are nLen minus the decimals minus the point, with at least one. For example,
    // length 10 with 2 decimals gives 7 digits and 2 decimals.
    if (cType == QLatin1String("N"))
        return oLineas->oEmpresa.mascaraNumero(qMax(1, nLen - nDec - 1), nDec);
    if (cType == QLatin1String("D"))
        return QStringLiteral("99/99/99");
    if (cType == QLatin1String("L"))
        return QStringLiteral("Y");
    // Text and memo fields get one X per character, or 100 when the length is 0.
    if (cType == QLatin1String("C") || cType == QLatin1String("M"))
        return QString(nLen > 0 ? nLen : 100, u'X');
    return QString();
}
