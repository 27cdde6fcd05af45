/*
 * Reads a report or label definition from a layout file, turns its prompts into typed values and
 * runs the layout over the rows of its query or over given data. Create builds the company and
 * terminal data sets (iniVarPublic), parses the [UserSection] (LeeDef) and, when there is a parent
 * control, asks it to build the prompts (Pidedat). In run, the prompt values come from the
 * parent's edits or from the setParams presets. SQLprepare turns each "#n#" in the query into a
 * bound "$k", TLectorInforme supplies the rows, and TImprimirConsulta receives them along with the
 * public, picture, prompt and header data sets. aDef is shared state: LeeDef fills it with
 * defaults, and validExitEdit and SQLprepare overwrite it.
 */
#include "reports/TLlabel.h"

#include "base/TCadenas.h"
#include "base/TFechas.h"
#include "base/TIni.h"
#include "base/TInterfaz.h"
#include "base/TLog.h"
#include "db/TMarrayDataSet.h"
#include "reports/TBackendInformes.h"
#include "reports/TEntornoInformes.h"
#include "reports/TEvaluador.h"
#include "reports/TFuncionesDef.h"
#include "reports/TImprimirConsulta.h"
#include "reports/TInformesFUNC.h"
#include "reports/TLectorInforme.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The prompt values defined so far, for the definition expressions.
class TContextoDef : public TContextoExpresion {
public:
    // Holds a reference to the list LeeDef is still filling, so the expression for prompt i sees
    // only prompts 1 to i-1. The reference must not outlive that list.
    explicit TContextoDef(const QList<TValor>& a) : a_(a) {}
    // Numbers are 1-based: n = 2 reads a_.at(1). Any n outside 1..size answers false, so the
    // evaluator can report the name as undefined.
    bool valorDef(int n, TValor& v) const override
    {
        if (n < 1 || n > a_.size())
            return false;
        v = a_.at(n - 1);
        return true;
    }

private:
    const QList<TValor>& a_;
};

// Items are split on ",", and each ";" is then turned into ",", so an item can carry a comma. For
// example "a;b,c" gives ["a,b", "c"].
QStringList lista(const TIni& ini, const char* cClave)
{
    QStringList a = ini.leerTexto(TLlabel::SECCION, QLatin1String(cClave)).split(u',');
    for (QString& c : a)
        c.replace(u';', u',');
    return a;
}

// The empty value of a prompt type, used when a default expression fails, so aDef stays aligned
// with aTipo. Any letter other than D, N or L counts as text.
TValor blancoDeTipo(const QString& cTipo)
{
    if (cTipo == QLatin1String("D"))
        return TValor(QDate());
    if (cTipo == QLatin1String("N"))
        return TValor(TDecimal(0));
    if (cTipo == QLatin1String("L"))
        return TValor(false);
    return TValor(QString());
}

// The value of a prompt as its type wants it.
TValor segunTipo(const TValor& v, const QString& cTipo)
{
    // A value that is already a date is kept. Any other value is parsed from its text with CTOD.
    if (cTipo == QLatin1String("D"))
        return v.tipo() == TValor::Tipo::Fecha ? v : TValor(CTOD(v.toTexto()));
    if (cTipo == QLatin1String("N"))
        return TValor(v.toDecimal());
    if (cTipo == QLatin1String("L"))
        return TValor(v.toLogico());
    return v;
}

// After the three fixed columns of iniVarPublic, this order becomes the column order of
// oMem_Publicas.
const QStringList& nombresPublicas()
{
    static const QStringList a = {
        QStringLiteral("iva16"),   QStringLiteral("req16"),     QStringLiteral("iva7"),       QStringLiteral("req7"),
        QStringLiteral("iva4"),    QStringLiteral("req4"),      QStringLiteral("RSocial"),    QStringLiteral("Dirección"),
        QStringLiteral("Población"), QStringLiteral("Provincia"), QStringLiteral("CPostal"),  QStringLiteral("Cif"),
        QStringLiteral("Teléfono"), QStringLiteral("Fax"),      QStringLiteral("email"),      QStringLiteral("PagWeb"),
        QStringLiteral("Conlogo"), QStringLiteral("Nomlogo"),   QStringLiteral("Divisa"),     QStringLiteral("ValorDivisa"),
        QStringLiteral("fullnamelogo"), QStringLiteral("fullnamelogoapaisado")};
    return a;
}

const QStringList& nombresPictures()
{
    static const QStringList a = {QStringLiteral("cVLcantidad"), QStringLiteral("cVLprecio"), QStringLiteral("cVLtlinea"),
                                  QStringLiteral("cCLcantidad"), QStringLiteral("cCLprecio"), QStringLiteral("cCLtlinea"),
                                  QStringLiteral("cTLdocVto"),   QStringLiteral("cLAcumula")};
    return a;
}

// Whether the callback is missing or returns null, the column gets an empty text, so each column
// always has a value.
TValor valorEmpresa(const QString& cNombre)
{
    const auto& f = ENTORNOINFORMES().bValorEmpresa;
    TValor v = f ? f(cNombre) : TValor();
    return v.esNulo() ? TValor(QString()) : v;
}

// ---------------------------------------------------------------------------
// Placeholders of QUERY.

// Replaces "#n#" (1 <= n <= nMax) in a stretch of text: each one by what f gives.
QString sustituir(const QString& c, int nMax, const std::function<QString(int)>& f, bool* lHubo = nullptr)
{
    // A number outside 1..nMax is skipped without moving ultimo, so it is copied as written with
    // the next stretch. With nMax 2, "#1# y #5#" becomes f(1) + " y #5#".
    static const QRegularExpression re(QStringLiteral("#(\\d+)#"));
    QString out;
    qsizetype ultimo = 0;
    auto it = re.globalMatch(c);
    while (it.hasNext()) {
        const auto m = it.next();
        const int n = m.captured(1).toInt();
        if (n < 1 || n > nMax)
            continue;
        out += c.mid(ultimo, m.capturedStart() - ultimo);
        out += f(n);
        ultimo = m.capturedEnd();
        // lHubo is set only when something was replaced, and only if the caller passed a pointer.
        if (lHubo)
            *lHubo = true;
    }
    return out + c.mid(ultimo);
}

} // namespace

// With no parent, lSinget is true and the prompt values come from setParams. The two data sets
// stay empty until iniVarPublic fills them.
TLlabel::TLlabel(TPadrePrompts* oParent) : oParentFormLst(oParent), lSinget(oParent == nullptr)
{
    cPath = QDir::currentPath();
    oMem_Publicas = std::make_unique<TMarrayDataSet>(QStringLiteral("oMem_Publicas"));
    oMem_PICTURES = std::make_unique<TMarrayDataSet>(QStringLiteral("oMem_PICTURES"));
}

TLlabel::~TLlabel() = default;

void TLlabel::setLetiqueta(bool l)
{
    lEtiqueta = l;
    // Recomputing the name keeps the extension (.lbl or .lst) in step with the flag, whichever of
    // the two setters is called last.
    setName(cName);
}

void TLlabel::setName(const QString& c)
{
    cName = c;
    cNameLst = c + (lEtiqueta ? QStringLiteral(".lbl") : QStringLiteral(".lst"));
}

QString TLlabel::getFullName() const
{
    return QDir(cPath).filePath(cNameLst);
}

bool TLlabel::Create()
{
    iniVarPublic();
    const bool lDef = LeeDef();
    if (oParentFormLst && lDef)
        Pidedat();
    return lDef;
}

bool TLlabel::LeeDef()
{
    // Everything is reset first, so reading the file again replaces the definition instead of
    // appending to it.
    cTitulo.clear();
    cSelect.clear();
    aCtext.clear();
    aFlist.clear();
    aNcol.clear();
    aDef.clear();
    aTipo.clear();
    aPic.clear();
    aValid.clear();
    nEtiqueta = QStringLiteral("1");
    cRuptura.clear();
    cAccionRuptura.clear();
    // When the file is missing, the definition stays empty and Create skips the prompts.
    if (!QFileInfo::exists(getFullName())) {
        MSGINFO(QStringLiteral("No se encuentra ") + getFullName());
        return false;
    }
    const TIni ini(getFullName());
    cTitulo = ini.leerTexto(SECCION, QStringLiteral("TITULO"));
    cSelect = ini.leerTexto(SECCION, QStringLiteral("QUERY"));
    const QString cEtiq = ini.leerTexto(SECCION, QStringLiteral("NETIQUETA")).trimmed();
    // An empty NETIQUETA means one label per record. A ";" in it becomes ",".
    nEtiqueta = cEtiq.isEmpty() ? QStringLiteral("1") : QString(cEtiq).replace(u';', u',');
    cRuptura = ini.leerTexto(SECCION, QStringLiteral("RUPTURA")).trimmed();
    cAccionRuptura = ini.leerTexto(SECCION, QStringLiteral("ACCIONRUPTURA")).trimmed();

    const QStringList aTexto = lista(ini, "TEXTOSAY");
    const QStringList aFila = lista(ini, "FILASAY");
    const QStringList aCol = lista(ini, "VALORNCOL");
    const QStringList aDefecto = lista(ini, "VALORDEF");
    const QStringList aTipos = lista(ini, "VALORTIPO");
    const QStringList aPict = lista(ini, "VALORPICT");
    const QStringList aValida = lista(ini, "VALORVALID");

    // The loop stops at the first blank default, so prompts after it are ignored. The other lists
    // may be shorter, and value(i) then gives an empty text.
    for (int i = 0; i < aDefecto.size() && !aDefecto.at(i).trimmed().isEmpty(); ++i) {
        const QString cEntrada = aDefecto.at(i).trimmed();
        const QString cTipo = aTipos.value(i).trimmed().toUpper();
        aCtext << aTexto.value(i);
        aFlist << TDecimal::val(aFila.value(i).trimmed()).toInt();
        aNcol << TDecimal::val(aCol.value(i).trimmed()).toInt();
        aTipo << cTipo;
        aValid << aValida.value(i).trimmed();

        QString cMascara = aPict.value(i).trimmed();
        // A mask containing REPL is evaluated as an expression over the prompts defined so far. If
        // that fails, the error is logged and the prompt gets no mask.
        if (cMascara.contains(QLatin1String("REPL"), Qt::CaseInsensitive)) {
            TValor v;
            QString cError;
            if (EVALUAREXPRESION(cMascara, TContextoDef(aDef), v, &cError))
                cMascara = TEXTOVALOR(v);
            else {
                WQOUT({QStringLiteral("Error"), cMascara, cError});
                cMascara.clear();
            }
        }
        aPic << cMascara;

        TValor v;
        // An entry without "(" is a literal, converted directly by its type. Any other entry, and
        // any text prompt, goes through the evaluator.
        if (!cEntrada.contains(u'(') && cTipo == QLatin1String("D")) {
            v = TValor(CTOD(cEntrada));
        } else if (!cEntrada.contains(u'(') && cTipo == QLatin1String("N")) {
            v = TValor(TDecimal::val(cEntrada));
        } else if (!cEntrada.contains(u'(') && cTipo == QLatin1String("L")) {
            // True when the entry appears within that text, so ".T." or ".t." gives true and ".F."
            // gives false.
            v = TValor(QStringLiteral(".t.-.T.").contains(cEntrada));
        } else {
            QString cError;
            if (!EVALUAREXPRESION(cEntrada, TContextoDef(aDef), v, &cError)) {
                WQOUT({QStringLiteral("Error"), cEntrada, cError});
                // A failed expression leaves a blank of the prompt's type.
                v = blancoDeTipo(cTipo);
            }
        }
        // The value is appended only after its own expression has run, so a prompt cannot refer to
        // itself.
        aDef << v;
    }
    return true;
}

void TLlabel::Pidedat()
{
    if (oParentFormLst)
        oParentFormLst->construir(*this);
}

QRect TLlabel::rectPrompt(int nFila, int nColumna, int nAltoB, int nAnchoB, int nCaracteres, bool lFecha)
{
    // With nFila 2, nColumna 10, nAltoB 14, nAnchoB 8, nCaracteres 10 and a date edit, the result
    // is top 10+2*20+1*5 = 55, left int(8*10*1.8) = 144, width 80+10+20 = 110, height 20.
    const int nTop = 10 + nFila * (nAltoB + 6) + (nFila - 1) * 5;
    const int nLeft = int(nAnchoB * nColumna * 1.8);
    const int nAncho = nAnchoB * nCaracteres + 10 + (lFecha ? 20 : 0);
    return QRect(nLeft, nTop, nAncho, nAltoB + 6);
}

bool TLlabel::validExitEdit(int n, const TValor& v)
{
    // A number outside the prompts is accepted without storing anything.
    if (n < 1 || n > aDef.size())
        return true;
    const TValor previo = aDef.at(n - 1);
    // The value is stored before validating, so the validator's result decides only whether it is
    // undone.
    aDef[n - 1] = v;
    const QString cValida = aValid.value(n - 1).trimmed();
    if (cValida.isEmpty())
        return true;
    TValor r;
    // A fault inside the validator counts as acceptance.
    if (!TExpresion::llamar(cValida, {v}, r))
        return true;
    // Only a logical false rejects. A result of any other type accepts.
    if (r.tipo() == TValor::Tipo::Logico && !r.toLogico()) {
        aDef[n - 1] = previo;
        return false;
    }
    return true;
}

QList<TValor> TLlabel::valoresPrompts() const
{
    // Starting from aDef means a prompt with no edit or preset keeps its default.
    QList<TValor> a = aDef;
    if (oParentFormLst) {
        const QList<TValor> e = oParentFormLst->valores();
        // Edits are matched by position, up to the shorter of the two lists.
        for (int i = 0; i < a.size() && i < e.size(); ++i)
            a[i] = segunTipo(e.at(i), aTipo.value(i));
    } else {
        // Presets use 1-based numbers. Numbers outside the prompts are ignored, and a later pair
        // for the same number wins.
        for (const auto& [n, v] : aParams)
            if (n >= 1 && n <= a.size())
                a[n - 1] = segunTipo(v, aTipo.value(n - 1));
    }
    return a;
}

TConsultaPreparada TLlabel::SQLprepare()
{
    TConsultaPreparada r;
    const QList<TValor> aValores = valoresPrompts();
    // aDef takes the values actually used, so oMemAdef shows the layout the values the query ran
    // with.
    aDef = aValores;
    const int nMax = int(aValores.size());
    // The text of each value as the query receives it: numbers in plain
    // decimal, dates yyyymmdd, logicals true/false, texts trimmed with "?" as
    // the one-character wildcard "_". Every one goes as a bound parameter,
    // typed by the server from its place as a quoted literal would be.
    QStringList aTexto;
    for (int i = 0; i < nMax; ++i) {
        const TValor& v = aValores.at(i);
        const QString cTipo = aTipo.value(i);
        QString c;
        // The prompt's type letter decides the form. Only when it is empty does the value's own
        // type choose.
        if (cTipo == QLatin1String("N") || (cTipo.isEmpty() && v.tipo() == TValor::Tipo::Decimal)) {
            c = v.toDecimal().toSQL();
        } else if (cTipo == QLatin1String("D") || (cTipo.isEmpty() && v.tipo() == TValor::Tipo::Fecha)) {
            const QDate d = v.toFecha();
            // An invalid date goes as an empty text.
            c = d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
        } else if (cTipo == QLatin1String("L") || (cTipo.isEmpty() && v.tipo() == TValor::Tipo::Logico)) {
            c = v.toLogico() ? QStringLiteral("true") : QStringLiteral("false");
        } else {
            // The text "AB?C " goes as "AB_C".
            c = TEXTOVALOR(v).replace(u'?', u'_').trimmed();
        }
        // A "#" in any value's text stops the whole query: lOk false and empty SQL, so run shows
        // the no-data message.
        if (c.contains(u'#')) {
            MSGINFO(MSG_ALMOHADILLA, TITULO_ATENCION);
            r.lOk = false;
            r.cSql.clear();
            return r;
        }
        aTexto << c;
    }

    // Each placeholder found gets a new number, even a repeated one. "#1# ... #1#" becomes "$1 ...
    // $2", both holding the text of prompt 1.
    auto parametro = [&](int n) {
        r.aParams << TValor(aTexto.at(n - 1));
        return u'$' + QString::number(r.aParams.size());
    };

    // The scanner walks the query so that placeholders are replaced only in plain code and in
    // string literals. Quoted identifiers, comments and dollar-quoted bodies are copied as
    // written.
    const QString& s = cSelect;
    QString out;
    qsizetype i = 0;
    const qsizetype nLen = s.size();
    qsizetype nCodigo = 0; // start of the plain code not yet copied
    auto volcarCodigo = [&](qsizetype hasta) {
        out += sustituir(s.mid(nCodigo, hasta - nCodigo), nMax, parametro);
    };
    // An E or e followed by a quote starts an escape string only when the letter does not end a
    // longer word. So "E'a'" counts, while "namE'x'" is handled as the plain quote that follows.
    while (i < nLen) {
        const QChar c = s.at(i);
        if (c == u'\'' || ((c == u'E' || c == u'e') && i + 1 < nLen && s.at(i + 1) == u'\'' &&
                           (i == 0 || !(s.at(i - 1).isLetterOrNumber() || s.at(i - 1) == u'_')))) {
            // A string literal: its text up to the closing quote.
            const bool lE = c != u'\'';
            volcarCodigo(i);
            qsizetype j = i + (lE ? 2 : 1);
            QString cTexto;
            for (; j < nLen; ++j) {
                const QChar x = s.at(j);
                // Inside an E string, a backslash and the character after it are kept as a pair,
                // so an escaped quote does not end the literal.
                if (lE && x == u'\\' && j + 1 < nLen) {
                    cTexto += x;
                    cTexto += s.at(++j);
                    continue;
                }
                if (x == u'\'') {
                    // A doubled quote stays doubled in cTexto, so the fixed parts can be re-quoted
                    // as they are.
                    if (j + 1 < nLen && s.at(j + 1) == u'\'') {
                        cTexto += QStringLiteral("''");
                        ++j;
                        continue;
                    }
                    break;
                }
                cTexto += x;
            }
            // A literal with no closing quote runs to the end of the query.
            const qsizetype fin = qMin(j + 1, nLen);
            // The literal becomes its fixed parts joined with the bound values;
            // a literal that is one placeholder alone becomes the parameter.
            static const QRegularExpression re(QStringLiteral("#(\\d+)#"));
            QStringList aPartes;
            int nParametros = 0;
            bool lSoloParametro = true;
            qsizetype ultimo = 0;
            auto fijo = [&](const QString& cFijo) {
                // cFijo is the literal's own text, its quotes already doubled.
                if (!cFijo.isEmpty()) {
                    aPartes << (lE ? QStringLiteral("E'") : QStringLiteral("'")) + cFijo + u'\'';
                    lSoloParametro = false;
                }
            };
            auto it = re.globalMatch(cTexto);
            while (it.hasNext()) {
                const auto m = it.next();
                const int n = m.captured(1).toInt();
                if (n < 1 || n > nMax)
                    continue;
                fijo(cTexto.mid(ultimo, m.capturedStart() - ultimo));
                ultimo = m.capturedEnd();
                // Each placeholder becomes a parameter cast to text, so it can be joined with the
                // fixed parts.
                aPartes << parametro(n) + QStringLiteral("::text");
                ++nParametros;
            }
            fijo(cTexto.mid(ultimo));
            // A literal without placeholders is copied verbatim, quotes and E prefix included.
            if (nParametros == 0)
                out += s.mid(i, fin - i);
            else if (lSoloParametro && aPartes.size() == 1)
                out += aPartes.first().chopped(6); // typed by its place, as the literal was
            else
                out += u'(' + aPartes.join(QStringLiteral(" || ")) + u')';
            i = fin;
            nCodigo = i;
            continue;
        }
        // An identifier with no closing quote runs to the end of the query.
        if (c == u'"') { // quoted identifier: copied as it is
            volcarCodigo(i);
            qsizetype j = s.indexOf(u'"', i + 1);
            j = j < 0 ? nLen : j + 1;
            out += s.mid(i, j - i);
            i = nCodigo = j;
            continue;
        }
        // The comment runs up to the newline. The newline itself is left in the code that follows.
        if (c == u'-' && i + 1 < nLen && s.at(i + 1) == u'-') {
            volcarCodigo(i);
            qsizetype j = s.indexOf(u'\n', i);
            j = j < 0 ? nLen : j;
            out += s.mid(i, j - i);
            i = nCodigo = j;
            continue;
        }
        if (c == u'/' && i + 1 < nLen && s.at(i + 1) == u'*') {
            volcarCodigo(i);
            qsizetype j = s.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? nLen : j + 2;
            out += s.mid(i, j - i);
            i = nCodigo = j;
            continue;
        }
        // The tag must start with a letter or "_", or be empty as in "$$". So a "$1" written in
        // the layout's query stays plain code.
        if (c == u'$') { // dollar quoting: $tag$ ... $tag$
            static const QRegularExpression reTag(QStringLiteral("^\\$([A-Za-z_][A-Za-z0-9_]*)?\\$"));
            const auto m = reTag.match(s.mid(i, 70));
            if (m.hasMatch()) {
                volcarCodigo(i);
                const QString cTag = m.captured(0);
                qsizetype j = s.indexOf(cTag, i + cTag.size());
                j = j < 0 ? nLen : j + cTag.size();
                out += s.mid(i, j - i);
                i = nCodigo = j;
                continue;
            }
        }
        ++i;
    }
    // Flushes the code after the last special region, replacing its placeholders too.
    volcarCodigo(nLen);
    r.cSql = out;
    return r;
}

void TLlabel::iniVarPublic()
{
    const TEntornoInformes& e = ENTORNOINFORMES();
    // These three columns always come first. Filtro is wrapped in single quotes.
    aDatosInf = {QStringLiteral("FechaLetras"), QStringLiteral("Empresa"), QStringLiteral("Filtro")};
    aValorInf = {TValor(FLETRAS()), TValor(e.cEmpresa), TValor(u'\'' + Filtro + u'\'')};
    for (const QString& n : nombresPublicas()) {
        aDatosInf << n;
        aValorInf << valorEmpresa(n);
    }
    // The terminal's row, without its id and without secrets such as the
    // administrator code: a layout can print whatever it receives.
    if (e.bConfiTPV) {
        const QVariantMap m = e.bConfiTPV();
        for (auto it = m.constBegin(); it != m.constEnd(); ++it) {
            const QString n = it.key().toLower();
            // Keys are lowercased before the check, so the skip of "id" and of secret names
            // ignores case.
            if (n == QLatin1String("id") || ESSECRETO(n))
                continue;
            aDatosInf << n;
            const TValor v = TValor::fromVariant(it.value());
            aValorInf << (v.esNulo() ? TValor(QString()) : v);
        }
    }
    *oMem_Publicas = TMarrayDataSet(QStringLiteral("oMem_Publicas"), {TFila(aValorInf)}, aDatosInf);

    aDatosPict = nombresPictures();
    aValorPict.clear();
    for (const QString& n : aDatosPict)
        aValorPict << valorEmpresa(n);
    *oMem_PICTURES = TMarrayDataSet(QStringLiteral("oMem_PICTURES"), {TFila(aValorPict)}, aDatosPict);
}

QString TLlabel::getTextoAdef(int n) const
{
    // Label "Desde:" for prompt 2 gives "2_Desde_".
    return QString::number(n) + u'_' + QString(aCtext.value(n - 1)).replace(u':', u'_');
}

TMarrayDataSet TLlabel::oMemAdef() const
{
    QStringList aNombres;
    for (int n = 1; n <= aDef.size(); ++n)
        aNombres << getTextoAdef(n);
    // With no prompts, the layout still receives the data set, as one empty column named SINDATOS.
    if (aDef.isEmpty())
        return TMarrayDataSet(QStringLiteral("oMem_ADEF"), {TFila{TValor(QString())}}, {QStringLiteral("SINDATOS")});
    return TMarrayDataSet(QStringLiteral("oMem_ADEF"), {TFila(aDef)}, aNombres);
}

bool TLlabel::SelectPrinter(int n)
{
    // Printers are numbered from 1. An empty name means there is no printer at that position, and
    // the current one is left as it was.
    const QString c = IMPRESORAPOSICION(n);
    if (c.isEmpty())
        return false;
    SETIMPRESORAACTUAL(c);
    return true;
}

bool TLlabel::SelectPrinter(const QString& cImpresora)
{
    // Only a name offered by the printer dialog is accepted.
    if (!IMPRESORASDIALOGO().contains(cImpresora))
        return false;
    SETIMPRESORAACTUAL(cImpresora);
    return true;
}

std::optional<int> TLlabel::run(int nModo, const TMarrayDataSet* oData, const TMarrayDataSet* oCabecera)
{
    // Reset first, so any early return reports 0 printed records.
    nLineasImpresas = 0;
    const TEntornoInformes& e = ENTORNOINFORMES();
    std::unique_ptr<TFilasInforme> oFilas;
    if (!oData) {
        const TConsultaPreparada c = SQLprepare();
        // In technician mode, the file, the mode, the SQL and the parameter texts (joined by "|")
        // are logged.
        if (e.lTecnico) {
            QStringList aValores;
            for (const TValor& v : c.aParams)
                aValores << v.toTexto();
            LOGTXT(QStringLiteral("Informe %1 modo %2: %3 [%4]").arg(getFullName()).arg(nModo).arg(c.cSql, aValores.join(u'|')));
        }
        // A rejected or blank query creates no reader, so run ends with the no-data message.
        if (c.lOk && !c.cSql.trimmed().isEmpty()) {
            auto lector = std::make_unique<TLectorInforme>(e.oEmpresa, e.nSegundosConsulta);
            // Opening the query runs it and reads its first row. A failure shows the reader's
            // error and prints nothing.
            if (!lector->abrir(c.cSql, c.aParams)) {
                MSGSTOP(MSG_ERROR_CONSULTA + QStringLiteral("\r\n") + lector->cError(), QStringLiteral("Error"));
                return std::nullopt;
            }
            oFilas = std::move(lector);
        }
    } else if (oData->RecCount() > 0) {
        oFilas = std::make_unique<TFilasMemoria>(*oData);
    }
    if (!oFilas) {
        MSGINFO(TImprimirConsulta::MSG_SIN_DATOS);
        return std::nullopt;
    }

    const TMarrayDataSet oAdef = oMemAdef();
    // The default header asks for one copy.
    const TMarrayDataSet oCabeceraDefecto(QStringLiteral("oMem_CABECERA"), {TFila{TValor(1)}},
                                          {QStringLiteral("NumCopiasImpresora")});
    TImprimirConsulta q;
    q.oFilas = oFilas.get();
    // Fixed order: public, pictures, prompts, header, then the extras. oAdef and the default
    // header are locals, so these pointers are valid only while run is executing.
    q.aMemPublics = {oMem_Publicas.get(), oMem_PICTURES.get(), &oAdef, oCabecera ? oCabecera : &oCabeceraDefecto};
    for (const TMarrayDataSet& m : aMemExtras)
        q.aMemPublics << &m;
    q.cClaveRuptura = cRuptura;
    // The break key and its action go to the job together.
    q.bRuptura = TInformesFUNC::accion(cAccionRuptura, e.oEmpresa);
    // Only a label job receives the count expression and the prompt values.
    if (lEtiqueta) {
        q.xEtiquetasImprimir = nEtiqueta;
        q.aDef = aDef;
    }
    int nResultado;
    // Export mode prints with the extra true flag. Otherwise, lExportPicture sends the job to a
    // picture file with the configured folder, name and type, and any other mode passes nModo
    // through.
    if (nModo == MODO_EXPORTAR)
        nResultado = q.Imprimir(getFullName(), cTitulo, TImprimirConsulta::IMPRIMIR, lEtiqueta, true);
    else if (lExportPicture)
        nResultado = q.Imprimir(getFullName(), cTitulo, TImprimirConsulta::IMPRIMIR, lEtiqueta, false, exportFilePath,
                                exportFileName, exportTypePicture);
    else
        nResultado = q.Imprimir(getFullName(), cTitulo, nModo, lEtiqueta);
    // Records printed, for nLineasImpresas.
    nLineasImpresas = q.nLineas();
    return nResultado;
}
