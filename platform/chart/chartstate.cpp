/*
 * Turns a chart into a little-endian byte sequence and builds one back from it. Out and In hold
 * matching primitives, and each write function has a read function that takes the same fields in
 * the same order; no field carries a tag, so one change on either side alone shifts everything
 * after it. Saving yields pieces that may still point into the chart's own data. Loading fills a
 * separate chart, signals a bad field by exception to a single catch, and hands the result to the
 * target once the input is used up.
 */
#include "platform/chart/chartstate.h"
#include "platform/bytepieces.h"
#include "platform/chart/chart2d.h"
#include "platform/files.h"
#include "platform/le.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace chart {

using platform::LeStreamReader;
using platform::LeWriter;

namespace {

// Limits that keep a hostile file from sizing allocations: every count is also checked
// against the bytes that are left. The chart's labels and the texts have no limit of their own:
// a window holds as many comments as its files carry and its user drops, with texts as long as
// a file's marker, so the bytes that are left (88 at least for a label) are their only bound and
// every chart written reads back.
constexpr quint32 MaxSeries = 100000;
constexpr quint32 MaxValueLabels = 100000;
// Counts are stored unsigned but handed to the chart as int, so this cap keeps the int(n) casts
// below from changing a value.
constexpr quint32 MaxAny = quint32(std::numeric_limits<int>::max()); // what a chart can count

// Thrown for a field that could be read but holds a value that is not allowed; its text becomes
// the caller's error message.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---------- writing ----------

class Out {
public:
    // The series' values are lent or made as the pieces are read, never copied here.
    platform::PieceWriter pieces;
    // Refers into `pieces`, so small fields written here and blocks lent or made there form one
    // sequence in the order of the calls.
    LeWriter& w = pieces.w;
    void b(bool v) { w.u8(v ? 1 : 0); }
    void i(int v) { w.i32(v); }
    void d(double v) { w.f64(v); }
    void text(const QString& s)
    {
        const QByteArray u = s.toUtf8();
        // The length counts UTF-8 bytes, not characters: a lone "é" is stored as 2 followed by two
        // bytes, and an empty text as the four length bytes alone.
        w.u32(quint32(u.size()));
        w.bytes({reinterpret_cast<const uint8_t*>(u.constData()), std::size_t(u.size())});
    }
    // An invalid colour is stored as 0, the same bits as fully transparent black, so the file does
    // not tell the two apart.
    void color(const QColor& c) { w.u32(c.isValid() ? c.rgba() : 0u); }
    void font(const ChartFont& f)
    {
        text(f.name);
        d(f.size);
        b(f.bold);
        b(f.italic);
    }
    void line(const LineStyle& l)
    {
        i(l.pattern);
        color(l.color);
        i(l.width);
    }
    void symbol(const SymbolStyle& s)
    {
        i(s.shape);
        color(s.color);
        i(s.size);
    }
    // The number is written even when the flag says automatic, so both come back as they were.
    void autoValue(const AutoValue& a)
    {
        d(a.value);
        b(a.automatic);
    }
};

void writeTitle(Out& o, const ChartTitle& t)
{
    o.text(t.text());
    o.font(t.font());
    o.color(t.foreground());
    o.color(t.background());
    o.i(t.borderType());
    o.i(t.borderWidth());
    o.b(t.isShown());
}

void writeAxis(Out& o, const ChartAxis& a)
{
    o.autoValue(a.storedMin());
    o.autoValue(a.storedMax());
    o.autoValue(a.storedLabelSpacing());
    o.autoValue(a.storedTickSpacing());
    o.autoValue(a.storedGridSpacing());
    o.b(a.isReversed());
    o.b(a.isLogarithmic());
    o.b(a.isShown());
    o.b(a.isPercent());
    o.i(a.annotationMethod());
    o.text(a.numberFormat());
    o.i(a.formatKind());
    o.d(a.labelRotation());
    o.font(a.font());
    o.text(a.title());
    o.font(a.titleFont());
    o.i(a.titleRotation());
    o.color(a.lineColor());
    o.i(a.lineWidth());
    o.i(a.tickLength());
    o.i(a.origin());
    o.b(a.gridShown());
    o.line(a.gridLine());
    // Version 1 files lack this byte, which is why readAxis asks for the version before reading
    // it.
    o.b(a.gridDefault());
    o.d(a.polarStart());
    o.b(a.polarClockwise());
    o.w.u32(quint32(a.valueLabels().size()));
    for (const ValueLabel& v : a.valueLabels()) {
        o.d(v.value);
        o.text(v.text);
        o.color(v.color);
    }
}

void writeSeries(Out& o, const ChartSeries& s)
{
    o.i(s.display());
    o.line(s.line());
    o.symbol(s.symbol());
    o.i(s.fillPattern());
    o.color(s.fillColor());
    o.text(s.label());
    o.b(s.implicitX());
    const int n = s.pointCount();
    o.w.u32(quint32(n));
    // The values as the series holds them, or a block at a time from a series that reads its
    // data from a source (never copied whole).
    static_assert(std::endian::native == std::endian::little, "values are written in the host's layout");
    auto bytesOf = [](const double* v, std::size_t k) {
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(v), k * sizeof(double));
    };
    // A lent span is read after this function has returned, so it must point at the series' own
    // storage. This branch relies on yBlock leaving `unused` alone when the series has no source.
    if (!s.ySource()) {
        std::vector<double> unused;
        if (n > 0)
            o.pieces.lend(bytesOf(s.yBlock(0, n, unused), std::size_t(n)));
    } else {
        for (int first = 0; first < n;) {
            // Blocks hold at most 65536 values, 512 KiB: 150000 points become blocks of 65536,
            // 65536 and 18928.
            const int k = std::min(n - first, 1 << 16);
            // `first` and `k` are captured by value because the loop moves on before the block is
            // made. `s` refers to the chart's series itself, not to a local, so it stays usable
            // after the return.
            o.pieces.make(std::size_t(k) * sizeof(double), [&s, first, k](uint8_t* to) {
                std::vector<double> scratch;
                const double* v = s.yBlock(first, k, scratch);
                std::memcpy(to, v, std::size_t(k) * sizeof(double));
            });
            first += k;
        }
    }
    // The x values carry no count of their own. The reader takes as many as there are points, so
    // xValues() has to hold exactly pointCount() numbers.
    if (!s.implicitX())
        o.pieces.lend(bytesOf(s.xValues().data(), s.xValues().size()));
    o.w.u32(quint32(s.pointStyles().size()));
    // readSeries refuses point numbers that do not rise, so this container has to be walked in
    // ascending order of its keys.
    for (const auto& [p, st] : s.pointStyles()) {
        o.i(p);
        o.symbol(st.symbol);
        o.i(st.fillPattern);
        o.color(st.lineColor);
    }
}

void writeLabel(Out& o, const ChartLabel& l)
{
    o.text(l.name());
    o.text(l.text());
    o.i(l.anchor());
    o.i(l.rotation());
    o.i(l.attachMethod());
    o.i(l.attachPixel().x());
    o.i(l.attachPixel().y());
    o.d(l.attachDataX());
    o.d(l.attachDataY());
    o.i(l.attachSeries());
    o.i(l.attachPoint());
    o.i(l.offset());
    o.b(l.isConnected());
    o.i(l.borderType());
    o.i(l.borderWidth());
    o.font(l.font());
    o.color(l.foreground());
    o.color(l.background());
    o.b(l.isShown());
}

// ---------- reading ----------

class In {
public:
    In(platform::ByteSource& source, std::size_t size) : r(source, size) {}
    LeStreamReader r;
    bool b()
    {
        const uint8_t v = r.u8();
        // Out::b writes nothing but 0 and 1, so another byte means damage or a read that is out of
        // step with the layout.
        if (v > 1)
            throw Bad("a switch is neither on nor off");
        return v == 1;
    }
    // Both bounds are inclusive. `what` names the field in the message, as in "out-of-range line
    // width".
    int i(int lo, int hi, const char* what)
    {
        const int v = r.i32();
        if (v < lo || v > hi)
            throw Bad(std::string("out-of-range ") + what);
        return v;
    }
    double d(const char* what) // a finite number
    {
        const double v = r.f64();
        // Refuses the infinities as well as NaN; fields where an infinity may stand go through
        // value() or autoValue() instead.
        if (!std::isfinite(v))
            throw Bad(std::string("not a number: ") + what);
        return v;
    }
    double value() // a data value: any number or the hole; NaN is refused
    {
        const double v = r.f64();
        // NaN is the one value that differs from itself, so infinities pass here.
        if (v != v)
            throw Bad("a data value is not a number");
        return v;
    }
    // n data values at once, as value() reads them one by one.
    void values(double* to, std::size_t n)
    {
        static_assert(std::endian::native == std::endian::little, "values are read in the host's layout");
        r.into(reinterpret_cast<uint8_t*>(to), n * sizeof(double));
        // The check comes after the whole block is in place, so on a throw `to` already holds the
        // refused data. The callers' buffers are local and go away with the exception.
        for (std::size_t k = 0; k < n; ++k)
            if (to[k] != to[k])
                throw Bad("a data value is not a number");
    }
    // n data values read and checked, not kept.
    void skipValues(std::size_t n)
    {
        // The buffer is at most 32768 values however many are skipped: 70000 are read as 32768,
        // 32768 and 4464. With n at 0 the buffer is empty and the loop does not run.
        std::vector<double> block(std::min<std::size_t>(n, 1 << 15));
        for (std::size_t at = 0; at < n;) {
            const std::size_t k = std::min(n - at, block.size());
            values(block.data(), k);
            at += k;
        }
    }
    // Reads a count and refuses it unless that many entries, at their smallest, fit in the bytes
    // left. Dividing the remainder avoids a product that could overflow: with 100 bytes left and
    // 16 per entry, 100 / 16 allows 6 and refuses 7. `minBytesEach` must not exceed the true
    // minimum, or valid files would be refused.
    quint32 count(quint32 max, std::size_t minBytesEach, const char* what)
    {
        const quint32 n = r.u32();
        if (n > max || (minBytesEach && n > r.remaining() / minBytesEach))
            throw Bad(std::string("impossible count of ") + what);
        return n;
    }
    QString text()
    {
        const quint32 n = count(MaxAny, 1, "text bytes");
        const std::vector<uint8_t> u = r.bytes(n);
        // Malformed UTF-8 is not an error here: fromUtf8 puts replacement characters in its place.
        return QString::fromUtf8(reinterpret_cast<const char*>(u.data()), qsizetype(u.size()));
    }
    // Any 32 bits make a colour, so there is nothing to check.
    QColor color() { return QColor::fromRgba(r.u32()); }
    ChartFont font()
    {
        ChartFont f;
        f.name = text();
        f.size = d("font size");
        // Zero and negative sizes are refused; exactly 1000 still passes.
        if (f.size <= 0 || f.size > 1000)
            throw Bad("out-of-range font size");
        f.bold = b();
        f.italic = b();
        return f;
    }
    LineStyle line()
    {
        LineStyle l;
        // The range is given by its first and last enumerators, so a pattern numbered beyond
        // LineDashDotDot would be refused until this bound moves too.
        l.pattern = i(LineNone, LineDashDotDot, "line pattern");
        l.color = color();
        l.width = i(0, 100, "line width");
        return l;
    }
    SymbolStyle symbol()
    {
        SymbolStyle s;
        s.shape = i(SymbolNone, SymbolPicture, "symbol shape");
        s.color = color();
        s.size = i(0, 500, "symbol size");
        return s;
    }
    AutoValue autoValue(const char* what)
    {
        AutoValue a;
        // Read without d(), which would refuse an infinite limit or spacing; only NaN is turned
        // away.
        a.value = r.f64();
        if (a.value != a.value)
            throw Bad(std::string("not a number: ") + what);
        a.automatic = b();
        return a;
    }
};

void readTitle(In& in, ChartTitle& t)
{
    t.setText(in.text());
    t.setFont(in.font());
    t.setForeground(in.color());
    t.setBackground(in.color());
    t.setBorderType(in.i(0, 100, "border type"));
    t.setBorderWidth(in.i(0, 100, "border width"));
    t.setShown(in.b());
}

void readAxis(In& in, ChartAxis& a, quint16 version)
{
    // Declarators in one declaration are initialised from left to right, so these reads follow the
    // file's order. As arguments of a single call their order would be unspecified.
    const AutoValue mn = in.autoValue("axis minimum"), mx = in.autoValue("axis maximum");
    const AutoValue lab = in.autoValue("label spacing"), tick = in.autoValue("tick spacing"),
                    grid = in.autoValue("grid spacing");
    a.setStored(mn, mx, lab, tick, grid);
    a.setReversed(in.b());
    a.setLogarithmic(in.b());
    a.setShown(in.b());
    a.setPercent(in.b());
    a.setAnnotationMethod(in.i(0, 3, "annotation method"));
    a.setNumberFormat(in.text());
    a.setFormatKind(in.i(-1000, 1000, "format kind"));
    a.setLabelRotation(in.d("label rotation"));
    a.setFont(in.font());
    a.setTitle(in.text());
    a.setTitleFont(in.font());
    a.setTitleRotation(in.i(0, 3, "title rotation"));
    a.setLineColor(in.color());
    a.setLineWidth(in.i(0, 100, "axis line width"));
    a.setTickLength(in.i(0, 100, "tick length"));
    a.setOrigin(in.i(0, 3, "origin"));
    a.setGridShown(in.b());
    a.setGridLine(in.line());
    // For a version 1 file the flag stays as the fresh axis and the setters above left it.
    if (version >= 2)
        a.setGridDefault(in.b());
    a.setPolarStart(in.d("polar start"));
    a.setPolarClockwise(in.b());
    const quint32 n = in.count(MaxValueLabels, 16, "value labels");
    std::vector<ValueLabel> labels;
    // Reserving ahead of the first label is bounded: count() has already matched n against the cap
    // and 16 bytes each, made of 8 for the position, 4 for the text's length and 4 for the colour.
    labels.reserve(n);
    for (quint32 k = 0; k < n; ++k) {
        ValueLabel v;
        v.value = in.d("value label position");
        v.text = in.text();
        v.color = in.color();
        labels.push_back(v);
    }
    a.setValueLabels(std::move(labels));
}

// `skipped`: the series' points are read and checked, not kept; it is left without points and
// `skipped` says how many it held and whether one had a style of its own.
void readSeries(In& in, ChartSeries& s, SkippedSeries* skipped = nullptr)
{
    s.setDisplay(in.i(Show, Exclude, "display state"));
    s.setLine(in.line());
    s.setSymbol(in.symbol());
    s.setFillPattern(in.i(1, 17, "fill pattern"));
    s.setFillColor(in.color());
    s.setLabel(in.text());
    const bool implicit = in.b();
    // A point takes 8 bytes for its y, and 8 more when the x values are stored too.
    const quint32 n = in.count(MaxAny, implicit ? 8 : 16, "points");
    s.setImplicitX(implicit);
    // A skipped series keeps this zero, since only the other branch below gives it points.
    s.setPointCount(0);
    if (skipped) {
        // The y values and then the x values lie back to back, so one pass covers both: 3 points
        // with stored x are 6 values, 48 bytes.
        in.skipValues(implicit ? n : 2 * std::size_t(n));
        skipped->points = int(n);
    } else {
        // Both arrays are read and checked in full before either goes to the series.
        std::vector<double> ys(n), xs;
        in.values(ys.data(), n);
        if (!implicit) {
            xs.resize(n);
            in.values(xs.data(), n);
        }
        s.setYValues(ys.data(), int(n));
        if (!implicit)
            s.setXValues(xs.data(), int(n));
    }
    // There can be no more styles than points, and each takes 24 bytes: 4 for the number, 12 for
    // the symbol, 4 for the fill and 4 for the colour. Without points the loop below does not run,
    // so its range of 1 to n is never empty.
    const quint32 styles = in.count(n, 24, "point styles");
    int last = 0;
    for (quint32 k = 0; k < styles; ++k) {
        const int p = in.i(1, int(n), "styled point");
        // Point numbers start at 1, so the initial 0 lets any first one through. Equal numbers are
        // refused as well: 2, 5, 5 fails at the third.
        if (p <= last)
            throw Bad("point styles out of order");
        last = p;
        PointStyle st;
        st.symbol = in.symbol();
        st.fillPattern = in.i(1, 17, "point fill pattern");
        st.lineColor = in.color();
        // A skipped series still has its styles read and checked, because the next series starts
        // right after them.
        if (skipped)
            skipped->styled = true;
        else
            s.setPointStyle(p, st);
    }
}

void readLabel(In& in, ChartLabel& l)
{
    l.setName(in.text());
    l.setText(in.text());
    l.setAnchor(in.i(0, 4096, "label anchor"));
    l.setRotation(in.i(0, 3, "label rotation"));
    l.setAttachMethod(in.i(AttachPixel, AttachDataIndex, "attach method"));
    // The two coordinates are read into locals first, since the order in which QPoint's arguments
    // are evaluated is unspecified.
    const int ax = in.i(-1000000, 1000000, "label pixel");
    const int ay = in.i(-1000000, 1000000, "label pixel");
    l.setAttachPixel(QPoint(ax, ay));
    l.setAttachDataX(in.value());
    l.setAttachDataY(in.value());
    // The bound is the general limit on series, not the number this chart holds, so that number is
    // not compared here.
    l.setAttachSeries(in.i(0, int(MaxSeries), "label series"));
    l.setAttachPoint(in.i(0, std::numeric_limits<int>::max(), "label point"));
    l.setOffset(in.i(-10000, 10000, "label offset"));
    l.setConnected(in.b());
    l.setBorderType(in.i(0, 100, "label border type"));
    l.setBorderWidth(in.i(0, 100, "label border width"));
    l.setFont(in.font());
    l.setForeground(in.color());
    l.setBackground(in.color());
    l.setShown(in.b());
}

} // namespace

// bytes() gathers the pieces before this returns, so unlike with chartStatePieces the chart is
// needed only during the call.
QByteArray saveChartState(const Chart2D& c) { return chartStatePieces(c).bytes(); }

// Writes the newest version whatever the chart came from. A field added here needs a higher
// StateVersion and a matching version test on the reading side, or older files would be read out
// of step.
platform::PieceWriter chartStatePieces(const Chart2D& c)
{
    Out o;
    o.w.u32(StateMagic);
    o.w.u16(StateVersion);
    o.i(c.chartType());
    o.i(int(c.dataLayout()));
    o.b(c.isSwapped());
    o.i(c.borderWidth());
    for (Side s : {Side::Top, Side::Bottom, Side::Left, Side::Right}) {
        // An automatic inset is written as 0 rather than left out, so each side takes five bytes
        // and the reader need not branch to stay in step.
        o.b(c.plotInsetAutomatic(s));
        o.i(c.plotInsetAutomatic(s) ? 0 : c.storedPlotInset(s)); // no layout: saving needs no fonts
    }
    o.color(c.controlBackground());
    o.color(c.chartAreaBackground());
    o.color(c.chartAreaForeground());
    o.color(c.plotBackground());
    o.b(c.isVisible());
    writeTitle(o, c.header());
    writeTitle(o, c.footer());
    const ChartLegend& lg = c.legend();
    o.b(lg.isShown());
    o.text(lg.text());
    o.i(lg.anchor());
    o.i(lg.orientation());
    o.i(lg.borderType());
    o.i(lg.borderWidth());
    o.color(lg.foreground());
    o.color(lg.background());
    o.font(lg.font());
    for (AxisId a : {AxisId::X, AxisId::Y, AxisId::Y2})
        writeAxis(o, c.axis(a));
    o.w.u32(quint32(c.seriesCount()));
    for (int s = 1; s <= c.seriesCount(); ++s)
        writeSeries(o, c.series(s));
    Chart2D& m = const_cast<Chart2D&>(c); // markers are read only here
    // Both markers are dereferenced without a test, so a chart must have them under these names.
    for (const char* name : {"X", "Y"}) {
        const ChartMarker& mk = *m.marker(QLatin1String(name));
        o.d(mk.value());
        o.b(mk.isShown());
        o.line(mk.line());
        o.i(mk.attachMethod());
    }
    o.w.u32(quint32(c.labelCount()));
    // The labels are fetched through `m` too; writeLabel takes each by const reference and changes
    // nothing.
    for (int i = 1; i <= c.labelCount(); ++i)
        writeLabel(o, m.label(i));
    o.w.u32(quint32(c.actionMaps().size()));
    for (const ActionMap& a : c.actionMaps()) {
        o.i(a.message);
        o.i(a.modifier);
        o.i(a.key);
        o.i(a.action);
    }
    o.i(c.view3D().depth);
    o.i(c.view3D().elevation);
    o.i(c.view3D().rotation);
    o.text(c.backgroundImage().path);
    o.i(c.backgroundImage().layout);
    o.b(c.backgroundImage().shown);
    o.i(c.barOverlap());
    o.i(c.barWidth());
    // The lines across the plot, by series number.
    std::vector<int> across;
    // Walking the series by number gives the rising order the reader demands: with series 2 and 5
    // marked, the count 2 is followed by 2 and 5. Kept apart from writeSeries, the flag leaves a
    // series' layout the same in every version.
    for (int s = 1; s <= c.seriesCount(); ++s)
        if (c.series(s).acrossPlot())
            across.push_back(s);
    o.w.u32(quint32(across.size()));
    for (int s : across)
        o.i(s);
    // The explicit move is needed because `pieces` is a member of a local, which a plain return
    // would copy, not move.
    return std::move(o.pieces);
}

bool loadChartState(Chart2D& target, const QByteArray& bytes, QString* error)
{
    // The source spans the caller's bytes, which stay in place until the nested call returns.
    platform::SpanSource source({reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
    return loadChartState(target, source, std::size_t(bytes.size()), error);
}

bool loadChartState(Chart2D& target, platform::ByteSource& source, std::size_t size, QString* error)
{
    std::vector<SkippedSeries> none;
    // The empty function tests as false below, so every series keeps its points and `none` stays
    // empty.
    return loadChartState(target, source, size, {}, none, error);
}

bool loadChartState(Chart2D& target, platform::ByteSource& source, std::size_t size,
                    const std::function<bool(int chartType, int series)>& skip, std::vector<SkippedSeries>& skipped,
                    QString* error)
{
    // Cleared here and again on failure, so entries from an earlier call or from a half-read file
    // do not reach the caller.
    skipped.clear();
    // Everything is read into a fresh chart first; the target changes only when all is valid.
    Chart2D c;
    try {
        In in(source, size);
        if (in.r.u32() != StateMagic)
            throw Bad("not a chart state file");
        const quint16 version = in.r.u16();
        // Older versions from 1 up are accepted; a newer one is refused before any field whose
        // layout might differ is read.
        if (version == 0 || version > StateVersion)
            throw Bad("chart state of an unknown version");
        const int type = in.i(Plot, Polar, "chart type");
        // The range alone is not enough: only these four types pass, whatever other numbers lie
        // between Plot and Polar.
        if (type != Plot && type != Bar && type != StackingBar && type != Polar)
            throw Bad("out-of-range chart type");
        c.setChartType(type);
        c.setDataLayout(DataLayout(in.i(0, 1, "data layout")));
        c.setSwapped(in.b());
        c.setBorderWidth(in.i(0, 100, "border width"));
        for (Side s : {Side::Top, Side::Bottom, Side::Left, Side::Right}) {
            const bool automatic = in.b();
            // The number is read for an automatic side too, to stay in step, and is then dropped.
            const int v = in.i(0, 100000, "plot inset");
            if (!automatic)
                c.setPlotInset(s, v);
        }
        c.setControlBackground(in.color());
        c.setChartAreaBackground(in.color());
        c.setChartAreaForeground(in.color());
        c.setPlotBackground(in.color());
        c.setVisible(in.b());
        readTitle(in, c.header());
        readTitle(in, c.footer());
        ChartLegend& lg = c.legend();
        lg.setShown(in.b());
        lg.setText(in.text());
        lg.setAnchor(in.i(0, 4096, "legend anchor"));
        lg.setOrientation(in.i(0, 2, "legend orientation"));
        lg.setBorderType(in.i(0, 100, "legend border type"));
        lg.setBorderWidth(in.i(0, 100, "legend border width"));
        lg.setForeground(in.color());
        lg.setBackground(in.color());
        lg.setFont(in.font());
        for (AxisId a : {AxisId::X, AxisId::Y, AxisId::Y2})
            readAxis(in, c.axis(a), version);
        const quint32 n = in.count(MaxSeries, 49, "series"); // 49 bytes: the smallest series
        // The series must exist before the loop, which fills them in place by number from 1.
        c.setSeriesCount(int(n));
        for (quint32 s = 1; s <= n; ++s) {
            // `skip` is asked once for each series, in rising order, after the chart type is
            // known. A std::exception thrown from it ends the load like a bad field.
            if (skip && skip(type, int(s))) {
                // The entry goes in first and readSeries completes it through the pointer, which
                // stays valid because nothing is added to the list during that call.
                skipped.push_back({int(s), 0, false});
                readSeries(in, c.series(int(s)), &skipped.back());
            } else {
                readSeries(in, c.series(int(s)));
            }
        }
        for (const char* name : {"X", "Y"}) {
            ChartMarker& mk = *c.marker(QLatin1String(name));
            mk.setValue(in.value());
            mk.setShown(in.b());
            mk.setLine(in.line());
            mk.setAttachMethod(in.i(0, 10, "marker attachment"));
        }
        const quint32 labels = in.count(MaxAny, 88, "labels"); // 88 bytes: the smallest label
        // Labels are added one at a time as they are read, so their order in the file becomes the
        // order of the calls to addLabel().
        for (quint32 k = 0; k < labels; ++k)
            readLabel(in, c.addLabel());
        const quint32 maps = in.count(10000, 16, "action maps");
        for (quint32 k = 0; k < maps; ++k) {
            const int msg = in.i(0, 0xFFFF, "action message");
            const int mod = in.i(0, 0xFFFF, "action modifier");
            const int key = in.i(0, 0xFFFF, "action key");
            // Only one read stands among the arguments, so their unspecified order cannot disturb
            // the sequence.
            c.addActionMap(msg, mod, key, in.i(1, 12, "action code"));
        }
        View3D v;
        v.depth = in.i(0, 100, "3-D depth");
        v.elevation = in.i(-360, 360, "3-D elevation");
        v.rotation = in.i(-360, 360, "3-D rotation");
        c.setView3D(v);
        BackgroundImage bg;
        bg.path = in.text();
        bg.layout = in.i(0, 100, "image layout");
        bg.shown = in.b();
        c.setBackgroundImage(bg);
        // An older file ends before these fields, and the bar settings keep the fresh chart's
        // values.
        if (version >= 3) {
            c.setBarOverlap(in.i(-100, 100, "bar overlap"));
            c.setBarWidth(in.i(1, 100, "bar width"));
        }
        if (version >= 4) {
            const quint32 across = in.count(n, 4, "lines across the plot");
            int last = 0;
            for (quint32 k = 0; k < across; ++k) {
                // The lower bound makes the numbers rise without repeats. Once `last` equals n the
                // range is empty and any further entry is refused.
                const int s = in.i(last + 1, int(n), "line across the plot");
                c.series(s).setAcrossPlot(true);
                last = s;
            }
        }
        // Leftover bytes mean that the size or the layout does not match, so the state is refused
        // even though each field was valid.
        if (in.r.remaining() != 0)
            throw Bad("bytes after the end of the chart state");
    } catch (const std::exception& e) { // a short read or a bad field
        // The message is optional, and on success `error` is left untouched.
        if (error)
            *error = QString::fromStdString(e.what());
        skipped.clear();
        return false;
    }
    // The first change to the target. It stands outside the try, so an exception from adoptState
    // would reach the caller instead of becoming false.
    target.adoptState(c);
    return true;
}

bool saveChartStateFile(const Chart2D& c, const QString& path, QString* error)
{
    // The whole state is in memory as one array before the file is written.
    return platform::writeFileAtomic(path, saveChartState(c), error);
}

bool loadChartStateFile(Chart2D& c, const QString& path, QString* error)
{
    const auto bytes = platform::readWholeFile(path);
    // Only a failed read is reported here; content that is no valid state gets its message from
    // loadChartState. Either way `c` stays as it was.
    if (!bytes) {
        if (error)
            *error = QStringLiteral("the file cannot be read");
        return false;
    }
    return loadChartState(c, *bytes, error);
}

} // namespace chart
