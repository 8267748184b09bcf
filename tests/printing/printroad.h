#pragma once
// The program's print windows as a user reaches them, for the tests that run their prints and
// exports through the real windows: a file opened like a user opens it in trend window 1, the
// data list, the marker list, the report sheet, the trend window's print window and the main
// window's parameter list, each command run through the window's own button.
#include "tests/mainroad/mainroadfixture.h"
#include "tests/gen/ztsgen.h"

#include "annotations/ui/frmMarkerView.h"
#include "datalist/ui/frmItiran.h"
#include "parameters/ui/frmParamList.h"
#include "printing/ui/frmChyouhyou.h"
#include "printing/ui/frmPrintSet.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <functional>

class PrintRoadTest : public MainRoadTest {
public:
    QPointer<frmScrollTime> trend;
    QStringList answers; // the file questions before the work's own, in turn
    // The report sheet or the trend window's print window while it stands.
    std::function<void(QDialog&)> inside;

    frmItiran* openList()
    {
        trend->Toolbar1Button(5)->trigger();
        settle();
        return qobject_cast<frmItiran*>(MainSUB::DataListWindows[1].data());
    }
    // The data list's toolbar button `b`.
    void listButton(int b)
    {
        frmItiran* l = openList();
        ASSERT_TRUE(l);
        l->Buttons[size_t(b)]->trigger();
    }
    // The marker list's toolbar button `b`.
    void markerListButton(int b)
    {
        frmMarkerView* l = openMarkerList();
        ASSERT_TRUE(l);
        l->ToolbarSet(int16_t(b));
    }
    frmMarkerView* openMarkerList()
    {
        trend->ExecFileCommand(6);
        settle();
        return frmMarkerView::Of(1);
    }
    // The trend window's print command, `then` run in its print window.
    void trendPrint(std::function<void(frmPrintSet&)> then)
    {
        inside = [then](QDialog& d) {
            if (auto* w = dynamic_cast<frmPrintSet*>(&d))
                then(*w);
        };
        trend->ExecFileCommand(13);
    }
    // The data list's report command, `then` run in the report sheet.
    void report(std::function<void(frmChyouhyou&)> then)
    {
        inside = [then](QDialog& d) {
            if (auto* w = dynamic_cast<frmChyouhyou*>(&d))
                then(*w);
        };
        frmItiran* list = openList();
        ASSERT_TRUE(list);
        list->Buttons[11]->trigger();
    }
    // The main window's parameter list with a settings file opened (its file question answered
    // first), then its print.
    void paramListPrint()
    {
        openParamList();
        if (QPointer<frmParamList> w = frmParamList::Instance())
            w->btnPrnt->trigger();
    }
    void openParamList()
    {
        const QString settings = tmp.path(QStringLiteral("plant.zts"));
        gen::zts::ZtsPlan p;
        p.extension = true;
        ASSERT_TRUE(gen::zts::writeZts(settings, p));
        frmMain::Instance()->ExecToolbarCommand(2);
        QPointer<frmParamList> w = frmParamList::Instance();
        ASSERT_TRUE(w);
        answers = {settings};
        w->btnOpen->trigger();
    }

protected:
    void TearDown() override
    {
        if (frmParamList* w = frmParamList::Instance())
            delete w;
        MainRoadTest::TearDown();
    }
};
