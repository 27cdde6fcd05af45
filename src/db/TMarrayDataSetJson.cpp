// JSON forms of memory datasets: rows and structure.
#include "db/TMarrayDataSet.h"

#include <QFile>
#include <QSaveFile>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using json = nlohmann::ordered_json;

// Quotes a text as a JSON string: invalid UTF-8 becomes the replacement character instead of an
// exception, and non-ASCII characters are kept as they are rather than escaped.
std::string cadenaJson(const QString& c)
{
    return json(c.toStdString()).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Reads an array of arrays of scalars keeping each number's own text, so
// that numbers come back exact (the plain parser would make them doubles).
class LectorFilas : public nlohmann::json_sax<json> {
public:
    // One scalar as read: a logical keeps its value in lValor, and a number or a string keeps its
    // text in cTexto.
    struct Valor {
        enum class Clase { Nulo, Logico, Numero, Texto } clase = Clase::Nulo;
        bool lValor = false;
        std::string cTexto;
    };
    // One vector per inner array, in input order. lMal is set as soon as the input is anything
    // other than an array of arrays of scalars.
    std::vector<std::vector<Valor>> aFilas;
    bool lMal = false;

    bool null() override { return valor({Valor::Clase::Nulo, false, {}}); }
    bool boolean(bool v) override { return valor({Valor::Clase::Logico, v, {}}); }
    // Integers are turned into their decimal text, so every number reaches TDecimal::val as text.
    bool number_integer(number_integer_t v) override { return valor({Valor::Clase::Numero, false, std::to_string(v)}); }
    bool number_unsigned(number_unsigned_t v) override
    {
        return valor({Valor::Clase::Numero, false, std::to_string(v)});
    }
    // The number keeps the text it had in the input, so "12.30" stays "12.30" and never goes
    // through a double.
    bool number_float(number_float_t, const string_t& s) override { return valor({Valor::Clase::Numero, false, s}); }
    bool string(string_t& v) override { return valor({Valor::Clase::Texto, false, v}); }
    bool binary(binary_t&) override { return mal(); }
    // An object anywhere rejects the whole input.
    bool start_object(std::size_t) override { return mal(); }
    bool key(string_t&) override { return mal(); }
    bool end_object() override { return mal(); }
    // nNivel_ counts the open arrays: 1 is the outer array and 2 a row. A third level is refused.
    // Each row start adds an empty row, so "[[]]" gives one row without values and "[]" gives
    // none.
    bool start_array(std::size_t) override
    {
        if (++nNivel_ > 2)
            return mal();
        if (nNivel_ == 2)
            aFilas.emplace_back();
        return true;
    }
    bool end_array() override
    {
        --nNivel_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return mal(); }

private:
    // Scalars are taken only inside a row. "[1]" or a bare "5" therefore sets lMal.
    bool valor(Valor v)
    {
        if (nNivel_ != 2)
            return mal();
        aFilas.back().push_back(std::move(v));
        return true;
    }
    bool mal()
    {
        lMal = true;
        return false;
    }
    int nNivel_ = 0;
};

} // namespace

// The text is built by hand so that each decimal is written with its own exact text. Rows are
// written in order, each with as many values as it holds.
QByteArray TMarrayDataSet::saveToJson() const
{
    std::string r = "[";
    for (int f = 0; f < aDatas_.size(); ++f) {
        if (f > 0)
            r += ',';
        r += '[';
        const TFila& fila = aDatas_.at(f);
        for (int i = 0; i < fila.size(); ++i) {
            if (i > 0)
                r += ',';
            const TValor& v = fila.at(i);
            switch (v.tipo()) {
            case TValor::Tipo::Nulo: r += "null"; break;
            case TValor::Tipo::Texto:
            case TValor::Tipo::Memo: r += cadenaJson(v.toString()); break;
            case TValor::Tipo::Decimal: r += v.toDecimal().toStdString(); break;
            case TValor::Tipo::Logico: r += v.toLogico() ? "true" : "false"; break;
            case TValor::Tipo::Fecha: r += cadenaJson(ZORV_TOORDERSTRING(v)); break;
            // Each byte becomes one Latin-1 character, written out as UTF-8. restoreFromJson
            // undoes this with toLatin1 for B fields.
            case TValor::Tipo::Bytes: r += cadenaJson(QString::fromLatin1(v.toBytes())); break;
            }
        }
        r += ']';
    }
    r += ']';
    return QByteArray::fromStdString(r);
}

bool TMarrayDataSet::restoreFromJson(const QByteArray& c)
{
    LectorFilas lector;
    // The strict flag makes text after the closing bracket a failure. On any failure the rows are
    // left untouched.
    const bool lOk = json::sax_parse(c.constData(), c.constData() + c.size(), &lector, json::input_format_t::json,
                                     true);
    if (!lOk || lector.lMal)
        return false;

    using Clase = LectorFilas::Valor::Clase;
    QList<TFila> aFilas;
    aFilas.reserve(int(lector.aFilas.size()));
    for (const auto& fila : lector.aFilas) {
        TFila nueva;
        nueva.reserve(int(fila.size()));
        for (size_t i = 0; i < fila.size(); ++i) {
            const LectorFilas::Valor& v = fila[i];
            // Each value is converted by the type of the field at its position. Columns beyond
            // FieldCount have no type and keep their JSON kind.
            const QString cTipo = int(i) < FieldCount() ? aFields_.at(int(i)).cType : QString();
            const QString texto = QString::fromStdString(v.cTexto);
            if (v.clase == Clase::Nulo) {
                // A null becomes the blank of the field's type, or Nulo in a column without a
                // field.
                nueva.append(cTipo.isEmpty() ? TValor() : TValor::blanco(cTipo, aFields_.at(int(i)).nLen));
            } else if (cTipo == u"N" || (cTipo.isEmpty() && v.clase == Clase::Numero)) {
                // In an N field, true or false becomes 1 or 0, and a string goes through
                // TDecimal::val, so "12.5" gives 12.5.
                nueva.append(v.clase == Clase::Logico ? TValor(TDecimal(v.lValor ? 1 : 0))
                                                      : TValor(TDecimal::val(texto)));
            } else if (cTipo == u"L" || (cTipo.isEmpty() && v.clase == Clase::Logico)) {
                // In an L field a JSON boolean is kept as it is; any other value is read through
                // TValor's toLogico.
                nueva.append(TValor(v.clase == Clase::Logico ? v.lValor : TValor(texto).toLogico()));
            } else if (cTipo == u"D") {
                nueva.append(TValor(FECHADESDETEXTO(texto)));
            } else if (cTipo == u"B") {
                nueva.append(TValor(texto.toLatin1()));
            } else if (cTipo == u"M") {
                nueva.append(TValor::memo(texto));
            } else {
                // C fields and untyped strings land here; a boolean becomes the text "T" or "F".
                nueva.append(TValor(v.clase == Clase::Logico ? (v.lValor ? QStringLiteral("T") : QStringLiteral("F"))
                                                             : texto));
            }
        }
        aFilas.append(std::move(nueva));
    }
    setDatas(std::move(aFilas));
    return true;
}

// Fields are written in order as [name, type, length, decimals]. When lWithId is false, a field
// named "id" in any case is skipped.
QByteArray TMarrayDataSet::saveAstructToJson(bool lWithId) const
{
    json a = json::array();
    for (const TMdataSetField& f : aFields_) {
        if (!lWithId && f.cName.compare(QStringLiteral("id"), Qt::CaseInsensitive) == 0)
            continue;
        a.push_back(json::array({f.cName.toStdString(), f.cType.toStdString(), f.nLen, f.nDec}));
    }
    return QByteArray::fromStdString(a.dump(-1, ' ', false, json::error_handler_t::replace));
}

bool TMarrayDataSet::saveAstructToFile(const QString& cFile, bool lWithId) const
{
    // QSaveFile writes to a temporary file and only commit replaces cFile, so a failed save leaves
    // the old file in place.
    QSaveFile f(cFile);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(saveAstructToJson(lWithId));
    return f.commit();
}

std::optional<TEstructura> TMarrayDataSet::getAstructFromJson(const QByteArray& c)
{
    // Parsing without exceptions: invalid text gives a discarded value, and that returns nullopt.
    const json a = json::parse(c.constData(), c.constData() + c.size(), nullptr, false);
    if (a.is_discarded() || !a.is_array())
        return std::nullopt;
    TEstructura r;
    for (const json& e : a) {
        // Every entry needs a name and a type as strings, and one bad entry rejects the whole
        // structure. Length and decimals are optional and keep TCampoSQL's defaults when they are
        // missing or not numbers.
        if (!e.is_array() || e.size() < 2 || !e[0].is_string() || !e[1].is_string())
            return std::nullopt;
        TCampoSQL campo;
        campo.cNombre = QString::fromStdString(e[0].get<std::string>());
        campo.cTipo = QString::fromStdString(e[1].get<std::string>());
        if (e.size() > 2 && e[2].is_number())
            campo.nLen = e[2].get<int>();
        if (e.size() > 3 && e[3].is_number())
            campo.nDec = e[3].get<int>();
        r.append(campo);
    }
    return r;
}

std::optional<TEstructura> TMarrayDataSet::getAstructFromFile(const QString& cFile)
{
    // A file that cannot be opened gives nullopt, the same as invalid JSON.
    QFile f(cFile);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return getAstructFromJson(f.readAll());
}
