#pragma once
// Printed pages looked at as pictures: a page rendered by pdftoppm, in grey levels, with its
// horizontal rules (and how dark their ink is) and the box of everything drawn on it, so a test
// can tell a grey rule from a black one and paper from ink at the sheet's edges.
#include "tests/support/testutil.h"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <vector>

namespace testsupport {

// Text ink is dark; a rule may be a hairline that the renderer greys.
inline bool darkInk(int grey) { return grey < 160; }
inline bool drawnInk(int grey) { return grey < 230; }

// A page in grey levels, one byte a pixel.
struct PagePicture {
    QImage grey;
    int width() const { return grey.width(); }
    int height() const { return grey.height(); }
    int at(int x, int y) const { return grey.constScanLine(y)[x]; }
    bool isNull() const { return grey.isNull(); }
};

inline PagePicture pagePicture(const QString& pdf, int page, int dpi)
{
    return {testutil::pdfPage(pdf, page, dpi).convertToFormat(QImage::Format_Grayscale8)};
}

struct PageRule {
    int y0 = 0, y1 = 0; // rows of the rule
    int x0 = 0, x1 = 0; // its ends
    int ink = 255;      // the mean, along the rule, of its darkest pixel across it (0 black)
};

// Rows holding a drawn run at least `share` of the page wide (a quarter unless told), joined
// into rules.
inline std::vector<PageRule> horizontalRules(const PagePicture& page, double share = 0.25)
{
    // Every pixel of a page is looked at: the sizes are taken once.
    const int width = page.width(), height = page.height();
    std::vector<PageRule> rules;
    for (int y = 0; y < height; ++y) {
        const uchar* row = page.grey.constScanLine(y);
        int best = 0, bestA = 0, run = 0;
        for (int x = 0; x < width; ++x) {
            run = drawnInk(row[x]) ? run + 1 : 0;
            if (run > best) {
                best = run;
                bestA = x - run + 1;
            }
        }
        if (best < width * share)
            continue;
        if (!rules.empty() && rules.back().y1 == y - 1) {
            rules.back().y1 = y;
            rules.back().x0 = std::min(rules.back().x0, bestA);
            rules.back().x1 = std::max(rules.back().x1, bestA + best - 1);
        } else {
            rules.push_back({y, y, bestA, bestA + best - 1});
        }
    }
    for (PageRule& r : rules) {
        long sum = 0;
        for (int x = r.x0; x <= r.x1; ++x) {
            int darkest = 255;
            for (int y = r.y0; y <= r.y1; ++y)
                darkest = std::min(darkest, page.at(x, y));
            sum += darkest;
        }
        r.ink = int(sum / std::max(1, r.x1 - r.x0 + 1));
    }
    return rules;
}

// The box of every drawn pixel; empty on a blank page.
inline QRect inkBox(const PagePicture& page)
{
    const int width = page.width(), height = page.height();
    int left = width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uchar* row = page.grey.constScanLine(y);
        int first = -1, last = -1;
        for (int x = 0; x < width; ++x)
            if (drawnInk(row[x])) {
                first = x;
                break;
            }
        if (first < 0)
            continue;
        for (int x = width - 1; x >= first; --x)
            if (drawnInk(row[x])) {
                last = x;
                break;
            }
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0)
            top = y;
        bottom = y;
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Millimetres of clear paper between the ink and each edge of the sheet (left, top, right,
// bottom); a blank page has clear paper all over.
struct ClearPaper {
    double left = 0, top = 0, right = 0, bottom = 0;
    double least() const { return std::min({left, top, right, bottom}); }
};
inline ClearPaper clearPaper(const PagePicture& page, int dpi)
{
    const QRect ink = inkBox(page);
    const double mm = 25.4 / dpi;
    if (ink.isNull())
        return {page.width() * mm, page.height() * mm, page.width() * mm, page.height() * mm};
    return {ink.left() * mm, ink.top() * mm, (page.width() - 1 - ink.right()) * mm, (page.height() - 1 - ink.bottom()) * mm};
}

} // namespace testsupport
