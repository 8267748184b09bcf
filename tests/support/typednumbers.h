#pragma once
// The texts the number tests type in every session (C, English, German, Japanese), and what the
// session reads each of them as.
#include "platform/typednumber.h"

#include <QString>
#include <optional>

namespace testsupport {

inline constexpr int kTypedCount = 8;
inline constexpr const char* kTypedNumbers[kTypedCount] = {"150.5", "150,5", "-50.5", "1.234,5",
                                                           "1,234.5", "1e3", "0.500", "0,500"};

// Whether the session writes a decimal comma (German) rather than a point (C, English, Japanese).
inline bool commaSession() { return platform::TypedNumberSession().decimalPoint() == QStringLiteral(","); }

// What the session reads kTypedNumbers[i] as; nothing for a text it refuses as no number.
inline std::optional<double> sessionReads(int i)
{
    // A first group of "0" is no thousands group: "0.500" is the plain form in a comma session,
    // "0,500" reads in neither form in a point one.
    static const std::optional<double> point[kTypedCount] = {150.5, std::nullopt, -50.5, std::nullopt,
                                                             1234.5, 1000, 0.5, std::nullopt};
    static const std::optional<double> comma[kTypedCount] = {150.5, 150.5, -50.5, 1234.5, std::nullopt, 1000, 0.5, 0.5};
    return (commaSession() ? comma : point)[i];
}

} // namespace testsupport
