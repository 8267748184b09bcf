// The floor of bench_startup: a plain Qt program that does what any viewer must do to show a
// ZTF data file and nothing more. It reads the file, takes the mask off, finds the data records
// from the header's sizes and counts, decodes every sample of every channel (fixed point with the
// channel's decimals; status codes are no values), reduces each channel to a minimum and a
// maximum a pixel column, and paints each column's run from the one to the other into a picture
// shown in a top-level window, each step the quick way a lean viewer would take. Its first paint
// is told through TERVO_TREND_DRAWN_FD as the program tells its own.
//
//   bench_startup_bare FILE WIDTH HEIGHT MASK_MULTIPLIER
#include <QApplication>
#include <QImage>
#include <QFile>
#include <QPainter>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <unistd.h>
#include <vector>

namespace {

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
int16_t le16(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

// Each channel's minimum and maximum a pixel column (NaN-free: empty columns keep min > max).
struct Envelope {
    int channels = 0, columns = 0;
    std::vector<float> lo, hi; // [channel * columns + column]
    float min = std::numeric_limits<float>::max(), max = std::numeric_limits<float>::lowest();
};

bool readFile(const char* path, int columns, int multiplier, Envelope& out)
{
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    const qsizetype len = bytes.size();
    if (len < 48)
        return false;
    auto* b = reinterpret_cast<uint8_t*>(bytes.data());
    // The mask: every byte from offset 12 XORed with (offset * M + key) mod 256, which repeats
    // every 256 bytes: whole 256-byte blocks are XORed eight bytes at a time.
    const uint8_t key = b[8];
    alignas(8) uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = uint8_t(i * multiplier + key);
    qsizetype p = 12;
    for (; p < len && (p & 255) != 0; ++p)
        b[p] ^= table[p & 255];
    uint64_t words[32];
    std::memcpy(words, table, sizeof words);
    for (; p + 256 <= len; p += 256)
        for (int w = 0; w < 32; ++w) {
            uint64_t v;
            std::memcpy(&v, b + p + 8 * w, 8);
            v ^= words[w];
            std::memcpy(b + p + 8 * w, &v, 8);
        }
    for (; p < len; ++p)
        b[p] ^= table[p & 255];
    const bool n3v = std::memcmp(b, "N3V", 3) == 0;
    if (!n3v && std::memcmp(b, "N2V", 3) != 0)
        return false;
    const uint32_t headerLength = le32(b + 4);
    const int channels = b[10];
    const uint32_t dataKind = le32(b + 12);
    const uint32_t recordSize = le32(b + 16);
    const uint32_t records = le32(b + 20);
    const int stride = dataKind == 4 ? 6 : 4;
    const uint32_t decimalsAt = n3v ? 2396 : 1892;
    if (channels <= 0 || headerLength > uint64_t(len) || decimalsAt + 2u * uint32_t(channels) > headerLength ||
        recordSize < uint32_t(stride * channels + 2) || headerLength + uint64_t(recordSize) * records > uint64_t(len))
        return false;
    std::vector<double> scale(static_cast<size_t>(channels));
    for (int c = 0; c < channels; ++c) {
        double s = 1;
        for (int i = 0; i < b[decimalsAt + 2 * c]; ++i)
            s /= 10;
        scale[size_t(c)] = s;
    }
    out.channels = channels;
    out.columns = columns;
    out.lo.assign(size_t(channels) * size_t(columns), std::numeric_limits<float>::max());
    out.hi.assign(size_t(channels) * size_t(columns), std::numeric_limits<float>::lowest());
    const uint8_t* rec = b + headerLength;
    for (uint32_t r = 0; r < records; ++r, rec += recordSize) {
        const int col = int(uint64_t(r) * uint64_t(columns) / records);
        for (int c = 0; c < channels; ++c) {
            const int code = le16(rec + stride * c);
            if (code < -32760 || code > 32760)
                continue; // a status, no value
            const float v = float(code * scale[size_t(c)]);
            const size_t i = size_t(c) * size_t(columns) + size_t(col);
            out.lo[i] = std::min(out.lo[i], v);
            out.hi[i] = std::max(out.hi[i], v);
        }
    }
    for (size_t i = 0; i < out.lo.size(); ++i)
        if (out.lo[i] <= out.hi[i]) {
            out.min = std::min(out.min, out.lo[i]);
            out.max = std::max(out.max, out.hi[i]);
        }
    return true;
}

void tellDrawn()
{
    bool ok = false;
    const int fd = qEnvironmentVariable("TERVO_TREND_DRAWN_FD").toInt(&ok);
    if (!ok)
        return;
    static const char line[] = "drawn\n";
    while (::write(fd, line, sizeof line - 1) < 0 && errno == EINTR) {
    }
    ::close(fd);
}

class Lines : public QWidget {
public:
    explicit Lines(const Envelope& e) : e_(e) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Each channel's column is one vertical run from its minimum to its maximum, written
        // straight into a picture that is then shown.
        QImage img(size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        const QRect plot = rect().adjusted(40, 20, -20, -30);
        const double span = e_.max > e_.min ? double(e_.max) - e_.min : 1;
        auto y = [&](float v) {
            return std::clamp(int(plot.bottom() - (double(v) - e_.min) / span * plot.height() + 0.5), plot.top(),
                              plot.bottom());
        };
        auto* bits = reinterpret_cast<uint32_t*>(img.bits());
        const qsizetype stride = img.bytesPerLine() / 4;
        for (int c = 0; c < e_.channels; ++c) {
            const uint32_t rgb = QColor::fromHsv(c * 360 / e_.channels, 255, 200).rgb();
            for (int x = 0; x < e_.columns && plot.left() + x <= plot.right(); ++x) {
                const size_t i = size_t(c) * size_t(e_.columns) + size_t(x);
                if (e_.lo[i] > e_.hi[i])
                    continue;
                uint32_t* px = bits + plot.left() + x;
                for (int row = y(e_.hi[i]), end = y(e_.lo[i]); row <= end; ++row)
                    px[row * stride] = rgb;
            }
        }
        QPainter p(this);
        p.drawImage(0, 0, img);
        p.setPen(Qt::black);
        p.drawRect(plot);
        painted_ = true;
    }

public:
    bool painted_ = false;

private:
    const Envelope& e_;
};

// The window's expose and update requests paint it and send the picture to the screen before
// they return: the end of the first one that painted is told, as the program tells its own.
class DrawnTeller : public QObject {
public:
    explicit DrawnTeller(const Lines& w) : w_(w) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (told_ || handling_ || (e->type() != QEvent::UpdateRequest && e->type() != QEvent::Expose))
            return false;
        handling_ = true;
        QCoreApplication::sendEvent(o, e);
        handling_ = false;
        if (w_.painted_) {
            told_ = true;
            tellDrawn();
        }
        return true;
    }

private:
    const Lines& w_;
    bool handling_ = false, told_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s FILE WIDTH HEIGHT MASK_MULTIPLIER\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    Envelope e;
    if (!readFile(argv[1], std::max(1, width - 60), std::atoi(argv[4]), e)) {
        std::fprintf(stderr, "%s: not a readable ZTF data file\n", argv[1]);
        return 1;
    }
    Lines w(e);
    w.resize(width, height);
    w.setWindowTitle(QStringLiteral("bare"));
    DrawnTeller teller(w);
    app.installEventFilter(&teller);
    w.show();
    return QApplication::exec();
}
