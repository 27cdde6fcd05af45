/*
 * Keeps the engine-independent state of a connection. This covers a nesting counter around one
 * real transaction, the first failure and any session loss seen inside it, and savepoints that
 * remember that failure and the error and message counts. Derived classes do the actual sending
 * through ejecutarControl and enviarCommit. They report back through anotarFallo and
 * anotarPerdida. Hooks in two process-wide lists run on every connection at schema selection and
 * at End.
 */
#include "db/TSQLconnection.h"

#include "base/TFechas.h"
#include "base/TInterfaz.h"

#include <QRandomGenerator>
#include <QTime>
#include <QtDebug>

namespace {

// Function-local statics shared by every connection object, so a hook registered once applies to
// all of them.
QList<TSQLconnection::TGancho>& ganchosSeleccion()
{
    static QList<TSQLconnection::TGancho> a;
    return a;
}

QList<TSQLconnection::TGancho>& ganchosFin()
{
    static QList<TSQLconnection::TGancho> a;
    return a;
}

} // namespace

TSQLconnection::TSQLconnection()
{
    // A random number in 7 positions and the time of day in hundredths of a
    // second: view names of two sessions never meet.
    const int nAzar = static_cast<int>(QRandomGenerator::global()->bounded(1, 1000001));
    // Example: a draw of 42 at 10:00:00.00 gives 3600000 hundredths, and the name "0000042"
    // followed by "3600000".
    const int nCentesimas = TReloj::ahora().time().msecsSinceStartOfDay() / 10;
    cNameView_ = QStringLiteral("%1").arg(nAzar, 7, 10, QChar(u'0')) + QString::number(nCentesimas);
}

TSQLconnection::~TSQLconnection() = default;

bool TSQLconnection::setMotorSQL(const QString& c)
{
    const QString m = c.trimmed().toUpper();
    if (m != MYSQL && m != POSTGRES)
        return false;
    motorSQL_ = m;
    return true;
}

bool TSQLconnection::reConnect(bool lCheckDateStyle)
{
    lConnect_ = false;
    return Connect(lCheckDateStyle);
}

void TSQLconnection::End()
{
    // Hooks run before Disconnect, while the session can still be used.
    for (const TGancho& f : ganchosFin())
        f(*this);
    Disconnect();
}

void TSQLconnection::alSeleccionarEsquema(const TGancho& f)
{
    ganchosSeleccion().append(f);
}

void TSQLconnection::alTerminar(const TGancho& f)
{
    ganchosFin().append(f);
}

void TSQLconnection::ejecutarGanchosSeleccion()
{
    for (const TGancho& f : ganchosSeleccion())
        f(*this);
}

// ---------------------------------------------------------------- transactions

void TSQLconnection::reiniciarTransaccion()
{
    // Errors and messages are not cleared here. They stay readable after the outermost EndTrans
    // until the next outermost BeginTrans.
    nTrans_ = 0;
    lAnular_ = false;
    lRota_ = false;
    fallo_.reset();
    aFallosSavepoint_.clear();
    aAnotadosSavepoint_.clear();
}

bool TSQLconnection::BeginTrans()
{
    // A nested bracket only deepens the count; it reports false once the session was lost inside
    // the transaction.
    if (nTrans_ > 0) {
        ++nTrans_;
        return !lRota_;
    }
    reiniciarTransaccion();
    // Each outermost bracket gets a new number, whether or not START TRANSACTION succeeds.
    ++nTransaccion_;
    aErrores_.clear();
    aMsgs_.clear();
    // Sent before the depth counts, so that a session lost since the last
    // operation is opened again first.
    const bool lOk = !lTransactions || ejecutarControl(QStringLiteral("START TRANSACTION"));
    nTrans_ = 1;
    if (!lOk) {
        // Nothing may run in autocommit believing it is inside the transaction.
        lRota_ = true;
        AddError(NERROR_CONEXION, ERROR_CONEXION_PERDIDA);
    }
    return lOk;
}

bool TSQLconnection::EndTrans()
{
    if (nTrans_ == 0) {
        qWarning("EndTrans sin BeginTrans");
        return false;
    }
    // An inner close sends nothing and only tells whether the transaction is still clean so far.
    if (--nTrans_ > 0)
        return aErrores_.isEmpty() && !lRota_ && !fallo_;

    bool lOk = false;
    // Only the COMMIT branch changes this, so every rollback or loss leaves NoHecho.
    eUltimoCommit_ = TCommit::NoHecho;
    if (!lTransactions) {
        lOk = aErrores_.isEmpty();
    } else if (lRota_) {
        // The server ended the transaction with the session: nothing to send,
        // and the reconnection waits for the next operation.
        if (!aErrores_.contains(TErrorSQL{NERROR_CONEXION, ERROR_CONEXION_PERDIDA}))
            AddError(NERROR_CONEXION, ERROR_CONEXION_PERDIDA);
    } else if (!aErrores_.isEmpty() || lAnular_) {
        ejecutarControl(QStringLiteral("ROLLBACK"));
    } else if (fallo_) {
        // A statement failed and nobody recorded it: the server has aborted the
        // transaction, so it is rolled back and the failure listed.
        AddError(fallo_->nNumero, fallo_->cTexto);
        ejecutarControl(QStringLiteral("ROLLBACK"));
    } else {
        TErrorSQL error;
        bool lIncierto = false;
        lOk = enviarCommit(&error, &lIncierto);
        if (!lOk)
            AddError(error.nNumero, error.cTexto);
        eUltimoCommit_ = lOk ? TCommit::Hecho : lIncierto ? TCommit::Incierto : TCommit::NoHecho;
    }
    reiniciarTransaccion();
    return lOk;
}

void TSQLconnection::RollBack()
{
    if (nTrans_ == 0)
        return;
    lAnular_ = true;
    // lAnular_ stays set for the outer brackets, so their final EndTrans rolls back even if
    // nothing else failed. Reaching depth zero here sends ROLLBACK at once.
    if (--nTrans_ == 0) {
        if (lTransactions)
            ejecutarControl(QStringLiteral("ROLLBACK"));
        eUltimoCommit_ = TCommit::NoHecho;
        reiniciarTransaccion();
    }
}

bool TSQLconnection::TerminarTrans(bool lOk, qsizetype nErroresAntes)
{
    // Example: the work started with 2 errors and finished with 3, so lOk turns false even if the
    // work said true. A veto with no new error, no loss and no failure goes through RollBack and
    // adds nothing to the list.
    lOk = lOk && aErrores_.size() == nErroresAntes;
    if (lOk)
        return EndTrans();
    // A statement that failed, or a session that was lost, is the reason
    // even when the work stopped without recording it: EndTrans lists it.
    if (aErrores_.size() > nErroresAntes || lRota_ || fallo_)
        EndTrans();
    else
        RollBack();
    return false;
}

void TSQLconnection::anotarFallo(int nNumero, const QString& cTexto)
{
    // Only the first failure is kept, and only inside a transaction.
    if (nTrans_ > 0 && !fallo_)
        fallo_ = TErrorSQL{nNumero, cTexto};
}

void TSQLconnection::anotarPerdida()
{
    if (nTrans_ > 0)
        lRota_ = true;
}

QString TSQLconnection::Savepoint()
{
    // No savepoint is made on a broken transaction or when transactions are off; callers then run
    // the statement without one.
    if (nTrans_ == 0 || lRota_ || !lTransactions)
        return QString();
    // The counter is never reset, so each name within the session differs: suffix 1, 2, 3 and so
    // on.
    const QString cNombre = QStringLiteral("sp_vantora_%1").arg(++nSavepoint_);
    if (!ejecutarControl(QStringLiteral("SAVEPOINT ") + cNombre))
        return QString();
    // The pending failure and the current error and message counts are saved under the name, for a
    // later rollback or undo.
    aFallosSavepoint_.insert(cNombre, fallo_);
    aAnotadosSavepoint_.insert(cNombre, {aErrores_.size(), aMsgs_.size()});
    return cNombre;
}

bool TSQLconnection::ReleaseSavepoint(const QString& cNombre)
{
    // An empty or unknown name, such as one from a Savepoint call that made none, does nothing and
    // gives false.
    if (cNombre.isEmpty() || !aFallosSavepoint_.contains(cNombre))
        return false;
    aFallosSavepoint_.remove(cNombre);
    aAnotadosSavepoint_.remove(cNombre);
    return ejecutarControl(QStringLiteral("RELEASE SAVEPOINT ") + cNombre);
}

bool TSQLconnection::RollbackToSavepoint(const QString& cNombre)
{
    if (cNombre.isEmpty() || !aFallosSavepoint_.contains(cNombre))
        return false;
    const std::optional<TErrorSQL> previo = aFallosSavepoint_.take(cNombre);
    aAnotadosSavepoint_.remove(cNombre);
    if (!ejecutarControl(QStringLiteral("ROLLBACK TO SAVEPOINT ") + cNombre))
        return false;
    // What failed after the savepoint is undone with it.
    fallo_ = previo;
    // The savepoint is released after the rollback; the result of this call does not change the
    // true that is returned.
    ejecutarControl(QStringLiteral("RELEASE SAVEPOINT ") + cNombre);
    return true;
}

bool TSQLconnection::DeshacerHastaSavepoint(const QString& cNombre)
{
    if (!aAnotadosSavepoint_.contains(cNombre))
        return false;
    const QPair<qsizetype, qsizetype> n = aAnotadosSavepoint_.value(cNombre);
    if (!RollbackToSavepoint(cNombre))
        return false;
    // Example: the savepoint was set with 1 error and 0 messages, and two failed tries add 2
    // errors; the list is cut back to its first entry.
    if (aErrores_.size() > n.first)
        aErrores_.resize(n.first);
    if (aMsgs_.size() > n.second)
        aMsgs_.resize(n.second);
    return true;
}

bool TSQLconnection::execSavepoint(const QString& cSql, const QList<TValor>& aParams)
{
    const QString cNombre = Savepoint();
    if (cNombre.isEmpty())
        return exec(cSql, aParams); // outside a transaction, or one that cannot go on

    if (exec(cSql, aParams)) {
        ReleaseSavepoint(cNombre);
        return true;
    }
    // The transaction goes back, but the errors and messages collected stay, unlike with
    // DeshacerHastaSavepoint.
    RollbackToSavepoint(cNombre);
    return false;
}

// ---------------------------------------------------------- errors and messages

void TSQLconnection::AddError(int nNumero, const QString& cTexto)
{
    aErrores_.append(TErrorSQL{nNumero, cTexto});
}

void TSQLconnection::AddMsg(const QString& cTexto)
{
    aMsgs_.append(cTexto);
}

QString TSQLconnection::textoErrores() const
{
    QString c;
    // Example: a first error 1062 with text T gives "  1.-       1062 --> T" plus CR LF. The index
    // is right-aligned to width 3 and the number to width 10.
    for (int i = 0; i < aErrores_.size(); ++i)
        c += QStringLiteral("%1.- %2 --> %3\r\n")
                 .arg(i + 1, 3)
                 .arg(aErrores_[i].nNumero, 10)
                 .arg(aErrores_[i].cTexto);
    return c;
}

QString TSQLconnection::textoMsgs() const
{
    QString c;
    for (int i = 0; i < aMsgs_.size(); ++i)
        c += QStringLiteral("%1.- %2\r\n").arg(i + 1, 3).arg(aMsgs_[i]);
    return c;
}

void TSQLconnection::ShowErrores() const
{
    if (!aErrores_.isEmpty())
        MSGINFO(textoErrores(), TITULO_ERRORES);
}

void TSQLconnection::ShowMsgs() const
{
    if (!aMsgs_.isEmpty())
        MSGINFO(textoMsgs(), TITULO_MENSAJES);
}

// ----------------------------------------------------------------------- views

QString TSQLconnection::AddView(const QString& cTabla)
{
    const QString t = cTabla.trimmed().toLower();
    // Names are trimmed and lower-cased, so " Cliente " and "cliente" share one view and one
    // entry.
    if (!aViews_.contains(t))
        aViews_.append(t);
    return QStringLiteral("view") + cNameView_ + t;
}

void TSQLconnection::DelViews()
{
    // The list is copied and emptied first; each copied name then gets one DROP.
    const QStringList a = aViews_;
    aViews_.clear();
    for (const QString& t : a)
        exec(QStringLiteral("DROP VIEW IF EXISTS view") + cNameView_ + t);
}

// ----------------------------------------------------------------------- meter

void TSQLconnection::createMeter()
{
    nMeterTotal_ = 100;
    nMeterValor_ = 0;
    WAITONMETER(TEXTO_METER, TITULO_ESPERE, nMeterTotal_);
}

void TSQLconnection::setTotalMeter(int n)
{
    nMeterTotal_ = n;
    WAITONMETER(TEXTO_METER, TITULO_ESPERE, n);
}

void TSQLconnection::setValue(int n)
{
    nMeterValor_ = n;
    UI().waitProgreso(n);
    UI().procesarEventos();
}

int TSQLconnection::incMeter()
{
    // Returns the value after the step: from 4 it shows and returns 5.
    setValue(nMeterValor_ + 1);
    return nMeterValor_;
}

void TSQLconnection::endMeter()
{
    UI().procesarEventos();
    WAITOFF();
}

QString LIKESQL(const TSQLconnection* oCon)
{
    return oCon && oCon->isPOSTGRES() ? QStringLiteral("ILIKE") : QStringLiteral("LIKE");
}
