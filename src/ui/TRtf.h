#pragma once
// RTF to and from QTextDocument, the subset the rich-text boxes keep: fonts,
// sizes, bold, italic, underline, colour, paragraph alignment, paragraphs, line
// breaks and tabs. Characters travel as Windows-1252 escapes (\'hh) and as
// Unicode escapes (\uN?) beyond the code page. Pictures, objects, style sheets,
// document information and other destinations are skipped when reading.
#include <QByteArray>
#include <QString>
#include <QTextEdit>

class QTextDocument;

// Replaces the document's content with the RTF text. A text that is not RTF
// (does not start with "{\rtf") is put as plain text and false is returned.
bool RTFADOCUMENTO(const QByteArray& cRtf, QTextDocument* oDoc);
QByteArray DOCUMENTOARTF(const QTextDocument* oDoc);
// The plain text of an RTF text (paragraphs joined by "\n").
QString RTFATEXTO(const QByteArray& cRtf);
// An RTF text holding a plain text.
QByteArray TEXTOARTF(const QString& cTexto);

// The rich-text box of the screens: edits formatted text and gives it as RTF.
class TRichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit TRichEdit(QWidget* oPadre = nullptr);
    void setRtf(const QByteArray& cRtf);
    QByteArray rtf() const;
    // Shows the text at nNum/nDen of its sizes (15, 20: three quarters); the
    // RTF given back keeps the sizes as they were.
    void setZoom(int nNum, int nDen);
    double zoom() const { return nZoom; }

private:
    double nZoom = 1.0;
};
