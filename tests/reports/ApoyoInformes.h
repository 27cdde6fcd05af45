#pragma once
// Shared pieces of the report tests: a page recorder, a Qt back-end whose
// printers are local PDF files and whose progress box can be told to cancel,
// and the outside tools that read what was printed (pdftotext, pdfinfo, zbarimg).
#include "db/TMarrayDataSet.h"
#include "reports/TMotorInforme.h"
#include "reports/forms/TBackendInformesQt.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <ostream>
#include "RutasPrueba.h"

// Readable texts in test messages.
#ifndef VANTORA_PRINTTO_QSTRING
#define VANTORA_PRINTTO_QSTRING
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
#endif

// Keeps every finished page.
class TSalidaMemoria : public TSalidaPaginas {
public:
    QList<TPaginaInforme> aPaginas;
    bool lTerminada = false;
    bool lCancelada = false;
    bool pagina(const TPaginaInforme& p) override
    {
        aPaginas.append(p);
        return true;
    }
    bool terminar(bool lCancelado) override
    {
        lTerminada = true;
        lCancelada = lCancelado;
        return true;
    }
    // Every text on every page, one per element, in page order.
    QStringList textos() const
    {
        QStringList a;
        for (const TPaginaInforme& p : aPaginas)
            for (const TElementoPagina& e : p.aElementos)
                if (e.obj && e.obj->tipo == TObjetoInforme::Tipo::Texto)
                    a << e.cTexto;
        return a;
    }
};

// Printers are names; printing one writes a PDF in the test's folder.
class TBackendPrueba : public TBackendInformesQt {
public:
    QStringList aImpresoras;
    QString cDefecto;
    QString cCarpeta;
    int nCancelarEn = -1;       // the progress box cancels at this update (from 1)
    int nActualizaciones = 0;
    QStringList aTextosProgreso;
    QStringList aImpresos;      // PDFs written by the printers, in order
    QList<QList<TPaginaInforme>> aVistas;
    int nCajasAbiertas = 0;      // progress boxes alive now
    QList<int> aCajasConVista;   // ... when each preview opened

    QStringList impresoras() override { return aImpresoras; }
    QString impresoraDefecto() override { return cDefecto; }
    QSizeF papelImpresora(const QString& c) override { return aImpresoras.contains(c) ? QSizeF(210, 297) : QSizeF(); }
    std::unique_ptr<TSalidaPaginas> salida(const TDestinoInforme& d, QString* cError) override
    {
        if (d.tipo == TDestinoInforme::Tipo::Impresora) {
            if (d.cImpresora.isEmpty())
                return SALIDAIMPRESORA(d.cImpresora, d.nCopias, d.cTitulo, cError); // no printer at all
            if (!aImpresoras.contains(d.cImpresora)) {
                *cError = QStringLiteral("Impresora desconocida ") + d.cImpresora;
                return nullptr;
            }
            const QString f = QDir(cCarpeta).filePath(QStringLiteral("impresora_%1_%2.pdf").arg(aImpresos.size() + 1).arg(d.cImpresora));
            aImpresos << f;
            return SALIDAIMPRESORA(d.cImpresora, d.nCopias, d.cTitulo, cError, f);
        }
        return TBackendInformesQt::salida(d, cError);
    }
    class TCaja : public TCajaProgreso {
    public:
        explicit TCaja(TBackendPrueba* b) : b_(b) { ++b_->nCajasAbiertas; }
        ~TCaja() override { --b_->nCajasAbiertas; }
        bool actualizar(const QString& c) override
        {
            ++b_->nActualizaciones;
            b_->aTextosProgreso << c;
            return b_->nCancelarEn > 0 && b_->nActualizaciones >= b_->nCancelarEn;
        }

    private:
        TBackendPrueba* b_;
    };
    std::unique_ptr<TCajaProgreso> progreso(const QString&) override { return std::make_unique<TCaja>(this); }
    void mostrarVista(QList<TPaginaInforme> a, const QString&) override
    {
        aVistas.append(a);
        aCajasConVista.append(nCajasAbiertas);
    }
    // The designer: gets the layout file and the names the job defined; true = saved.
    std::function<bool(const QString& cFichero, const TMotorInforme& muestra)> bDisenar;
    bool disenar(const QString& cFichero, const QString&, const TMotorInforme& muestra) override
    {
        return bDisenar && bDisenar(cFichero, muestra);
    }
};

// Sets the back-end and a private data folder for one test.
class TEntornoPrueba {
public:
    TEntornoPrueba()
    {
        anterior_ = qEnvironmentVariable("VANTORA_HOME");
        qputenv("VANTORA_HOME", dir_.filePath(QStringLiteral("home")).toUtf8());
        backend.cCarpeta = dir_.path();
        setBackendInformes(&backend);
        SETIMPRESORAACTUAL(QString());
    }
    ~TEntornoPrueba()
    {
        setBackendInformes(nullptr);
        qputenv("VANTORA_HOME", anterior_.toUtf8());
    }
    QString ruta(const QString& c) const { return dir_.filePath(c); }
    TBackendPrueba backend;

private:
    QTemporaryDir dir_;
    QString anterior_;
};

// Output of an outside tool; empty when it cannot run.
inline QString EJECUTAR(const QString& cPrograma, const QStringList& aArgs)
{
    QProcess p;
    p.start(cPrograma, aArgs);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString PDFTEXTO(const QString& cPdf)
{
    return EJECUTAR(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cPdf, QStringLiteral("-")});
}

// Pages and the size of the first page in points ("Page size: 226.77 x 311.8 pts").
inline QString PDFINFO(const QString& cPdf)
{
    return EJECUTAR(QStringLiteral("pdfinfo"), {cPdf});
}

inline QString DISENOSINICIALES(const QString& c)
{
    return (rutas::fuentes() + QStringLiteral("/resources/layouts/")) + c;
}

// A layout of the test written to a file.
inline QString ESCRIBIRDISENO(const QString& cFichero, const QString& cTexto)
{
    QFile f(cFichero);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(QByteArray("\xEF\xBB\xBF") + cTexto.toUtf8());
    return cFichero;
}
