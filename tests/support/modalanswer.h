#pragma once
// The modal answerer: the test works a modal dialog the program shows while a trigger runs.
#include "common/globals.h"
#include "common/ui/frmMessageBox.h"
#include "platform/ui/dialogs.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

namespace detail {

template <class D>
int runDialog(const std::function<void()>& trigger, const std::function<void(D&)>& act, QStringList* boxes,
              bool checkModalFlag)
{
    int shown = 0;
    platform::ScopedModalHandler h([&](QDialog& d) {
        if (auto* box = boxes ? dynamic_cast<frmMessageBox*>(&d) : nullptr) {
            *boxes << box->MessageLabel()->text();
            box->Button(0)->click();
            return 0;
        }
        auto* dlg = dynamic_cast<D*>(&d);
        if (!dlg)
            return 0;
        ++shown;
        if (checkModalFlag) {
            EXPECT_EQ(G.ModalDialogOpen, -1);
        }
        act(*dlg);
        if (!dlg->Unloaded())
            dlg->close();
        return 0;
    });
    trigger();
    if (checkModalFlag) {
        EXPECT_EQ(G.ModalDialogOpen, 0);
    }
    return shown;
}

} // namespace detail

// Runs `trigger` and works each modal dialog D shown meanwhile with `act` (closed by its frame
// when `act` leaves it open); other dialogs return at once. A message box met meanwhile is
// answered with its first button and its text kept in `boxes` when that is given. Returns how
// often D was shown.
template <class D>
int workDialog(const std::function<void()>& trigger, const std::function<void(D&)>& act, QStringList* boxes = nullptr)
{
    return detail::runDialog<D>(trigger, act, boxes, false);
}

// workDialog, checking that the program holds its modal flag while D is shown and not after.
template <class D>
int answerDialog(const std::function<void()>& trigger, const std::function<void(D&)>& act, QStringList* boxes = nullptr)
{
    return detail::runDialog<D>(trigger, act, boxes, true);
}

} // namespace testsupport
