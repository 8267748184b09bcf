#pragma once
// The printer object that every printout draws on: document life, paper, orientation, scale
// modes, fonts measured on the device, text with automatic new sheets, lines, boxes and
// pictures. The same object draws on a paper-sized image for screen views. Coordinates are in
// the current scale unit with the printable area's top-left corner as origin. Failures throw
// PrinterError; no file is left by a failed or killed document.
#include "platform/printer/printers.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <memory>
#include <optional>

class QPainter;

namespace platform {

enum ScaleModes : int {
    ScaleUser = 0, ScaleTwips = 1, ScalePoints = 2, ScalePixels = 3, ScaleCharacters = 4,
    ScaleInches = 5, ScaleMillimeters = 6, ScaleCentimeters = 7, ScaleHimetric = 8,
};

// Stand-ins for the fonts the printouts name (installed once, at the first printer).
void installFontSubstitutes();

class Printer {
public:
    // A printer object on the printer at `backend`; paper and orientation start as that printer's.
    explicit Printer(std::shared_ptr<PrinterBackend> backend);
    // A printer object that draws on an image the size of the paper (`dpi` pixels per inch).
    // With unprintable strips (millimetres, as UnprintableMm gives them) it draws the sheet as a
    // printer with those strips prints it: the same printable area, at the same place.
    static std::unique_ptr<Printer> ForImage(int paperCode, int orientation, int dpi = 96,
                                             const QMarginsF& unprintableMm = {});
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;
    // A printer object on the same printer with what was set on this one (paper, orientation,
    // scale mode, font, pen and position) and no document: the object of one run's own.
    std::unique_ptr<Printer> CopyForRun() const;

    QString DeviceName() const;
    bool IsImage() const { return !backend_; }

    // Page set-up; a refused code throws 380 and leaves the value as it was.
    void SetPaperSize(int code);
    int PaperSize() const { return paper_; }
    void SetOrientation(int orientation); // 1 portrait, 2 landscape
    int Orientation() const { return orientation_; }
    // The unprintable strips of the sheet (left, top, right, bottom) in millimetres.
    QMarginsF UnprintableMm() const;
    // Physical sheet in twips.
    double Width() const;
    double Height() const;

    void SetScaleMode(int mode);
    int ScaleMode() const { return scaleMode_; }
    // Printable area in the current unit.
    double ScaleWidth() const;
    double ScaleHeight() const;
    double ScaleX(double v, int from, int to) const;
    double ScaleY(double v, int from, int to) const;

    // Device caps, in printer pixels.
    int PixelsPerInch() const { return dpi_; }
    double UnprintableTopPixels() const;
    double UnprintableBottomPixels() const;
    double PhysicalHeightPixels() const;

    // Font: the members change the current font at once (metrics follow).
    QFont& Font() { return font_; }
    void SetFont(const QFont& f) { font_ = f; }
    void SetFontName(const QString& name) { font_.setFamily(name); }
    void SetFontSize(double points) { font_.setPointSizeF(points); }
    void SetFontBold(bool on) { font_.setBold(on); }
    void SetFontItalic(bool on) { font_.setItalic(on); }
    void SetFontUnderline(bool on) { font_.setUnderline(on); }
    void SetFontStrikethrough(bool on) { font_.setStrikeOut(on); }
    bool FontBold() const { return font_.bold(); }
    double TextWidth(const QString& s) const;
    double TextHeight(const QString& s = QStringLiteral("W")) const;

    double CurrentX = 0;
    double CurrentY = 0;
    // Draws at (CurrentX, CurrentY), then moves to the start of the next line; a line that
    // does not fit above the foot goes to a new sheet first.
    void Print(const QString& text = QString());
    // Draws at (CurrentX, CurrentY) and leaves CurrentY, advancing CurrentX by the width.
    void PrintInline(const QString& text);

    // The ink of the current font's lines, in the current unit: how far capitals, digits,
    // brackets and ideographs reach above the baseline and descenders below it (measured on
    // the glyphs at the printer's resolution, so fonts with a tall ascent or deep descent
    // are placed by what they draw).
    double InkAscent() const;
    double InkDescent() const;
    // The baseline that sets a line of the current font inside the band from `top` to `bottom`
    // (a table row): the ink's top `inset` below `top` when the ink fits with `inset` free
    // above and below it, else the ink centred in the band.
    double BandBaseline(double top, double bottom, double inset) const;
    // The current font, made smaller when its ink does not fit a band `height` high with
    // `inset` free above and below it (a row lower than the font's lines); else unchanged.
    QFont FontFittingBand(double height, double inset) const;
    // Draws at CurrentX with the baseline at `baseline`, advancing CurrentX by the width.
    void PrintOnBaseline(const QString& text, double baseline);

    QColor ForeColor = Qt::black;
    int DrawWidth = 1; // printer pixels
    void Line(double x1, double y1, double x2, double y2);
    void Line(double x1, double y1, double x2, double y2, const QColor& colour);
    void Box(double x1, double y1, double x2, double y2, std::optional<QColor> fill = std::nullopt);
    // Fills the rectangle without an outline (a cell's own fill under its rules and text).
    void FillBox(double x1, double y1, double x2, double y2, const QColor& fill);
    // Draws the picture stretched into the rectangle.
    void PaintPicture(const QImage& picture, double x, double y, double w, double h);

    // Document life: the document starts at the first drawing call, or at StartDoc (the PDF
    // printer asks for its file there; nothing when a document is open). NewPage opens the next
    // sheet lazily, so EndDoc right after it adds no empty sheet.
    void StartDoc() { begin(); }
    void NewPage();
    void EndDoc();
    void KillDoc();
    int Page() const { return page_; }
    bool DocumentOpen() const { return static_cast<bool>(doc_) || imagePainter_; }

    // Image only: clears the picture to white; the picture drawn so far.
    void Cls();
    const QImage& Picture() const { return image_; }

private:
    Printer() = default;
    void begin();
    QPainter& painter();
    QPageLayout layout() const;
    double unitTwipsX(int mode) const;
    double unitTwipsY(int mode) const;
    double toDevX(double v) const;
    double toDevY(double v) const;
    QRectF printableTwips() const;

    std::shared_ptr<PrinterBackend> backend_;
    QMarginsF imageStripsMm_; // an image's unprintable strips
    int paper_ = 9;
    int orientation_ = 1;
    int scaleMode_ = ScaleTwips;
    int dpi_ = 600;
    QFont font_;
    int page_ = 1;
    bool pagePending_ = false;
    bool drawnOnPage_ = false;
    std::unique_ptr<PrintDocument> doc_;
    std::unique_ptr<QPainter> painter_;
    QImage image_;
    bool imagePainter_ = false;
    const QFontMetricsF& metrics() const;
    static QFont deviceFont(const QFont& f);
    mutable std::unique_ptr<QImage> metricsDevice_;
    mutable std::unique_ptr<QFontMetricsF> metrics_;
    mutable QFont metricsFont_;
    const QRectF& ink() const;
    mutable QFont inkFont_;
    mutable QRectF ink_;
    mutable bool inkValid_ = false;
    void drawTextAt(double x, double deviceBaseline, const QString& text);
    QFont painterFont_;
    bool painterFontSet_ = false;
};

// The user's printer with the page set-up chosen for it: the default printer at first, changed
// by SetCurrentPrinter. Throws PrinterError 482 when there is no printer at all. A run never
// draws on it but on CurrentPrinterForRun.
Printer& CurrentPrinter();
// The printer object of one run: the current printer's copy (CopyForRun). A run lets events run
// between its pages, and print settings confirmed meanwhile put a new current printer in place
// of the shared one while another window's print may start on it: the run's document, paper and
// font stay its own, and what was confirmed applies from the next run. Throws as CurrentPrinter.
std::unique_ptr<Printer> CurrentPrinterForRun();
int CurrentPrinterIndex(); // -1 when there is no printer
// Makes the printer at `index` current (paper and orientation start as that printer's); an
// index outside the list throws 9.
void SetCurrentPrinter(int index);

} // namespace platform
