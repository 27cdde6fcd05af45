#pragma once
// The host of the Dibal scale service on this PC: the root folder of the
// maker's files ("scalepath.zrv" in the data folder), the screen
// configuration the service reads ("ScaleConfig.xml", rewritten from our
// template when its version marker is missing or old), the weight decimals
// of the scale ("protectedscale.xml") and the start of the service program.
//
// The program itself is the administrator's (TConfigBasculas): when none is
// configured the service runs on another machine or is started by the
// system, and there is nothing to prepare or start here.
#include <QString>
#include <QStringList>
#include <optional>

struct TConfigBasculas;

class TDibal_Scale {
public:
    explicit TDibal_Scale(const TConfigBasculas& oConfig);
    ~TDibal_Scale() = default;

    bool isOkInit = false; // the service is ready (configured and running)

    // The folders under a root ("" or "C:\": the data folder).
    void setPathRoot(const QString& cRoot);
    // Checks the configuration folder and writes "ScaleConfig.xml" when the
    // version marker asks for it; false (after its box) when the folder is missing.
    bool checkXML();
    // Starts the service when it does not run; false after its box when it
    // cannot be started.
    bool checkRunning();
    bool isRunning() const;
    bool startExe();
    // Weight decimals of "protectedscale.xml" (the first "add" element whose
    // key is "decimalshow"); none when the file or the key is missing or the
    // value is not a number.
    std::optional<int> getDecimalPesoXML() const;
    static bool saveFile(const QString& cRuta, const QByteArray& bytes);
    // The screen configuration this system writes.
    static QByteArray getXMLtext();
    // Whether the service program is installed on this machine.
    static bool isBasculaPC(const TConfigBasculas& oConfig);
    void end() {}

    QString getPathRoot() const { return cPathRoot; }
    QString getPathXML() const { return cPathXML; }
    QString getPathProtectedXML() const { return cPathProtectedXML; }
    qint64 getHandle() const { return handle_ExeRunning; }

    inline static const QString FICHERO_RAIZ = QStringLiteral("scalepath.zrv");
    inline static const QString MSG_NO_EXISTE = QStringLiteral("No existe ");
    inline static const QString MSG_INSTALE = QStringLiteral("Instale ScaleConnector en este sistema");
    inline static const QString MSG_NO_ARRANCA = QStringLiteral("No se ha podido arrancar ");
    inline static const QString MSG_NO_ARRANCA2 = QStringLiteral(" o no existe en la carpeta");
    inline static const QString TITULO_TECNICO = QStringLiteral("Llame al Dpto. Técnico");

private:
    qint64 handle_ExeRunning = 0;
    QString cPathRoot;
    QString cPathFile;
    QString cExeFile = QStringLiteral("ScaleConnector.exe");
    QString cPortFile = QStringLiteral("ScaleConnector.exe.config");
    QString cPathProtectedXML;
    QString cPathXML;
    QString cFileXML = QStringLiteral("ScaleConfig.xml");
    QString cVerXML = QStringLiteral("Ver0100");
    QString cFileVerXML = QStringLiteral("Version_ScaleConfig_vantora.zrv");
    QString cFileCopiaXML = QStringLiteral("ScaleConfig_CopOriginal.xml");

    QString cPrograma;
    QStringList aArgumentos;
};
