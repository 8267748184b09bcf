#pragma once
// The program's message boxes answered by the test while one of these lives: their texts and
// titles kept, each answered with the button `answer` names for it.
#include "common/ui/frmMessageBox.h"
#include "platform/ui/dialogs.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <functional>

namespace testsupport {

struct MessageBoxes {
    // Every box answered with `button` (0 the first button, 1 the second).
    explicit MessageBoxes(int button = 0) : answer([button](int) { return button; }) {}
    QStringList texts, titles;
    // The button that answers the box of this index (from 0, in the order shown).
    std::function<int(int index)> answer;
    platform::ScopedModalHandler handler{[this](QDialog& d) {
        auto* box = dynamic_cast<frmMessageBox*>(&d);
        if (!box)
            return 0;
        texts << box->MessageLabel()->text();
        titles << box->windowTitle();
        box->Button(answer(int(texts.size()) - 1))->click();
        return 0;
    }};
};

} // namespace testsupport
