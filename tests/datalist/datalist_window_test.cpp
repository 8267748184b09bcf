// The data list as a user reaches it: a generated file opened in trend window 1, file command 5
// through the program's own registration, the grid filled on request, the toolbar, the dialogs,
// the text export and the jump back to the trend chart.
#include "tests/mainroad/mainroadfixture.h"
#include "tests/datalist/listplan.h"
#include "tests/datalist/workbookreader.h"
#include "tests/support/modalanswer.h"
#include "tests/support/typedcells.h"

#include "common/ui/frmMessageBox.h"
#include "common/ui/frmSplash.h"
#include "common/ui/windows.h"
#include "datalist/rowmodel.h"
#include "datalist/ui/frmDataListFilterDialog.h"
#include "datalist/ui/frmDataListSearchDialog.h"
#include "datalist/ui/frmItiran.h"
#include "dialogs/series/ui/frmSkipSet.h"
#include "platform/ui/digitbox.h"
#include "platform/chart/chart2d.h"
#include "platform/seams.h"
#include "platform/ui/grid/gridview.h"
#include "tools/pengrid.h"
#include "tools/ui/frmRECSUB.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QModelIndex>
#include <QPointer>
#include <QPushButton>
#include <QProgressBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolTip>
#include <string>
#include <QHeaderView>
#include <QTableView>
#include <QToolBar>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <set>

using ScrollTM::ExistingTrendWindow;

namespace {

constexpr int kRecords = 1000;

gen::ZtfPlan plan()
{
    gen::ZtfPlan s = listPlan(3, kRecords, [](int32_t r, int32_t c) {
        gen::Sample x;
        const int32_t record = r + 1;
        if (c == 0) {
            x.word[0] = uint16_t(gen::encodeFixed(record / 10.0, 1));
        } else if (c == 1) {
            x.word[0] = uint16_t(gen::encodeFixed(50.0, 1));
            if (record == 101 || record == 205 || record == 307)
                x.alarm12 = gen::alarmByte(1, 0);
        } else {
            x.word[0] = record == 10 ? uint16_t(gen::statusCode(gen::SampleStatus::Over))
                                     : uint16_t(gen::encodeFixed(5.0, 1));
            if (record == 10)
                x.alarm12 = gen::alarmByte(1, 0);
        }
        return x;
    });
    s.channels[2].unit = QStringLiteral("kPa");
    return s;
}

class DataListWindow : public MainRoadTest {
protected:
    QStringList opened;
    QString fileAnswer;
    QStringList filters;

    void SetUp() override
    {
        MainRoadTest::SetUp();
        datalist::ResetDataListSlots();
        startUp(QLocale(QLocale::English, QLocale::UnitedStates));
        platform::setDesktopOpener([this](const QString& p) {
            opened << p;
            return true;
        });
        platform::setFileDialogHandler([this](const platform::FileDialogRequest& r) {
            filters << r.filter + u'|' + r.folder;
            return fileAnswer.isEmpty() ? QStringList{} : QStringList{fileAnswer};
        });
        {
            Boxes loadNotice;
            openLikeAUser({ztf(QStringLiteral("plant.ztf"), plan())});
        }
        ASSERT_NE(ExistingTrendWindow(1), nullptr);
        ASSERT_EQ(ExistingTrendWindow(1)->Data().RecordCount, kRecords);
    }
    void TearDown() override
    {
        platform::setDesktopOpener({});
        platform::setFileDialogHandler({});
        G.PrintSkipCount = 0;
        DecimalSepCode = 46;
        datalist::ResetDataListSlots();
        MainRoadTest::TearDown();
    }
    frmItiran* openList()
    {
        ExistingTrendWindow(1)->ExecFileCommand(5);
        settle();
        return qobject_cast<frmItiran*>(MainSUB::DataListWindows[1].data());
    }
    // A filter accepted in the filter dialog, set up by `edit`.
    void filterDialog(frmItiran& list, const std::function<void(frmDataListFilterDialog&)>& edit, bool ok = true)
    {
        platform::ScopedModalHandler h([&](QDialog& d) {
            auto* f = dynamic_cast<frmDataListFilterDialog*>(&d);
            if (!f)
                return 0;
            edit(*f);
            if (ok)
                f->cmdOK->click();
            else
                f->close(); // the close box
            return 0;
        });
        list.ExecToolbarCommand(13);
    }
    static void alarmsOnChannel2(frmDataListFilterDialog& f)
    {
        f.chkFilterEnabled->setChecked(true);
        f.chkDataEnabled->setChecked(false);
        f.chkPeriodEnabled->setChecked(false);
        f.cboAlarmChanel->setCurrentIndex(1);
        f.optAlarmFilterOn->setChecked(true);
    }
};

// What the trend window shows of what the user set.
struct Seen {
    double min, max, marker;
    bool shown;
    int16_t level;
    QString date;
    bool operator==(const Seen&) const = default;
    friend void PrintTo(const Seen& s, std::ostream* os)
    {
        *os << "X " << s.min << ".." << s.max << " level " << s.level << ", marker " << s.marker
            << (s.shown ? " shown" : " hidden") << ", date '" << s.date.toStdString() << "'";
    }
};

} // namespace

TEST_F(DataListWindow, OpensFromTheTrendWindowWithItsRows)
{
    frmItiran* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->windowTitle(), Common::GetLangText(174));
    EXPECT_EQ(TrendData(1).DataListOpen, -1);
    EXPECT_TRUE(list->IsTopmost());
    EXPECT_TRUE(list->gamen_1->isChecked());
    platform::GridModel& g = *list->vaSpread1->grid();
    EXPECT_EQ(g.MaxRows(), kRecords);
    EXPECT_EQ(g.text(1, 0), QStringLiteral("Time"));
    EXPECT_EQ(g.text(2, 0), QStringLiteral("TAG1 [degC]"));
    EXPECT_EQ(g.text(3, 0), QStringLiteral("TAG2"));
    EXPECT_EQ(list->GetChannelHeaders(), (QStringList{"TAG1 [degC]", "TAG2", "TAG3 [kPa]"}));
    // The frozen time column's rows stay level with the rows beside it.
    for (QTableView* frozen : list->vaSpread1->findChildren<QTableView*>())
        EXPECT_EQ(frozen->verticalHeader()->sectionSize(0), list->vaSpread1->rowHeight(0));
    // The grid asks for 40 rows from row 1: 41 are filled, at the top, not at the bottom.
    g.RefreshVirtualBuffer();
    const platform::VirtualReply reply = list->FillRows({1, 40, platform::VirtualRequest::Top});
    EXPECT_EQ(reply.rowsLoaded, 41);
    EXPECT_TRUE(reply.atTop);
    EXPECT_FALSE(reply.atBottom);
    EXPECT_EQ(g.text(0, 41), QStringLiteral("41"));
    EXPECT_EQ(g.text(1, 1), QStringLiteral("01/05/2024 8:00:00"));
    EXPECT_EQ(g.text(2, 5), QStringLiteral("0.5"));
    // A missing value with the status word "OVER", in red where the record is in alarm.
    EXPECT_EQ(g.text(4, 10), QStringLiteral("OVER"));
    EXPECT_EQ(g.ForeColor(4, 10), QColor(255, 0, 0));
    EXPECT_EQ(g.ForeColor(4, 9), QColor(0, 0, 0));
    EXPECT_TRUE(list->CellTip(4, 10).startsWith(QStringLiteral("TAG3\r\n") + Common::GetLangText(229) + "1 "));
    EXPECT_TRUE(list->CellTip(4, 9).isEmpty());
    EXPECT_TRUE(list->CellTip(1, 10).isEmpty());
    const platform::VirtualReply end = list->FillRows({990, 40, platform::VirtualRequest::Bottom});
    EXPECT_EQ(end.rowsLoaded, 11);
    EXPECT_TRUE(end.atBottom);
    // Buttons 5 to 10 follow the rows; 3 is shown outside the circular display; 11 stays hidden.
    EXPECT_TRUE(list->Buttons[8]->isEnabled());
    EXPECT_TRUE(list->Buttons[3]->isVisible());
    EXPECT_FALSE(list->Buttons[11]->isVisible());
    // Command 5 again brings the same list to the front.
    EXPECT_EQ(openList(), list);
    // Tools.ini's switch shows the report button in a list opened afterwards.
    ASSERT_TRUE(list->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    G.ShowHiddenTools = true;
    frmItiran* again = openList();
    G.ShowHiddenTools = false;
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Buttons[11]->isVisible());
}

// Opening the list, giving it the keys and closing it leave the trend window as the user set it:
// its visible range, its zoom, the marker line and the date-time label the pointer last put there.
TEST_F(DataListWindow, OpeningAndClosingLeaveTheTrendWindowAsTheUserSetIt)
{
    frmScrollTime* trend = ExistingTrendWindow(1);
    TrendWindowData& d = trend->Data();
    chart::Chart2D& chart = trend->TrendChart();
    chart::ChartMarker* x = chart.marker(QStringLiteral("X"));
    ASSERT_NE(x, nullptr);
    auto seen = [&] {
        const chart::ChartAxis& a = chart.axis(chart::AxisId::X);
        return Seen{a.min(), a.max(), x->value(), x->isShown(), d.TimeAxis.ZoomLevel, trend->lblDateTemp->text()};
    };
    struct Case {
        const char* name;
        std::array<int32_t, 2> range; // {0, 0}: the whole file, unzoomed
    };
    for (const Case& c : {Case{"unzoomed", {0, 0}}, Case{"zoomed", {401, 600}}, Case{"zoomed again", {451, 500}}}) {
        SCOPED_TRACE(c.name);
        if (c.range[0] != 0) {
            d.DisplayRange = c.range;
            trend->ZoomToDisplayRange();
        }
        // Where the pointer last stood over the chart: record 451.
        x->setValue(450);
        x->setShown(true);
        trend->lblDateTemp->setText(QStringLiteral("01/05/2024 8:07:30"));
        const Seen before = seen();

        frmItiran* list = openList();
        ASSERT_NE(list, nullptr);
        list->activateWindow();
        list->vaSpread1->setFocus(Qt::ActiveWindowFocusReason);
        settle();
        EXPECT_EQ(seen(), before);

        list->close();
        settle();
        EXPECT_EQ(TrendData(1).DataListOpen, 0);
        EXPECT_EQ(seen(), before);
    }
}

TEST_F(DataListWindow, UndrawnSeriesColumnIsHidden)
{
    chart::ChartSeries& s = ExistingTrendWindow(1)->TrendChart().series(2);
    chart::LineStyle l = s.line();
    l.pattern = 1;
    s.setLine(l);
    chart::SymbolStyle y = s.symbol();
    y.shape = 1;
    s.setSymbol(y);
    frmItiran* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->vaSpread1->ColHidden(3));
    EXPECT_FALSE(list->vaSpread1->ColHidden(2));
    EXPECT_EQ(list->GetChannelHeaders().size(), 3);
}

// The pen dialog changes the pens while the list stays open: the list lists them at once as
// the dialog left them, a pen added, a pen given another source, a pen taken away, each column
// with its name and its source's values. The dialog is worked with the pointer and the keys:
// a click opens a pen's source list, the arrow keys choose, Tab leaves, OK is clicked.
TEST_F(DataListWindow, AnOpenListFollowsThePensTheDialogChanges)
{
    frmItiran* list = openList();
    ASSERT_NE(list, nullptr);
    QPointer<frmItiran> alive(list);
    platform::GridModel& g = *list->vaSpread1->grid();
    // The value the list shows at its fifth row (record 5) in each channel column.
    auto row5 = [&] {
        g.RefreshVirtualBuffer();
        list->FillRows({1, 10, platform::VirtualRequest::Top});
        QStringList out;
        for (int c = 2; c <= g.MaxCols(); ++c)
            out << (list->vaSpread1->ColHidden(c) ? QStringLiteral("hidden") : g.text(c, 5));
        return out.join(u' ').toStdString();
    };
    ASSERT_EQ(row5(), "0.5 50 5");
    // Command 4; in the dialog pen `pen` takes source item `item` ("---", No1, No2, ...), and a
    // new pen's name and on box are given as a user gives them.
    auto penDialog = [&](int pen, int item, const QString& name) {
        int shown = 0;
        platform::ScopedModalHandler h([&](QDialog& d) {
            auto* dlg = qobject_cast<frmRECSUB*>(&d);
            if (!dlg)
                return 0;
            ++shown;
            platform::GridView& v = *dlg->vaSpread1;
            QString keys;
            QWidget* editor = testsupport::openCell(v, pens::kColSourceA, pen, testsupport::OpenBy::Click, keys);
            EXPECT_TRUE(qobject_cast<QComboBox*>(editor));
            if (!editor)
                return 0;
            const int from = v.grid()->ListIndex(pens::kColSourceA, pen);
            for (int k = from; k != item; k += item > from ? 1 : -1)
                QTest::keyClick(editor, item > from ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(editor, Qt::Key_Tab);
            QCoreApplication::processEvents();
            if (!name.isEmpty()) {
                EXPECT_TRUE(testsupport::typeIntoCell(v, pens::kColTag, pen, name));
            }
            if (item > 0 && v.grid()->text(pens::kColOn, pen) != QStringLiteral("1")) {
                const QModelIndex on = v.model()->index(pen - 1, pens::kColOn - 1);
                QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, v.visualRect(on).center());
            }
            QTest::mouseClick(dlg->Command1, Qt::LeftButton);
            return dlg->result();
        });
        ExistingTrendWindow(1)->ExecFileCommand(4);
        settle();
        EXPECT_EQ(shown, 1);
    };
    struct Step {
        const char* what;
        int pen, item;
        QString name;
        QStringList headers;
        std::string values;
    };
    const Step steps[] = {
        {"pen 4 added on channel 3", 4, 3, QStringLiteral("EXTRA"),
         {"TAG1 [degC]", "TAG2", "TAG3 [kPa]", "EXTRA"}, "0.5 50 5 5"},
        {"pen 2 given channel 1", 2, 1, QString(), {"TAG1 [degC]", "TAG2", "TAG3 [kPa]", "EXTRA"}, "0.5 0.5 5 5"},
        {"pen 4 taken away", 4, 0, QString(), {"TAG1 [degC]", "TAG2", "TAG3 [kPa]"}, "0.5 0.5 5"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        penDialog(s.pen, s.item, s.name);
        ASSERT_TRUE(alive);
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(TrendData(1).ChannelCount, s.headers.size());
        EXPECT_EQ(list->GetChannelHeaders(), s.headers);
        EXPECT_EQ(row5(), s.values);
        EXPECT_EQ(list->RowIndex()->count(), kRecords);
    }
}

TEST_F(DataListWindow, FilterDialogAndAReopenedListKeepingItsFilter)
{
    frmItiran* list = openList();
    ASSERT_NE(list, nullptr);
    filterDialog(*list, [](frmDataListFilterDialog& f) {
        // A new list's defaults.
        EXPECT_FALSE(f.chkFilterEnabled->isChecked());
        EXPECT_TRUE(f.chkDataEnabled->isChecked() && f.chkAlarmEnabled->isChecked() && f.chkPeriodEnabled->isChecked());
        EXPECT_EQ(f.cboDataChanel->currentIndex(), 0);
        EXPECT_EQ(f.cboAlarmChanel->count(), 3);
        EXPECT_TRUE(f.optAlarmFilterOn->isChecked());
        EXPECT_TRUE(f.txtDataMinFilter->text().isEmpty());
        alarmsOnChannel2(f);
        f.txtDataMinFilter->setText(QStringLiteral(" 1 ")); // kept as typed
    });
    ASSERT_EQ(list->RowIndex()->Items(), (std::vector<int32_t>{101, 205, 307}));
    EXPECT_EQ(list->vaSpread1->grid()->MaxRows(), 3);
    EXPECT_EQ(list->ListFilter()->DataStartFilter(), QStringLiteral(" 1 "));
    // The close box keeps the filter.
    const auto before = list->ListFilter();
    filterDialog(*list, [](frmDataListFilterDialog& f) { f.chkFilterEnabled->setChecked(false); }, false);
    EXPECT_EQ(list->ListFilter(), before);
    // The master switch alone passes nothing: the print and export buttons go off.
    filterDialog(*list, [](frmDataListFilterDialog& f) {
        f.chkDataEnabled->setChecked(true);
        f.chkPeriodEnabled->setChecked(true);
        f.optAlarmFilterOff->setChecked(true);
    });
    EXPECT_FALSE(list->ListFilter()->AlarmFilter());
    EXPECT_EQ(list->RowIndex()->count(), 0);
    EXPECT_FALSE(list->Buttons[5]->isEnabled());
    EXPECT_FALSE(list->Buttons[10]->isEnabled());
    filterDialog(*list, alarmsOnChannel2);
    EXPECT_EQ(list->RowIndex()->count(), 3);
    // Closed and opened again: the same filter, a new find-next dialog.
    list->ExecToolbarCommand(14);
    QPointer<frmDataListSearchDialog> search = list->SearchDialog;
    ASSERT_TRUE(search);
    list->close();
    settle();
    EXPECT_FALSE(search);
    EXPECT_EQ(TrendData(1).DataListOpen, 0);
    frmItiran* again = openList();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->RowIndex()->Items(), (std::vector<int32_t>{101, 205, 307}));
    EXPECT_FALSE(again->SearchDialog);
}

TEST_F(DataListWindow, FindNextWalksTheRowsAndWraps)
{
    frmItiran* list = openList();
    ASSERT_NE(list, nullptr);
    filterDialog(*list, alarmsOnChannel2);
    list->ExecToolbarCommand(14);
    frmDataListSearchDialog* s = list->SearchDialog;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), Common::GetLangText(806));
    platform::GridView& v = *list->vaSpread1;
    // Criteria off: the next row at once.
    v.SetActiveCell(1, 1);
    s->FindNext();
    EXPECT_EQ(v.ActiveRow(), 2);
    // A value met by record 205 only: row 2, found from row 3 after wrapping, the start last.
    s->chkDataEnabled->setChecked(true);
    s->txtDataMinFilter->setText(QStringLiteral("20.5"));
    s->txtDataMaxFilter->setText(QStringLiteral("20.5"));
    s->cmdNextSearch->setFocus();
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(s->cmdNextSearch, &out); // the criteria are read again
    for (int start : {3, 1, 2}) {
        v.SetActiveCell(1, start);
        s->FindNext();
        EXPECT_EQ(v.ActiveRow(), 2) << start;
        EXPECT_EQ(v.SelBlockRow(), 2);
    }
    QCoreApplication::sendEvent(s->cmdNextSearch, &out);
    s->txtDataMinFilter->setText(QStringLiteral("0"));
    s->txtDataMaxFilter->setText(QStringLiteral("100"));
    v.SetActiveCell(1, 3);
    s->FindNext(); // downward from the last row: row 1
    EXPECT_EQ(v.ActiveRow(), 1);
    s->optUpwardSearch->setChecked(true);
    s->FindNext(); // upward from row 1: the last row
    EXPECT_EQ(v.ActiveRow(), 3);
    // Not found: text 812 in an OK box; the selection stays.
    QCoreApplication::sendEvent(s->cmdNextSearch, &out);
    s->txtDataMinFilter->setText(QStringLiteral("abc"));
    {
        Boxes boxes;
        s->FindNext();
        EXPECT_EQ(boxes.texts, QStringList{Common::GetLangText(812)});
    }
    EXPECT_EQ(v.ActiveRow(), 3);
    // Close hides the dialog; an empty list does nothing.
    s->close();
    EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(list->SearchDialog);
    filterDialog(*list, [](frmDataListFilterDialog& f) { f.chkAlarmEnabled->setChecked(true); f.cboAlarmChanel->setCurrentIndex(0); });
    ASSERT_EQ(list->RowIndex()->count(), 0);
    Boxes none;
    s->FindNext();
    EXPECT_TRUE(none.texts.isEmpty());
}

// The menus mark their keys as every English menu of the program does ("Win&dow"); Japanese
// keeps the key after the text ("画面(&D)").
TEST_F(DataListWindow, MenuKeysFollowTheLanguage)
{
    frmItiran* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->gamen->title(), QStringLiteral("Win&dow"));
    EXPECT_EQ(list->skipset->text(), QStringLiteral("Row &step"));
    TrMdiForm::Load(testutil::binDir(), QLocale(QLocale::Japanese, QLocale::Japan));
    list->SetCaptions();
    EXPECT_EQ(list->gamen->title(), QStringLiteral("画面(&D)"));
    EXPECT_EQ(list->skipset->text(), QStringLiteral("間引き設定(&S)"));
    TrMdiForm::Load(testutil::binDir(), QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST_F(DataListWindow, ToolbarHintsKeepInFrontCopyAndJump)
{
    frmItiran* list = openList();
    ASSERT_NE(list, nullptr);
    auto centre = [&](int b) { return list->Toolbar1->widgetForAction(list->Buttons[b])->geometry().center(); };
    EXPECT_EQ(list->HintAt(centre(1)), Common::GetLangText(380));
    EXPECT_EQ(list->HintAt(centre(14)), Common::GetLangText(805));
    EXPECT_EQ(list->HintAt(centre(16)), Common::GetLangText(390));
    EXPECT_TRUE(list->HintAt(centre(4)).isEmpty());
    EXPECT_TRUE(list->HintAt(QPoint(list->Toolbar1->width() - 2, 5)).isEmpty());
    // The report sheet's button, shown with the hidden tools, has its hint as the others do.
    G.ShowHiddenTools = true;
    list->Buttons[11]->setVisible(true);
    settle();
    EXPECT_EQ(list->HintAt(centre(11)), Common::GetLangText(591));
    EXPECT_FALSE(Common::GetLangText(591).isEmpty());
    list->Buttons[11]->setVisible(false);
    G.ShowHiddenTools = false;
    settle();
    // The hint line follows the pointer over the toolbar.
    QMouseEvent move(QEvent::MouseMove, QPointF(centre(2)), list->Toolbar1->mapToGlobal(QPointF(centre(2))), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->Toolbar1, &move);
    EXPECT_EQ(list->Label1->text(), Common::GetLangText(381));

    // A click on the time cell of row 5 marks its record on the trend chart; Down moves to row 6.
    frmScrollTime* trend = ExistingTrendWindow(1);
    platform::GridView& v = *list->vaSpread1;
    v.SetActiveCell(1, 5);
    emit v.Click(1, 5);
    chart::ChartMarker* x = trend->TrendChart().marker(QStringLiteral("X"));
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(x->isShown());
    EXPECT_EQ(x->value(), 4.0);
    EXPECT_EQ(trend->lblDateTemp->text(), QStringLiteral("01/05/2024 8:00:04"));
    v.setFocus();
    QTest::keyClick(&v, Qt::Key_Down);
    EXPECT_EQ(v.ActiveRow(), 6);
    EXPECT_EQ(x->value(), 5.0);
    EXPECT_EQ(trend->lblDateTemp->text(), QStringLiteral("01/05/2024 8:00:05"));

    // Copy of a 3 x 3 block.
    v.SelectBlock(2, 2, 4, 4);
    list->pop1_1->trigger();
    const QString copied = QGuiApplication::clipboard()->text();
    const QStringList lines = copied.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    for (const QString& l : lines)
        EXPECT_EQ(l.count(u'\t'), 2);
    EXPECT_EQ(lines[0], QStringLiteral("0.2\t50\t5"));

    // Keep in front: on at load; button 16 clears it and a later activation leaves it off.
    EXPECT_TRUE(list->IsTopmost());
    {
        Boxes boxes; // no manual in the program folder: its message
        list->ExecToolbarCommand(16);
    }
    EXPECT_FALSE(list->gamen_1->isChecked());
    EXPECT_FALSE(list->IsTopmost());
    list->ApplyTopmostRule();
    EXPECT_FALSE(list->IsTopmost());
    list->gamen_1->trigger();
    EXPECT_TRUE(list->IsTopmost());

    // Default export names from the trend window's caption.
    TrendData(1).Caption = QStringLiteral("/data/line 1/plant.ztf");
    EXPECT_EQ(list->GetDefaultExportName(), QStringLiteral("plant"));
    TrendData(1).Caption = QStringLiteral("plant");
    EXPECT_EQ(list->GetDefaultExportName(), QStringLiteral("plant"));
}

TEST_F(DataListWindow, TextExportThroughTheToolbar)
{
    frmItiran* list = openList();
    ASSERT_NE(list, nullptr);
    filterDialog(*list, alarmsOnChannel2);
    // Cancelled: nothing at all.
    {
        Boxes boxes;
        list->ExecToolbarCommand(8);
        EXPECT_TRUE(boxes.texts.isEmpty());
    }
    ASSERT_EQ(filters.size(), 1);
    EXPECT_TRUE(filters[0].contains(QStringLiteral("*.csv")));
    EXPECT_TRUE(filters[0].endsWith(QStringLiteral("|plant")));
    fileAnswer = tmp.path(QStringLiteral("out.csv"));
    {
        Boxes boxes;
        list->ExecToolbarCommand(8);
        EXPECT_EQ(boxes.texts, QStringList{Common::GetLangText(563)});
    }
    EXPECT_EQ(opened, QStringList{fileAnswer});
    EXPECT_EQ(list->TopmostOnActivate, -1);
    QFile f(fileAnswer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith(",Time,TAG1 [degC],TAG2,TAG3 [kPa]\r\n"
                                 "01/05/2024,8:01:40,10.1,50,5\r\n"
                                 "01/05/2024,8:03:24,20.5,50,5\r\n"
                                 "01/05/2024,8:05:06,30.7,50,5\r\n"))
        << bytes.toStdString();
    // An ending that is neither: the path and text 562.
    fileAnswer = tmp.path(QStringLiteral("out.dat"));
    {
        Boxes boxes;
        list->ExecToolbarCommand(8);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].startsWith(fileAnswer)) << boxes.texts[0].toStdString();
        EXPECT_TRUE(boxes.texts[0].endsWith(Common::GetLangText(562))) << boxes.texts[0].toStdString();
    }
    EXPECT_FALSE(QFile::exists(fileAnswer));
    // A decimal comma offers the text file only.
    DecimalSepCode = 44;
    fileAnswer.clear();
    list->ExecToolbarCommand(8);
    EXPECT_FALSE(filters.last().contains(QStringLiteral("*.csv")));
}

// ---- row step (the skip command) ------------------------------------------------------------

namespace {
// Works the row-step dialog while the list's skip command shows it.
int skipDialog(frmItiran& list, const std::function<void(frmSkipSet&)>& act)
{
    return testsupport::workDialog<frmSkipSet>([&] { list.skipset->trigger(); }, act);
}
} // namespace

TEST_F(DataListWindow, SkipCommandSetsTheRowStepThatTheExportsTake)
{
    frmItiran* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(G.PrintSkipCount, 0);
    // Opening on 0: all rows, the box disabled and showing 0; letters, signs, Enter and a fifth
    // digit do not get in.
    EXPECT_EQ(skipDialog(*list, [](frmSkipSet& s) {
        EXPECT_EQ(s.windowTitle(), Common::GetLangText(285));
        EXPECT_EQ(s.Frame1->title(), Common::GetLangText(207) + QStringLiteral(" / CSV / TXT / Excel"));
        EXPECT_TRUE(s.Option1[0]->isChecked());
        EXPECT_FALSE(s.Text1->isEnabled());
        EXPECT_EQ(s.Text1->text(), QStringLiteral("0"));
        s.Option1[1]->click();
        EXPECT_TRUE(s.Text1->isEnabled());
        s.Text1->clear();
        QTest::keyClicks(s.Text1, QStringLiteral("a-4.+"));
        QTest::keyClick(s.Text1, Qt::Key_Return);
        EXPECT_FALSE(s.Unloaded()) << "Enter in the box is inert";
        EXPECT_EQ(s.Text1->text(), QStringLiteral("4"));
        if (const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR"); !dir.isEmpty())
            s.grab().save(dir + QStringLiteral("/frmSkipSet.png"));
        s.Command2[0]->click();
    }), 1);
    EXPECT_EQ(G.PrintSkipCount, 4);

    // The exports take every fifth row.
    auto exportedLines = [&](const QString& name) {
        fileAnswer = tmp.path(name);
        Boxes boxes;
        list->ExecToolbarCommand(8);
        QFile f(fileAnswer);
        return f.open(QIODevice::ReadOnly) ? f.readAll().count("\r\n") : -1;
    };
    const auto stepped = exportedLines(QStringLiteral("step.csv"));
    G.PrintSkipCount = 0;
    const auto all = exportedLines(QStringLiteral("all.csv"));
    G.PrintSkipCount = 4;
    EXPECT_EQ(all - stepped, kRecords - kRecords / 5);

    // Opening on 4; no paste route brings a non-digit, a fifth digit stays out; Cancel keeps 4.
    skipDialog(*list, [](frmSkipSet& s) {
        EXPECT_TRUE(s.Option1[1]->isChecked());
        EXPECT_TRUE(s.Text1->isEnabled());
        EXPECT_EQ(s.Text1->text(), QStringLiteral("4"));
        QGuiApplication::clipboard()->setText(QStringLiteral("7.7"));
        s.Text1->setFocus();
        QTest::keyClick(s.Text1, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(s.Text1, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(s.Text1->text(), QStringLiteral("4"));
        QGuiApplication::clipboard()->setText(QStringLiteral("-3"));
        s.Text1->paste(); // the context menu's paste
        EXPECT_EQ(s.Text1->text(), QStringLiteral("4"));
        QTest::keyClicks(s.Text1, QStringLiteral("12345"));
        EXPECT_EQ(s.Text1->text(), QStringLiteral("4123"));
        s.Command2[1]->click();
    });
    EXPECT_EQ(G.PrintSkipCount, 4);

    // Texts that are no step store 0 (every row), as do an empty box and 0; the next opening
    // shows all rows.
    for (const char* text : {"", "0", "-3", "1e9", "2.5", "5x"}) {
        G.PrintSkipCount = 4;
        skipDialog(*list, [&](frmSkipSet& s) {
            s.Text1->setText(QString::fromLatin1(text)); // whatever route put it there
            s.Command2[0]->click();
        });
        EXPECT_EQ(G.PrintSkipCount, 0) << text;
    }
    skipDialog(*list, [](frmSkipSet& s) {
        EXPECT_TRUE(s.Option1[0]->isChecked());
        // All rows chosen: the box's number is not taken.
        s.Text1->setText(QStringLiteral("9"));
        s.Command2[0]->click();
    });
    EXPECT_EQ(G.PrintSkipCount, 0);

    // A decimal comma: the caption lists no CSV output; the close box keeps the value.
    DecimalSepCode = 44;
    G.PrintSkipCount = 7;
    skipDialog(*list, [](frmSkipSet& s) {
        EXPECT_EQ(s.Frame1->title(), Common::GetLangText(207) + QStringLiteral(" / TXT / Excel"));
        s.Text1->setText(QStringLiteral("3"));
        s.close();
    });
    EXPECT_EQ(G.PrintSkipCount, 7);
    EXPECT_EQ(G.ModalDialogOpen, 0);
}

// A decimal sign typed after digits ends the entry: the digits after it are not joined to
// those before it, the tip stands while the user stays in the box, and OK takes what stands.
// A deletion lets the user type again.
TEST_F(DataListWindow, RowStepKeepsNoDigitsFromBothSidesOfADecimalSign)
{
    frmItiran* list = openList();
    ASSERT_NE(list, nullptr);
    struct Typing {
        const char* keys; // '<' is Backspace
        const char* stands;
        bool tip;
    };
    for (const Typing& t : {Typing{"2.5", "2", true}, Typing{"150.5", "150", true}, Typing{"2,5", "2", true},
                            Typing{"3x7", "3", true}, Typing{"2.5<<6", "6", false}, Typing{"12", "12", false}}) {
        G.PrintSkipCount = 0;
        EXPECT_EQ(skipDialog(*list, [&](frmSkipSet& s) {
            s.Option1[1]->click();
            QTest::mouseClick(s.Text1, Qt::LeftButton);
            QTest::keyClick(s.Text1, Qt::Key_End);
            QTest::keyClick(s.Text1, Qt::Key_Backspace); // the 0 it opens with
            for (const char c : std::string(t.keys)) {
                if (c == '<')
                    QTest::keyClick(s.Text1, Qt::Key_Backspace);
                else
                    QTest::keyClicks(s.Text1, QString(QLatin1Char(c)));
            }
            EXPECT_EQ(s.Text1->text(), QString::fromLatin1(t.stands)) << t.keys;
            if (t.tip) {
                EXPECT_TRUE(QToolTip::isVisible()) << t.keys;
                EXPECT_EQ(QToolTip::text(), Common::GetLangText(3177)) << t.keys;
            }
            QToolTip::hideText();
            s.Command2[0]->click();
        }), 1);
        EXPECT_EQ(G.PrintSkipCount, QByteArray(t.stands).toInt()) << t.keys;
    }
}

// The list's workbook shows its work to the last byte in a progress window with its Cancel: the
// bar goes on while the workbook is packed after its rows (while its archive stands beside the
// target; a test's pump period of 0 makes every step of the packing a pump), never back, to the
// end. Cancel clicked during the packing stops the export at that pump: the older file stays as
// it was, nothing is said or opened, nothing is left beside it, the list stays and its progress
// window goes.
TEST_F(DataListWindow, WorkbookShowsItsWorkToTheLastByteAndStopsAtCancel)
{
    const auto restore = qScopeGuard([] {
        platform::setEventPumpHook({});
        platform::setEventPumpPeriod(std::nullopt);
    });
    platform::setEventPumpPeriod(std::chrono::milliseconds(0));
    QPointer<frmItiran> list = openList();
    ASSERT_TRUE(list);
    const auto progress = [] {
        auto* s = qobject_cast<frmSplash*>(MainSUB::ProgressWindows[1].data());
        return s && s->isVisible() ? s : nullptr;
    };
    const QString folder = tmp.path(QStringLiteral("out"));
    QDir().mkpath(folder);
    fileAnswer = folder + QStringLiteral("/list.xlsx");
    // The workbook's archive, packed beside the target before it takes the target's place.
    const auto packing = [&folder] {
        return !QDir(folder).entryList({QStringLiteral(".workbook-*")}, QDir::Files | QDir::Hidden).isEmpty();
    };

    std::vector<int> bars; // the bar at every pump
    std::set<int> packed;  // and those while the workbook was packed
    bool withCancel = true;
    platform::setEventPumpHook([&] {
        QCoreApplication::processEvents();
        if (const frmSplash* s = progress()) {
            bars.push_back(s->ProgressBar1->value());
            if (packing())
                packed.insert(bars.back());
            withCancel = withCancel && s->Command1->isVisible();
        }
    });
    {
        Boxes boxes;
        list->ExecToolbarCommand(9);
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    }
    platform::setEventPumpHook({});
    ASSERT_TRUE(QFile::exists(fileAnswer));
    EXPECT_EQ(opened, QStringList{fileAnswer});
    ASSERT_FALSE(bars.empty());
    EXPECT_TRUE(withCancel) << "the progress window has its Cancel";
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end())) << "the bar went back";
    EXPECT_EQ(bars.back(), 100);
    EXPECT_GE(packed.size(), 3u) << "the bar stood still while the workbook was packed";

    testutil::writeFile(fileAnswer, "OLD");
    opened.clear();
    int at = 0, after = -1; // the pumps of the packing, and those after Cancel
    platform::setEventPumpHook([&] {
        QCoreApplication::processEvents();
        if (after >= 0) {
            ++after;
            return;
        }
        frmSplash* s = progress();
        if (s && packing() && ++at == 3) {
            s->Command1->click();
            after = 0;
        }
    });
    {
        Boxes boxes;
        list->ExecToolbarCommand(9);
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    }
    platform::setEventPumpHook({});
    EXPECT_EQ(at, 3);
    EXPECT_GE(after, 0);
    EXPECT_LE(after, 2) << "the export went on after Cancel";
    EXPECT_EQ(testutil::readFile(fileAnswer), QByteArray("OLD"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.xlsx")});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(progress(), nullptr);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(list->Printing());
}

TEST_F(DataListWindow, WorkbookExportThroughTheToolbar)
{
    frmItiran* list = openList();
    ASSERT_NE(list, nullptr);
    G.PrintSkipCount = 99; // every hundredth row: 10 rows
    // Cancelled: nothing at all.
    {
        Boxes boxes;
        list->ExecToolbarCommand(9);
        EXPECT_TRUE(boxes.texts.isEmpty());
    }
    ASSERT_EQ(filters.size(), 1);
    EXPECT_TRUE(filters[0].contains(QStringLiteral("(*.xlsx)")));
    EXPECT_TRUE(filters[0].endsWith(QStringLiteral("|plant.xlsx"))) << filters[0].toStdString();
    EXPECT_TRUE(opened.isEmpty());
    // Written without a message and opened on the desktop; the name gets its ending.
    fileAnswer = tmp.path(QStringLiteral("book"));
    const QString path = fileAnswer + QStringLiteral(".xlsx");
    {
        Boxes boxes;
        list->ExecToolbarCommand(9);
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    }
    EXPECT_EQ(opened, QStringList{path});
    EXPECT_EQ(list->TopmostOnActivate, -1);
    const testwb::Book b = testwb::read(path, true);
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    ASSERT_EQ(b.sheets.size(), 1u);
    const testwb::Sheet& s = b.sheets[0];
    const QString header = ExistingTrendWindow(1)->TrendChart().header().text().trimmed();
    EXPECT_EQ(s.name, header.isEmpty() ? G.Windows[1].GroupNames : header);
    ASSERT_GE(s.rows.size(), 11u);
    EXPECT_EQ(s.rows[0], (QStringList{QString(), QStringLiteral("s:Time"), QStringLiteral("s:TAG1 [degC]"),
                                      QStringLiteral("s:TAG2"), QStringLiteral("s:TAG3 [kPa]")}));
    EXPECT_EQ(s.rows[1], (QStringList{QStringLiteral("s:01/05/2024"), QStringLiteral("s:8:00:00"), QStringLiteral("n:0.1@0.0"),
                                      QStringLiteral("n:50.0@0"), QStringLiteral("n:5.0@0")}));
    EXPECT_EQ(s.rows[2].value(1), QStringLiteral("s:8:01:40"));
    EXPECT_EQ(s.rows[10].value(1), QStringLiteral("s:8:15:00"));
    ASSERT_EQ(b.charts.size(), 1u);
    EXPECT_EQ(s.parsedCharts, 1);
    EXPECT_EQ(int(b.charts[0].count(QStringLiteral("<c:ser>"))), 3);
    EXPECT_TRUE(b.charts[0].contains(QStringLiteral("$B$2:$B$11<"))) << b.charts[0].toStdString();

    // The chart area takes the colour of the chart the appearance dialogs last styled: here the
    // bar chart; the sheet is named after the trend header.
    ExistingTrendWindow(1)->BarChart().setChartAreaBackground(QColor(0x13, 0x57, 0x9B));
    ExistingTrendWindow(1)->TrendChart().header().setText(QStringLiteral(" Line A "));
    G.ChartIndex = 1;
    list->ExecToolbarCommand(9);
    G.ChartIndex = 0;
    {
        const testwb::Book again = testwb::read(path, false);
        ASSERT_TRUE(again.ok) << again.error.toStdString();
        EXPECT_EQ(again.names(), QStringList{QStringLiteral("Line A")});
        ASSERT_EQ(again.charts.size(), 1u);
        const QString& x = again.charts[0];
        EXPECT_TRUE(x.mid(x.lastIndexOf(QStringLiteral("</c:chart>"))).contains(QStringLiteral("13579B"))) << x.toStdString();
    }
    // A chart index naming no chart of the window (the parameter list's preview): the default.
    G.ChartIndex = 2;
    list->ExecToolbarCommand(9);
    G.ChartIndex = 0;
    {
        const testwb::Book again = testwb::read(path, false);
        ASSERT_EQ(again.charts.size(), 1u);
        const QString& x = again.charts[0];
        EXPECT_FALSE(x.mid(x.lastIndexOf(QStringLiteral("</c:chart>"))).contains(QStringLiteral("<c:spPr>"))) << x.toStdString();
    }

    // A target that cannot be written: the file, the failure text and the system's reason, as
    // every writer says it; nothing opened, no file.
    opened.clear();
    fileAnswer = tmp.path(QStringLiteral("no/folder/book.xlsx"));
    {
        Boxes boxes;
        list->ExecToolbarCommand(9);
        ASSERT_EQ(boxes.texts.size(), 1);
        const QStringList lines = boxes.texts[0].split(u'\n');
        ASSERT_EQ(lines.size(), 3) << boxes.texts[0].toStdString();
        EXPECT_EQ(lines[0], fileAnswer);
        EXPECT_EQ(lines[1], Common::GetLangText(562));
        EXPECT_FALSE(lines[2].isEmpty());
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(QFile::exists(fileAnswer));
    // A full disk: the system's reason, the old file whole and nothing left beside it.
    if (testutil::SmallDisk disk(256); disk.ok()) {
        fileAnswer = disk.path(QStringLiteral("full.xlsx"));
        testutil::writeFile(fileAnswer, "OLD");
        ASSERT_TRUE(disk.fill());
        Boxes boxes;
        list->ExecToolbarCommand(9);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.texts[0], fileAnswer + u'\n' + Common::GetLangText(562) + u'\n' +
                                      QString::fromLocal8Bit(std::strerror(ENOSPC)));
        EXPECT_EQ(testutil::readFile(fileAnswer), QByteArray("OLD"));
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("filler"), QStringLiteral("full.xlsx")}));
        EXPECT_TRUE(opened.isEmpty());
    }

    // A desktop with no program for workbooks: the file is written and the user is told where.
    platform::setDesktopOpener([this](const QString& p) {
        opened << p;
        return false;
    });
    fileAnswer = tmp.path(QStringLiteral("unopened.xlsx"));
    {
        Boxes boxes;
        list->ExecToolbarCommand(9);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.texts[0], Common::GetLangText(1969) + u'\n' + QDir::toNativeSeparators(fileAnswer));
        EXPECT_FALSE(Common::GetLangText(1969).isEmpty());
    }
    EXPECT_EQ(opened, QStringList{fileAnswer});
    EXPECT_TRUE(testwb::read(fileAnswer, false).ok);
}
