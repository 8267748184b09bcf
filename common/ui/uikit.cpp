#include "common/ui/uikit.h"

#include "common/language.h"
#include "common/ui/screenfit.h"
#include "platform/seams.h"
#include "platform/twips.h"
#include "platform/ui/digitbox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QSizePolicy>
#include <QStatusBar>
#include <QString>
#include <QThread>
#include <QToolTip>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace uikit {
namespace {
constexpr int kWholeNumbersOnlyText = 3177, kWholeRangeText = 3175, kNumbersOnlyText = 3311;
// The smallest font a hint is shrunk to so that it fits its line, and where a line keeps the
// size its hints start from.
constexpr double kSmallestHintPoints = 6.0;
constexpr char kHintPointsProperty[] = "uikitHintPoints";
// The text a hint line was given to show cut: the line holds that whole text only while it shows
// what it was cut to (a line emptied or written since holds what it shows, whatever its tip).
constexpr char kHintCutProperty[] = "uikitHintCut";
constexpr char kStatusLineName[] = "uikitStatusLine";

double dpiY()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}
} // namespace

int tw(double twips) { return platform::twipsToPixels(twips, dpiY()); }
double twipsPerPixelY() { return platform::kTwipsPerInch / dpiY(); }
QRect twRect(int left, int top, int width, int height) { return QRect(tw(left), tw(top), tw(width), tw(height)); }

QString ProgramCaption() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

QColor bgr(unsigned v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }

void SetBackground(QWidget* w, unsigned colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, bgr(colour));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void CentreOnScreen(QWidget* w)
{
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect a = s->availableGeometry();
    // A window larger than the area, with its frame, is made as small as its minimum lets it.
    const QMargins frame = etc::WindowFrameMargins(w);
    const QSize room(a.width() - frame.left() - frame.right(), a.height() - frame.top() - frame.bottom());
    if (w->width() > room.width() || w->height() > room.height())
        w->resize(w->size().boundedTo(room).expandedTo(w->minimumSize()));
    const bool framed = w->frameGeometry().size().isValid() && w->isVisible();
    const QSize sz = framed ? w->frameGeometry().size() : w->size();
    const QSize outer = framed ? sz : sz.grownBy(frame);
    // Its right and bottom edges within the area where they fit, its left edge and title bar
    // always: never a position above or left of the area.
    const int x = std::min(a.left() + (a.width() - sz.width()) / 2, a.left() + a.width() - outer.width());
    const int y = std::min(a.top() + (a.height() - sz.height()) / 2, a.top() + a.height() - outer.height());
    w->move(std::max(x, a.left()), std::max(y, a.top()));
}

namespace {
// The box whose tip was shown last.
QPointer<QWidget>& tipBox()
{
    static QPointer<QWidget> box;
    return box;
}

// The tip the toolkit shows now, if any.
QWidget* shownTip()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("qtooltip_label"))
            return w;
    return nullptr;
}

// The longest a tip waits for the window system to put it up before it is drawn: a moment on
// any working display.
constexpr int kTipUpWaitMs = 200;

void tipUnder(QWidget* box, const QString& text)
{
    // The tip stands until the box takes what the user gives it, or the user clicks or leaves.
    constexpr int kUntilLeft = 60 * 60 * 1000;
    tipBox() = box;
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), text, box, QRect(), kUntilLeft);
    // A box that lies beyond its window's edge (the comment list's step box, which only the
    // keyboard reaches) has its tip inside the window, at the edge nearest to the box, never
    // floating beside the window.
    const QWidget* window = box->window();
    if (window->rect().contains(QRect(box->mapTo(window, QPoint(0, 0)), box->size())))
        return;
    QWidget* tip = shownTip();
    if (!tip)
        return;
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QPoint below = box->mapToGlobal(QPoint(0, box->height()));
    const QSize size = tip->frameGeometry().size();
    const int x = std::max(area.left(), std::min(below.x(), area.right() + 1 - size.width()));
    const int y = std::max(area.top(), std::min(below.y(), area.bottom() + 1 - size.height()));
    tip->move(x, y);
}
} // namespace

void TellWholeNumbersOnly(QWidget* box)
{
    if (box)
        tipUnder(box, Common::GetLangText(kWholeNumbersOnlyText));
}

namespace {
// A tip under `box` that goes once the text of `edit` changes (a character taken, a deletion).
void tipUntilChanged(QWidget* box, QLineEdit* edit, const QString& text)
{
    if (!box || !edit)
        return;
    tipUnder(box, text);
    static const char* const kWatched = "tervoTipWatch";
    if (edit->property(kWatched).toBool())
        return;
    edit->setProperty(kWatched, true);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [box = QPointer<QWidget>(box)] {
        if (box && tipBox() == box && QToolTip::isVisible())
            QToolTip::hideText();
    });
}
} // namespace

void TellNumbersOnly(QWidget* box, QLineEdit* edit) { tipUntilChanged(box, edit, Common::GetLangText(kNumbersOnlyText)); }

void TellWholeNumbersOnly(QWidget* box, QLineEdit* edit)
{
    tipUntilChanged(box, edit, Common::GetLangText(kWholeNumbersOnlyText));
}

void TellRefusals(platform::WholeNumberKeys* keys)
{
    if (!keys)
        return;
    QObject::connect(keys, &platform::WholeNumberKeys::Refused, keys, [keys](platform::WholeNumberKeys::Why why) {
        QLineEdit* box = keys->Box();
        if (why == platform::WholeNumberKeys::Why::NotADigit || !keys->HasRange()) {
            TellWholeNumbersOnly(box);
            return;
        }
        tipUnder(box, Common::GetLangText(kWholeRangeText).arg(keys->Low()).arg(keys->High()));
    });
    // A digit taken, a deletion or a paste: what the tip said no longer stands.
    QLineEdit* box = keys->Box();
    QObject::connect(box, &QLineEdit::textChanged, keys, [box] {
        if (tipBox() == box && QToolTip::isVisible())
            QToolTip::hideText();
    });
}

void ShowTipNow(const QPoint& at, const QString& text, QWidget* widget, const std::function<bool()>& stillWanted)
{
    const QPointer<QWidget> shownFor = widget;
    for (int shown = 0; shown < 2; ++shown) {
        // Once more only where the first time's events took it down (the toolkit hides a tip at
        // any activation) and the work goes on at once: left to the event loop it would be back
        // only at the work's next pump.
        if (shown == 1 &&
            (QToolTip::isVisible() || (stillWanted ? !stillWanted() : !(shownFor && shownFor->isVisible()))))
            return;
        QToolTip::showText(at, text, widget);
        const QPointer<QWidget> tip = shownTip();
        if (!tip)
            return;
        // Drawn once the window system has put it up; meanwhile no click or key is taken. The
        // events let through may take the tip down (a window that closes hides it), its window
        // with it.
        const QDeadlineTimer wait(kTipUpWaitMs);
        const auto waitsToBeUp = [&tip] {
            const QWindow* window = tip ? tip->windowHandle() : nullptr;
            return window && !window->isExposed();
        };
        while (waitsToBeUp() && !wait.hasExpired()) {
            platform::LetEventsRun(QEventLoop::ExcludeUserInputEvents);
            QThread::msleep(1);
        }
        if (tip && tip->isVisible())
            tip->repaint();
    }
}

void ShowHintLine(QLabel& line, const QString& text)
{
    QFont f = line.font();
    double own = line.property(kHintPointsProperty).toDouble();
    if (own <= 0) {
        own = f.pointSizeF(); // the line's own size, which every hint starts from
        line.setProperty(kHintPointsProperty, own);
    }
    QString shown = text;
    if (own > 0) {
        f.setPointSizeF(own);
        // The room the label leaves its text (known once the line is laid out): its width less
        // the indent on both sides and a pixel.
        const int room = line.contentsRect().width() - 2 * std::max(0, line.indent()) - 1;
        if (line.isVisible()) {
            while (f.pointSizeF() > kSmallestHintPoints && QFontMetrics(f).horizontalAdvance(text) > room)
                f.setPointSizeF(std::max(kSmallestHintPoints, f.pointSizeF() - 0.5));
            // Too wide even at the floor: marked as cut, and whole in the tip.
            if (QFontMetrics(f).horizontalAdvance(text) > room)
                shown = QFontMetrics(f).elidedText(text, Qt::ElideRight, std::max(0, room));
        }
        if (f != line.font())
            line.setFont(f);
    }
    // A hint is text as it reads (a recorder's tag, a folder's name), never markup.
    line.setTextFormat(Qt::PlainText);
    QSizePolicy policy = line.sizePolicy();
    if (policy.horizontalPolicy() != QSizePolicy::Ignored) {
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        line.setSizePolicy(policy);
    }
    line.setToolTip(shown == text ? QString() : text);
    line.setProperty(kHintCutProperty, shown == text ? QVariant() : QVariant(shown));
    line.setText(shown);
}

QString HintLineText(const QLabel& line)
{
    const QVariant cut = line.property(kHintCutProperty);
    return cut.isValid() && cut.toString() == line.text() && !line.toolTip().isEmpty() ? line.toolTip() : line.text();
}

QLabel& StatusLine(QStatusBar& bar)
{
    if (auto* line = bar.findChild<QLabel*>(QLatin1String(kStatusLineName), Qt::FindDirectChildrenOnly))
        return *line;
    auto* line = new QLabel(&bar);
    line->setObjectName(QLatin1String(kStatusLineName));
    bar.addWidget(line, 1);
    return *line;
}

void ShowStatusLine(QStatusBar& bar, const QString& text) { ShowHintLine(StatusLine(bar), text); }

} // namespace uikit
