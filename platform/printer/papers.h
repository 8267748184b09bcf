#pragma once
// The printer's paper-size codes (1 Letter, 3 Tabloid, 5 Legal, 8 A3, 9 A4, 11 A5, 12 JIS B4,
// 13 JIS B5, and a few envelopes a printer may report) and the page sizes they stand for.
#include <QPageSize>

namespace platform {

enum PaperCode : int {
    PaperLetter = 1, PaperTabloid = 3, PaperLegal = 5, PaperA3 = 8, PaperA4 = 9, PaperA5 = 11,
    PaperB4 = 12, PaperB5 = 13, PaperEnvelope10 = 20, PaperEnvelopeDL = 27,
};

// The page size of a code; an unknown code gives an invalid QPageSize.
QPageSize pageSizeOfCode(int code);
// The code of a page size; 0 when it has none.
int codeOfPageSize(const QPageSize& size);

} // namespace platform
