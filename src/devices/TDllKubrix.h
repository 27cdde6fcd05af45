#pragma once
// The loader of the Kubrix connector: a shared object with the C interface
// of kbx_conector.h. It is loaded only from the administrator's absolute
// path and only when the file's SHA-256 digest is the configured one; the
// bytes that were checked are the bytes that get loaded (the open file is
// loaded, not its name again). A connector that fails any check is not
// loaded and cError says why.
#include "devices/kbx_conector.h"

#include <QFile>
#include <QLibrary>
#include <QString>

class TDllKubrix {
public:
    TDllKubrix(const QString& cRuta, const QString& cSha256);
    ~TDllKubrix();
    TDllKubrix(const TDllKubrix&) = delete;
    TDllKubrix& operator=(const TDllKubrix&) = delete;

    // Unloads first; true when the connector was checked and loaded.
    bool load();
    void unLoad();
    void end() { unLoad(); }
    bool isLoaded() const { return lCargado; }

    // MD5 of the file's bytes in hexadecimal (the information box shows it);
    // "" when it cannot be read.
    QString checkSum() const;
    QString getNameDLL() const;
    QString getRuta() const { return cRuta; }
    // The version text of the connector ("" when it is not loaded).
    QString getVersion() const;

    // SHA-256 of a file's bytes in lower-case hexadecimal; "" when unreadable.
    static QString sha256(const QString& cFichero);

    QString cError;

    // The connector's functions, resolved by load().
    int (*kbx_abi_version)() = nullptr;
    const char* (*kbx_version)() = nullptr;
    kbx_conn* (*kbx_create)(const char*, int) = nullptr;
    int (*kbx_connect)(kbx_conn*, int) = nullptr;
    int (*kbx_send)(kbx_conn*, const char*, size_t, int) = nullptr;
    int (*kbx_received)(const kbx_conn*) = nullptr;
    const char* (*kbx_response)(const kbx_conn*, size_t*) = nullptr;
    const char* (*kbx_last_error)(const kbx_conn*) = nullptr;
    void (*kbx_destroy)(kbx_conn*) = nullptr;

    inline static const QString MSG_SIN_CONFIGURAR = QStringLiteral("No se ha configurado el conector de la báscula");
    inline static const QString MSG_NO_EXISTE = QStringLiteral("No existe el fichero del conector: ");
    inline static const QString MSG_HUELLA = QStringLiteral("La huella SHA-256 del conector no coincide con la configurada");
    inline static const QString MSG_NO_CARGA = QStringLiteral("No se pudo cargar el conector: ");
    inline static const QString MSG_FALTA_FUNCION = QStringLiteral("Al conector le falta la función ");
    inline static const QString MSG_VERSION = QStringLiteral("Versión de interfaz del conector no admitida: ");

private:
    QString cRuta;
    QString cSha256;
    QFile oFichero;
    QLibrary oLib;
    bool lCargado = false;
};
