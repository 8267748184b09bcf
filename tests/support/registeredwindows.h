#pragma once
// What the window tests that go through the program's own hook registration share, on
// TrendWindowTest: the hooks registered and the recorder's language cells read from the table
// (undone after each test, the main window closed); the colour and font dialogs answered by the
// test; generated VD3 files of sines; a trend window loaded from files through the trend
// loaders, or handed a file by a second start; pictures saved where TERVO_SHOT_DIR asks; the
// modal answerer (modalanswer.h).
#include "tests/support/trendwindowfixture.h"

#include "platform/ui/dialogs.h"
#include "recorder/recorderenv.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/vdgen.h"
#include "tests/support/modalanswer.h"
#include "tests/support/testutil.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/window/ui/ztfload.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QFont>
#include <QLabel>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace testsupport {

// A VD3 plan of `channels` channels "CHn" (degC, one decimal, colours 1 to 8 in turn, scale 0 to 1000) from
// instrument `instrument`, starting 2025-02-03 08:00:00, one record a second, `records` records
// of `sample` (by default 50 + 30 sin(0.05 r) + 5 c, no alarm).
inline gen::VdPlan vdPlan(int channels, int records, const char* instrument = "LINE-1",
                          std::function<gen::Sample(int32_t r, int32_t c)> sample = {})
{
    gen::VdPlan s;
    s.magic = "VD3 ";
    s.instrumentName = instrument;
    for (int c = 0; c < channels; ++c) {
        gen::ChannelPlan ch = gen::ChannelPlan::fixed(QStringLiteral("CH%1").arg(c + 1), "degC", 1);
        ch.color = uint8_t(c % 8 + 1);
        ch.scaleLow = 0;
        ch.scaleHigh = 1000;
        s.addChannel(ch);
    }
    s.setStart(2025, 2, 3, 8, 0, 0);
    s.interval = 10;
    if (!sample)
        sample = [](int32_t r, int32_t c) {
            return gen::Sample::raw(uint16_t(int16_t(std::lround((50 + 30 * std::sin(r * 0.05) + 5 * c) * 10))), 0);
        };
    s.setRecords(records, sample);
    return s;
}

// Saves a picture of `w` as `name` under TERVO_SHOT_DIR when that is set.
inline void shot(QWidget& w, const QString& name)
{
    if (const QString d = qEnvironmentVariable("TERVO_SHOT_DIR"); !d.isEmpty())
        w.grab().save(d + u'/' + name);
}

// Pixels of colour c within `reach` pixels of p in the picture of `w`.
inline int inkNear(QWidget& w, QPointF p, const QColor& c, int reach = 4)
{
    const QImage img = w.grab().toImage();
    int n = 0;
    for (int y = int(p.y()) - reach; y <= int(p.y()) + reach; ++y)
        for (int x = int(p.x()) - reach; x <= int(p.x()) + reach; ++x)
            n += img.rect().contains(x, y) && img.pixelColor(x, y) == c ? 1 : 0;
    return n;
}

} // namespace testsupport

// A trend window test through the program's hooks with the recorder's default locale; the main
// window closed after each test.
class HookedWindowTest : public TrendWindowTest {
protected:
    void SetUp() override
    {
        TrendWindowTest::SetUp();
        MainSUB::RegisterProgramHooks();
        recorder::setLocale({});
    }
    void TearDown() override
    {
        if (frmMain* m = frmMain::Instance())
            m->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TrendWindowTest::TearDown();
    }
};

// A trend window test of value texts set straight into the window (no file), on HookedWindowTest.
class CellsWindowTest : public HookedWindowTest {
protected:
    // Window w (1000 x 700) as the loaders leave it: cells[ch - 1][r - 1] the value texts (empty:
    // a hole), channels "CHn" (channel 1 in degC) with two decimals, every `interval` ms from
    // 2023-03-15 00:00, the chart's data set made and the cursors placed.
    frmScrollTime& loaded(int w, const std::vector<std::vector<QString>>& cells, int32_t interval = 1000)
    {
        frmScrollTime* f = &shownWindow(w, {1000, 700});
        TrendWindowData& d = f->Data();
        const int n = int(cells.size()), records = int(cells[0].size());
        d.RecordCount = records;
        d.ChannelCount = int16_t(n);
        d.SampleInterval = interval;
        d.StartTime = 45000; // 2023-03-15 00:00
        d.vaSpread1.GrowTo(records, 2 * n);
        for (int ch = 1; ch <= n; ++ch) {
            d.ChannelTable.SetTag(ch, QStringLiteral("CH%1").arg(ch));
            for (int r = 1; r <= records; ++r)
                if (!cells[size_t(ch - 1)][size_t(r - 1)].isEmpty())
                    d.vaSpread1.SetText(2 * ch, r, cells[size_t(ch - 1)][size_t(r - 1)]);
        }
        d.ChannelTable.SetUnit(1, QStringLiteral("degC"));
        for (int ch = 1; ch <= n; ++ch)
            d.PenSettings.Decimals[size_t(ch)] = 2; // values are shown rounded to the pen's decimals
        G.OpenFileCount = 1;
        G.Windows[w].WindowFileName = QStringLiteral("/data/a.ztf");
        EXPECT_EQ(ScrollTM::PostLoadSteps().ChartDataSet(int16_t(w)), -1);
        d.AlarmStates.Reset(n, records, 4);
        frmScrollTime::Hooks().MakerGraphSet(*f);
        return *f;
    }
    // What a cursor placement does: MarkerPos, the marker lines, MarkABset.
    static void place(frmScrollTime& f, int ab, int32_t pos)
    {
        f.Data().MarkerPos[size_t(ab)] = pos;
        ScrollTM::PlaceMarkerLines(f);
        ScrollTM::MarkABset(f, int16_t(ab), pos);
    }
    // `n` channels of `records` value texts: channel c (from 0), record r (from 0) is 10 c + r.
    static std::vector<std::vector<QString>> channels(int n, int records)
    {
        std::vector<std::vector<QString>> cells(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < records; ++r)
                cells[size_t(c)].push_back(QString::number(c * 10 + r));
        return cells;
    }
    // The text of a value that is not there.
    static QString missing() { return Common::GetLangText(179); }
};

class RegisteredWindowTest : public TrendWindowTest {
protected:
    testutil::TempDir dir;
    // Colour and font dialogs: how often each was asked, what it started from, what it answers
    // (nullopt: cancelled).
    int colourDialogs = 0, fontDialogs = 0;
    QColor colourStart;
    QFont fontStart;
    std::optional<QColor> nextColour;
    std::optional<QFont> nextFont;

    void SetUp() override
    {
        TrendWindowTest::SetUp();
        MainSUB::RegisterProgramHooks();
        recorder::setLangIndex(LangIndex);
        recorder::setLangCellReader([](int column, int row) { return TrMdiForm::lngset().Text(column, row); });
        platform::setColorDialogHandler([this](const QColor& start) -> std::optional<QColor> {
            ++colourDialogs;
            colourStart = start;
            return nextColour;
        });
        platform::setFontDialogHandler([this](const QFont& start) -> std::optional<QFont> {
            ++fontDialogs;
            fontStart = start;
            return nextFont;
        });
    }
    void TearDown() override
    {
        platform::setColorDialogHandler({});
        platform::setFontDialogHandler({});
        platform::setFileDialogHandler({});
        if (frmMain* m = frmMain::Instance())
            m->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        recorder::setLangCellReader({});
        recorder::setLangIndex(1);
        TrendWindowTest::TearDown();
    }

    // Writes `plan` as `name` in the test's folder.
    QString writeVd(const gen::VdPlan& plan, const QString& name = QStringLiteral("plain.vd3"))
    {
        const QString p = dir.path(name);
        EXPECT_TRUE(gen::writeVd(p, plan));
        return p;
    }
    // Trend window w (1200 x 800, shown) with `paths` loaded through the trend loaders.
    frmScrollTime& loadFiles(const QStringList& paths, int w = 2)
    {
        frmScrollTime* f = &withFiles(w, paths, {1200, 800});
        TrendLoaders::Loaders().LoadBinaryFiles(w);
        for (int i = 0; i < 5; ++i)
            settle();
        return *f;
    }
    // A second start handing one file over: the main window's pending list (its file type
    // `type`, the type text `kind`), then window w shown (at `size` when one is given).
    frmScrollTime& handOver(const QString& path, int w = 2, int16_t type = 0, const QString& kind = QStringLiteral("ZTF"),
                            QSize size = {})
    {
        frmMain* m = frmMain::Instance() ? frmMain::Instance() : frmMain::ShowMain();
        settle();
        G.OpenFileNames = QStringList{path};
        G.OpenFileCount = 1;
        G.OpenFileStarts.assign(1, 0);
        G.OpenFileStartMsecs.assign(1, 0);
        G.OpenFileType = type;
        m->Label2->setText(kind);
        frmScrollTime* f = ScrollTM::TrendWindows(w);
        if (size.isValid())
            f->resize(size);
        f->show();
        for (int i = 0; i < 5; ++i)
            settle();
        return *f;
    }
    // handOver, expecting no message box on the way.
    frmScrollTime& handOverQuietly(const QString& path, int w, int16_t type, const QString& kind)
    {
        Boxes boxes;
        frmScrollTime& f = handOver(path, w, type, kind);
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
        return f;
    }
};
