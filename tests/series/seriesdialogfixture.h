#pragma once
// Trend windows loaded offscreen from generated files, with the program's own hook registration,
// for the series and bar-graph dialogs: a colour dialog that answers from the test, the dialog
// worked while it is shown modally, and screenshots when TERVO_SHOT_DIR is set.
#include "tests/trend/trendwindowfixture.h"

#include "common/globals.h"
#include "platform/ui/dialogs.h"
#include "recorder/recorderenv.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/vdgen.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/testutil.h"

#include <cmath>
#include <optional>

class SeriesDialogTest : public TrendWindowTest {
protected:
    testutil::TempDir dir;
    int colourDialogs = 0;
    QColor colourStart;
    std::optional<QColor> nextColour;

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
    }
    void TearDown() override
    {
        platform::setColorDialogHandler({});
        if (frmMain* m = frmMain::Instance())
            m->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        recorder::setLangCellReader({});
        recorder::setLangIndex(1);
        TrendWindowTest::TearDown();
    }

    // A VD3 file of `channels` channels and `records` records; channel 1 in alarm (level 1)
    // every 50 records from record 8 on.
    QString file(int channels, int records, const QString& name = QStringLiteral("plain.vd3"))
    {
        gen::VdPlan s;
        s.magic = "VD3 ";
        s.instrumentName = "LINE-6";
        for (int c = 0; c < channels; ++c) {
            gen::ChannelPlan ch = gen::ChannelPlan::fixed(QStringLiteral("CH%1").arg(c + 1), "degC", 1);
            ch.color = uint8_t(c % 8 + 1);
            ch.scaleLow = 0;
            ch.scaleHigh = 1000;
            s.addChannel(ch);
        }
        s.setStart(2025, 2, 3, 8, 0, 0);
        s.interval = 10;
        s.setRecords(records, [](int32_t r, int32_t c) {
            const double v = 50 + 30 * std::sin((r + 40 * c) * 0.03) + 5 * c;
            return gen::Sample::raw(uint16_t(int16_t(std::lround(v * 10))), c == 0 && r % 50 == 7 ? gen::alarmByte(1, 0) : 0);
        });
        const QString p = dir.path(name);
        EXPECT_TRUE(gen::writeVd(p, s));
        return p;
    }
    frmScrollTime& load(int channels = 4, int records = 600, int w = 2)
    {
        frmScrollTime* f = ScrollTM::TrendWindows(w);
        f->resize(1200, 800);
        f->show();
        settle();
        TrendWindowData& d = f->Data();
        d.FileListNames = QStringList{file(channels, records, QStringLiteral("w%1.vd3").arg(w))};
        d.FileListCount = 1;
        TrendLoaders::Loaders().LoadBinaryFiles(w);
        for (int i = 0; i < 5; ++i)
            settle();
        return *f;
    }
    // Runs `trigger` and works dialog D with `act` while it is shown; the dialog is closed by
    // its frame when `act` leaves it open.
    template <class D>
    int run(const std::function<void()>& trigger, const std::function<void(D&)>& act)
    {
        int shown = 0;
        platform::ScopedModalHandler h([&](QDialog& dlg) {
            auto* d = dynamic_cast<D*>(&dlg);
            if (!d)
                return 0;
            ++shown;
            EXPECT_EQ(G.ModalDialogOpen, -1);
            act(*d);
            if (!d->Unloaded())
                d->close();
            return 0;
        });
        trigger();
        EXPECT_EQ(G.ModalDialogOpen, 0);
        return shown;
    }
    static void shot(QWidget& w, const char* name)
    {
        if (const QString d = qEnvironmentVariable("TERVO_SHOT_DIR"); !d.isEmpty())
            w.grab().save(d + u'/' + QLatin1String(name));
    }
};
