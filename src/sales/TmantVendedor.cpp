/*
 * Salesman maintenance hooks on one dataset. The constructor points the commission-lines helper at
 * this object's connection. OnPreNew proposes the next code. OnPresaveRelationsVendedor reserves
 * that code, or a free one, before a new salesman is saved. OnPresaveLvende stamps each commission
 * line with the salesman's code and its grid position. The connection is the dataset's data source
 * when there is a dataset, otherwise the global context's connection. elegirVendedor lists the
 * global context's salesmen and returns the chosen code.
 */
#include "sales/TmantVendedor.h"

#include "base/TInterfaz.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "masterdata/TCodigosMaestros.h"
#include "shell/TPublic.h"

namespace {

// Both sigNumVendedor and RESERVACODIGO take the series from here, so proposing a code and
// reserving it always use the same three-character definition.
TSerieNumeros serieVendedores()
{
    TSerieNumeros s = SERIECODIGOS(QStringLiteral("vende"), QStringLiteral("vende"), 3);
    s.nMaximo = 999; // the code holds three characters
    return s;
}

const QString DIALOGO_LISTA_VENDEDORES = QStringLiteral("scanmini");

} // namespace

TmantVendedor::TmantVendedor(TMySQLdataset* oDs_) : oDs(oDs_)
{
    // The helper calls conexion() on every use, so it follows the current dataset or global
    // connection and does not keep a pointer fixed at construction.
    oLineas.bConexion = [this] { return conexion(); };
    // A refused code leaves the commission values as they are, and a family
    // typed in its cell leaves the article: only the picker's family and a
    // valid article make the line one or the other.
    oLineas.aValores = {};
    oLineas.lFamiliaLimpiaArticulo = false;
}

TPGconnection* TmantVendedor::conexion() const
{
    // Returns null when there is neither a dataset nor a global context.
    return oDs ? oDs->oMySQLdatasource() : (oP ? oP->oMySQL.get() : nullptr);
}

QString TmantVendedor::sigNumVendedor() const
{
    const QString c = SIGCODIGO(conexion(), serieVendedores());
    // If the allocator returns an empty string, "001" is proposed.
    return c.isEmpty() ? QStringLiteral("001") : c;
}

bool TmantVendedor::OnPreNew()
{
    // Without a dataset, the new record is refused.
    if (!oDs)
        return false;
    oDs->set(QStringLiteral("vende"), TValor(sigNumVendedor()));
    return true;
}

bool TmantVendedor::OnPresaveRelationsVendedor()
{
    // Only an appended record reserves a code; edits, and the case with no dataset, pass through
    // unchanged.
    if (!oDs || !oDs->lAppend)
        return true;
    TPGconnection* oCon = conexion();
    QString c = oDs->get(QStringLiteral("vende")).toTexto().trimmed();
    if (c.isEmpty())
        c = sigNumVendedor();
    bool lCambiado = false;
    // The reservation may replace c with another free code and set lCambiado. Whatever c ends up
    // as is written back below, so the saved record carries the code actually reserved. Ocupado
    // and Agotado add their reason to the connection's errors, while Fallo returns false without
    // adding one here.
    switch (RESERVACODIGO(oCon, serieVendedores(), c, &lCambiado)) {
    case TNumerador::TResultado::Asignado:
        break;
    case TNumerador::TResultado::Ocupado:
        oCon->AddError(0, TPGconnection::textoFicheroOcupado(QStringLiteral("VENDEDORES")));
        return false;
    case TNumerador::TResultado::Agotado:
        oCon->AddError(0, TNumerador::MSG_SIN_NUMERO_LIBRE.arg(QStringLiteral("vende")));
        return false;
    case TNumerador::TResultado::Fallo:
        return false;
    }
    oDs->set(QStringLiteral("vende"), TValor(c));
    return true;
}

bool TmantVendedor::OnPresaveLvende(TMySQLdataset& oLinea)
{
    // The code is read from the header for every line, and is blank when there is no dataset.
    oLinea.oMemDataReg.fieldPutByName(QStringLiteral("vende"),
                                      TValor(oDs ? oDs->get(QStringLiteral("vende")).toTexto().trimmed() : QString()));
    oLinea.oMemDataReg.fieldPutByName(QStringLiteral("linea"), TValor(oLinea.nLineaProcesaBrowse));
    return true;
}

QString TmantVendedor::elegirVendedor() const
{
    // Without a global context the list is empty, so only a cancel or an empty choice is possible.
    const QList<QPair<QString, QString>> aVende = oP ? oP->getAvende() : QList<QPair<QString, QString>>();
    QVariantList aFilas;
    for (const auto& v : aVende)
        aFilas << QVariant(QVariantList{v.first, v.second});
    QVariantMap d{{QStringLiteral("titulo"), TIT_VENDEDORES},
                  {QStringLiteral("cabeceras"), QStringList{QStringLiteral("Vendedor"), QStringLiteral("Nombre")}},
                  {QStringLiteral("filas"), aFilas}};
    if (UI().dialogo(DIALOGO_LISTA_VENDEDORES, d) != 1)
        return QString();
    const int n = d.value(QStringLiteral("fila")).toInt();
    // "fila" counts from 1. For example, fila 3 of 5 returns aVende[2] trimmed; 0, 6, or a
    // cancelled dialog give "".
    return n >= 1 && n <= aVende.size() ? aVende.at(n - 1).first.trimmed() : QString();
}

QList<TPropColumna> TmantVendedor::propiedadesLineas()
{
    // The last two columns share the picture "@Z 999.99".
    return {TPropColumna(QStringLiteral("familia"), QVariant(), QStringLiteral("ValidFamilia"), true, true, -1, -1, 2,
                         QStringLiteral("BuscaFam")),
            TPropColumna(QStringLiteral("codart"), QVariant(), QStringLiteral("validCodart"), true, true, -1, -1, 2,
                         QStringLiteral("BuscaArt")),
            TPropColumna(QStringLiteral("descripcion"), QVariant(), QString(), true, false),
            TPropColumna(QStringLiteral("porcomi"), QStringLiteral("@Z 999.99")),
            TPropColumna(QStringLiteral("ptscomi"), QStringLiteral("@Z 999.99"))};
}
