#include "platform/printer/papers.h"

namespace platform {
namespace {
struct Entry {
    int code;
    QPageSize::PageSizeId id;
};
// The B sizes of these printers are the JIS ones.
constexpr Entry kPapers[] = {
    {PaperLetter, QPageSize::Letter}, {PaperTabloid, QPageSize::Tabloid}, {PaperLegal, QPageSize::Legal},
    {PaperA3, QPageSize::A3},         {PaperA4, QPageSize::A4},           {PaperA5, QPageSize::A5},
    {PaperB4, QPageSize::JisB4},      {PaperB5, QPageSize::JisB5},        {PaperEnvelope10, QPageSize::Comm10E},
    {PaperEnvelopeDL, QPageSize::DLE},
};
} // namespace

QPageSize pageSizeOfCode(int code)
{
    for (const Entry& e : kPapers)
        if (e.code == code)
            return QPageSize(e.id);
    return QPageSize();
}

int codeOfPageSize(const QPageSize& size)
{
    if (!size.isValid())
        return 0;
    for (const Entry& e : kPapers)
        if (e.id == size.id())
            return e.code;
    return 0;
}

} // namespace platform
