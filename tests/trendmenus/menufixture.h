#pragma once
// A trend window stand-in carrying the menus and toolbars, with a test language file whose
// text N reads "J<N>" in Japanese and "E<N>" in English.
#include "common/globals.h"
#include "common/language.h"
#include "tests/support/testutil.h"
#include "trend/window/ui/trendcommandbars.h"

#include <QAction>
#include <QCoreApplication>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

inline void LoadTestLanguage(const testutil::TempDir& dir, const char* locale)
{
    QByteArray t = "<<VD>>\n";
    for (int n = 1; n <= 1999; ++n) // the program's own texts included
        t += QByteArray::number(n) + "\tJ" + QByteArray::number(n) + "\tE" + QByteArray::number(n) + "\n";
    testutil::writeFile(dir.path(QStringLiteral("langVD.txt")), t);
    TrMdiForm::Load(dir.path(), QLocale(QString::fromLatin1(locale)));
}

struct MenuFixture : ::testing::Test {
    testutil::TempDir dir;
    std::unique_ptr<QWidget> window;
    TrendCommandBars* bars = nullptr;
    QLabel* Commentset = nullptr;
    int displayMode = 0;
    // What the hooks were asked: ("file", n), ("chart", n), ("display", n), ("layout", 0), ("exit", 0).
    std::vector<std::pair<std::string, int>> calls;

    void SetUp() override
    {
        LoadTestLanguage(dir, "en_US");
        G.AppFolders[0] = dir.path() + QLatin1Char('/');
        G.CommandCursorPos = QPoint(-1, -1);
        TrendCommandBars::SetPopupHandler({});
        Build();
    }
    void TearDown() override { TrendCommandBars::SetPopupHandler({}); }

    void Build()
    {
        window = std::make_unique<QWidget>();
        window->resize(900, 500);
        TrendCommandHooks h;
        h.FileCommand = [this](int n) { calls.push_back({"file", n}); };
        h.ChartCommand = [this](int n) { calls.push_back({"chart", n}); };
        h.DisplayMode = [this](int n) { calls.push_back({"display", n}); };
        h.CurrentDisplayMode = [this] { return displayMode; };
        h.LayOut = [this] { calls.push_back({"layout", 0}); };
        h.Exit = [this] { calls.push_back({"exit", 0}); };
        bars = new TrendCommandBars(window.get(), h);
        auto* l = new QVBoxLayout(window.get());
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        l->setMenuBar(bars->MenuBar);
        l->addWidget(bars->Toolbar1);
        l->addWidget(bars->Toolbar2);
        Commentset = new QLabel(window.get());
        l->addWidget(Commentset);
        l->addStretch(1);
        bars->SetHelpLabel(Commentset);
        bars->SetMenuCaptions();
        bars->SetMenuPictures(-1);
    }

    // The display mode as the window shows it: the chart toolbar follows it, as the layout does.
    void SetDisplay(int mode, int barKind = 0, int barPosition = 0)
    {
        displayMode = mode;
        bars->SetChartToolbarButtons(mode == 2, barKind, barPosition);
    }

    // A menu entry chosen: its command runs once the menu has closed, as the event loop gets to it.
    static void choose(QAction* a)
    {
        a->trigger();
        QCoreApplication::sendPostedEvents();
    }
    QAction* item(const char* name, int index = -1) const
    {
        QAction* a = bars->Item(name, index);
        EXPECT_NE(a, nullptr) << name << "(" << index << ")";
        return a;
    }
    // Shows the context menu for a chart and chooses nothing.
    void OpenChartMenu(int chart)
    {
        TrendCommandBars::SetPopupHandler([](QMenu&, const QPoint&) { return nullptr; });
        bars->ShowChartMenu(chart);
        QCoreApplication::sendPostedEvents();
    }
    // The visible entries of the context menu in their order (separators as "-").
    QStringList VisibleContextEntries() const
    {
        QStringList out;
        for (QAction* a : bars->Rmenu->actions())
            if (a->isVisible())
                out << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        return out;
    }
};
