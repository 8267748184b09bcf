// Values and texts of every recorder family in the data list as a user has them: the file named
// on the command line, the list opened by the trend window's file command through the program's
// registration, its CSV written and its PDF printed by the toolbar. Values keep the digits their
// file holds, a row without a value shows the missing-value mark in every cell, and the tags of
// QN, T5W and DND files read in the session's code page.
#include "tests/mainroad/mainroadfixture.h"
#include "tests/gen/headergen.h"
#include "tests/gen/qngen.h"

#include "tests/gen/csvgen.h"

#include "annotations/markerlist.h"
#include "platform/grid/valuetext.h"
#include "annotations/ui/frmMarkerView.h"
#include "common/language.h"
#include "datalist/clsDataListIndexCollection.h"
#include "datalist/rowmodel.h"
#include "datalist/ui/frmDataListFilterDialog.h"
#include "datalist/ui/frmItiran.h"
#include "platform/chart/chart2d.h"
#include "platform/printer/printer.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "platform/zip/ziparchive.h"
#include "printing/ui/SPRDprint.h"
#include "printing/ui/frmChyouhyou.h"
#include "tools/pengrid.h"
#include "tools/ui/frmRECSUB.h"
#include "trend/window/savedview.h"
#include "trend/window/viewmembers.h"

#include <QAction>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QFileInfo>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <array>
#include <cmath>
#include <numbers>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using ScrollTM::ExistingTrendWindow;

namespace {

const QString kMissing = QStringLiteral("*****");
constexpr int kCommentsText = 292; // the heading of the comments block after the rows

// Saves a picture of `w` as `name` under TERVO_SHOT_DIR when that is set, for a look by eye.
void shot(QWidget& w, const QString& name)
{
    if (const QString d = qEnvironmentVariable("TERVO_SHOT_DIR"); !d.isEmpty())
        w.grab().save(d + u'/' + name);
}

class ListValues : public MainRoadTest {
protected:
    QString answer;                 // what the save dialogs answer
    frmScrollTime* trend = nullptr; // the window of the list opened last

    void SetUp() override
    {
        MainRoadTest::SetUp();
        datalist::ResetDataListSlots();
        platform::setDesktopOpener([](const QString&) { return true; });
        platform::setFileDialogHandler([this](const platform::FileDialogRequest&) { return QStringList{answer}; });
        platform::FakePrinterSetup s;
        platform::FakePrinter f;
        f.name = QStringLiteral("Laser");
        f.isDefault = true;
        f.outputFile = tmp.path(QStringLiteral("laser.pdf"));
        s.printers.push_back(f);
        s.pdfPrinter = true;
        platform::setFakePrinters(s);
        etc::InitPrintSettings();
    }
    void TearDown() override
    {
        platform::setDesktopOpener({});
        platform::setFileDialogHandler({});
        platform::resetPrinters();
        G.PrintSettings = PrintSettingsRecord{};
        datalist::ResetDataListSlots();
        MainRoadTest::TearDown();
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = tmp.path(name);
        EXPECT_TRUE(gen::writeBytes(path, bytes));
        return path;
    }
    // The file opened as a user opens it: the first on the program's command line (started in
    // `locale`), later ones handed over to the running program as a double click on them does;
    // then the data list opened by its trend window's file command. A CSV file, which the
    // command line does not open, is handed over to the program started without files.
    frmItiran* openList(const QLocale& locale, const QString& path)
    {
        {
            Boxes loadNotice;
            const bool csv = path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
            const bool started = frmMain::Instance() != nullptr;
            if (!started) {
                startUp(locale);
                openLikeAUser(csv ? QStringList{} : QStringList{path});
            }
            if (started || csv) {
                testutil::writeFile(G.AppFolders[4] + QStringLiteral("D_Click.ini"),
                                    ("FILECOUNT=1\r\nFILETYPE=" + QString::number(csv ? 5 : 1) +
                                     "\r\nINTVAL=1000\r\nNAME=" + path + "\r\nSTART=0\r\nSTARTMSEC=0\r\n")
                                        .toUtf8());
                frmMain::Instance()->timDoubleClick_Timer();
                for (int i = 0; i < 4; ++i)
                    settle();
            }
        }
        const QString name = QFileInfo(path).fileName();
        for (int w = 1; w <= 10; ++w) {
            frmScrollTime* f = ExistingTrendWindow(w);
            if (!f || !f->isVisible() || G.Windows[w].WindowFileName != name)
                continue;
            f->ExecFileCommand(5);
            settle();
            trend = f;
            return qobject_cast<frmItiran*>(MainSUB::DataListWindows[size_t(w)].data());
        }
        return nullptr;
    }
    // The list and its trend window closed by the user.
    void closeBoth(frmItiran& list)
    {
        Boxes asked;
        list.close();
        if (trend)
            trend->close();
        settle();
    }
    // The CSV the toolbar's text export writes: its lines split at the commas.
    std::vector<QStringList> exportedCsv(frmItiran& list)
    {
        answer = tmp.path(QStringLiteral("list.csv"));
        {
            Boxes done;
            list.ExecToolbarCommand(8);
        }
        QFile f(answer);
        std::vector<QStringList> rows;
        if (!f.open(QIODevice::ReadOnly))
            return rows;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            if (line == Common::GetLangText(kCommentsText))
                break; // the comments block after the rows
            rows.push_back(line.split(u','));
        }
        return rows;
    }
    // The text of the PDF the toolbar's PDF button writes, its print settings taken as they open.
    QString printedPdf(frmItiran& list)
    {
        answer = tmp.path(QStringLiteral("list.pdf"));
        platform::ScopedModalHandler h([](QDialog& d) {
            if (auto* box = dynamic_cast<frmMessageBox*>(&d))
                box->Button(0)->click();
            else if (auto* s = dynamic_cast<SPRDprint*>(&d))
                s->Command1->click();
            return 0;
        });
        list.Buttons[10]->trigger();
        return QFile::exists(answer) ? testutil::pdfText(answer, 1, testutil::pdfInfo(answer).pages) : QString();
    }
    // The report sheet's MIN, MAX and AVE rows as the list's report button shows them on the
    // sheet, prints them (the PDF's text) and writes them into its CSV, a list of channel
    // figures each.
    struct SheetFigures {
        std::vector<QStringList> screen, paper, csv; // MIN, MAX, AVE
    };
    SheetFigures reportFigures(frmItiran& list, const QString& name)
    {
        SheetFigures out;
        const QString pdf = tmp.path(QStringLiteral("laser.pdf"));
        QFile::remove(pdf);
        answer = tmp.path(name + QStringLiteral(".csv"));
        int sheets = 0;
        platform::ScopedModalHandler h([&](QDialog& d) {
            if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
                box->Button(0)->click();
            } else if (auto* w = dynamic_cast<frmChyouhyou*>(&d)) {
                ++sheets;
                w->show();
                settle();
                EXPECT_EQ(w->PageCount, 1);
                if (w->Book() && w->PageCount >= 1) {
                    const report::ReportPage p = w->Book()->Page(1);
                    const int n = w->Book()->Channels();
                    for (const auto* row : {&p.MinText, &p.MaxText, &p.AveText}) {
                        QStringList texts;
                        for (int q = 0; q < n; ++q)
                            texts << (*row)[size_t(q)];
                        out.screen.push_back(texts);
                    }
                }
                if (const QString d = qEnvironmentVariable("TERVO_SHOT_DIR"); !d.isEmpty())
                    w->SheetImage().save(d + QStringLiteral("/sheet-") + name + QStringLiteral(".png"));
                w->cmdPrint->click();
                w->cmdCsvEx->click();
                w->cmdClose->click();
            }
            return 0;
        });
        EXPECT_TRUE(list.Buttons[11]->isVisible()) << "the report button, with the hidden tools shown";
        list.Buttons[11]->trigger();
        EXPECT_EQ(sheets, 1);
        // The PDF's lines "MIN:", "MAX:" and "AVE:" and the CSV's, split into their figures.
        const QStringList printed = testutil::pdfText(pdf).split(u'\n');
        const QStringList written = QString::fromUtf8(testutil::readFile(answer)).split(QStringLiteral("\r\n"));
        for (const char* head : {"MIN:", "MAX:", "AVE:"}) {
            for (const QString& line : printed)
                if (line.trimmed().startsWith(QLatin1String(head)))
                    out.paper.push_back(line.trimmed().mid(4).split(QRegularExpression(QStringLiteral("\\s+")),
                                                                     Qt::SkipEmptyParts));
            for (const QString& line : written)
                if (line.startsWith(QLatin1String(head)))
                    out.csv.push_back(line.split(u',').mid(3));
        }
        return out;
    }
    // The list's filter command with the value test on channel `channel` (1-based) between the
    // limits typed by keys, the alarm and period tests off, closed by Return in the upper box;
    // `refused` answers the messages shown at that, and `after` works the dialog after them.
    QStringList filterByKeys(frmItiran& list, int channel, const QString& lower, const QString& upper,
                             const std::function<void(frmDataListFilterDialog&)>& after = {})
    {
        QStringList messages;
        platform::ScopedModalHandler h([&](QDialog& d) {
            if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
                messages << box->MessageLabel()->text();
                box->Button(0)->click();
                return 0;
            }
            auto* f = dynamic_cast<frmDataListFilterDialog*>(&d);
            if (!f)
                return 0;
            f->show();
            settle();
            auto check = [](QCheckBox* c, bool on) {
                c->setFocus();
                if (c->isChecked() != on)
                    QTest::keyClick(c, Qt::Key_Space);
                EXPECT_EQ(c->isChecked(), on);
            };
            check(f->chkFilterEnabled, true);
            check(f->chkDataEnabled, true);
            check(f->chkAlarmEnabled, false);
            check(f->chkPeriodEnabled, false);
            f->cboDataChanel->setFocus();
            QTest::keyClick(f->cboDataChanel, Qt::Key_Home);
            for (int i = 1; i < channel; ++i)
                QTest::keyClick(f->cboDataChanel, Qt::Key_Down);
            EXPECT_EQ(f->cboDataChanel->currentIndex(), channel - 1);
            for (const auto& [box, text] : {std::pair{f->txtDataMinFilter, lower}, std::pair{f->txtDataMaxFilter, upper}}) {
                box->setFocus();
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(box, text);
                EXPECT_EQ(box->text(), text);
            }
            QTest::keyClick(f->txtDataMaxFilter, Qt::Key_Return);
            if (after)
                after(*f);
            return f->result();
        });
        list.Buttons[13]->trigger();
        settle();
        return messages;
    }
    // The value filter's table of channel kinds and limits in the session of `locale`.
    void filterTable(const QLocale& locale);
    // The grid's cell (column, row) as the list fills it on request.
    static QString cell(frmItiran& list, int column, int row)
    {
        list.FillRows({row, 1, platform::VirtualRequest::Top});
        return list.vaSpread1->grid()->text(column, row);
    }

    // What a channel's values read as: its rows, and the readout's maximum, minimum, mean and
    // median (the mean rounded as the values are, all four in the channel's form), the sheet's
    // AVE.
    struct Shown {
        QStringList rows;
        QString max, min, mean, median, ave;
    };
    struct PickFile {
        QString name;
        QByteArray bytes;
        std::array<Shown, 3> channels;
    };
    static std::vector<PickFile> pickFiles();
    static void pickSource(frmRECSUB& p, int pen, int source);
    // One opening of the pen dialog of the last list's trend window by its file command: the
    // picks (pen, source) in its source cells, then OK or Cancel.
    void penDialog(const std::vector<std::pair<int, int>>& picks, bool ok = true);
    // Pens 1..3 show the channels source[pen] of `file` as their values read in the file: in the
    // readout's statistics, the list's rows and, with `withSheet`, the report sheet's figures.
    void expectPensShow(frmItiran& list, const PickFile& file, const std::array<int, 4>& source, bool withSheet = true);
};

gen::T5wChannelPlan t5wChannel(const QByteArray& tag, uint16_t decimals, int scaleDecimals)
{
    gen::T5wChannelPlan c;
    c.tag = tag;
    c.decimals = decimals;
    c.scaleDecimals = scaleDecimals;
    return c;
}

} // namespace

// Every value the list writes keeps the digits its file holds: a channel in exponent form keeps
// its mantissa's decimals (not two fixed decimals, which made 0.003 a 0.00E+00), a T5W column
// the decimals the file gives its values (not the scale's, which made 2.5 a 3), a float sample
// its own digits (128.25, not 128); a plain channel keeps its pen's rounding.
TEST_F(ListValues, ValuesKeepTheDigitsTheirFileHolds)
{
    // Four records of an exponent channel (2 decimals) and a plain one, a record a second.
    gen::ZtfPlan small;
    small.setStart(2024, 1, 5, 8, 0, 0);
    small.instrumentName = QStringLiteral("VAC");
    small.channels = {gen::ChannelPlan::word(QStringLiteral("VAC1"), QStringLiteral("Pa"), 2),
                      gen::ChannelPlan::fixed(QStringLiteral("TEMP"), QStringLiteral("degC"), 1)};
    // Its scale in exponent form as the recorder stores it, two mantissa decimals: 1.00E-04 to 5.00E-01.
    small.channels[0].scaleLow = int16_t(100 << 5 | 16 | 4);
    small.channels[0].scaleHigh = int16_t(500 << 5 | 16 | 1);
    small.channels[0].scaleLowDp = small.channels[0].scaleHighDp = 2;
    const double vacuum[] = {0.0156, 0.0234, 0.003, 0.00123};
    small.setRecords(4, [&](int32_t r, int32_t c) {
        gen::Sample s;
        s.word[0] = c == 0 ? gen::encodeSampleWord(vacuum[r], 2) : uint16_t(gen::encodeFixed(20.5 + r, 1));
        return s;
    });
    // An older recorder's file of two values a channel, in exponent form with 2 decimals.
    gen::VdPlan pairs;
    pairs.magic = "VD2 ";
    pairs.dataKind = 4;
    pairs.addChannel(small.channels[0]);
    pairs.setStart(2024, 1, 5, 8, 0, 0);
    const double lows[] = {0.417, 0.00123, 0.0101, 0.5}, highs[] = {0.5, 0.0234, 0.0999, 0.4999};
    pairs.setRecords(4, [&](int32_t r, int32_t) {
        gen::Sample s;
        s.word[0] = gen::encodeSampleWord(lows[r], 2);
        s.word[1] = gen::encodeSampleWord(highs[r], 2);
        return s;
    });
    // T5W float samples, scale decimals 0 (column decimals 1 and 2 not meant for floats).
    gen::T5wFilePlan floats;
    floats.dataKind = 2;
    floats.channels = {t5wChannel("F-1", 1, 0), t5wChannel("F-2", 2, 0)};
    floats.recordCount = 4;
    const float held[4][2] = {{128.25f, 0.5f}, {256.5f, 11.25f}, {3846.25f, 0.625f}, {4102.5f, 7}};
    floats.floatFn = [&](int32_t r, int32_t q) { return held[r][q]; };
    // T5W data kind 4: two columns a channel, each with 1 decimal, the scale with 0.
    gen::T5wFilePlan minMax;
    minMax.dataKind = 4;
    minMax.channels = {t5wChannel("MM-1", 1, 0), t5wChannel("MM-2", 1, 0)};
    minMax.columnDecimals = {1, 1, 1, 1};
    minMax.recordCount = 4;
    const int16_t codes[4][4] = {{500, 550, 25, 17}, {538, 588, 17, 42}, {575, 625, 215, 59}, {610, 660, 52, 77}};
    minMax.valueFn = [&](int32_t r, int32_t q) { return codes[r][q]; };

    const struct {
        QString name;
        QByteArray bytes;
        std::vector<QStringList> values; // the CSV's value cells, record by record
    } files[] = {
        {QStringLiteral("small.ztf"), gen::buildZtf(small), // masked as the recorder writes it
         {{"1.56E-02", "20.5"}, {"2.34E-02", "21.5"}, {"3.00E-03", "22.5"}, {"1.23E-03", "23.5"}}},
        {QStringLiteral("pairs.ztf"), gen::buildVd(pairs),
         {{"4.17E-01", "5.00E-01"}, {"1.23E-03", "2.34E-02"}, {"1.01E-02", "9.99E-02"}, {"5.00E-01", "5.00E-01"}}},
        {QStringLiteral("floats.t5w"), gen::buildT5wFile(floats),
         {{"128.25", "0.5"}, {"256.5", "11.25"}, {"3846.25", "0.625"}, {"4102.5", "7"}}},
        {QStringLiteral("minmax.t5w"), gen::buildT5wFile(minMax),
         {{"50", "55", "2.5", "1.7"}, {"53.8", "58.8", "1.7", "4.2"}, {"57.5", "62.5", "21.5", "5.9"},
          {"61", "66", "5.2", "7.7"}}},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name.toStdString());
        frmItiran* list = openList(QLocale(QLocale::English, QLocale::UnitedStates), write(file.name, file.bytes));
        ASSERT_NE(list, nullptr);
        const std::vector<QStringList> csv = exportedCsv(*list);
        ASSERT_EQ(csv.size(), file.values.size() + 1);
        for (size_t r = 0; r < file.values.size(); ++r) {
            EXPECT_EQ(csv[r + 1].mid(2).join(u' ').toStdString(), file.values[r].join(u' ').toStdString())
                << "record " << r + 1;
            for (int c = 0; c < file.values[r].size(); ++c)
                EXPECT_EQ(cell(*list, c + 2, int(r) + 1).toStdString(), file.values[r][c].toStdString())
                    << "record " << r + 1;
        }
        // The printed list writes the same texts.
        const QString pdf = printedPdf(*list);
        for (const QStringList& record : file.values)
            for (const QString& v : record)
                EXPECT_TRUE(pdf.contains(v)) << v.toStdString();
        shot(*list, QStringLiteral("values-") + file.name + QStringLiteral(".png"));
        closeBoth(*list);
    }
}

// The report sheet of every channel kind, reached by the data list's report button: MIN, MAX
// and AVE on the sheet, on paper and in the CSV keep the digits the channel's values show. The
// expected figures are worked out from the values written into the files: the mean of the
// values listed (rows without a value left out), rounded as the column's values are (an
// exponent channel's mantissa decimals, a T5W column's decimals, a float's own digits, a plain
// pen's decimals), also for pens given another source in the pen dialog.
TEST_F(ListValues, ReportSheetFiguresKeepTheirChannelsDigits)
{
    G.ShowHiddenTools = true;
    // Five records a file; record 5 of channel 2 (and record 3 of channel 1) holds no value.
    gen::ZtfPlan kinds;
    kinds.setStart(2024, 1, 5, 8, 0, 0);
    kinds.instrumentName = QStringLiteral("KIND");
    kinds.channels = {gen::ChannelPlan::fixed(QStringLiteral("PLAIN"), QStringLiteral("degC"), 1),
                      gen::ChannelPlan::word(QStringLiteral("VAC"), QStringLiteral("Pa"), 2),
                      gen::ChannelPlan::fixed(QStringLiteral("TO-VAC"), QStringLiteral("degC"), 1),
                      gen::ChannelPlan::word(QStringLiteral("TO-PLAIN"), QStringLiteral("Pa"), 3)};
    for (int c : {1, 3}) { // exponent scales 1.00E-04 to 5.00E-01
        kinds.channels[size_t(c)].scaleLow = int16_t(100 << 5 | 16 | 4);
        kinds.channels[size_t(c)].scaleHigh = int16_t(500 << 5 | 16 | 1);
        kinds.channels[size_t(c)].scaleLowDp = kinds.channels[size_t(c)].scaleHighDp = 2;
    }
    const double plain[] = {20.5, 21.4, 0, 23.5, 19.9}, vacuum[] = {0.003, 0.00123, 0.0045, 0.002, 0};
    kinds.setRecords(5, [&](int32_t r, int32_t c) {
        const gen::ChannelPlan& ch = kinds.channels[size_t(c)];
        if ((c == 0 && r == 2) || (c == 1 && r == 4))
            return gen::Sample::raw(ch.encode(c == 0 ? gen::SampleStatus::Over : gen::SampleStatus::NData));
        const double v = c == 0 ? plain[r] : c == 1 ? vacuum[r] : c == 2 ? 5.0 + r : 0.01 * (r + 1);
        return gen::Sample::raw(ch.encode(v));
    });
    // T5W 16-bit columns with their own decimals (1 and 2, the scales' 0); record 5 blank.
    gen::T5wFilePlan words;
    words.channels = {t5wChannel("W-1", 1, 0), t5wChannel("W-2", 2, 0)};
    words.recordCount = 5;
    const int16_t codes[5][2] = {{25, 1234}, {17, -567}, {215, 890}, {52, 11}, {32761, 32761}};
    words.valueFn = [&](int32_t r, int32_t q) { return codes[r][q]; };
    // T5W floats, the scales' decimals 0; record 5 of column 1 is N.DATA.
    gen::T5wFilePlan floats;
    floats.dataKind = 2;
    floats.channels = {t5wChannel("F-1", 1, 0), t5wChannel("F-2", 2, 0)};
    floats.recordCount = 5;
    const float held[5][2] = {{128.25f, 0.5f}, {256.5f, 11.25f}, {3846.25f, 0.625f}, {4102.5f, 7}, {-200000, 1}};
    floats.floatFn = [&](int32_t r, int32_t q) { return held[r][q]; };

    const struct {
        QString name;
        QByteArray bytes;
        bool pens; // pen 3 given channel 2 and pen 4 channel 1 in the pen dialog
        std::vector<QStringList> figures; // MIN, MAX, AVE of each channel
    } files[] = {
        // Plain: mean of 20.5, 21.4, 23.5, 19.9 = 21.325 -> 21.3. Exponent: mean of 3.00E-03,
        // 1.23E-03, 4.50E-03, 2.00E-03 = 2.6825E-03 -> 2.68E-03 (fixed decimals gave 0.00E+00).
        // Pen 3 reads the exponent channel, pen 4 the plain one with its own 2 decimals (its
        // scale's): 21.325 -> 21.33.
        {QStringLiteral("kinds.ztf"), gen::buildZtf(kinds), true,
         {{"19.9", "1.23E-03", "1.23E-03", "19.9"},
          {"23.5", "4.50E-03", "4.50E-03", "23.5"},
          {"21.3", "2.68E-03", "2.68E-03", "21.33"}}},
        // Means 30.9 / 4 = 7.725 -> 7.7 and 15.68 / 4 = 3.92 (the scales' 0 decimals gave 8 and 4).
        {QStringLiteral("words.t5w"), gen::buildT5wFile(words), false,
         {{"1.7", "-5.67"}, {"21.5", "12.34"}, {"7.7", "3.92"}}},
        // Means 8333.5 / 4 = 2083.375 and 20.375 / 5 = 4.075 (whole numbers before: 2083 and 4).
        {QStringLiteral("floats.t5w"), gen::buildT5wFile(floats), false,
         {{"128.25", "0.5"}, {"4102.5", "11.25"}, {"2083.375", "4.075"}}},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name.toStdString());
        frmItiran* list = openList(QLocale(QLocale::English, QLocale::UnitedStates), write(file.name, file.bytes));
        ASSERT_NE(list, nullptr);
        if (file.pens) {
            G.CurrentGroupNo = trend->WindowNo();
            platform::ScopedModalHandler h([&](QDialog& d) {
                if (auto* p = qobject_cast<frmRECSUB*>(&d)) {
                    for (const auto& [pen, source] : {std::pair{3, 2}, std::pair{4, 1}}) {
                        platform::GridModel& m = *p->vaSpread1->grid();
                        p->vaSpread1->SetActiveCell(pens::kColSourceA, pen);
                        EXPECT_TRUE(m.UserEdit(pens::kColSourceA, pen, m.ListItems(pens::kColSourceA, pen).value(source)));
                    }
                    p->Command1->click();
                    return p->result();
                }
                if (auto* box = qobject_cast<frmMessageBox*>(&d))
                    box->Button(0)->click();
                return int(QDialog::Accepted);
            });
            trend->ExecFileCommand(4);
            settle();
            ASSERT_EQ(trend->Data().PenSettings.SourceA[3], 2);
            ASSERT_EQ(trend->Data().PenSettings.SourceA[4], 1);
            ASSERT_EQ(trend->Data().PenSettings.Decimals[4], 2);
        }
        const SheetFigures seen = reportFigures(*list, QFileInfo(file.name).baseName());
        for (size_t k = 0; k < 3; ++k) {
            const std::string want = file.figures[k].join(u' ').toStdString();
            ASSERT_EQ(seen.screen.size(), 3u);
            EXPECT_EQ(seen.screen[k].join(u' ').toStdString(), want) << "on the sheet, row " << k;
            ASSERT_EQ(seen.paper.size(), 3u);
            EXPECT_EQ(seen.paper[k].join(u' ').toStdString(), want) << "on paper, row " << k;
            ASSERT_EQ(seen.csv.size(), 3u);
            EXPECT_EQ(seen.csv[k].join(u' ').toStdString(), want) << "in the CSV, row " << k;
        }
        shot(*list, QStringLiteral("report-") + file.name + QStringLiteral(".png"));
        closeBoth(*list);
    }
    G.ShowHiddenTools = false;
}

// Three files of three channels each, read by pens with 2 scale decimals (a T5W pen 0): channels
// in exponent form (2 and 1 mantissa decimals) beside a plain one, T5W 16-bit columns with their
// own decimals and T5W floats; with what each channel's values read as, worked out from the file.
std::vector<ListValues::PickFile> ListValues::pickFiles()
{
    gen::ZtfPlan kinds;
    kinds.setStart(2024, 1, 5, 8, 0, 0);
    kinds.instrumentName = QStringLiteral("PICK");
    kinds.channels = {gen::ChannelPlan::word(QStringLiteral("VAC"), QStringLiteral("Pa"), 2),
                      gen::ChannelPlan::fixed(QStringLiteral("TEMP"), QStringLiteral("degC"), 2),
                      gen::ChannelPlan::word(QStringLiteral("FLOW"), QStringLiteral("m3/h"), 1)};
    for (gen::ChannelPlan& c : kinds.channels)
        c.scaleLowDp = c.scaleHighDp = 2;
    for (int c : {0, 2}) { // exponent scales 1.00E-04 to 5.00E+00
        kinds.channels[size_t(c)].scaleLow = int16_t(100 << 5 | 16 | 4);
        kinds.channels[size_t(c)].scaleHigh = int16_t(500 << 5);
    }
    const double zValues[5][3] = {
        {0.003, 20.5, 0.5}, {0.00123, 21.25, 0.031}, {0.0456, 19.75, 0.0072}, {0.002, 23.5, 1.2}, {0.0206, 22.1, 0.09}};
    kinds.setRecords(5, [&](int32_t r, int32_t c) {
        return gen::Sample::raw(kinds.channels[size_t(c)].encode(zValues[r][c]));
    });
    gen::T5wFilePlan words; // the columns' own decimals 1, 2 and 0, the scales' 0
    words.channels = {t5wChannel("W-1", 1, 0), t5wChannel("W-2", 2, 0), t5wChannel("W-3", 0, 0)};
    words.recordCount = 5;
    const int16_t codes[5][3] = {{25, 1234, 7}, {17, -567, 3}, {215, 890, 12}, {52, 11, 5}, {33, 250, 9}};
    words.valueFn = [&](int32_t r, int32_t q) { return codes[r][q]; };
    gen::T5wFilePlan floats;
    floats.dataKind = 2;
    floats.channels = {t5wChannel("F-1", 1, 0), t5wChannel("F-2", 2, 0), t5wChannel("F-3", 0, 0)};
    floats.recordCount = 5;
    const float held[5][3] = {{128.25f, 0.5f, 10.125f}, {256.5f, 11.25f, 20.25f}, {3846.25f, 0.625f, 0.375f},
                              {4102.5f, 7, 40.5f}, {0.75f, 1, 5}};
    floats.floatFn = [&](int32_t r, int32_t q) { return held[r][q]; };

    return {
        // Means 0.07243 / 5 = 1.4486E-02 -> 1.45E-02; 107.1 / 5 = 21.42; 1.8282 / 5 = 0.36564 -> 3.7E-01.
        {QStringLiteral("picks.ztf"), gen::buildZtf(kinds),
         {Shown{{"3.00E-03", "1.23E-03", "4.56E-02", "2.00E-03", "2.06E-02"}, "4.56E-02", "1.23E-03", "1.45E-02", "3.00E-03", "1.45E-02"},
          Shown{{"20.5", "21.25", "19.75", "23.5", "22.1"}, "23.5", "19.75", "21.42", "21.25", "21.42"},
          Shown{{"5.0E-01", "3.1E-02", "7.2E-03", "1.2E+00", "9.0E-02"}, "1.2E+00", "7.2E-03", "3.7E-01", "9.0E-02", "3.7E-01"}}},
        // Means 34.2 / 5 = 6.84 -> 6.8; 18.18 / 5 = 3.636 -> 3.64; 36 / 5 = 7.2 -> 7.
        {QStringLiteral("picks.t5w"), gen::buildT5wFile(words),
         {Shown{{"2.5", "1.7", "21.5", "5.2", "3.3"}, "21.5", "1.7", "6.8", "3.3", "6.8"},
          Shown{{"12.34", "-5.67", "8.9", "0.11", "2.5"}, "12.34", "-5.67", "3.64", "2.5", "3.64"},
          Shown{{"7", "3", "12", "5", "9"}, "12", "3", "7", "7", "7"}}},
        // Means 8334.25 / 5 = 1666.85; 20.375 / 5 = 4.075; 76.25 / 5 = 15.25.
        {QStringLiteral("pickf.t5w"), gen::buildT5wFile(floats),
         {Shown{{"128.25", "256.5", "3846.25", "4102.5", "0.75"}, "4102.5", "0.75", "1666.85", "256.5", "1666.85"},
          Shown{{"0.5", "11.25", "0.625", "7", "1"}, "11.25", "0.5", "4.075", "1", "4.075"},
          Shown{{"10.125", "20.25", "0.375", "40.5", "5"}, "40.5", "0.375", "15.25", "10.125", "15.25"}}},
    };
}

// The source list of pen `pen` opened by a click on its cell and the list's keys, `source` picked
// with Return.
void ListValues::pickSource(frmRECSUB& p, int pen, int source)
{
    platform::GridView& v = *p.vaSpread1;
    const QModelIndex at = v.grid()->index(pen - 1, pens::kColSourceA - 1);
    v.scrollTo(at);
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, v.visualRect(at).center());
    QCoreApplication::processEvents();
    QComboBox* box = nullptr;
    for (QComboBox* b : v.viewport()->findChildren<QComboBox*>())
        if (b->isVisible())
            box = b;
    ASSERT_NE(box, nullptr) << "the click opens pen " << pen << "'s source";
    QTest::keyClick(box, Qt::Key_F4);
    ASSERT_TRUE(box->view()->isVisible());
    QTest::keyClick(box->view(), Qt::Key_Home);
    for (int i = 0; i < source; ++i)
        QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(v.grid()->ListIndex(pens::kColSourceA, pen), source);
}

void ListValues::penDialog(const std::vector<std::pair<int, int>>& picks, bool ok)
{
    G.CurrentGroupNo = trend->WindowNo();
    platform::ScopedModalHandler h([&](QDialog& d) {
        if (auto* p = qobject_cast<frmRECSUB*>(&d)) {
            p->show();
            settle();
            for (const auto& [pen, from] : picks)
                pickSource(*p, pen, from);
            (ok ? p->Command1 : p->Command2)->click();
            return p->result();
        }
        if (auto* box = qobject_cast<frmMessageBox*>(&d))
            box->Button(0)->click();
        return int(QDialog::Accepted);
    });
    trend->ExecFileCommand(4);
    settle();
}

void ListValues::expectPensShow(frmItiran& list, const PickFile& file, const std::array<int, 4>& source, bool withSheet)
{
    const SheetFigures sheet = withSheet ? reportFigures(list, QFileInfo(file.name).baseName()) : SheetFigures{};
    const platform::GridModel& readout = *trend->vaSpread2->grid();
    for (int pen = 1; pen <= 3; ++pen) {
        SCOPED_TRACE("pen " + std::to_string(pen) + " reading channel " + std::to_string(source[size_t(pen)]));
        ASSERT_EQ(trend->Data().PenSettings.SourceA[size_t(pen)], source[size_t(pen)]);
        const Shown& want = file.channels[size_t(source[size_t(pen)] - 1)];
        EXPECT_EQ(readout.text(1, pen + 2).toStdString(), want.max.toStdString()) << "the readout's maximum";
        EXPECT_EQ(readout.text(2, pen + 2).toStdString(), want.min.toStdString()) << "the readout's minimum";
        EXPECT_EQ(readout.text(3, pen + 2).toStdString(), want.mean.toStdString()) << "the readout's mean";
        EXPECT_EQ(readout.text(5, pen + 2).toStdString(), want.median.toStdString()) << "the readout's median";
        for (int r = 0; r < want.rows.size(); ++r)
            EXPECT_EQ(cell(list, pen + 1, r + 1).toStdString(), want.rows[r].toStdString()) << "the list's record " << r + 1;
        if (!withSheet)
            continue;
        const QStringList figures{want.min, want.max, want.ave};
        for (const auto* seen : {&sheet.screen, &sheet.paper, &sheet.csv}) {
            ASSERT_EQ(seen->size(), 3u);
            for (size_t k = 0; k < 3; ++k)
                EXPECT_EQ((*seen)[k].value(pen - 1).toStdString(), figures[int(k)].toStdString()) << "the sheet's MIN, MAX, AVE: " << k;
        }
    }
}

// A pen shows the values of the channel it reads, in that channel's form, whatever picks led
// there: one pen given another's source, two pens swapped, three in a cycle, a swap over two
// openings of the pen dialog, and picks cancelled before others. The sources are picked in the
// dialog's list cells by click and keys; each pen's readout statistics, data-list rows and
// report-sheet figures are those worked out from the values its channel holds in the file, for
// channels in exponent form (2 and 1 mantissa decimals), a plain one, T5W 16-bit columns and
// T5W floats. Every pen has 2 scale decimals (a T5W pen 0): a plain channel reads alike in each.
TEST_F(ListValues, APenShowsTheChannelItReadsInThatChannelsFormAfterAnyPicks)
{
    G.ShowHiddenTools = true;
    // One opening of the pen dialog: its picks (pen, source), then OK or Cancel.
    struct Opening {
        std::vector<std::pair<int, int>> picks;
        bool ok = true;
    };
    const struct {
        const char* name;
        std::vector<Opening> openings;
    } cases[] = {
        {"one pen", {{{{1, 2}}}}},
        {"a swap", {{{{1, 2}, {2, 1}}}}},
        {"a cycle of three", {{{{1, 2}, {2, 3}, {3, 1}}}}},
        {"a swap over two openings", {{{{1, 2}}}, {{{2, 1}}}}},
        {"picks cancelled, then a pick", {{{{1, 2}, {2, 1}}, false}, {{{1, 3}}}}},
    };
    for (const PickFile& file : pickFiles()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(file.name.toStdString() + ", " + c.name);
            frmItiran* list = openList(QLocale(QLocale::English, QLocale::UnitedStates), write(file.name, file.bytes));
            ASSERT_NE(list, nullptr);
            std::array<int, 4> source{0, 1, 2, 3}; // by pen
            for (const Opening& o : c.openings) {
                penDialog(o.picks, o.ok);
                if (o.ok)
                    for (const auto& [pen, from] : o.picks)
                        source[size_t(pen)] = from;
            }
            expectPensShow(*list, file, source);
            closeBoth(*list);
        }
    }
    G.ShowHiddenTools = false;
}

// A saved view gives every channel back its form, whether or not a pen showed the channel when
// the view was saved: pen 1 is given channel 2 in the pen dialog (no pen shows channel 1), the
// view is saved by the file command, the list and its window are closed, and the view is opened
// as a user opens a file; there pen 1 is given channel 1 back, pen 2 channel 3 and pen 3 channel
// 2, and each pen's readout statistics and data-list rows are those its channel's values read as
// in the file (the report sheet reads the pens as the list does: the test above checks it). The
// view holds the channels' forms in a block of its channel table's directory entry, which an
// older build passes over: its members alone decode as that build decodes them. A view as an
// older build wrote it (the same members without the block) opens as well, its forms told by its
// values: exponent channels by their sample words, T5W floats by their singles. (A T5W column of
// 16-bit codes is told by nothing such a view holds: its codes and decimals are those of a plain
// column of the other families, whose pens round their values.)
TEST_F(ListValues, AViewGivesEveryChannelBackItsFormWhetherOrNotAPenShowedIt)
{
    G.ShowHiddenTools = true;
    const std::vector<std::pair<int, int>> before{{1, 2}}, after{{1, 1}, {2, 3}, {3, 2}};
    const std::array<int, 4> savedSources{0, 2, 2, 3}, shownSources{0, 1, 3, 2};
    for (const PickFile& file : pickFiles()) {
        for (const bool older : {false, true}) {
            if (older && file.name == QLatin1String("picks.t5w"))
                continue;
            SCOPED_TRACE(file.name.toStdString() + (older ? ", a view of an older build" : ", a view"));
            frmItiran* list = openList(QLocale(QLocale::English, QLocale::UnitedStates), write(file.name, file.bytes));
            ASSERT_NE(list, nullptr);
            penDialog(before);
            for (int pen = 1; pen <= 3; ++pen)
                ASSERT_EQ(trend->Data().PenSettings.SourceA[size_t(pen)], savedSources[size_t(pen)]);
            QString view = tmp.path(QFileInfo(file.name).baseName() + QStringLiteral(".vdb"));
            {
                Boxes boxes;
                answer = view;
                trend->ExecFileCommand(3);
                settle();
                EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
            }
            closeBoth(*list);
            platform::zip::ArchiveReader archive;
            ASSERT_TRUE(archive.openFile(view, ScrollTM::ViewMemberCaps()).ok());
            EXPECT_EQ(archive.extraField(ScrollTM::kViewChannels, ScrollTM::kChannelFormsField).size(),
                      ScrollTM::kChannelFormsSize);
            platform::zip::ReadResult members = platform::zip::ReadArchive(view, ScrollTM::ViewMemberCaps());
            ASSERT_TRUE(members.ok());
            {
                std::map<QString, QByteArray> copy = members.members;
                ScrollTM::SavedViewContent content;
                EXPECT_TRUE(ScrollTM::DecodeSavedView(copy, platform::CodePage::Cp1252, u'.', content).ok());
                EXPECT_FALSE(content.HasChannelForms);
            }
            if (older) {
                std::vector<platform::zip::Member> bare;
                for (const auto& [name, bytes] : members.members)
                    bare.push_back({name, bytes});
                view = write(QStringLiteral("older-") + QFileInfo(view).fileName(), platform::zip::ArchiveBytes(bare));
                platform::zip::ArchiveReader again;
                ASSERT_TRUE(again.openFile(view, ScrollTM::ViewMemberCaps()).ok());
                ASSERT_TRUE(again.extraField(ScrollTM::kViewChannels, ScrollTM::kChannelFormsField).isNull());
            }

            list = openList(QLocale(QLocale::English, QLocale::UnitedStates), view);
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(trend->Data().FileListType, 1) << "the window shows the view";
            penDialog(after);
            expectPensShow(*list, file, shownSources, false);
            closeBoth(*list);
        }
    }
    G.ShowHiddenTools = false;
}

// The value filter keeps exactly the rows whose listed value lies between the limits, the limits
// taken as the channel shows its values (an exponent channel's 1012 to 2000 keeps every row shown
// 1.01E+03, as 1012 is shown; a T5W column's 2.6 drops its 2.5, which the scale's 0 decimals
// showed as 3); a row without a value is never kept. The limits are typed by keys into the
// filter dialog, in the session's form. A limit the session cannot read is refused at OK with the
// number cells' message under the box's name; the dialog stays open and the list keeps its filter.
void ListValues::filterTable(const QLocale& locale)
{
    // The session reads what is typed in its own form, as the program's does.
    struct SessionLocale {
        QLocale before;
        explicit SessionLocale(const QLocale& l) { QLocale::setDefault(l); }
        ~SessionLocale() { QLocale::setDefault(before); }
    } session(locale);
    const bool comma = locale.decimalPoint() == QStringLiteral(",");
    auto typed = [&](const char* plain) { return comma ? QString::fromLatin1(plain).replace(u'.', u',') : QString::fromLatin1(plain); };
    constexpr double H = -1; // no value: a status word
    gen::ZtfPlan kinds;
    kinds.setStart(2024, 1, 5, 8, 0, 0);
    kinds.instrumentName = QStringLiteral("FLT");
    kinds.channels = {gen::ChannelPlan::word(QStringLiteral("VAC"), QStringLiteral("Pa"), 2),
                      gen::ChannelPlan::fixed(QStringLiteral("TEMP"), QStringLiteral("degC"), 1)};
    kinds.channels[0].scaleLow = int16_t(100 << 5 | 16 | 4); // 1.00E-04 to 5.00E-01
    kinds.channels[0].scaleHigh = int16_t(500 << 5 | 16 | 1);
    kinds.channels[0].scaleLowDp = kinds.channels[0].scaleHighDp = 2;
    const double vac[] = {1012, 1013, 1016, 999, 0.003, H, 1005, 2500};
    const double temp[] = {9.9, 10.0, 10.1, 50.0, 50.1, H, 30.0, 0.5};
    kinds.setRecords(8, [&](int32_t r, int32_t c) {
        const double v = c == 0 ? vac[r] : temp[r];
        const gen::ChannelPlan& ch = kinds.channels[size_t(c)];
        return gen::Sample::raw(v == H ? ch.encode(gen::SampleStatus::NData) : ch.encode(v));
    });
    gen::T5wFilePlan words; // one decimal of the column's own, the scale's 0
    words.channels = {t5wChannel("W-1", 1, 0)};
    words.recordCount = 5;
    words.valueFn = [](int32_t r, int32_t) { return int16_t(r == 3 ? 32761 : 25 + r); }; // 2.5 2.6 2.7 - 2.9
    gen::T5wFilePlan floats;
    floats.dataKind = 2;
    floats.channels = {t5wChannel("F-1", 1, 0)};
    floats.recordCount = 4;
    const float held[] = {0.1f, 0.25f, 128.25f, -200000}; // the last: N.DATA
    floats.floatFn = [&](int32_t r, int32_t) { return held[r]; };

    struct Case {
        int channel;
        const char *lower, *upper;
        std::vector<int32_t> kept;
    };
    const struct {
        QString name;
        QByteArray bytes;
        std::vector<Case> cases;
    } files[] = {
        {QStringLiteral("filter.ztf"), gen::buildZtf(kinds),
         {{1, "1012", "2000", {1, 2, 3, 7}},        // 1.01E+03 1.01E+03 1.02E+03, and 1005: 1.01E+03
          {1, "1.01E+03", "1.01E+03", {1, 2, 7}},   // the limit as the list shows it
          {1, "0.002", "0.004", {5}},               // 3.00E-03
          {1, "2000", "1012", {1, 2, 3, 7}},        // either order
          {2, "10", "50", {2, 3, 4, 7}},            // 9.9 and 50.1 out
          {2, "-1E+308", "1E+308", {1, 2, 3, 4, 5, 7, 8}}}}, // everything but the row without a value
        {QStringLiteral("filter.t5w"), gen::buildT5wFile(words), {{1, "2.6", "10", {2, 3, 5}}}},
        {QStringLiteral("filterf.t5w"), gen::buildT5wFile(floats),
         {{1, "0.1", "128.25", {1, 2, 3}}, {1, "0.11", "128.2", {2}}}},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name.toStdString());
        frmItiran* list = openList(locale, write(file.name, file.bytes));
        ASSERT_NE(list, nullptr);
        for (const Case& c : file.cases) {
            SCOPED_TRACE(std::string(c.lower) + " to " + c.upper);
            EXPECT_TRUE(filterByKeys(*list, c.channel, typed(c.lower), typed(c.upper)).isEmpty());
            EXPECT_EQ(list->RowIndex()->Items(), c.kept);
        }
        closeBoth(*list);
    }

    // A limit the session cannot read: refused at OK, naming the box; the dialog stays open,
    // Cancel leaves the list as the filter before it had it.
    frmItiran* list = openList(locale, write(QStringLiteral("again.ztf"), gen::buildZtf(kinds)));
    ASSERT_NE(list, nullptr);
    filterByKeys(*list, 2, typed("10"), typed("50"));
    const std::vector<int32_t> before = list->RowIndex()->Items();
    ASSERT_EQ(before, (std::vector<int32_t>{2, 3, 4, 7}));
    const QString unreadable = comma ? QStringLiteral("1,234.5") : QStringLiteral("0,500");
    bool stayed = false;
    QString upperName;
    const QStringList told = filterByKeys(*list, 2, QStringLiteral("0"), unreadable, [&](frmDataListFilterDialog& d) {
        stayed = d.isVisible() && d.DialogResult() == 0;
        upperName = d.lblDataMax->text();
        EXPECT_TRUE(d.txtDataMaxFilter->hasFocus()) << "the box to mend has the focus";
        QTest::keyClick(d.txtDataMaxFilter, Qt::Key_Escape);
    });
    EXPECT_TRUE(stayed) << "the dialog stays open";
    ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
    EXPECT_TRUE(told[0].startsWith(upperName)) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(Common::GetLangText(3171).arg(unreadable))) << told[0].toStdString();
    EXPECT_EQ(list->RowIndex()->Items(), before) << "the filter before stays applied";
    // Mended in the dialog and confirmed: the list takes the new filter.
    const QStringList none = filterByKeys(*list, 2, QStringLiteral("0"), unreadable, [&](frmDataListFilterDialog& d) {
        d.txtDataMaxFilter->setFocus();
        QTest::keyClick(d.txtDataMaxFilter, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.txtDataMaxFilter, typed("0.500"));
        QTest::keyClick(d.txtDataMaxFilter, Qt::Key_Return);
    });
    EXPECT_EQ(none.size(), 1) << "told once, then taken";
    EXPECT_EQ(list->RowIndex()->Items(), (std::vector<int32_t>{8}));
    closeBoth(*list);
}

// A row without a value shows the missing-value mark in every cell, on screen, in the CSV and on
// paper, never the window's caption (text 174): rows that events add after the last record, and
// a value whose reserved code has no status word (eight blanks). The printed header names the
// one data file, also of a family without file properties.
TEST_F(ListValues, ARowWithoutAValueShowsTheMissingMarkEverywhere)
{
    // 120 records of 5 channels; a stroke of events later in time makes more rows.
    gen::VdPlan events;
    events.magic = "VD3 ";
    for (int c = 1; c <= 5; ++c)
        events.addChannel(gen::ChannelPlan::fixed(QStringLiteral("CH%1").arg(c), QStringLiteral("degC"), 1));
    events.setStart(2025, 2, 3, 8, 0, 0);
    events.setRecords(120, [](int32_t r, int32_t c) { return gen::Sample::raw(uint16_t(100 + r + c), 0); });
    gen::VdEventPlan first;
    first.field0 = uint32_t(gen::recorderSeconds(2025, 2, 3, 8, 4, 59));
    first.y = 500;
    first.link = 1;
    gen::VdEventPlan second;
    second.field0 = 30;
    second.y = 700;
    events.events = {first, second};
    // A T5W file whose record 3 holds the reserved code 32761 (eight blanks) in its channel 2.
    gen::T5wFilePlan blanks;
    blanks.channels = {t5wChannel("P-1", 1, 1), t5wChannel("P-2", 1, 1)};
    blanks.recordCount = 4;
    blanks.valueFn = [](int32_t r, int32_t q) { return int16_t(r == 2 && q == 1 ? 32761 : 100 * (q + 1) + r); };

    {
        SCOPED_TRACE("eight blanks");
        frmItiran* list = openList(QLocale(QLocale::English, QLocale::UnitedStates),
                                   write(QStringLiteral("blanks.t5w"), gen::buildT5wFile(blanks)));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(cell(*list, 3, 3).toStdString(), "*****");
        const std::vector<QStringList> csv = exportedCsv(*list);
        ASSERT_EQ(csv.size(), 5u);
        EXPECT_EQ(csv[3].mid(2).join(u' ').toStdString(), "10.2 *****");
        const QString pdf = printedPdf(*list);
        EXPECT_TRUE(pdf.contains(kMissing)) << "printed as on screen";
        EXPECT_TRUE(pdf.contains(QStringLiteral("blanks.t5w"))) << "the header names the file";
        closeBoth(*list);
    }
    {
        SCOPED_TRACE("events beyond the records");
        frmItiran* list = openList(QLocale(QLocale::English, QLocale::UnitedStates),
                                   write(QStringLiteral("events.ztf"), gen::buildVd(events)));
        ASSERT_NE(list, nullptr);
        const int32_t rows = trend->Data().RecordCount;
        ASSERT_GT(rows, 120);
        const QStringList marks(5, kMissing);
        const std::vector<QStringList> csv = exportedCsv(*list);
        ASSERT_EQ(int32_t(csv.size()), rows + 1);
        EXPECT_EQ(csv[120].mid(2).join(u' ').toStdString(), "21.9 22 22.1 22.2 22.3");
        for (int32_t r = 121; r <= rows; ++r)
            ASSERT_EQ(csv[size_t(r)].mid(2).join(u' ').toStdString(), marks.join(u' ').toStdString()) << "row " << r;
        for (int c = 2; c <= 6; ++c) {
            EXPECT_EQ(cell(*list, c, 121).toStdString(), "*****");
            EXPECT_EQ(cell(*list, c, rows).toStdString(), "*****");
        }
        const QString pdf = printedPdf(*list);
        EXPECT_GE(pdf.count(kMissing), 5 * (rows - 120)) << "every cell of the rows without values";
        EXPECT_TRUE(pdf.contains(QStringLiteral("events.ztf"))) << "the header names the file";
        closeBoth(*list);
    }
}

// In a Japanese session the Shift-JIS and half-width katakana tags and units of QN, T5W and DND
// files show as the recorder wrote them, in the trend window's legend and the list's headers.
TEST_F(ListValues, JapaneseTagsOfQnT5wAndDndFilesInAJapaneseSession)
{
    gen::QnFilePlan qn;
    qn.addChannels(2, [](gen::QnChannelPlan& c) {
        c.tag = c.number == 1 ? QByteArray("\x89\xB7\x93\x78") : QByteArray("FLOW"); // 温度
        c.unit = c.number == 1 ? QByteArray("\xB7\xDBPa") : QByteArray("\xDF" "C");  // ｷﾛPa, ﾟC
    });
    qn.recordCount = 10;
    gen::T5wFilePlan t5w;
    t5w.channels = {t5wChannel("\xB5\xDD\xC4\xDE\xB7\xDB", 1, 1)}; // ｵﾝﾄﾞｷﾛ
    t5w.channels[0].unit = "\xB7\xDBPa";
    t5w.recordCount = 10;
    gen::DndPlan dnd = gen::dndPlan(1, 10, gen::DndTime{}, 1);
    dnd.tags = {QByteArray("\xB5\xDD\xC4\xDE", 4)}; // ｵﾝﾄﾞ
    dnd.units = {QByteArray("\xDF" "C")};

    const struct {
        QString name;
        QByteArray bytes;
        QStringList headers; // of the list's value columns
    } files[] = {
        {QStringLiteral("qnsjis.qn"), gen::buildQnFile(qn),
         {QString::fromUtf8("温度 [ｷﾛPa]"), QString::fromUtf8("FLOW [ﾟC]")}},
        {QStringLiteral("kana.t5w"), gen::buildT5wFile(t5w), {QString::fromUtf8("ｵﾝﾄﾞｷﾛ [ｷﾛPa]")}},
        {QStringLiteral("kana.dnd"), gen::buildDnd(dnd), {QString::fromUtf8("ｵﾝﾄﾞ [ﾟC]")}},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name.toStdString());
        frmItiran* list = openList(QLocale(QLocale::Japanese, QLocale::Japan), write(file.name, file.bytes));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetChannelHeaders().join(u'|').toStdString(), file.headers.join(u'|').toStdString());
        for (int c = 0; c < file.headers.size(); ++c)
            EXPECT_EQ(list->vaSpread1->grid()->text(c + 2, 0).toStdString(), file.headers[c].toStdString());
        frmScrollTime* f = trend;
        const chart::Chart2D& chart = f->TrendChart();
        for (int c = 0; c < file.headers.size(); ++c) {
            const QString tag = file.headers[c].section(u' ', 0, 0);
            const QString legend = chart.series(c + 1).legendText();
            EXPECT_TRUE(legend.contains(tag)) << legend.toStdString();
        }
        shot(*f, QStringLiteral("legend-") + file.name + QStringLiteral(".png"));
        closeBoth(*list);
    }
}

TEST_F(ListValues, FilterKeepsTheRowsWhoseListedValueMeetsTheLimitsInEnglish)
{
    filterTable(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST_F(ListValues, FilterKeepsTheRowsWhoseListedValueMeetsTheLimitsInGerman)
{
    filterTable(QLocale(QLocale::German, QLocale::Germany));
}

TEST_F(ListValues, FilterKeepsTheRowsWhoseListedValueMeetsTheLimitsInJapanese)
{
    filterTable(QLocale(QLocale::Japanese, QLocale::Japan));
}

// Values of hundreds of decimals (CSV fields 1E-100 and 1E-300) are numbers to every reader: the
// list and its CSV write them whole, the readout and the marker list give their Maximum and
// Minimum, the report sheet its MIN, MAX and AVE on its page, on paper (in the exponent form its
// column holds) and in its CSV.
TEST_F(ListValues, ValuesOfHundredsOfDecimalsAreNumbersToEveryReader)
{
    const struct {
        QString tag;
        QStringList fields, paper;
        int decimals;
    } channels[] = {
        {"E100", {"1E-100", "3E-100", "5E-100"}, {"1E-100", "3E-100", "5E-100"}, 100},
        {"E300", {"1E-300", "3E-300", "5E-300"}, {"1E-300", "3E-300", "5E-300"}, 300},
    };
    auto plain = [](const QString& field, int decimals) {
        return platform::valuetext::fixedText(field.toDouble(), decimals, u'.').toStdString();
    };
    gen::CsvPlan plan;
    plan.setChannels(2, QStringLiteral("V"));
    for (int c = 0; c < 2; ++c)
        plan.tags[c] = channels[c].tag;
    plan.setStart(2024, 1, 5, 8, 0, 0);
    plan.records = 6;
    plan.valueFn = [&](int32_t r, int32_t c) { return channels[c].fields[r % 3]; };
    plan.alarmFn = [](int32_t, int32_t) { return QString(); };
    G.ShowHiddenTools = true;
    frmItiran* list = openList(QLocale(QLocale::English, QLocale::UnitedStates), write("hundreds.csv", gen::buildCsv(plan)));
    ASSERT_NE(list, nullptr);
    const std::vector<QStringList> csv = exportedCsv(*list);
    ASSERT_EQ(csv.size(), 7u);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 2; ++c) {
            const std::string want = plain(channels[c].fields[r % 3], channels[c].decimals);
            EXPECT_EQ(cell(*list, c + 2, r + 1).toStdString(), want) << channels[c].tag.toStdString() << " row " << r;
            EXPECT_EQ(csv[size_t(r) + 1].value(c + 2).toStdString(), want) << "the list's CSV, " << r;
        }
    trend->ExecFileCommand(6);
    settle();
    frmMarkerView* markers = frmMarkerView::Of(trend->WindowNo());
    ASSERT_NE(markers, nullptr);
    const platform::GridModel& readout = *trend->vaSpread2->grid();
    const platform::GridModel& marked = *markers->vaSpread1->grid();
    for (int c = 0; c < 2; ++c) {
        const int pen = c + 1;
        const std::string max = plain(channels[c].fields[2], channels[c].decimals), min = plain(channels[c].fields[0], channels[c].decimals);
        EXPECT_EQ(readout.text(1, pen + 2).toStdString(), max) << "readout " << pen;
        EXPECT_EQ(readout.text(2, pen + 2).toStdString(), min) << "readout " << pen;
        EXPECT_EQ(marked.text(markerlist::kAllFirst, pen + 1).toStdString(), max) << "marker list " << pen;
        EXPECT_EQ(marked.text(markerlist::kAllFirst + 1, pen + 1).toStdString(), min) << "marker list " << pen;
    }
    markers->close();
    settle();
    const SheetFigures sheet = reportFigures(*list, QStringLiteral("hundreds"));
    for (const auto* seen : {&sheet.screen, &sheet.paper, &sheet.csv}) {
        ASSERT_EQ(seen->size(), 3u);
        for (int c = 0; c < 2; ++c) {
            const bool paper = seen == &sheet.paper;
            auto want = [&](int k) {
                return paper ? channels[c].paper[k].toStdString() : plain(channels[c].fields[k], channels[c].decimals);
            };
            EXPECT_EQ((*seen)[0].value(c).toStdString(), want(0)) << "MIN " << c << (paper ? " on paper" : "");
            EXPECT_EQ((*seen)[1].value(c).toStdString(), want(2)) << "MAX " << c << (paper ? " on paper" : "");
            double ave = 0;
            EXPECT_TRUE(platform::valuetext::parseNumber((*seen)[2].value(c), ave)) << "AVE " << c << ": "
                                                                                    << (*seen)[2].value(c).toStdString();
            EXPECT_NEAR(ave / channels[c].fields[1].toDouble(), 1.0, 1e-9) << "AVE " << c;
        }
    }
    closeBoth(*list);
    G.ShowHiddenTools = false;
}

// Values that need more decimals than the fixed forms hold read true wherever they become text,
// and a statistic carries no more digits than its values hold: CSV fields 1.50E-05, 0.00001,
// 1E-05 and 2E-20 (the file gives them 6, 5, 5 and 20 decimals) in the data list, its CSV, the
// readout, the marker list and the report sheet (its pages, paper and CSV; on paper a value wider
// than its column in the exponent form that holds it whole); a constant
// exponent channel's deviation is 0 and the mean of a zero-centred float channel is 0, not the
// rounding of their working out.
TEST_F(ListValues, ValuesOfManyDecimalsReadTrueAndStatisticsHoldNoNoise)
{
    struct Channel {
        QString tag;
        QStringList fields, rows; // as the file writes them, as every list shows them
        QStringList paper;        // as the report sheet's narrow columns print them, when not so
    };
    const std::vector<Channel> channels = {
        {"E1", {"5.00E-06", "1.50E-05", "2.50E-05"}, {"0.000005", "0.000015", "0.000025"}, {}},
        {"P5", {"0.00001", "0.00003", "0.00005"}, {"0.00001", "0.00003", "0.00005"}, {}},
        {"E5", {"1E-05", "3E-05", "5E-05"}, {"0.00001", "0.00003", "0.00005"}, {}},
        {"E20", {"2E-20", "4E-20", "6E-20"}, {"0.00000000000000000002", "0.00000000000000000004", "0.00000000000000000006"},
         {"2E-20", "4E-20", "6E-20"}},
    };
    gen::CsvPlan plan;
    plan.setChannels(int(channels.size()), QStringLiteral("V"));
    for (size_t c = 0; c < channels.size(); ++c)
        plan.tags[qsizetype(c)] = channels[c].tag;
    plan.setStart(2024, 1, 5, 8, 0, 0);
    plan.records = 6;
    plan.valueFn = [&](int32_t r, int32_t c) { return channels[size_t(c)].fields[r % 3]; };
    plan.alarmFn = [](int32_t, int32_t) { return QString(); };
    G.ShowHiddenTools = true; // the list's report button
    frmItiran* list = openList(QLocale(QLocale::English, QLocale::UnitedStates), write("tiny.csv", gen::buildCsv(plan)));
    ASSERT_NE(list, nullptr);
    const std::vector<QStringList> csv = exportedCsv(*list);
    ASSERT_EQ(csv.size(), 7u);
    for (int r = 0; r < 6; ++r)
        for (size_t c = 0; c < channels.size(); ++c) {
            const std::string want = channels[c].rows[r % 3].toStdString();
            EXPECT_EQ(cell(*list, int(c) + 2, r + 1).toStdString(), want) << channels[c].tag.toStdString() << " row " << r;
            EXPECT_EQ(csv[size_t(r) + 1].value(int(c) + 2).toStdString(), want) << "the list's CSV, " << r;
        }
    // Maximum, Minimum, mean and median of each channel: the readout, the marker list.
    trend->ExecFileCommand(6);
    settle();
    frmMarkerView* markers = frmMarkerView::Of(trend->WindowNo());
    ASSERT_NE(markers, nullptr);
    const platform::GridModel& readout = *trend->vaSpread2->grid();
    const platform::GridModel& marked = *markers->vaSpread1->grid();
    for (size_t c = 0; c < channels.size(); ++c) {
        const QStringList& v = channels[c].rows;
        const int pen = int(c) + 1;
        const std::vector<QString> want = {v[2], v[0], v[1], QString(), v[1]};
        for (int k : {0, 1, 2, 4}) {
            EXPECT_EQ(readout.text(k + 1, pen + 2).toStdString(), want[size_t(k)].toStdString()) << "readout " << pen << " " << k;
            EXPECT_EQ(marked.text(markerlist::kAllFirst + k, pen + 1).toStdString(), want[size_t(k)].toStdString())
                << "marker list " << pen << " " << k;
        }
    }
    markers->close();
    settle();
    // The report sheet: no failure, MIN, MAX and AVE as the values read.
    const SheetFigures sheet = reportFigures(*list, QStringLiteral("tiny"));
    for (const auto* seen : {&sheet.screen, &sheet.paper, &sheet.csv}) {
        ASSERT_EQ(seen->size(), 3u);
        for (size_t c = 0; c < channels.size(); ++c) {
            const QStringList& v = seen == &sheet.paper && !channels[c].paper.isEmpty() ? channels[c].paper : channels[c].rows;
            EXPECT_EQ((*seen)[0].value(int(c)).toStdString(), v[0].toStdString()) << "MIN " << c;
            EXPECT_EQ((*seen)[1].value(int(c)).toStdString(), v[2].toStdString()) << "MAX " << c;
            EXPECT_EQ((*seen)[2].value(int(c)).toStdString(), v[1].toStdString()) << "AVE " << c;
        }
    }
    closeBoth(*list);

    // 600 records of a constant exponent channel (1.00E-04), 30 of a float channel centred on 0.
    gen::ZtfPlan flat;
    flat.setStart(2024, 1, 5, 8, 0, 0);
    flat.channels = {gen::ChannelPlan::word(QStringLiteral("FLAT"), QStringLiteral("Pa"), 2)};
    flat.channels[0].scaleLow = int16_t(100 << 5 | 16 | 5);
    flat.channels[0].scaleHigh = int16_t(500 << 5 | 16 | 1);
    flat.channels[0].scaleLowDp = flat.channels[0].scaleHighDp = 2;
    flat.setRecords(600, [](int32_t, int32_t) {
        gen::Sample s;
        s.word[0] = gen::encodeSampleWord(1e-4, 2);
        return s;
    });
    gen::T5wFilePlan wave;
    wave.dataKind = 2;
    wave.channels = {t5wChannel("WAVE", 1, 0)};
    wave.recordCount = 30; // one page of the report sheet, whose figures are its page's
    wave.floatFn = [](int32_t r, int32_t) { return float(std::sin(2 * std::numbers::pi * (r + 0.5) / 30)); };
    const struct {
        QString name;
        QByteArray bytes;
        int column;       // of the readout and the list's statistics: 3 mean, 4 deviation
        const char* want; // its text
    } noisy[] = {{QStringLiteral("flat.ztf"), gen::buildZtf(flat), 4, "0.00E+00"},
                 {QStringLiteral("wave.t5w"), gen::buildT5wFile(wave), 3, "0"}};
    for (const auto& n : noisy) {
        SCOPED_TRACE(n.name.toStdString());
        frmItiran* l = openList(QLocale(QLocale::English, QLocale::UnitedStates), write(n.name, n.bytes));
        ASSERT_NE(l, nullptr);
        trend->ExecFileCommand(6);
        settle();
        frmMarkerView* m = frmMarkerView::Of(trend->WindowNo());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(trend->vaSpread2->grid()->text(n.column, 3).toStdString(), n.want) << "the readout";
        EXPECT_EQ(m->vaSpread1->grid()->text(markerlist::kAllFirst + n.column - 1, 2).toStdString(), n.want)
            << "the marker list";
        m->close();
        settle();
        if (n.column == 3) {
            const SheetFigures s = reportFigures(*l, QFileInfo(n.name).baseName());
            for (const auto* seen : {&s.screen, &s.paper, &s.csv}) {
                ASSERT_EQ(seen->size(), 3u);
                EXPECT_EQ((*seen)[2].value(0).toStdString(), n.want) << "the sheet's AVE";
            }
        }
        closeBoth(*l);
    }
    G.ShowHiddenTools = false;
}
