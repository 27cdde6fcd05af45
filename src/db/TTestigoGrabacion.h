#pragma once
// The save token of a document header. Each save writes a new token into the
// header in the same transaction; when the COMMIT goes out and its answer is
// lost with the session, the token is looked up once the server answers
// again: found, the work was stored; missing, it was not. While the server
// cannot be reached the outcome stays open on the connection, which settles
// it (and tells the user) at its next reconnection.
#include <QString>

class TPGconnection;

class TTestigoGrabacion {
public:
    enum class TDesenlace { Guardado, NoGuardado, Desconocido };

    // A new token for a save into cTabla (column cCampo).
    TTestigoGrabacion(TPGconnection& oCon, const QString& cTabla, const QString& cCampo = CAMPO);
    // An earlier token whose outcome was left open.
    TTestigoGrabacion(TPGconnection& oCon, const QString& cTabla, const QString& cCampo, const QString& cTestigo);

    const QString& cTestigo() const { return cTestigo_; }
    const QString& cTabla() const { return cTabla_; }

    // Reaches the server again for at most nMsEspera ms and looks the token
    // up; nId gets the row's id when it was stored.
    TDesenlace comprobar(int nMsEspera, qint64* nId = nullptr);
    // Leaves the outcome to the connection's next reconnection; cDescripcion
    // is what the user knows the document by.
    void dejarPendiente(const QString& cDescripcion);
    // Takes it back from the connection (settled by whoever asked).
    void retirarPendiente();

    // The token looked up on an open session (Desconocido when the look-up fails).
    static TDesenlace buscar(TPGconnection& oCon, const QString& cTabla, const QString& cCampo,
                             const QString& cTestigo, qint64* nId = nullptr);

    inline static const QString CAMPO = QStringLiteral("testigo");
    // A token: 32 hexadecimal digits, new for every save.
    static QString nuevo();

private:
    TPGconnection& oCon_;
    QString cTabla_;
    QString cCampo_;
    QString cTestigo_;
};
