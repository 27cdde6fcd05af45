#pragma once
// The scale link of the screens that weigh outside the sale screen (order
// serving at the scale): it opens the scale the terminal configuration
// names, registers it as the terminal's current scale (oP->oHardware->oDibal)
// and shows the strip across the top of the screen with the product being
// weighed. A scale that does not connect is switched off in the loaded
// terminal configuration for the rest of the session, and the screen goes
// on without scale.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TBascula;

// The strip over the main window (the screens make it).
class TVisorZadivid {
public:
    virtual ~TVisorZadivid() = default;
    virtual void setDescripcion(const QString& cTexto) = 0;
    virtual void setVersionKubrix() = 0;
    virtual int altura() const = 0;
};

class TZadividPesar {
public:
    // Opens the configured scale (openZadivid), with the strip unless told
    // otherwise (the sale screen has none).
    explicit TZadividPesar(bool lConVisor = true);
    ~TZadividPesar();
    TZadividPesar(const TZadividPesar&) = delete;
    TZadividPesar& operator=(const TZadividPesar&) = delete;

    std::unique_ptr<TBascula> oZadivid;
    std::unique_ptr<TVisorZadivid> oFormVisor;
    bool lConVisor = true;

    void openZadivid();
    void closeZadivid();
    void createVisor();
    void closeVisor();
    void end();

    // A scale is configured on this terminal; it is a Kubrix.
    bool isZadividActivada() const;
    bool isKubrix() const;
    // The open driver, or none.
    TBascula* bascula() const { return oZadivid.get(); }
    // The strip shows the text without trailing blanks.
    void setDescripcion(const QString& cTexto);
    // The strip's height; 0 without strip.
    int getHeightVisor() const;
    void setVersionZadividKubrix();

    // Makes the strip (the point-of-sale screens set it); without it there is none.
    static inline std::function<std::unique_ptr<TVisorZadivid>(TZadividPesar&)> bCrearVisor;

    // 17 % of a 768-pixel screen.
    static constexpr int ALTO_VISOR = (768 * 17 + 50) / 100;

    inline static const QString MSG_CONFIGURANDO_DIBAL = QStringLiteral("Configurando báscula Dibal CS1100 ...");
    inline static const QString MSG_CONFIGURANDO_KUBRIX = QStringLiteral("Configurando báscula Kubrix Grammeta ...");
    inline static const QString SIN_PRODUCTO = QStringLiteral("** Sin producto seleccionado **");
    inline static const QString VERSION_DIBAL = QStringLiteral("Versión 1.2 Rel 02200716 - Dibal CS1100");
    inline static const QString VERSION_KUBRIX = QStringLiteral("Versión 1.2 Rel 02200716 - Kubrix Grammeta");

    // The lines of the scale information box for a scale (the terminal's
    // when none is given): maker, connector file and version, the
    // connector's MD5 and this program's file name. The connector is the
    // driver's when it loaded one, else the one the scale settings name.
    static QStringList infoBascula(TBascula* oBascula);
    inline static const QString FABRICANTE = QStringLiteral("Kubrix");
    // The information box by name (datos: "oBascula", else the terminal's scale).
    inline static const QString DIALOGO_ACERCA_DE = QStringLiteral("TFormAcercaDeKubrix");

private:
    bool lTerminado = false;
};
