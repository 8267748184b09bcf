// Parses arbitrary text as header and footer codes and renders the tokens on a paper image.
#include "printing/headerfootercodes.h"

#include <QGuiApplication>
#include <cstdlib>

// Font look-ups keep fontconfig's caches for the life of the process: not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char arg0[] = "fuzz";
    static char* argv[] = {arg0, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const HeaderFooterCodes::TokenList t = HeaderFooterCodes::ParseHeaderFooter(text);
    int count = 0;
    for (const auto& tok : t)
        if (!tok.Code.isEmpty())
            ++count;
    if (count > HeaderFooterCodes::kMaxTokens)
        std::abort();
    if (size < 256) {
        static auto img = platform::Printer::ForImage(9, 2, 24);
        HeaderFooterCodes::RenderState s;
        s.uiFontName = QStringLiteral("DejaVu Sans");
        s.printDate = QDateTime(QDate(2024, 5, 31), QTime(10, 0));
        try {
            HeaderFooterCodes::RenderHeaderFooter(*img, t, t, s, 3, 12);
        } catch (const platform::PrinterError&) {
        }
    }
    return 0;
}
