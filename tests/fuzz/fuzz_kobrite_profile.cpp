// The launcher's settings reader over any bytes: the INI layer, every value form and a write-back.
#include "launcher/core/profile.h"
#include "launcher/core/valueforms.h"

#include <cstddef>
#include <cstdint>

// Each section's values are read through every parser, and font and caption texts are written back
// in formatted form. The profile is then serialised and loaded into a second one, whose font texts
// must match the first's.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kobrite;
    ProfileFile p;
    p.loadBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString sections[] = {QStringLiteral("MainWindow"), QStringLiteral("Settings"),
                                QStringLiteral("ColorButton0"), QStringLiteral("ImageButton0"),
                                QStringLiteral("Static0")};
    // Most results are dropped, because the parsers only have to cope with the text.
    for (const QString& s : sections) {
        (void)p.GetProfileInt(s, QStringLiteral("Width"), 640);
        (void)formatColor(COLORREF(p.GetProfileInt(s, QStringLiteral("BGColor"), 0xC0C0C0)));
        (void)parseCaption(p.GetProfileString(s, QStringLiteral("Caption"), QString()));
        (void)parseRect(p.GetProfileString(s, QStringLiteral("Rect"), QString()));
        (void)parsePosition(p.GetProfileString(s, QStringLiteral("Position"), QString()));
        // A font text that does not parse is left as it was read, so the comparison at the end
        // covers both reformatted and raw texts.
        if (auto lf = parseLogFont(p.GetProfileString(s, QStringLiteral("LogFont"), QString()), LOGFONT{})) {
            lf->lfFaceName = cutFaceName(p.GetProfileString(s, QStringLiteral("FaceName"), QString()));
            p.WriteProfileString(s, QStringLiteral("LogFont"), formatLogFont(*lf));
        }
        p.WriteProfileString(s, QStringLiteral("Caption"),
                             formatCaption(p.GetProfileString(s, QStringLiteral("Caption"), QString())));
        p.WriteProfileString(s, QStringLiteral("ImageLeft"), QString());
    }
    // What is written reads back to the same values.
    ProfileFile q;
    // The second profile sees only the serialised bytes, so a value that the writer and the loader
    // treat differently shows up below.
    q.loadBytes(p.toBytes());
    // Only LogFont is compared; a mismatch traps, which the fuzzer records as a crash.
    for (const QString& s : sections)
        if (q.GetProfileString(s, QStringLiteral("LogFont"), QString())
            != p.GetProfileString(s, QStringLiteral("LogFont"), QString()))
            __builtin_trap();
    return 0;
}
