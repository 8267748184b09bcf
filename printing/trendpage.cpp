#include "printing/trendpage.h"

#include "common/language.h"
#include "platform/printer/printer.h"
#include "printing/printerutil.h"

#include <QFileInfo>
#include <cmath>

namespace trendpage {

namespace {

constexpr double kFootReserve = 1440; // the print-time lines stand in the lowest inch
constexpr double kInsetBase = 1200;   // divided by the printer's twips per device pixel
constexpr double kNumberRise = 200;   // page number above the foot of the printable area

QString twoDigits(int v) { return QString::number(v).rightJustified(2, u'0'); }

const clsDataFileProperty* propertyOf(const FilePropertyCollection* c, int i)
{
    if (!c || i < 0 || i >= int(c->size()))
        return nullptr;
    return (*c)[size_t(i)].get();
}

// Prints at (CurrentX, CurrentY) and moves down a line without opening a new sheet: the page
// number stands at the foot, and only the next line goes on to the next sheet.
void printAtFoot(platform::Printer& p, const QString& text)
{
    p.PrintInline(text);
    p.CurrentX = 0;
    p.CurrentY += p.TextHeight();
}

} // namespace

QString LongDateTimeText(const QDateTime& t)
{
    const QDate d = t.date();
    QString text = LongDateFormat.isEmpty() ? QStringLiteral("YYYY/MM/DD") : LongDateFormat;
    text.replace(QLatin1String("YYYY"), QString::number(d.year()).rightJustified(4, u'0'));
    text.replace(QLatin1String("MM"), twoDigits(d.month()));
    text.replace(QLatin1String("DD"), twoDigits(d.day()));
    if (!DateSeparator.isEmpty())
        text.replace(QLatin1Char('/'), DateSeparator);
    const QChar ts = TimeSepCode > 0 ? QChar(TimeSepCode) : QLatin1Char(':');
    const QTime tm = t.time();
    return text + u' ' + twoDigits(tm.hour()) + ts + twoDigits(tm.minute()) + ts + twoDigits(tm.second());
}

PictureBox PlacePicture(double sheetWidth, double sheetHeight, const QSize& picture, double y0, double inset)
{
    PictureBox b;
    if (picture.width() <= 0 || picture.height() <= 0)
        return b;
    const double pw = picture.width(), ph = picture.height();
    const double rh = (sheetHeight - kFootReserve) / ph;
    const double rw = sheetWidth / pw;
    const double s = rh >= rw ? rw : rh;
    const double H = std::round(s * ph), W = std::round(s * pw);
    b.left = inset;
    b.top = y0 + 100;
    b.width = std::max(0.0, W - 2 * inset);
    b.height = std::max(0.0, H - 2 * inset);
    return b;
}

std::array<int16_t, 4> SignedInAllFiles(const FilePropertyCollection& properties, int fileCount)
{
    std::array<int16_t, 4> flags{};
    const int n = std::max(fileCount, int(properties.size()));
    for (int slot = 0; slot < 4; ++slot) {
        bool all = true;
        for (int i = 0; i < n && all; ++i) {
            const clsDataFileProperty* p = propertyOf(&properties, i);
            all = p && !p->SignData()->getSignName(slot).isEmpty();
        }
        flags[size_t(slot)] = all ? -1 : 0;
    }
    return flags;
}

void PrintTrendPage(platform::Printer& p, const TrendPageInput& in)
{
    p.SetScaleMode(platform::ScaleTwips);
    p.CurrentX = 0;
    p.CurrentY = 0;
    const int files = int(in.fileNames.size());

    // 1. The file names: one file by itself, several as first ～ last.
    if (files < 2) {
        p.Print(files == 1 ? QFileInfo(in.fileNames.first()).fileName() : QString());
    } else {
        p.Print(QFileInfo(in.fileNames.first()).fileName() + QString::fromUtf8(" ～ ") +
                QFileInfo(in.fileNames.last()).fileName());
        p.CurrentY += 10;
    }

    // 2. The rule.
    const double y0 = std::round(p.CurrentY + 10);
    p.Line(0, y0, p.ScaleWidth(), y0);

    // 3. The picture, scaled to the sheet.
    const double twipsPerPixel = p.ScaleX(1, platform::ScalePixels, platform::ScaleTwips);
    const double inset = std::round(kInsetBase / std::max(twipsPerPixel, 1e-6));
    const QSize size = in.picture.deviceIndependentSize().toSize();
    const PictureBox box = PlacePicture(p.Width(), p.Height(), size, y0, inset);
    if (box.width > 0 && box.height > 0)
        p.PaintPicture(in.picture, box.left, box.top, box.width, box.height);

    // 4. Print time and computer.
    p.CurrentX = 0;
    p.CurrentY = p.Height() - kFootReserve;
    p.Print(Common::GetLangText(416) + LongDateTimeText(in.printTime));
    p.Print(Common::GetLangText(417) + in.computerName);

    // 5. The signers of every file, when there are property objects at all.
    const FilePropertyCollection empty;
    const FilePropertyCollection& props = in.properties ? *in.properties : empty;
    const clsDataFileProperty* first = nullptr;
    for (const auto& item : props)
        if (item) {
            first = item.get();
            break;
        }
    if (first) {
        const auto f = SignedInAllFiles(props, files);
        p.Print(first->GetPrintableFirstPageSignData(f[0], f[1], f[2], f[3]));
    }

    // 6. With several files, the page number and each file's signature line.
    if (files >= 2) {
        int last = p.Page();
        const double printable = PrinterUtil::GetPhysicalHeight(p, platform::ScaleTwips) -
                                 PrinterUtil::GetUnprintableTop(p, platform::ScaleTwips) -
                                 PrinterUtil::GetUnprintableBottom(p, platform::ScaleTwips);
        const double t = p.TextHeight(QString::number(last));
        p.CurrentX = p.Width() / 2 - t / 2;
        p.CurrentY = printable - kNumberRise;
        printAtFoot(p, QString::number(last));
        for (int i = 0; i < files; ++i) {
            const clsDataFileProperty* prop = propertyOf(&props, i);
            if (!prop)
                continue; // a file without a property object has no signatures to list
            p.Print(prop->GetPrintableSignData());
            if (p.Page() != last) {
                last = p.Page();
                const double x = p.CurrentX, y = p.CurrentY;
                p.CurrentX = p.Width() / 2 - t / 2;
                p.CurrentY = printable - kNumberRise;
                p.PrintInline(QString::number(last));
                p.CurrentX = x;
                p.CurrentY = y;
            }
        }
    }

    // 7.
    p.EndDoc();
}

} // namespace trendpage
