/*
 * Supplies the silent report back-end, which has no printers, fails every output with
 * ERROR_SIN_SALIDA, measures text approximately and gives a progress box that never reports a
 * cancel. BACKENDINFORMES returns the installed back-end, or this silent one while none is set.
 * The current printer name is kept apart and checked against the back-end's list each time it is
 * read.
 */
#include "reports/TBackendInformes.h"

namespace {

class TCajaMuda : public TCajaProgreso {
public:
    // False means the user never cancelled, so a print runs to its end.
    bool actualizar(const QString&) override { return false; }
};

TBackendInformes* gBackend = nullptr;
QString gImpresora;

} // namespace

QStringList TBackendInformes::impresoras() { return {}; }
QString TBackendInformes::impresoraDefecto() { return QString(); }
QSizeF TBackendInformes::papelImpresora(const QString&) { return QSizeF(); }

std::unique_ptr<TSalidaPaginas> TBackendInformes::salida(const TDestinoInforme&, QString* cError)
{
    if (cError)
        *cError = ERROR_SIN_SALIDA;
    return nullptr;
}

TMedidorTexto* TBackendInformes::medidor()
{
    static TMedidorAproximado m;
    return &m;
}

std::unique_ptr<TCajaProgreso> TBackendInformes::progreso(const QString&)
{
    return std::make_unique<TCajaMuda>();
}

bool TBackendInformes::disenar(const QString&, const QString&, const TMotorInforme&) { return false; }
bool TBackendInformes::recortarMitadSuperior(const QString&) { return false; }

TBackendInformes& BACKENDINFORMES()
{
    static TBackendInformes silencioso;
    return gBackend ? *gBackend : silencioso;
}

void setBackendInformes(TBackendInformes* b)
{
    gBackend = b;
}

bool ESIMPRESORAPDF(const QString& cNombre)
{
    return cNombre == IMPRESORA_PDF && !BACKENDINFORMES().impresoras().contains(cNombre);
}

QStringList IMPRESORASDIALOGO()
{
    QStringList a = BACKENDINFORMES().impresoras();
    if (!a.contains(IMPRESORA_PDF))
        a << IMPRESORA_PDF;
    return a;
}

QString IMPRESORAACTUAL()
{
    const QStringList a = BACKENDINFORMES().impresoras();
    // A chosen printer is kept only while the system still lists it, or when it is the built-in
    // PDF printer.
    if (!gImpresora.isEmpty() && (a.contains(gImpresora) || ESIMPRESORAPDF(gImpresora)))
        return gImpresora;
    const QString cDefecto = BACKENDINFORMES().impresoraDefecto();
    if (!cDefecto.isEmpty() && a.contains(cDefecto))
        return cDefecto;
    return a.value(0);
}

void SETIMPRESORAACTUAL(const QString& cNombre)
{
    gImpresora = cNombre;
}

QString IMPRESORAPOSICION(int n)
{
    // Positions count from 1; value gives an empty string out of range, including for 0.
    return BACKENDINFORMES().impresoras().value(n - 1);
}
