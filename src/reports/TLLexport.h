#pragma once
// Silent export of a report job to a picture file: format, folder, file
// name, resolution and quality. The folder is a program-style name resolved
// in the data folder (".\" and "c:\" are the data folder itself).
#include <QByteArray>
#include <QString>

class TLLexport {
public:
    void create() {} // the settings below are read by the job when it starts
    void setTypePicture(const QString& c) { cTypePicture = c; }
    bool isExportON() const { return lExport; }
    void exportON() { lExport = true; }
    void exportOFF() { lExport = false; }
    void exportSilenciosoON() { lSilencioso = true; }
    void exportSilenciosoOFF() { lSilencioso = false; }
    // The bytes of the exported file; empty when missing.
    QByteArray getPictureStream() const;
    void end() { exportOFF(); }
    void run() {}

    // The file's full path.
    QString rutaFichero() const;
    // "BMP", "JPEG" or "PNG" from the picture type ("PICTURE_BMP" ...).
    QString formato() const;
    int resolucion() const;
    int calidad() const;

    bool lExport = false;
    QString cTypePicture = QStringLiteral("PICTURE_JPEG");
    bool lSilencioso = true;
    QString fileName = QStringLiteral("export.JPG");
    QString filePath = QStringLiteral(".\\");
    bool ExportShowResult = false;
    bool ExportShowResultAvailable = true;
    QString pictureResolution = QStringLiteral("96");
    QString pictureQuality = QStringLiteral("100");
    QString pictureBitsPerPixel = QStringLiteral("24");
};
