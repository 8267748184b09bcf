#pragma once
// The audit-file loader's screen in the running program: the wait pointer, the event pump
// between files and the program's message box.
#include "alarmaudit/auditfileloader.h"

class ScreenAuditLoadHost : public auditfiles::AuditLoadHost {
public:
    ~ScreenAuditLoadHost() override;
    void SetWaitPointer() override;
    void SetDefaultPointer() override;
    void PumpEvents() override;
    void ShowMessage(int kind, const QString& text) override;

private:
    int waits_ = 0;
};
