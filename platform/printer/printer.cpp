#include "platform/printer/printer.h"

#include "platform/printer/papers.h"
#include "platform/seams.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>

namespace platform {

void installFontSubstitutes()
{
    static const bool done = [] {
        // Names the printouts use that no Linux desktop has; stand-ins of the same kind.
        QFont::insertSubstitutions(QStringLiteral("MS UI Gothic"),
                                   {QStringLiteral("IPAPGothic"), QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK JP")});
        QFont::insertSubstitutions(QString::fromUtf8("ＭＳ ゴシック"),
                                   {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("DejaVu Sans Mono")});
        QFont::insertSubstitutions(QStringLiteral("Courier New"),
                                   {QStringLiteral("Liberation Mono"), QStringLiteral("Nimbus Mono PS"), QStringLiteral("DejaVu Sans Mono")});
        QFont::insertSubstitutions(QStringLiteral("Ms Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
        return true;
    }();
    (void)done;
}

Printer::Printer(std::shared_ptr<PrinterBackend> backend) : backend_(std::move(backend))
{
    installFontSubstitutes();
    const int code = backend_->defaultPaperCode();
    paper_ = code;
    dpi_ = backend_->resolution();
    font_ = QFont(QStringLiteral("Ms Sans Serif"));
    font_.setPointSizeF(10);
}

std::unique_ptr<Printer> Printer::ForImage(int paperCode, int orientation, int dpi, const QMarginsF& unprintableMm)
{
    installFontSubstitutes();
    std::unique_ptr<Printer> p(new Printer());
    p->paper_ = pageSizeOfCode(paperCode).isValid() ? paperCode : PaperA4;
    p->orientation_ = orientation == 2 ? 2 : 1;
    p->dpi_ = dpi;
    p->imageStripsMm_ = unprintableMm;
    p->font_ = QFont(QStringLiteral("Ms Sans Serif"));
    p->font_.setPointSizeF(10);
    p->image_ = QImage(QSize(int(std::lround(p->Width() * dpi / 1440)), int(std::lround(p->Height() * dpi / 1440))),
                       QImage::Format_RGB32);
    const int dpm = int(std::lround(dpi / 0.0254));
    p->image_.setDotsPerMeterX(dpm);
    p->image_.setDotsPerMeterY(dpm);
    p->image_.fill(Qt::white);
    return p;
}

std::unique_ptr<Printer> Printer::CopyForRun() const
{
    std::unique_ptr<Printer> p = backend_ ? std::make_unique<Printer>(backend_)
                                          : ForImage(paper_, orientation_, dpi_, imageStripsMm_);
    p->paper_ = paper_;
    p->orientation_ = orientation_;
    p->scaleMode_ = scaleMode_;
    p->font_ = font_;
    p->ForeColor = ForeColor;
    p->DrawWidth = DrawWidth;
    p->CurrentX = CurrentX;
    p->CurrentY = CurrentY;
    return p;
}

Printer::~Printer()
{
    painter_.reset();
    if (doc_)
        doc_->discard();
}

QString Printer::DeviceName() const { return backend_ ? backend_->deviceName() : QString(); }

QPageLayout Printer::layout() const
{
    QPageSize size = pageSizeOfCode(paper_);
    if (!size.isValid())
        size = QPageSize(QPageSize::A4);
    const QMarginsF m = backend_ ? backend_->unprintableMm(orientation_) : imageStripsMm_;
    return QPageLayout(size, orientation_ == 2 ? QPageLayout::Landscape : QPageLayout::Portrait, m,
                       QPageLayout::Millimeter, m);
}

void Printer::SetPaperSize(int code)
{
    if (!(backend_ ? backend_->acceptsPaper(code) : pageSizeOfCode(code).isValid()))
        throw PrinterError::invalidValue();
    paper_ = code;
    if (doc_)
        doc_->device()->setPageLayout(layout());
}

void Printer::SetOrientation(int orientation)
{
    if (!(backend_ ? backend_->acceptsOrientation(orientation) : (orientation == 1 || orientation == 2)))
        throw PrinterError::invalidValue();
    orientation_ = orientation;
    if (doc_)
        doc_->device()->setPageLayout(layout());
}

QRectF Printer::printableTwips() const
{
    // Millimetres keep the sizes exact (the point rectangles of a page layout are whole points).
    const QPageLayout l = layout();
    const QSizeF full = l.fullRect(QPageLayout::Millimeter).size();
    const QMarginsF m = l.margins(QPageLayout::Millimeter);
    constexpr double k = 1440 / 25.4;
    return QRectF(m.left() * k, m.top() * k, std::max(0.0, full.width() - m.left() - m.right()) * k,
                  std::max(0.0, full.height() - m.top() - m.bottom()) * k);
}

QMarginsF Printer::UnprintableMm() const { return layout().margins(QPageLayout::Millimeter); }

double Printer::Width() const { return layout().fullRect(QPageLayout::Millimeter).width() * 1440 / 25.4; }
double Printer::Height() const { return layout().fullRect(QPageLayout::Millimeter).height() * 1440 / 25.4; }

void Printer::SetScaleMode(int mode)
{
    if (mode < ScaleUser || mode > ScaleHimetric)
        throw PrinterError::invalidValue();
    scaleMode_ = mode;
}

double Printer::unitTwipsX(int mode) const
{
    switch (mode) {
    case ScalePoints: return 20;
    case ScalePixels: return 1440.0 / dpi_;
    case ScaleCharacters: return 120;
    case ScaleInches: return 1440;
    case ScaleMillimeters: return 1440 / 25.4;
    case ScaleCentimeters: return 1440 / 2.54;
    case ScaleHimetric: return 1440 / 2540.0;
    default: return 1;
    }
}

double Printer::unitTwipsY(int mode) const { return mode == ScaleCharacters ? 240 : unitTwipsX(mode); }

double Printer::ScaleWidth() const { return printableTwips().width() / unitTwipsX(scaleMode_); }
double Printer::ScaleHeight() const { return printableTwips().height() / unitTwipsY(scaleMode_); }
double Printer::ScaleX(double v, int from, int to) const { return v * unitTwipsX(from) / unitTwipsX(to); }
double Printer::ScaleY(double v, int from, int to) const { return v * unitTwipsY(from) / unitTwipsY(to); }

double Printer::UnprintableTopPixels() const { return printableTwips().top() * dpi_ / 1440; }
double Printer::UnprintableBottomPixels() const
{
    const QRectF p = printableTwips();
    return (Height() - p.bottom()) * dpi_ / 1440;
}
double Printer::PhysicalHeightPixels() const { return Height() * dpi_ / 1440; }

double Printer::toDevX(double v) const { return v * unitTwipsX(scaleMode_) * dpi_ / 1440; }
double Printer::toDevY(double v) const { return v * unitTwipsY(scaleMode_) * dpi_ / 1440; }

QFont Printer::deviceFont(const QFont& f)
{
    // A PDF's text maps each glyph back to its character through the font's own character
    // table. Shaping may draw a glyph that the table does not reach (Noto Sans CJK draws the
    // digits of a non-Japanese session so), and the PDF's text then loses those characters:
    // the printouts draw the table's own glyphs, and measure them the same way.
    QFont out = f;
    out.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::PreferNoShaping));
    return out;
}

const QFontMetricsF& Printer::metrics() const
{
    // Measured on a device of the printer's resolution; kept until the font changes.
    if (!metricsDevice_) {
        metricsDevice_ = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
        const int dpm = int(std::lround(dpi_ / 0.0254));
        metricsDevice_->setDotsPerMeterX(dpm);
        metricsDevice_->setDotsPerMeterY(dpm);
    }
    if (!metrics_ || !(metricsFont_ == font_)) {
        metricsFont_ = font_;
        metrics_ = std::make_unique<QFontMetricsF>(deviceFont(font_), metricsDevice_.get());
    }
    return *metrics_;
}

double Printer::TextWidth(const QString& s) const
{
    return metrics().horizontalAdvance(s) * 1440.0 / dpi_ / unitTwipsX(scaleMode_);
}

double Printer::TextHeight(const QString&) const
{
    return metrics().height() * 1440.0 / dpi_ / unitTwipsY(scaleMode_);
}

void Printer::begin()
{
    if (!backend_) {
        if (!painter_) {
            painter_ = std::make_unique<QPainter>(&image_);
            painterFontSet_ = false;
            imagePainter_ = true;
            // Drawing starts at the printable area's corner, as on the printer.
            const QRectF area = printableTwips();
            painter_->translate(area.left() * dpi_ / 1440, area.top() * dpi_ / 1440);
        }
        return;
    }
    if (doc_)
        return;
    doc_ = backend_->open(layout());
    painter_ = std::make_unique<QPainter>();
    painterFontSet_ = false;
    if (!painter_->begin(doc_->device())) {
        painter_.reset();
        doc_->discard();
        doc_.reset();
        throw PrinterError(PrinterError::PrinterFailure, QStringLiteral("Printer error"));
    }
    // An object may print more than one document: each starts in black.
    ForeColor = Qt::black;
    // The painter starts with a pen that its PDF device has not taken yet; a first line in that
    // very pen would then not set it, and the sheet's first rules would come out as the device's
    // own faint hairline instead of the pen: no pen until a drawing call sets its own.
    painter_->setPen(Qt::NoPen);
    drawnOnPage_ = false;
}

QPainter& Printer::painter()
{
    begin();
    if (pagePending_ && doc_) {
        if (!doc_->device()->newPage())
            throw PrinterError(PrinterError::PrinterFailure, QStringLiteral("Printer error"));
        pagePending_ = false;
    }
    pagePending_ = false;
    drawnOnPage_ = true;
    return *painter_;
}

void Printer::drawTextAt(double x, double deviceBaseline, const QString& text)
{
    QPainter& p = painter();
    if (!painterFontSet_ || !(painterFont_ == font_)) {
        painterFont_ = font_;
        painterFontSet_ = true;
        p.setFont(deviceFont(font_));
        if (doc_)
            doc_->useFont(p.font());
    }
    if (p.pen().color() != ForeColor || p.pen().widthF() != 0)
        p.setPen(QPen(ForeColor, 0));
    p.drawText(QPointF(toDevX(x), deviceBaseline), text);
    if (doc_)
        doc_->textDrawn(text);
    CurrentX += metrics().horizontalAdvance(text) * 1440.0 / dpi_ / unitTwipsX(scaleMode_);
}

void Printer::PrintInline(const QString& text) { drawTextAt(CurrentX, toDevY(CurrentY) + metrics().ascent(), text); }

const QRectF& Printer::ink() const
{
    if (!inkValid_ || !(inkFont_ == font_)) {
        // Digits, capitals, brackets, slashes (dates, paths), descenders and two ideographs:
        // what table cells hold.
        static const QString sample = QString::fromUtf8("0123456789AHMQW[]()/|bdfgjpqyあ漢");
        inkFont_ = font_;
        ink_ = metrics().tightBoundingRect(sample);
        if (ink_.height() <= 0) // a font that draws nothing: its ascent and descent
            ink_ = QRectF(0, -metrics().ascent(), 1, metrics().ascent() + metrics().descent());
        inkValid_ = true;
    }
    return ink_;
}

double Printer::InkAscent() const { return -ink().top() * 1440.0 / dpi_ / unitTwipsY(scaleMode_); }
double Printer::InkDescent() const { return ink().bottom() * 1440.0 / dpi_ / unitTwipsY(scaleMode_); }

double Printer::BandBaseline(double top, double bottom, double inset) const
{
    const double a = InkAscent(), d = InkDescent();
    if (top + inset + a + d + inset <= bottom)
        return top + inset + a;
    return top + (bottom - top - a - d) / 2 + a;
}

QFont Printer::FontFittingBand(double height, double inset) const
{
    const double ink = InkAscent() + InkDescent(), room = height - 2 * inset;
    if (ink <= room || room <= 0 || ink <= 0)
        return font_;
    QFont f = font_;
    const double points = font_.pointSizeF() > 0 ? font_.pointSizeF() : font_.pixelSize() * 72.0 / dpi_;
    // Quarter points down, so the glyphs' rounding at the device never takes it past the room.
    f.setPointSizeF(std::max(1.0, std::floor(points * room / ink * 4) / 4));
    return f;
}

void Printer::PrintOnBaseline(const QString& text, double baseline) { drawTextAt(CurrentX, toDevY(baseline), text); }

void Printer::Print(const QString& text)
{
    const double h = TextHeight();
    if (!IsImage() && CurrentY > 0 && CurrentY + h > ScaleHeight()) {
        NewPage();
        CurrentY = 0;
    }
    if (!text.isEmpty())
        PrintInline(text);
    CurrentX = 0;
    CurrentY += h;
}

void Printer::Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, ForeColor); }

void Printer::Line(double x1, double y1, double x2, double y2, const QColor& colour)
{
    QPainter& p = painter();
    // Each pen change is a state change in the document: set it only when it differs.
    const QPen pen(colour, std::max(1, DrawWidth), Qt::SolidLine, Qt::SquareCap);
    if (p.pen() != pen)
        p.setPen(pen);
    p.drawLine(QPointF(toDevX(x1), toDevY(y1)), QPointF(toDevX(x2), toDevY(y2)));
    CurrentX = x2;
    CurrentY = y2;
}

void Printer::Box(double x1, double y1, double x2, double y2, std::optional<QColor> fill)
{
    QPainter& p = painter();
    p.setPen(QPen(ForeColor, std::max(1, DrawWidth), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
    p.drawRect(QRectF(QPointF(toDevX(x1), toDevY(y1)), QPointF(toDevX(x2), toDevY(y2))).normalized());
    p.setBrush(Qt::NoBrush);
}

void Printer::FillBox(double x1, double y1, double x2, double y2, const QColor& fill)
{
    painter().fillRect(QRectF(QPointF(toDevX(x1), toDevY(y1)), QPointF(toDevX(x2), toDevY(y2))).normalized(), fill);
}

void Printer::PaintPicture(const QImage& picture, double x, double y, double w, double h)
{
    QPainter& p = painter();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(toDevX(x), toDevY(y), toDevX(w), toDevY(h)), picture);
}

void Printer::NewPage()
{
    if (IsImage()) {
        ++page_;
        return;
    }
    if (!doc_)
        begin();
    pagePending_ = true;
    ++page_;
    CurrentX = 0;
    CurrentY = 0;
}

void Printer::EndDoc()
{
    if (IsImage()) {
        page_ = 1;
        return;
    }
    if (!doc_)
        return;
    // The program's end cut the document short, whichever code ends it now (the print it
    // stopped, an error path that keeps the sheets drawn so far, a print still running as the
    // program goes down): it never becomes a file that looks whole with pages missing, and the
    // file that stood there stays.
    if (ProgramEnding()) {
        KillDoc();
        throw PrinterError(PrinterError::Cancelled, QStringLiteral("Cancel was selected"));
    }
    if (painter_)
        painter_->end();
    painter_.reset();
    std::unique_ptr<PrintDocument> doc = std::move(doc_);
    page_ = 1;
    pagePending_ = false;
    CurrentX = CurrentY = 0;
    doc->finish();
}

void Printer::KillDoc()
{
    if (IsImage())
        return;
    if (doc_ && painter_)
        doc_->abortActive();
    if (painter_)
        painter_->end();
    painter_.reset();
    if (doc_)
        doc_->discard();
    doc_.reset();
    page_ = 1;
    pagePending_ = false;
    CurrentX = CurrentY = 0;
}

void Printer::Cls()
{
    if (!IsImage())
        return;
    painter_.reset();
    image_.fill(Qt::white);
    CurrentX = CurrentY = 0;
}

namespace {
std::unique_ptr<Printer>& currentSlot()
{
    static std::unique_ptr<Printer> p;
    return p;
}
int& currentIndexSlot()
{
    static int i = -1;
    return i;
}
} // namespace

void resetCurrentPrinter()
{
    currentSlot().reset();
    currentIndexSlot() = -1;
}

Printer& CurrentPrinter()
{
    if (!currentSlot()) {
        const int i = Printers::DefaultIndex();
        if (i < 0)
            throw PrinterError(PrinterError::PrinterFailure, QStringLiteral("No printers are installed"));
        currentSlot() = std::make_unique<Printer>(Printers::Backend(i));
        currentIndexSlot() = i;
    }
    return *currentSlot();
}

std::unique_ptr<Printer> CurrentPrinterForRun() { return CurrentPrinter().CopyForRun(); }

int CurrentPrinterIndex()
{
    if (!currentSlot() && Printers::DefaultIndex() >= 0)
        CurrentPrinter();
    return currentIndexSlot();
}

void SetCurrentPrinter(int index)
{
    auto backend = Printers::Backend(index);
    currentSlot() = std::make_unique<Printer>(std::move(backend));
    currentIndexSlot() = index;
}

} // namespace platform
