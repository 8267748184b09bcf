#pragma once
// The pen dialog and the multi-scale table as a user works them, in the session's own language
// and number forms (the program started in the test's locale): the dialogs answered, the panel's
// labels as drawn, the program ended and started again, cells edited key by key; and the
// recorder's exponent channels the scale tests open.
#include "tests/mainroad/mainroadfixture.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/frmMessageBox.h"
#include "dialogs/appearance/ui/frmYAxesStyle.h"
#include "dialogs/series/ui/frmMultiScaleSet.h"
#include "platform/chart/chart2d.h"
#include "platform/chart/chartaxis.h"
#include "platform/files.h"
#include "platform/grid/valuetext.h"
#include "platform/typednumber.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "platform/ui/numberbox.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/typedcells.h"
#include "tools/pengrid.h"
#include "tools/ui/frmRECSUB.h"
#include "trend/interaction/multiscale.h"
#include "trend/interaction/ui/multiscalepanel.h"
#include "trend/window/trendbackup.h"
#include "trend/window/trendwindowdata.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

inline QChar sep() { return QChar(char16_t(DecimalSepCode)); }
// A text written with a point, in the session's decimal sign ("2.0E-5" reads 2,0E-5 in German).
inline QString local(const char* text) { return QString::fromLatin1(text).replace(u'.', sep()); }
// A column's labels bottom to top, parted by " | ", in the session's decimal sign.
inline std::string column(const char* bottomToTop) { return local(bottomToTop).toStdString(); }
// A scale text or label as a number, in the session's form.
inline double numberOf(const QString& text)
{
    double v = std::nan("");
    platform::valuetext::parseNumber(text, v, sep());
    return v;
}

class PenScalesTest : public MainRoadTest {
protected:
    QStringList messages;
    std::function<void(QDialog&)> other; // the multi-scale table, when it opens

    void SetUp() override
    {
        MainRoadTest::SetUp();
        startUp(QLocale()); // the session's locale: C, German or Japanese
        G.MsgShow = -1;
    }
    void TearDown() override
    {
        ScrollTM::ToolWindows() = {};
        MainRoadTest::TearDown();
    }
    // The pen dialog (file command 4) worked by `act`; message boxes answered and kept.
    void pens(frmScrollTime& f, const std::function<void(frmRECSUB&)>& act)
    {
        G.CurrentGroupNo = f.WindowNo();
        platform::ScopedModalHandler h([&](QDialog& d) {
            if (auto* pen = qobject_cast<frmRECSUB*>(&d)) {
                act(*pen);
                if (pen->isVisible())
                    pen->Command2->click(); // a message kept it open
                return pen->result();
            }
            if (auto* box = qobject_cast<frmMessageBox*>(&d))
                messages << box->MessageLabel()->text();
            else if (other)
                other(d);
            return int(QDialog::Accepted);
        });
        f.ExecFileCommand(4);
        settle();
    }
    // The scale button `type` (0 single, 1 double, 2 multi), then OK.
    void scaleType(frmScrollTime& f, int type)
    {
        pens(f, [type](frmRECSUB& p) {
            p.Command3[size_t(type)]->click();
            p.Command1->click();
        });
    }
    // The multi-scale table opened by the pen dialog's multi button and worked by `act` (which
    // closes it), then the pen dialog's OK.
    void multiScaleTable(frmScrollTime& f, const std::function<void(frmMultiScaleSet&)>& act)
    {
        other = [&act](QDialog& dlg) {
            auto* table = qobject_cast<frmMultiScaleSet*>(&dlg);
            ASSERT_NE(table, nullptr);
            table->show();
            QCoreApplication::processEvents();
            act(*table);
        };
        pens(f, [](frmRECSUB& p) {
            p.Command3[2]->click();
            p.Command1->click();
        });
        other = nullptr;
    }
    // The labels of the panel's columns on the screen, column by column.
    static std::vector<std::vector<multiscale::Label>> panel(frmScrollTime& f)
    {
        std::vector<std::vector<multiscale::Label>> cols;
        for (QWidget* box : f.Picture1)
            if (const ScrollTM::ScaleDrawing* d = ScrollTM::ScaleDrawingOf(box); d && box->isVisible())
                cols.push_back(d->labels);
        return cols;
    }
    // The program ends (every window stores its tables) and starts again on `path`: its first
    // trend window.
    frmScrollTime* startAgainOn(const QString& path)
    {
        frmMain::Instance()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        startUp(QLocale());
        return openKeepingBoxes(path);
    }
    // The file opened as a user opens it, every message box it brings answered and kept: its
    // first trend window.
    frmScrollTime* openKeepingBoxes(const QString& path)
    {
        platform::ScopedModalHandler h([this](QDialog& d) {
            if (auto* box = qobject_cast<frmMessageBox*>(&d))
                messages << box->MessageLabel()->text();
            return int(QDialog::Accepted);
        });
        openLikeAUser({path});
        return ScrollTM::ExistingTrendWindow(1);
    }
    static void shot(QWidget& w, const QString& name)
    {
        if (const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR"); !dir.isEmpty())
            w.grab().save(dir + u'/' + QLocale().name() + u'-' + name);
    }
};

// A recorder's exponent scale word: mantissa, exponent sign and exponent in one word.
inline int16_t scaleWord(int mantissa, bool minus, int exponent) { return int16_t(mantissa << 5 | (minus ? 16 : 0) | exponent); }

// A channel of exponent values whose scale the recorder writes from `low` to `high` (scale
// words) with `lowDp` and `highDp` mantissa decimals.
inline void exponentChannel(gen::ChannelPlan& c, int decimals, int16_t low, uint8_t lowDp, int16_t high, uint8_t highDp)
{
    c.sampleWord = true;
    c.decimals = decimals;
    c.scaleLow = low;
    c.scaleLowDp = lowDp;
    c.scaleHigh = high;
    c.scaleHighDp = highDp;
}

// Channels FALL, whose file scale runs from 180.0 down to -20.0, and RISE, from -20.0 up to 180.0
// (FALL first, else RISE first): both the same sine from -10.0 to 110.0 (records 50 to 100: from
// 105.5 down to 6.2).
inline gen::ZtfPlan fallRisePlan(bool fallFirst = true)
{
    gen::ZtfPlan p = gen::plantPlan(2, 200);
    gen::ChannelPlan& fall = p.channels[fallFirst ? 0 : 1];
    gen::ChannelPlan& rise = p.channels[fallFirst ? 1 : 0];
    fall.tag = QStringLiteral("FALL");
    fall.unit.clear();
    fall.scaleLow = 1800;
    fall.scaleHigh = -200;
    rise.tag = QStringLiteral("RISE");
    rise.unit.clear();
    rise.scaleLow = -200;
    rise.scaleHigh = 1800;
    p.setRecords(200, [&p](int32_t r, int32_t c) {
        gen::Sample x;
        x.word[0] = p.channels[size_t(c)].encode(50 + 60 * std::sin(r / 25.0));
        return x;
    });
    return p;
}

// A column's labels, bottom to top, as one text.
inline std::string texts(const std::vector<multiscale::Label>& labels)
{
    QStringList out;
    for (const multiscale::Label& l : labels)
        out << l.text;
    return out.join(QStringLiteral(" | ")).toStdString();
}

// Each value read off its pen's column of the panel `cols` (between the column's two end labels,
// at the height the curve draws it) is the value the file holds, for the pens of `pens`; on a
// falling range too, whose curve is drawn upside down.
inline void expectColumnsReadTrue(const std::vector<std::vector<multiscale::Label>>& cols, frmScrollTime& f,
                                  const std::vector<int>& pens, const char* when)
{
    SCOPED_TRACE(when);
    const TrendWindowData& d = f.Data();
    for (int pen : pens) {
        ASSERT_GE(cols.size(), size_t(pen));
        const double lo = numberOf(cols[size_t(pen - 1)].front().text);
        const double hi = numberOf(cols[size_t(pen - 1)].back().text);
        for (int r = 1; r <= d.RecordCount; r += 23) {
            double v = 0;
            ASSERT_TRUE(d.vaSpread1.GetNumber(2 * pen, r, v));
            const double read = lo + f.TrendChart().series(pen).y(r) / 100 * (hi - lo);
            EXPECT_NEAR(read, v, 1e-9 * std::max(std::abs(lo), std::abs(hi))) << "pen " << pen << ", record " << r;
        }
    }
}

// How one edit of a scale cell of the multi-scale table ends.
enum class Key { Return, Enter, Tab, Escape, Invalid, StepDown };
enum class TableClose { Ok, CloseBox, Escape };

// Opens the editor of the cell, empties it (unless `untouched`; types `typed` when given) and
// sends `key`.
inline void editCell(platform::GridView& v, int col, int row, Key key, const QString& typed = {}, bool untouched = false)
{
    const QModelIndex cell = v.model()->index(row - 1, col - 1);
    v.setCurrentIndex(cell);
    // An editor the last edit left open (an entry the cell refused) closes here; it goes before
    // the new one is looked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    v.edit(cell);
    QCoreApplication::processEvents();
    auto* line = v.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    QWidget* editor = line;
    while (editor->parentWidget() && editor->parentWidget() != v.viewport())
        editor = editor->parentWidget();
    editor->setFocus();
    // The editor opens with the cell's text selected: Delete empties it, the keys type the rest.
    if (!untouched)
        QTest::keyClick(editor, Qt::Key_Delete);
    // Characters beyond ASCII (a session's own minus sign) go as the keyboard gives them: a key
    // press with its text.
    for (const QChar ch : typed) {
        if (ch.unicode() < 128) {
            QTest::keyClick(editor, char(ch.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(editor, &press);
    }
    // The down arrow of the cell's box, once, then Return.
    if (key == Key::StepDown)
        QTest::keyClick(editor, Qt::Key_Down);
    const Qt::Key k = key == Key::Enter ? Qt::Key_Enter
                      : key == Key::Tab ? Qt::Key_Tab
                      : key == Key::Escape ? Qt::Key_Escape
                                           : Qt::Key_Return;
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &release);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Channel EXA, exponent values of one mantissa decimal on the recorder's scale 0.0E+0 .. 30.0E-6: a
// sine from 5E-6 to 2.5E-5 over 600 records (deviation about 7E-6).
inline gen::ZtfPlan exaSinePlan()
{
    gen::ZtfPlan p = gen::plantPlan(1, 600);
    gen::ChannelPlan& exa = p.channels[0];
    exa.tag = QStringLiteral("EXA");
    exa.unit.clear();
    exponentChannel(exa, 1, 0, 1, scaleWord(300, true, 6), 1);
    p.setRecords(600, [&p](int32_t r, int32_t) {
        gen::Sample x;
        x.word[0] = p.channels[0].encode(1.5e-5 + 1e-5 * std::sin(r / 20.0));
        return x;
    });
    return p;
}
