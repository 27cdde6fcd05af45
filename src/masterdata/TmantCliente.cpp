/*
 * Customer maintenance over the shared third-party base, set up for table cliente with account
 * prefix "430". The constructor hooks a dataset listener: a key drawn by setClaveWeb, on a new
 * record or on a code change, is shown once after the save and forgotten on cancel. The salesman
 * is looked up by code, with a pick list when the code is unknown. The three family conditions
 * clear one another when one is set to a nonzero value.
 */
#include "masterdata/TmantCliente.h"

#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TQuery.h"
#include "shell/TPublic.h"

#include <QRandomGenerator>

namespace {

TDefTercero defCliente()
{
    return TDefTercero{QStringLiteral("cliente"), QStringLiteral("codigoc"), QStringLiteral("cuentac"), QStringLiteral("430"),
                       QStringLiteral("ncuentac"), true, QStringLiteral("CLIENTES"), QStringLiteral("cifc")};
}

} // namespace

TmantCliente::TmantCliente(TMySQLdataset* oDs) : TMantTercero(defCliente(), oDs)
{
    if (!oDs)
        return;
    // The listener number is kept so the destructor can detach it; without a dataset no listener
    // is registered and the number stays -1.
    nOyente_ = oDs->addOyente([this](TMySQLdataset& d, TMySQLdataset::TCambio c) {
        if (c == TMySQLdataset::TCambio::Cancelado) {
            lClaveNueva_ = false;
        } else if (c == TMySQLdataset::TCambio::Grabado && lClaveNueva_) {
            // As stored: a code taken meanwhile draws the key again at save time.
            lClaveNueva_ = false;
            MSGINFO(MSG_CLAVE_WEB.arg(d.get(QStringLiteral("codigoc")).toTexto().trimmed(),
                                      d.get(QStringLiteral("claveweb")).toTexto().trimmed()),
                    TITULO_CLAVE_WEB);
        }
    });
}

TmantCliente::~TmantCliente()
{
    // Detaching stops the listener, which captures this, from running once the object is gone.
    if (oDs && nOyente_ >= 0)
        oDs->quitarOyente(nOyente_);
}

QString TmantCliente::getClaveWeb()
{
    // The key is the customer's web-shop password: no part of it can be
    // guessed from the customer's code.
    static const QString kLetras = QStringLiteral("abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString c;
    for (int i = 0; i < 10; ++i) {
        // Each character takes a fresh 32-bit draw reduced modulo the 56 characters of kLetras.
        // For example, a draw of 57 gives index 1, which is "b".
        const quint32 n = bRandom ? bRandom() : QRandomGenerator::system()->generate();
        c += kLetras.at(int(n % quint32(kLetras.size())));
    }
    return c;
}

void TmantCliente::setClaveWeb()
{
    if (!oDs)
        return;
    oDs->set(QStringLiteral("claveweb"), TValor(getClaveWeb()));
    // Marks the key as unsaved, so the listener shows it after the next save.
    lClaveNueva_ = true;
}

bool TmantCliente::OnPreNew()
{
    // When the base refuses the new record, no key is drawn.
    if (!TMantTercero::OnPreNew())
        return false;
    setClaveWeb();
    return true;
}

bool TmantCliente::CheckVende(QString& cVende, QString& cNombre)
{
    const QString c = cVende.trimmed();
    if (c.isEmpty()) {
        cNombre.clear();
        return true;
    }
    TQuery q(conexion());
    // A known code takes its name from the first matching row by id.
    if (q.Query(QStringLiteral("SELECT nomvende FROM vende WHERE vende = $1 ORDER BY id LIMIT 1"), {TValor(c)}) &&
        q.nRows() > 0) {
        cNombre = q.valor(0, 0).toTexto().trimmed();
        return true;
    }
    QVariantList aFilas;
    const QList<QPair<QString, QString>> aVende = oP ? oP->getAvende() : QList<QPair<QString, QString>>();
    for (const auto& v : aVende)
        aFilas << QVariant(QVariantList{v.first, v.second});
    QVariantMap d{{QStringLiteral("titulo"), TITULO_VENDEDORES},
                  {QStringLiteral("cabeceras"), QStringList{QStringLiteral("Vendedor"), QStringLiteral("Nombre")}},
                  {QStringLiteral("filas"), aFilas}};
    // "fila" is 1-based, so fila 2 takes aVende.at(1). Cancelling, or any value outside 1..size,
    // empties code and name, yet the method still returns true.
    const int n = UI().dialogo(DIALOGO_LISTA, d) == 1 ? d.value(QStringLiteral("fila")).toInt() : 0;
    if (n < 1 || n > aVende.size()) {
        cVende.clear();
        cNombre.clear();
        return true;
    }
    cVende = aVende.at(n - 1).first.trimmed();
    cNombre = aVende.at(n - 1).second.trimmed();
    return true;
}

bool TmantCliente::ValidDto(TColLineas&, TValor& uValor)
{
    // A nonzero discount per cent clears the discount amount and the fixed price; a zero leaves
    // them as they are.
    if (!uValor.toDecimal().isZero())
        aCero({"ptsfam", "pvpfam"});
    return true;
}

bool TmantCliente::ValidPts(TColLineas&, TValor& uValor)
{
    if (!uValor.toDecimal().isZero())
        aCero({"dtofam", "pvpfam"});
    return true;
}

bool TmantCliente::ValidPvp(TColLineas&, TValor& uValor)
{
    if (!uValor.toDecimal().isZero())
        aCero({"dtofam", "ptsfam"});
    return true;
}
