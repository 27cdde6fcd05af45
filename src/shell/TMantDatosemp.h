#pragma once
// The rules of the company settings form: the row of "datosemp" it edits
// (the first one, or a new one with the defaults), the digit limits of the
// number kinds, the logo kept as stored unless a new one is picked (and a
// cap on its size), and the save that leaves the form open when it fails.
#include "base/TValor.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>

class TPGconnection;
class TMySQLdataset;

// The upper limits of a pair of digit up-downs.
struct TLimitesDigitos {
    int nMaxEnteros = 0;
    int nMaxDecimales = 0;
    bool operator==(const TLimitesDigitos&) const = default;
};

class TMantDatosemp {
public:
    explicit TMantDatosemp(TPGconnection* oCon);
    ~TMantDatosemp();

    // Digit limits of quantities, prices, line totals, document totals and sums.
    static constexpr int nCMax = 10, nCMin = 1;
    static constexpr int nPMax = 12, nPMin = 1;
    static constexpr int nTLMax = 11, nTLMin = 1;
    static constexpr int nTDMax = 12, nTDMin = 1;
    static constexpr int nACMax = 16, nACMin = 1;
    static constexpr int nDecimal = 6;
    // A picked logo larger than this once encoded is refused.
    static constexpr qint64 NMAXLOGO = 512 * 1024;

    // The integer up-down may go up to nMax - decimals, the decimals one up to
    // nMax - integer digits but never above 6. Nothing when either text is not
    // a number (the limits stay as they were).
    static std::optional<TLimitesDigitos> CalcRango(const QString& cEnteros, const QString& cDecimales, int nMax);
    // The values a new row starts with.
    static QList<QPair<QString, TValor>> valoresDefecto();

    std::unique_ptr<TMySQLdataset> oSQLDatosemp;
    TPGconnection* oCon = nullptr;
    bool lNuevo = false;
    // Opens the table: the first row, or a new row with the defaults when
    // there is none. lEditar: the row is put in edit (or new-row) mode.
    bool abrir(bool lEditar);
    // The logo as stored (empty when none).
    QByteArray logoGuardado() const;
    // Writes the row; the logo column takes oImagenLogo only when one was
    // picked, otherwise the stored bytes stay as they are. False when the save
    // failed (the dataset has reported why).
    bool grabar(const QByteArray& oImagenLogo);

    inline static const QString TITULO = QStringLiteral("Datos de Empresa");
    inline static const QString MSG_CARGANDO = QStringLiteral("Cargando datos de empresa...");
    inline static const QString MSG_RECONFIGURANDO = QStringLiteral("Reconfigurando sistema...");
    inline static const QString MSG_LOGO_GRANDE =
        QStringLiteral("El logotipo ocupa demasiado (más de 512 KB): elija una imagen más pequeña.");
    inline static const QString MSG_LOGO_MALO = QStringLiteral("El fichero elegido no es una imagen: ");
};
