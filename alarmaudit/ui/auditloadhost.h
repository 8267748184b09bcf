#pragma once
// The audit-file loader's screen in the running program: the wait pointer, the event pump
// during the load and the program's message box.
#include "alarmaudit/auditfileloader.h"

#include <functional>

class ScreenAuditLoadHost : public auditfiles::AuditLoadHost {
public:
    // `ending`, when given, answers after each pump whether the program is ending meanwhile.
    explicit ScreenAuditLoadHost(std::function<bool()> ending = {});
    ~ScreenAuditLoadHost() override;
    void SetWaitPointer() override;
    void SetDefaultPointer() override;
    void PumpEvents() override;
    bool Abandoned() const override;
    void ShowMessage(int kind, const QString& text) override;

private:
    std::function<bool()> ending_;
    int waits_ = 0;
};
