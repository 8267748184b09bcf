#pragma once
// The display fields of one audit event: which of the record's detail bytes, values and texts
// an event code fills, and how. Shared by the data-file loader and the audit-file loader.
#include "common/globals.h"

#include <QString>

class clsVDS;
namespace recorder::ztf {
struct AuditRecord;
}

namespace auditrules {

// An event time as the lists show it: the long date pattern, a blank and hh:nn:ss with the
// locale's separators; "" for a time that is not set (0).
QString EventTimeText(double date);
// The settings file name a recorder gives a change: yyyymmddhhnnss of the event time and ".zts".
QString GeneratedSettingsName(double date);
// The record's value field read as a whole number for a code-table lookup (halves to even);
// false when the text is no number or does not fit 32 bits.
bool ValueTextToCode(const QString& text, int32_t& code);

// The audit record of one decoded event, by the rules of its event code. `texts` names the
// before and after values of setting changes.
AuditRecord DecodeAuditRecord(const recorder::ztf::AuditRecord& raw, const clsVDS& texts);

} // namespace auditrules
