// ztsgen: writes a masked device settings file (ZTS) of either recorder line for trying the
// parameter list, every field filled with a sentinel of its own.
//   ztsgen [options] OUT
#include "tests/gen/ztsgen.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void usage()
{
    std::fputs(
        "usage: ztsgen [options] OUT\n"
        "  --line STD|N3V       recorder line (STD: 44 channels, 5 groups; N3V: 128, 6)\n"
        "  --model TEXT         model text, 4 bytes (N2V for STD, N3V for N3V)\n"
        "  --extension          add the 242-byte extension block (COM entries 5 to 15)\n"
        "  --length N           cut or lengthen the file to N bytes\n"
        "  --groups G           display groups in use (all)\n"
        "  --option-byte B      first byte of option pair 0 (1)\n"
        "  --option-char C      8th character of the internal text: N, R or other (X)\n"
        "  --date-order 0|1|2   YY/MM/DD, MM/DD/YY, DD/MM/YY (0)\n"
        "  --exponent CH        channel CH (from 1) shown in the exponent form\n"
        "  --marker-text TEXT   every marker's message, %1 its index from 0 (at most 31 characters)\n"
        "  --zeros              every field 0 instead of its sentinel\n"
        "  --key K              mask key (90)\n"
        "  --multiplier M       mask multiplier (the one in force)\n"
        "  --clear              write the image without the mask\n",
        stderr);
}

} // namespace

// Options are read from left to right, and a repeated one mostly replaces its earlier value. The
// exit code is 0 for a written file or the help, 1 when the file cannot be written, and 2 for
// wrong use.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    gen::zts::ZtsPlan p;
    QString out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the option's value and moves i past it, so the loop does not read the value as an
        // option or file name. With nothing left it ends the program with code 2.
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--line") {
            const std::string v = next();
            // Any value but N3V selects the standard line.
            p.line = v == "N3V" ? gen::zts::Line::N3V : gen::zts::Line::Standard;
        } else if (a == "--model") {
            // The shell cannot pass a zero byte, but buildZts fills a short model up with zeros:
            // N3V becomes N3V and a 0 byte, while the standard model needs its trailing space
            // written out.
            p.model = QByteArray(next()).left(4);
        } else if (a == "--extension") {
            p.extension = true;
        } else if (a == "--length") {
            // A negative number means the full length, as if the option were not given.
            p.length = std::atoi(next());
        } else if (a == "--groups") {
            p.groupsInUse = std::atoi(next());
        } else if (a == "--option-byte") {
            p.optionByte = std::atoi(next());
        } else if (a == "--option-char") {
            p.optionChar = next()[0];
        } else if (a == "--date-order") {
            p.dateOrder = std::atoi(next());
        } else if (a == "--exponent") {
            // Channels count from 1 here and from 0 in the plan: 3 sets entry 2. The option may be
            // repeated to choose several channels.
            p.displayKind[std::atoi(next()) - 1] = 1;
        } else if (a == "--marker-text") {
            // A message longer than 31 characters is cut when it is written into its 62-byte
            // field.
            p.markerText = QString::fromLocal8Bit(next());
        } else if (a == "--zeros") {
            p.fill = false;
        } else if (a == "--key") {
            p.key = uint8_t(std::atoi(next()));
        } else if (a == "--multiplier") {
            p.multiplier = std::atoi(next());
        } else if (a == "--clear") {
            p.masked = false;
        } else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            usage();
            return 2;
        } else {
            // With several file names the last one counts.
            out = QString::fromLocal8Bit(argv[i]);
        }
    }
    if (out.isEmpty()) {
        usage();
        return 2;
    }
    if (!gen::zts::writeZts(out, p)) {
        std::fprintf(stderr, "ztsgen: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
