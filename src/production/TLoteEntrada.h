#pragma once
// The batch of a received delivery-note line (dialog "TFormLoteEntrada"):
// internal and supplier batches, expiry, and the meat label of beef ("T") or
// pork ("C") lines, kept in the note's label store (TTesmoraEtiqTabla) until
// the note is saved. The label itself is edited in "TFormLoteEditEtiqueta";
// the frequent values of the pork label in table etiqtesmoradefecto
// ("TFormEtiqMantCerdoDefecto").
//
// Dialog data (through the user-interface port):
//   TFormLoteEntrada: "titulo", "codart", "cantidad" (text), "numlotei",
//     "numlotep", "fcaduca" (QDate), "numetiq", "tipoetiq", "etiquetas"
//     (TTesmoraEtiq*); on OK the batches, expiry, "numetiq" and "tipoetiq".
//   TFormLoteEditEtiqueta: "etiquetas" (TTesmoraEtiqTabla*, its editing row
//     oMemFieldsEtiqueta), "tipoetiq" ("T" or "C"), "numetiq"; 1 when accepted
//     (the fields are in the editing row).
//   TFormEtiqMantCerdoDefecto: "tipofield" ("ALIM", "RAZA", "ENTID", "NCERT").
#include "base/TDecimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class TPGconnection;
class TTesmoraEtiqTabla;

inline const QString DLG_LOTEEDITETIQUETA = QStringLiteral("TFormLoteEditEtiqueta");
inline const QString DLG_ETIQMANTCERDODEFECTO = QStringLiteral("TFormEtiqMantCerdoDefecto");

class TLoteEntrada {
public:
    TLoteEntrada(const QVariantMap& d, const QDate& hoy);

    TTesmoraEtiqTabla* oEtiquetas = nullptr;
    QString cTitulo, cCodart, cNumlotei, cNumlotep, cTipoEtiq;
    QDate dCaduca;
    TDecimal nCantidad;
    qint64 nNumEtiq = 0;

    // Today's batch: "YYMMDD".
    static QString loteHoy(const QDate& hoy);
    // "E", "T" or "C" from a combo text ("T. Ternera") or a letter; "E" otherwise.
    static QString tipoDe(const QString& c);
    bool conEtiqueta() const { return cTipoEtiq == u"T" || cTipoEtiq == u"C"; }

    // "Editar Etiqueta": the label dialog on the line's label; on OK the
    // label goes into the store and the line takes its number.
    bool editarEtiqueta();
    // "Aceptar": batches trimmed; a beef or pork line without its label in
    // the store edits it first (false when that is cancelled).
    bool aceptar();
    void hacia(QVariantMap& d) const;

    inline static const QString CABECERA = QStringLiteral("Entrada de Lotes");
    inline static const QStringList TIPOS{QStringLiteral("E. Estandar"), QStringLiteral("T. Ternera"),
                                          QStringLiteral("C. Cerdo")};
};

// The label's defaults: beef countries "ESPAÑA" and dates today when empty;
// pork slaughter date today and 1 piece when empty.
void ETIQUETAPORDEFECTO(QVariantMap& m, const QString& cTipoEtiq, const QDate& hoy);
QString CAPTIONETIQUETA(qint64 nNumEtiq);

// The frequent values of the pork label by kind.
class TMantEtiqDefecto {
public:
    explicit TMantEtiqDefecto(TPGconnection* oCon, const QString& cTipo) : oCon(oCon), cTipo(cTipo) {}
    TPGconnection* oCon;
    QString cTipo;

    enum class TAlta { Anadida, Existe, Vacia, Fallo };
    // The kind's values, sorted.
    QStringList lista() const;
    // The value trimmed and in upper case (20 characters at most).
    static QString normalizar(const QString& c);
    TAlta anadir(const QString& cTexto);
    // false when the value is no longer there.
    bool borrar(const QString& cTexto);

    // "Nueva ETIQUETA raza" ...; the search title "Seleccione RAZA" ...
    static QString caption(const QString& cTipo);
    static QString tituloBusca(const QString& cTipo);

    inline static const QStringList TIPOS{QStringLiteral("ALIM"), QStringLiteral("RAZA"), QStringLiteral("ENTID"),
                                          QStringLiteral("NCERT")};
    inline static const QString TITULO = QStringLiteral("Mantenimiento de Etiquetas / Valores\r\n por defecto");
    inline static const QString MSG_EXISTE =
        QStringLiteral("Ya existe una etiqueta con ese nombre. Rectifique por favor.");
    inline static const QString TITULO_EXISTE = QStringLiteral("¡Atención!");
    inline static const QString MSG_BORRADA = QStringLiteral("Otro usuario ha eliminado la etiqueta");
    inline static const QString TITULO_BORRADA = QStringLiteral("Error");
    inline static const QString LISTA = QStringLiteral("Etiquetas existentes");
};
