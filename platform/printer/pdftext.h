#pragma once
// The characters behind a PDF's glyphs. Qt's PDF writer names each glyph in a font's character
// map (its ToUnicode table) by the lowest character the font draws with that glyph, so where a
// font shares one glyph between characters the text layer holds another character than the
// one printed: U+2F47, a radical, for 日 in Noto Sans CJK, U+301C for "～". The PDF document
// records what it draws and mends those maps in the document's tail before the file is
// committed.
#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QSet>
#include <QString>
#include <bitset>
#include <map>
#include <utility>
#include <vector>

namespace platform {

// The texts a document draws, by the font they are drawn in.
class PdfDrawnText {
public:
    void useFont(const QFont& font);
    void add(const QString& text);

    // One font file's glyphs and the characters drawn with each, in the order first drawn.
    struct Face {
        QRawFont raw;
        QHash<quint32, QString> charsOfGlyph; // glyph -> the distinct characters drawn with it
    };
    // The faces that drew the texts, by the name the PDF gives a font (its PostScript name with
    // spaces as underscores). Lays the recorded texts out; call once, at the end.
    std::map<QByteArray, Face> faces() const;

private:
    struct FontTexts {
        QFont font;
        std::bitset<128> ascii;
        QSet<QString> texts; // texts holding anything beyond ASCII
    };
    std::vector<FontTexts> fonts_;
    int current_ = -1;
};

// The name a PDF gives the font of `raw` (its PostScript name, spaces as underscores); empty
// when the font names none.
QByteArray pdfFontName(const QRawFont& raw);

// Mends the character maps of a PDF's fonts so each glyph drawn names the character drawn.
// `tail` is the end of the PDF (at least every font, its character map and the cross-reference
// table), starting at byte `tailStart` of the file. Returns the mended tail, or `tail` as it is
// when nothing needs mending or the tail is not in the form Qt writes.
QByteArray mendPdfTextLayer(const QByteArray& tail, qint64 tailStart, const std::map<QByteArray, PdfDrawnText::Face>& faces);

} // namespace platform
