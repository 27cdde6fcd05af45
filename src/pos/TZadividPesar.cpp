/*
 * Opens the network scale the terminal configuration asks for, Kubrix or Dibal CS1100, as soon as
 * the object is built. It also publishes the scale through oP->oHardware->oDibal so other code can
 * reach it. A scale that does not connect is closed, and its configuration flags are switched off
 * for the rest of the session. The optional display form comes from the bCrearVisor callback and
 * is created only for a connected scale when lConVisor is set. end closes the scale and the form
 * once, and the destructor calls it. infoBascula reports the Kubrix library's name, version and
 * digest.
 */
#include "pos/TZadividPesar.h"

#include "base/TDecimal.h"
#include "base/TInterfaz.h"
#include "devices/TBascula.h"
#include "devices/TConfigBasculas.h"
#include "devices/TDibal_CS1100.h"
#include "devices/TDllKubrix.h"
#include "devices/THardware.h"
#include "devices/TKubrix.h"
#include "shell/TPublic.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVariant>

namespace {

// The terminal configuration's value by its name in any case.
QVariant valor(const QString& cCampo)
{
    // Keys are scanned one by one because the comparison ignores case. Without oP or a matching
    // key the result is an empty QVariant.
    if (!oP)
        return {};
    for (auto it = oP->oConfiTPV.cbegin(); it != oP->oConfiTPV.cend(); ++it)
        if (it.key().compare(cCampo, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

bool logico(const QString& cCampo)
{
    const QVariant v = valor(cCampo);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString t = v.toString().trimmed().toUpper();
    // A stored bool is used as it is; any other value is true only for one of the listed texts
    // after trimming and upper-casing.
    return t == u"T" || t == u"S" || t == u"1" || t == u"TRUE" || t == u".T." || t == u"Y";
}

int entero(const QString& cCampo)
{
    const QVariant v = valor(cCampo);
    if (v.metaType() == QMetaType::fromType<TDecimal>())
        return static_cast<int>(v.value<TDecimal>().round(0).toLongLong());
    // Decimals are rounded to the nearest whole number. Other values go through text, where a
    // non-number gives 0.
    return v.toString().trimmed().toInt();
}

// Switches a flag off in the loaded configuration (under the key it has).
void apagar(const QString& cCampo)
{
    if (!oP)
        return;
    for (auto it = oP->oConfiTPV.begin(); it != oP->oConfiTPV.end(); ++it)
        if (it.key().compare(cCampo, Qt::CaseInsensitive) == 0) {
            it.value() = false;
            return;
        }
    // Without an existing key the flag is added in lower case, so the case-insensitive lookup
    // still finds it.
    oP->oConfiTPV.insert(cCampo.toLower(), false);
}

const QString DIBAL = QStringLiteral("lBasculaDibalCS1100");
const QString KUBRIX = QStringLiteral("lBasculaKubrix");

} // namespace

TZadividPesar::TZadividPesar(bool lConVisor_) : lConVisor(lConVisor_)
{
    openZadivid();
}

TZadividPesar::~TZadividPesar()
{
    end();
}

bool TZadividPesar::isZadividActivada() const
{
    return logico(DIBAL) || logico(KUBRIX);
}

bool TZadividPesar::isKubrix() const
{
    // When both flags are on, Kubrix is the one opened.
    return logico(KUBRIX);
}

void TZadividPesar::openZadivid()
{
    // An open scale or one not enabled returns at once, so repeated calls open nothing twice.
    if (oZadivid || !isZadividActivada())
        return;
    const bool lKubrix = isKubrix();
    const QString cIP = valor(QStringLiteral("cBasculaIP")).toString().trimmed();
    const int nPuerto = entero(QStringLiteral("nBasculaPORT"));
    WAITON(lKubrix ? MSG_CONFIGURANDO_KUBRIX : MSG_CONFIGURANDO_DIBAL);
    if (lKubrix)
        oZadivid = std::make_unique<TKubrix>(cIP, nPuerto);
    else
        oZadivid = std::make_unique<TDibal_CS1100>(cIP, nPuerto);
    WAITOFF();
    // Switching the flags off makes later openZadivid calls return at once.
    if (!oZadivid->isConnect()) {
        // Off for the rest of the session: the screen works without scale.
        oZadivid->end();
        oZadivid.reset();
        apagar(DIBAL);
        if (lKubrix)
            apagar(KUBRIX);
        if (oP && oP->oHardware)
            oP->oHardware->oDibal = nullptr;
        return;
    }
    // The form is created before the version is set, because setVersionZadividKubrix acts only on
    // an existing form. The scale is published before f_abrir.
    if (lConVisor)
        createVisor();
    if (lKubrix)
        setVersionZadividKubrix();
    if (oP && oP->oHardware)
        oP->oHardware->oDibal = oZadivid.get();
    oZadivid->f_abrir();
}

void TZadividPesar::closeZadivid()
{
    if (!oZadivid)
        return;
    if (oZadivid->isConnect())
        oZadivid->f_cerrar();
    // The shared pointer is cleared only if it still refers to this scale, so a scale published by
    // another instance stays registered.
    if (oP && oP->oHardware && oP->oHardware->oDibal == oZadivid.get())
        oP->oHardware->oDibal = nullptr;
    oZadivid->end();
    oZadivid.reset();
}

void TZadividPesar::createVisor()
{
    if (!oFormVisor && bCrearVisor)
        oFormVisor = bCrearVisor(*this);
}

void TZadividPesar::closeVisor()
{
    oFormVisor.reset();
}

void TZadividPesar::end()
{
    // The flag makes a second call, such as the destructor after an explicit end, do nothing.
    if (lTerminado)
        return;
    lTerminado = true;
    closeZadivid();
    closeVisor();
}

void TZadividPesar::setDescripcion(const QString& cTexto)
{
    if (!oFormVisor)
        return;
    QString c = cTexto;
    // Only trailing whitespace is removed; leading spaces are kept.
    while (!c.isEmpty() && c.back().isSpace())
        c.chop(1);
    oFormVisor->setDescripcion(c);
}

int TZadividPesar::getHeightVisor() const
{
    return oFormVisor ? oFormVisor->altura() : 0;
}

void TZadividPesar::setVersionZadividKubrix()
{
    if (oFormVisor)
        oFormVisor->setVersionKubrix();
}

QStringList TZadividPesar::infoBascula(TBascula* oBascula)
{
    // Without an argument the published scale is used, which is null when none is connected.
    if (!oBascula && oP && oP->oHardware)
        oBascula = oP->oHardware->oDibal;
    QString cNombre, cVersion, cMd5;
    if (auto* k = dynamic_cast<TKubrix*>(oBascula); k && !k->getNameDLL().isEmpty()) {
        cNombre = k->getNameDLL();
        cVersion = k->getVersionDLL();
        cMd5 = k->getchecksumDLL();
    } else {
        // Not loaded: the file the settings name, read for its digest only
        // (without a digest to check it against it is never loaded).
        const TDllKubrix d(TConfigBasculas::actual().cKubrixConector, QString());
        // In this branch the version stays empty.
        cNombre = d.getNameDLL();
        cMd5 = d.checkSum();
    }
    return {QStringLiteral("Fabricante: ") + FABRICANTE,
            QStringLiteral("DLL: ") + cNombre + QStringLiteral("   Versión ") + cVersion,
            QStringLiteral("DLL MD5: ") + cMd5,
            QStringLiteral("Control Exe: ") + QFileInfo(QCoreApplication::applicationFilePath()).fileName()};
}
