/*
 * Registers each small dialog with the Qt port under its name. Most handlers build their form over
 * the active window, fill it from the datos map, run it and write the results back into the same
 * map. Each handler returns the form's result code. The two pick-list forms share one helper. The
 * payment and search handlers capture the callbacks given at registration and call them only when
 * a dialog opens, so they read the context of that moment.
 */
#include "ui/TDialogosPequenos.h"

#include "ui/TBrowse.h"
#include "ui/TBusca.h"
#include "ui/TFormFpago.h"
#include "ui/TFormNotas.h"
#include "ui/TFormPideClave.h"
#include "ui/TFormRTF.h"
#include "ui/TFormScanMini.h"
#include "ui/TInterfazQt.h"
#include "ui/TPintados.h"

#include <QApplication>

namespace {

// Fills a scan form from datos. Only on IDOK does it store the first column of the chosen row and
// the browse's current row under "valor" and "fila"; any other result leaves datos unchanged.
int pickList(TFormScanMini& oDlg, QVariantMap& datos)
{
    if (datos.contains(QStringLiteral("titulo")))
        oDlg.oLabel1->setText(datos.value(QStringLiteral("titulo")).toString());
    QList<QVariantList> aFilas;
    // Each row is converted with toList, so an entry that is not a list becomes an empty row.
    for (const QVariant& v : datos.value(QStringLiteral("filas")).toList())
        aFilas << v.toList();
    oDlg.SetArray(aFilas, datos.value(QStringLiteral("cabeceras")).toStringList());
    const int n = oDlg.Activate();
    if (n == IDOK) {
        datos.insert(QStringLiteral("valor"), oDlg.valor(1));
        datos.insert(QStringLiteral("fila"), oDlg.oArrayBrowse1->nAt());
    }
    return n;
}

} // namespace

void REGISTRARDIALOGOSPEQUENOS(std::function<TPGconnection*()> bConexion, std::function<QStringList()> bTiposCobPag)
{
    REGISTRARDIALOGO(DLG_SCANMINI, [](QVariantMap& datos) {
        TFormScanMini oDlg(QApplication::activeWindow());
        return pickList(oDlg, datos);
    });
    REGISTRARDIALOGO(DLG_SCANPEDIDOS, [](QVariantMap& datos) {
        TFormScanPedidos oDlg(QApplication::activeWindow());
        return pickList(oDlg, datos);
    });
    REGISTRARDIALOGO(DLG_FPAGO, [bTiposCobPag](QVariantMap& datos) {
        // Explicit "tipos" take precedence. The callback is asked only when they are empty and a
        // callback was given; otherwise the form gets an empty list.
        QStringList aTipos = datos.value(QStringLiteral("tipos")).toStringList();
        if (aTipos.isEmpty() && bTiposCobPag)
            aTipos = bTiposCobPag();
        TFormFpago oDlg(aTipos, QApplication::activeWindow());
        const int n = oDlg.Activate();
        // Unlike the other handlers, "valor" is written whatever the result.
        datos.insert(QStringLiteral("valor"), oDlg.Value);
        return n;
    });
    REGISTRARDIALOGO(DLG_NOTAS, [](QVariantMap& datos) {
        TFormNotas oDlg(QApplication::activeWindow());
        oDlg.cNota = datos.value(QStringLiteral("nota")).toString();
        oDlg.lConsulta = datos.value(QStringLiteral("consulta")).toBool();
        // A missing "longitud" reads as 0 through toInt.
        oDlg.nLen = datos.value(QStringLiteral("longitud")).toInt();
        const int n = oDlg.Activate();
        if (n == IDOK)
            datos.insert(QStringLiteral("nota"), oDlg.cNota);
        return n;
    });
    REGISTRARDIALOGO(DLG_PIDECLAVE, [](QVariantMap& datos) {
        // The boolean check is mapped onto the same result codes the form-based handlers return.
        return PIDECLAVEQT(datos.value(QStringLiteral("titulo")).toString(),
                           datos.value(QStringLiteral("clave")).toString())
                   ? IDOK
                   : IDCANCEL;
    });
    REGISTRARDIALOGO(DLG_RTF, [](QVariantMap& datos) {
        TFormRTF oDlg(QApplication::activeWindow());
        if (datos.contains(QStringLiteral("titulo")))
            oDlg.aTextoTitulo = datos.value(QStringLiteral("titulo")).toString();
        // A missing "rtf" gives an empty byte array.
        oDlg.setRtf(datos.value(QStringLiteral("rtf")).toByteArray());
        const int n = oDlg.Activate();
        if (n == IDOK)
            datos.insert(QStringLiteral("rtf"), oDlg.cTextRTF);
        return n;
    });
    REGISTRARDIALOGO(DLG_BUSCA, [bConexion](QVariantMap& datos) {
        // Without a connection callback the search gets a null connection.
        return DIALOGOBUSCA(datos, bConexion ? bConexion() : nullptr);
    });
}
