#pragma once
// Reading a text off a picture of a window: the text as the window draws it (drawn alone in its
// font, or a picture of it from a widget of the same kind) is looked for, by its dark pixels, in
// a part of the picture. A text that is cut, elided, covered or scrolled away is not found.
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace testsupport {

struct TextHit {
    bool found = false;
    QRect where;          // the pattern's dark pixels in the picture
    double mismatch = 1; // share of differing pixels at the best place (0: the same)
};

// Looks for the dark pixels of `pattern` (dark ink on a light ground; a pixel counts as ink
// below the grey `inkBelow`) within `area` of `shot`. Found when at most `tolerance` of the
// pattern's ink pixels differ (pixels inked in the picture but not in the pattern count too).
inline TextHit FindInk(const QImage& shot, QRect area, const QImage& pattern, double tolerance = 0.2,
                       int inkBelow = 150)
{
    TextHit best;
    area &= shot.rect();
    if (area.isEmpty() || pattern.isNull())
        return best;
    const QImage picture = shot.convertToFormat(QImage::Format_ARGB32);
    std::vector<uint8_t> ink(size_t(area.width()) * size_t(area.height()));
    for (int y = 0; y < area.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(area.top() + y));
        for (int x = 0; x < area.width(); ++x)
            ink[size_t(y) * size_t(area.width()) + size_t(x)] = qGray(line[area.left() + x]) < inkBelow ? 1 : 0;
    }
    // The pattern's own box: its inked pixels.
    const QImage t = pattern.convertToFormat(QImage::Format_ARGB32);
    QRect box;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            if (qGray(t.pixel(x, y)) < inkBelow)
                box |= QRect(x, y, 1, 1);
    if (box.isEmpty())
        return best;
    std::vector<uint8_t> mask(size_t(box.width()) * size_t(box.height()));
    int inked = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) {
            const uint8_t v = qGray(t.pixel(box.left() + x, box.top() + y)) < inkBelow ? 1 : 0;
            mask[size_t(y) * size_t(box.width()) + size_t(x)] = v;
            inked += v;
        }
    // Every place of the box in the area, compared pixel by pixel: the sizes are taken once, as
    // the comparison runs some million times for a text looked for on a printed page.
    const int aw = area.width(), ah = area.height(), bw = box.width(), bh = box.height();
    const uint8_t* const inkAt = ink.data();
    const uint8_t* const maskAt = mask.data();
    int bestDiffer = inked + 1;
    for (int y0 = 0; y0 + bh <= ah; ++y0)
        for (int x0 = 0; x0 + bw <= aw; ++x0) {
            int differ = 0;
            for (int y = 0; y < bh && differ < bestDiffer; ++y) {
                const uint8_t* a = inkAt + size_t(y0 + y) * size_t(aw) + size_t(x0);
                const uint8_t* b = maskAt + size_t(y) * size_t(bw);
                for (int x = 0; x < bw; ++x)
                    differ += a[x] != b[x];
            }
            if (differ < bestDiffer) {
                bestDiffer = differ;
                best.where = QRect(area.left() + x0, area.top() + y0, bw, bh);
            }
        }
    best.mismatch = double(std::min(bestDiffer, inked)) / std::max(1, inked);
    best.found = bestDiffer <= int(tolerance * inked);
    return best;
}

// The text drawn alone in `font`, black on white, at the resolution of `like` and `offset` of
// a pixel to the right.
inline QImage TextPicture(const QString& text, const QFont& font, const QImage& like, double offset = 0)
{
    QImage probe(1, 1, QImage::Format_ARGB32);
    probe.setDotsPerMeterX(like.dotsPerMeterX());
    probe.setDotsPerMeterY(like.dotsPerMeterY());
    const QFontMetrics fm(font, &probe);
    QImage t(fm.horizontalAdvance(text) + 8, fm.height() + 2, QImage::Format_ARGB32);
    t.setDotsPerMeterX(like.dotsPerMeterX());
    t.setDotsPerMeterY(like.dotsPerMeterY());
    t.fill(Qt::white);
    QPainter p(&t);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPointF(2 + offset, 1 + fm.ascent()), text);
    return t;
}

// `text` drawn in `font` within `area` of `shot`, at any of four quarter-pixel offsets.
inline TextHit FindText(const QImage& shot, const QRect& area, const QString& text, const QFont& font,
                        double tolerance = 0.2)
{
    TextHit best;
    for (double offset : {0.0, 0.25, 0.5, 0.75}) {
        const TextHit hit = FindInk(shot, area, TextPicture(text, font, shot, offset), tolerance);
        if (hit.mismatch < best.mismatch)
            best = hit;
    }
    return best;
}

} // namespace testsupport
