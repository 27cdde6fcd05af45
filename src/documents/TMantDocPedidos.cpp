// Document controller: the number of a new header, an order's lines still
// to serve into the grid, the copy of a document and the due dates' total.
// Sales and purchase documents share them.
#include "documents/TMantDoc.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"
#include "db/TMarrayDataSet.h"
#include "db/TMySQLdataset.h"
#include "db/TPGconnection.h"
#include "db/TQuery.h"
#include "documents/TEmpresaDoc.h"
#include "documents/TTextosDocumentos.h"
#include "documents/TZorvLineas.h"
#include "shell/TPublic.h"

// Asks the series counter for the next number. It returns 1 when there is no connection or when
// the counter yields zero or less, so a new header always gets a positive number.
qint64 TMantDoc::sigNumero()
{
    TPGconnection* c = conexion();
    if (!c)
        return 1;
    const qint64 n = TNumerador(c, serieNumeros()).siguiente();
    return n > 0 ? n : 1;
}

// Checks a typed header number against its series. If the number is already used, it shows
// cMsgExiste, puts SigNumDoc() in the header and returns false. If the number lies outside
// nMinimo..nMaximo, it sets the header number to 1 and returns false. Without a connection, only
// the range check runs.
bool TMantDoc::validNumDoc(qint64 nNumero, const QString& cMsgExiste)
{
    TPGconnection* c = conexion();
    TSerieNumeros s = serieNumeros();
    // A new header may not carry its kind yet: the controller's own counts.
    if (const QString cTipo = getTipoDoc(); !cTipo.isEmpty())
        s.aClave[0].second = TValor(cTipo);
    if (c && TNumerador(c, s).existe(nNumero)) {
        MSGSTOP(cMsgExiste, TITULO_ATENCION);
        setCab(defDoc().cCampoNumero, TValor(SigNumDoc()));
        return false;
    }
    // For example, with nMinimo 1 and nMaximo 999999, a typed 0 resets the header to 1 and returns
    // false.
    if (nNumero < s.nMinimo || nNumero > s.nMaximo) {
        setCab(defDoc().cCampoNumero, 1);
        return false;
    }
    return true;
}

// Loads an order's lines, ordered by line and id, and turns each one into a fresh line for the
// current document carrying what is still unserved. The rows then replace the grid's contents, and
// the grid is marked modified.
bool TMantDoc::cargarLineasPedido(const QString& cTipo, const QString& cCampoSerie, const QString& cCampoNumero,
                                  const QString& cSerie, qint64 nNumero)
{
    TMySQLdataset* oDs = oForm->oSQLlineasdoc;
    TZorvLineas* g = oForm->oLineas;
    if (!oDs || !g)
        return false;
    // Column names are the program's own.
    TMarrayDataSet& m = oDs->SetFilter(QStringLiteral("tipodoc = $1 AND %1 = $2 AND %2 = $3").arg(cCampoSerie, cCampoNumero),
                                       QStringLiteral("linea, id"), {TValor(cTipo), TValor(cSerie.trimmed()), TValor(nNumero)});
    // No rows, or a single row whose id is zero, count as an order without lines, and the grid is
    // left untouched.
    if (m.RecCount() == 0 || (m.RecCount() == 1 && m.fieldGetByName(QStringLiteral("id")).toDecimal().isZero()))
        return false;
    // goTo is 1-based, so the loop runs from 1 to RecCount().
    for (int n = 1; n <= m.RecCount(); ++n) {
        m.goTo(n);
        // For example, cantidad 10 and servido 4 give 6. A servido of 12 gives -2, which is
        // clamped to 0 below.
        const TDecimal nResto = m.fieldGetByName(QStringLiteral("cantidad")).toDecimal() -
                                m.fieldGetByName(QStringLiteral("servido")).toDecimal();
        // lineapre keeps the order's line number before the row's other references are cleared.
        m.fieldPutByName(QStringLiteral("lineapre"), m.fieldGetByName(QStringLiteral("linea")));
        m.fieldPutByName(QStringLiteral("cantidad"), nResto.sign() > 0 ? nResto : TDecimal(0));
        // A new line of the document being made: only its order keys stay.
        m.fieldPutByName(QStringLiteral("id"), 0);
        m.fieldPutByName(QStringLiteral("servido"), TDecimal(0));
        for (const char* c : {"seriealb", "seriefac"})
            m.fieldPutByName(QString::fromLatin1(c), QString());
        for (const char* c : {"numalb", "numfac", "lineafra"})
            m.fieldPutByName(QString::fromLatin1(c), 0);
    }
    // The edited rows are copied out before Struct() is called on the dataset, and that copy is
    // what the grid receives.
    QList<TFila> aFilas = m.aData();
    oDs->Struct();
    g->setFilas(aFilas);
    g->setModified(true);
    g->refrescado();
    return true;
}

// Copies the current header row and all its lines inside one transaction. The header gets a new
// number from the series, and aCab and aLineas give columns whose values are replaced. On success
// nNuevo, if given, receives the new number.
bool TMantDoc::duplicarDocumento(const QList<QPair<QString, TValor>>& aCab, const QList<QPair<QString, TValor>>& aLineas,
                                 qint64* nNuevo)
{
    TMySQLdataset* oCab = oSQLcab();
    TPGconnection* oCon = conexion();
    TMySQLdataset* oLin = oForm->oSQLlineasdoc;
    // Recno() of the header dataset is used as the source header's id in the WHERE clause, so a
    // current row is required.
    if (!oCab || !oCon || !oLin || oCab->Recno() <= 0)
        return false;
    const TDefDoc d = defDoc();
    // k must give, in order, the values for the three line placeholders: tipodoc, the series
    // column and the number column.
    const QList<TValor> k = claveCab(true);

    // "INSERT INTO t (a, b ...) SELECT a, $n ... FROM t WHERE ...": the
    // columns that change are bound, the others copied as they are.
    auto copia = [](const QString& cTabla, const QStringList& aCampos, const QList<QPair<QString, TValor>>& aCambios,
                    QList<TValor>& aParams, const QString& cWhere) {
        QStringList aDestino, aOrigen;
        for (const QString& c : aCampos) {
            // id and testigo are left out of both column lists, so the new rows never take the
            // source's values for them.
            if (c == u"id" || c == u"testigo")
                continue;
            aDestino << c;
            QString cValor = c;
            // Placeholders are numbered by their position in aParams. For example, columns a, b, c
            // with a change for b give "INSERT INTO t (a,b,c) SELECT a,$1,c FROM t".
            for (const auto& p : aCambios)
                if (p.first == c) {
                    aParams << p.second;
                    cValor = QStringLiteral("$") + QString::number(aParams.size());
                }
            aOrigen << cValor;
        }
        return QStringLiteral("INSERT INTO ") + cTabla + QStringLiteral(" (") + aDestino.join(u',') +
               QStringLiteral(") SELECT ") + aOrigen.join(u',') + QStringLiteral(" FROM ") + cTabla + cWhere;
    };

    bool lOk = false;
    qint64 nNumero = 0;
    cRechazo_.clear();
    {
        TSinAlertas oSinAlertas(*oCon);
        oCon->BeginTrans();
        const qsizetype nErrores = oCon->aErrores().size();
        TNumerador oNum(oCon, serieNumeros());
        oNum.nMsEspera = nMsEsperaSerie;
        oNum.lSigueSiOcupado = false;
        // asignar hands candidate numbers to this lambda. A duplicate-key error reports Duplicada,
        // and any other error is recorded and reports Fallida. Only Asignado counts as success,
        // and eNumero_ keeps the outcome.
        eNumero_ = oNum.asignar([&](qint64 n) {
            QList<QPair<QString, TValor>> a = aCab;
            a << qMakePair(d.cCampoNumero, TValor(n));
            QList<TValor> aParams;
            const QString cSql = copia(oCab->cName(), oCab->aFields(), a, aParams, QString());
            // The header id is bound last, so its placeholder is aParams.size().
            aParams << TValor(oCab->Recno());
            TQuery q(oCon);
            if (q.Query(cSql + QStringLiteral(" WHERE id = $") + QString::number(aParams.size()), aParams))
                return TNumerador::TEscritura::Escrita;
            if (q.nError() == TQuery::NERROR_DUPLICADO)
                return TNumerador::TEscritura::Duplicada;
            oCon->AddError(q.nError(), q.cError());
            return TNumerador::TEscritura::Fallida;
        });
        lOk = eNumero_ == TNumerador::TResultado::Asignado;
        if (lOk) {
            nNumero = oNum.nNumero();
            QList<QPair<QString, TValor>> a = aLineas;
            a << qMakePair(d.cNumeroDetalle, TValor(nNumero));
            QList<TValor> aParams;
            QString cSql = copia(oLin->cName(), oLin->aFields(), a, aParams, QString());
            // The key placeholders continue after the change values. For example, two changed line
            // columns use $1 and $2, and the WHERE then uses $3, $4 and $5.
            const int nBase = int(aParams.size());
            cSql += QStringLiteral(" WHERE tipodoc = $%1 AND %2 = $%3 AND %4 = $%5 ORDER BY linea, id")
                        .arg(nBase + 1)
                        .arg(d.cSerieDetalle)
                        .arg(nBase + 2)
                        .arg(d.cNumeroDetalle)
                        .arg(nBase + 3);
            aParams << k;
            TQuery q(oCon);
            lOk = q.Query(cSql, aParams);
            if (!lOk)
                oCon->AddError(q.nError(), q.cError());
        }
        // The error count taken when the transaction began is passed to TerminarTrans along with
        // lOk, and its result decides success.
        lOk = oCon->TerminarTrans(lOk, nErrores);
    }
    // On failure the user is warned and nNuevo is left unchanged.
    if (!lOk) {
        avisarFallo(*oCon);
        return false;
    }
    if (nNuevo)
        *nNuevo = nNumero;
    return true;
}

// Sums ptsvto from the due-date grid when it exists, otherwise from the due-date dataset's memory
// rows. lHayVtos is set when at least one amount is nonzero. For example, 100, 0 and -100 give a
// total of 0 with lHayVtos true.
TDecimal TMantDoc::totalVtos(bool* lHayVtos) const
{
    TDecimal nTotal;
    int nFilas = 0;
    if (TZorvLineas* g = oForm->oLineasVto) {
        const int nCol = g->nCampo(QStringLiteral("ptsvto"));
        for (int f = 1; f <= g->getNumFilas(); ++f) {
            const TDecimal n = g->celda(f, nCol).toDecimal();
            nTotal += n;
            nFilas += !n.isZero();
        }
    } else if (TMySQLdataset* d = oForm->oSQLvencimientos) {
        const TMarrayDataSet& m = d->oMemDataReg;
        // The -1 turns the field position into the index that TFila::value takes.
        const int nCol = d->nFieldByName(QStringLiteral("ptsvto")) - 1;
        for (const TFila& f : m.aData()) {
            const TDecimal n = f.value(nCol).toDecimal();
            nTotal += n;
            nFilas += !n.isZero();
        }
    }
    if (lHayVtos)
        *lHayVtos = nFilas > 0;
    return nTotal;
}

// Shows the pending orders in a dialog. Columns 0 to 4 of each order are shown as date, trimmed
// text, whole number, quantity formatted with nMascCantidad, and amount formatted with mask 7.
int TMantDoc::elegirPedidoPendiente(const QList<QList<TValor>>& aPedidos, int nMascCantidad)
{
    QVariantList aFilas;
    const TEmpresaDoc e = EMPRESADOC();
    for (const QList<TValor>& r : aPedidos)
        aFilas << QVariant(QVariantList{DTOC(r.value(0).toFecha()), r.value(1).toTexto().trimmed(),
                                        r.value(2).toDecimal().toLongLong(),
                                        TRANSFORMNUM(r.value(3).toDecimal(), e.DevMasc(nMascCantidad)).trimmed(),
                                        TRANSFORMNUM(r.value(4).toDecimal(), e.DevMasc(7)).trimmed()});
    QVariantMap d{{QStringLiteral("titulo"), TIT_PEDIDOS_PENDIENTES},
                  {QStringLiteral("cabeceras"), CAB_PEDIDOS_PENDIENTES},
                  {QStringLiteral("filas"), aFilas}};
    if (UI().dialogo(DLG_PEDIDOSDOC, d) != 1)
        return 0;
    const int nFila = d.value(QStringLiteral("fila")).toInt();
    // Returns 0 when the dialog does not return 1 or the chosen row is outside 1..aPedidos.size().
    // A nonzero result is therefore always a valid 1-based index.
    return nFila >= 1 && nFila <= aPedidos.size() ? nFila : 0;
}
