#include "alarmaudit/ui/auditloadhost.h"

#include "common/ui/messagebox.h"
#include "platform/seams.h"

#include <QApplication>
#include <QCursor>
#include <utility>

ScreenAuditLoadHost::ScreenAuditLoadHost(std::function<bool()> ending) : ending_(std::move(ending)) {}

ScreenAuditLoadHost::~ScreenAuditLoadHost()
{
    while (waits_ > 0)
        SetDefaultPointer();
}

void ScreenAuditLoadHost::SetWaitPointer()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++waits_;
}

void ScreenAuditLoadHost::SetDefaultPointer()
{
    if (waits_ == 0)
        return;
    --waits_;
    QApplication::restoreOverrideCursor();
}

// Through the program's one pump, as every load lets events run.
void ScreenAuditLoadHost::PumpEvents() { platform::EventPump().pump(); }

bool ScreenAuditLoadHost::Abandoned() const { return ending_ && ending_(); }

void ScreenAuditLoadHost::ShowMessage(int kind, const QString& text)
{
    // A program that ends meanwhile shows no further box of the load: nobody waits for it.
    if (Abandoned())
        return;
    // The message box shows the arrow itself while it is open.
    Message::ShowMessage(kind, text, QString());
}
