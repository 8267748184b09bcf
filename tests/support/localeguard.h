#pragma once
// Locale helpers for the tests that read or write numbers: the recorder's number surroundings
// with another decimal separator, for one scope.
#include "recorder/recorderenv.h"

#include <QChar>

namespace testsupport {

// The default recorder locale with the decimal separator `sep`.
inline recorder::RecorderLocale localeWithDecimalSep(QChar sep)
{
    recorder::RecorderLocale l;
    l.decimalSep = sep;
    return l;
}

// The recorder locale with the decimal separator `sep` until the end of the scope, then the
// default again.
struct DecimalSepScope {
    explicit DecimalSepScope(QChar sep) { recorder::setLocale(localeWithDecimalSep(sep)); }
    ~DecimalSepScope() { recorder::setLocale(recorder::RecorderLocale()); }
    DecimalSepScope(const DecimalSepScope&) = delete;
    DecimalSepScope& operator=(const DecimalSepScope&) = delete;
};

} // namespace testsupport
