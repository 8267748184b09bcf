#pragma once
// The chooser dialogs of the main window's audit command answered as a user does: the first
// free group, then every audit file of the folder of `pick`. Message boxes are kept and answered;
// `seen` lists the choosers in the order they came.
#include "alarmaudit/ui/dlgAuditFileSelect.h"
#include "alarmaudit/ui/dlgAuditGroup.h"
#include "common/globals.h"
#include "common/ui/frmMessageBox.h"
#include "platform/ui/dialogs.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>

struct ChooserAnswers {
    QString pick;
    QStringList seen, messages;
    platform::ScopedModalHandler handler{[this](QDialog& d) {
        if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
            messages << box->MessageLabel()->text();
            box->Button(0)->click();
            return 0;
        }
        if (auto* g = dynamic_cast<dlgAuditGroup*>(&d)) {
            seen << QStringLiteral("group");
            int free = 1;
            while (free < kWindowCount && g->IsGreyRow(free))
                ++free;
            g->SpreadAuditList_DblClick(free);
            return g->result();
        }
        if (auto* f = dynamic_cast<dlgAuditFileSelect*>(&d)) {
            seen << QStringLiteral("files");
            f->SetDir1Path(QFileInfo(pick).absolutePath());
            f->ListView1[0]->selectAll();
            f->cmdSelect_Click();
            f->cmdRead_Click();
            return f->result();
        }
        return 0;
    }};
};
