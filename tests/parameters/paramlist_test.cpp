// The parameter list filled from ztsgen files of both recorder lines and read back from the
// grid model: section rows, cell kinds, the layout rules of the first ten sections, a fill that
// fails on the way, and a picture of the first screen.
#include "parameters/ui/frmParamList.h"
#include "tests/gen/ztsgen.h"
#include "tests/parameters/vdsfixture.h"
#include "tests/support/testutil.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <algorithm>

using namespace gen::zts;

namespace {

struct ParamList : VdsTexts {
    frmParamList w;
    platform::GridModel* m() { return w.vaSpread1->grid(); }
    QString at(int col, int row) { return m()->text(col, row); }
    bool fill(ZtsPlan p)
    {
        w.SettingsFile.LoadImage(buildZts(p));
        w.ResetParamGrid();
        return w.FillParamList();
    }
    int key(const char* k) const { return w.SectionRows.value(QLatin1String(k), -1); }
    bool isGrey(int col, int row) { return m()->BackColor(col, row) == QColor(225, 225, 225); }
    bool outlined(int col, int row) { return m()->BorderSides(col, row) == platform::BorderOutline; }
    bool rowEmpty(int row)
    {
        for (int c = 1; c <= 10; ++c)
            if (!at(c, row).isEmpty())
                return false;
        return true;
    }
};

} // namespace

TEST_F(ParamList, StandardFileSectionRows)
{
    ZtsPlan p;
    p.fileMode = {{0, 0}, {1, 2}, {2, 1}};
    ASSERT_TRUE(fill(p)) << w.FillStopReason().toStdString();
    const clsVDS& v = w.SettingsFile;

    // Input: 44 blocks of nine rows from row 1, each ninth row empty.
    EXPECT_EQ(key("Input"), 1);
    EXPECT_EQ(at(1, 1), QStringLiteral("CH1") + P(1752));
    EXPECT_TRUE(m()->Overflow(1, 1));
    for (int c = 0; c < 44; ++c)
        EXPECT_TRUE(rowEmpty(9 + 9 * c)) << c;
    EXPECT_EQ(at(1, 10), QStringLiteral("CH2") + P(1752));
    EXPECT_EQ(at(1, 4), P(374));
    EXPECT_EQ(at(1, 5), P(1370));
    EXPECT_EQ(at(1, 13), P(374));
    EXPECT_EQ(at(1, 14), P(1370));
    EXPECT_EQ(at(8, 2), v.getInputCH(10, 0));
    EXPECT_EQ(at(6, 16), v.getBldCH(0, 1));
    EXPECT_TRUE(isGrey(1, 4) && outlined(1, 4));
    EXPECT_TRUE(outlined(2, 4) && !isGrey(2, 4));

    // Display.
    EXPECT_EQ(key("Display"), 397);
    EXPECT_EQ(at(1, 397), P(1753));
    EXPECT_EQ(at(3, 398), QStringLiteral("Min"));
    EXPECT_TRUE(isGrey(1, 398) && at(1, 398).isEmpty());
    EXPECT_EQ(at(1, 399), QStringLiteral("CH1"));
    EXPECT_EQ(at(3, 399), v.getDispCH(1, 0));
    const qlonglong colour = v.getDispCH(4, 0).toLongLong();
    EXPECT_EQ(m()->BackColor(5, 399), QColor(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF)));
    EXPECT_TRUE(at(5, 399).isEmpty());
    EXPECT_TRUE(rowEmpty(399 + 44));

    // ChParam: slot 43 in column 3 of band 7 with the band's labels; the next group at q+38.
    const int q = key("ChParam");
    EXPECT_EQ(q, 397 + 47);
    EXPECT_EQ(at(1, q), P(1755) + QStringLiteral("1"));
    EXPECT_EQ(at(3, q + 30), v.getDispGr(2, 0, 43));
    EXPECT_EQ(at(3, q + 31), v.getDispGr(3, 0, 43));
    EXPECT_EQ(at(3, q + 32), v.getDispGr(8, 0, 43));
    EXPECT_EQ(at(1, q + 30), P(296));
    EXPECT_EQ(at(1, q + 31), P(10));
    EXPECT_EQ(at(1, q + 32), P(1285));
    EXPECT_TRUE(rowEmpty(q + 33));
    EXPECT_EQ(at(1, q + 34), P(1491) + QStringLiteral("1"));
    EXPECT_EQ(at(1, q + 37), P(1491) + QStringLiteral("4"));
    EXPECT_EQ(at(1, q + 38), P(1755) + QStringLiteral("2"));
    EXPECT_EQ(key("Common"), q + 5 * 38 + 1);

    // Common without the N3V row; LCD below it.
    const int c = key("Common");
    EXPECT_EQ(at(1, c), P(1757));
    EXPECT_EQ(at(1, c + 4), P(1598));
    EXPECT_TRUE(rowEmpty(c + 5));
    EXPECT_EQ(key("LCD"), c + 6);
    EXPECT_EQ(at(2, key("LCD") + 3), v.getDisplay(2));

    // Alarm blocks contiguous, ten columns wide.
    const int a = key("Alarm");
    EXPECT_EQ(a, key("LCD") + 5);
    EXPECT_EQ(at(1, a), P(1760));
    EXPECT_EQ(at(1, a + 1), QStringLiteral("CH1"));
    EXPECT_EQ(at(8, a + 2), QStringLiteral("AND/OR"));
    EXPECT_EQ(at(1, a + 6), QStringLiteral("Lv4"));
    EXPECT_EQ(at(1, a + 7), QStringLiteral("CH2"));
    EXPECT_EQ(at(10, a + 6), v.getAlarm(9, 0, 3));
    EXPECT_EQ(m()->MaxCols(), 10);

    // File: the middle row by the recording mode; columns 5 and 6 grey.
    const int f = key("File");
    EXPECT_EQ(f, a + 6 * 44 + 2);
    EXPECT_EQ(at(1, f), P(1262) + QStringLiteral("1"));
    EXPECT_EQ(at(4, f + 1), P(1348));
    EXPECT_TRUE(at(3, f + 2).isEmpty() && isGrey(3, f + 2));
    EXPECT_TRUE(at(4, f + 2).isEmpty() && isGrey(4, f + 2));
    EXPECT_EQ(at(3, f + 7), P(1502));
    EXPECT_EQ(at(4, f + 7), v.GetFile(5, 1));
    EXPECT_EQ(at(3, f + 12), P(1764));
    EXPECT_EQ(at(4, f + 12), v.GetFile(5, 2));
    for (int g = 0; g < 5; ++g) {
        EXPECT_TRUE(isGrey(5, f + 5 * g + 2) && at(5, f + 5 * g + 2).isEmpty()) << g;
        EXPECT_TRUE(isGrey(6, f + 5 * g + 2) && at(6, f + 5 * g + 2).isEmpty()) << g;
        EXPECT_TRUE(rowEmpty(f + 5 * g + 4)) << g;
    }

    // Reset, Schedule with its times shown twice, Marker in three column groups.
    EXPECT_EQ(key("Reset"), f + 25);
    const int h = key("Schedule");
    EXPECT_EQ(h, key("Reset") + 4);
    EXPECT_EQ(at(3, h + 3), v.getSchedule(2));
    EXPECT_EQ(at(5, h + 3), v.getSchedule(2));
    EXPECT_EQ(at(3, h + 4), v.getSchedule(5));
    EXPECT_EQ(at(5, h + 4), v.getSchedule(5));
    EXPECT_EQ(at(2, h + 3), QStringLiteral("24/03/15"));
    const int k = key("Marker");
    EXPECT_EQ(k, h + 6);
    EXPECT_EQ(at(7, k + 2), QStringLiteral("No."));
    EXPECT_EQ(at(1, k + 19), QStringLiteral("17"));
    EXPECT_EQ(at(3, k + 19), v.getMessage(0, 16));
    EXPECT_EQ(at(4, k + 3), QStringLiteral("18"));
    EXPECT_EQ(at(6, k + 3), v.getMessage(0, 17));
    EXPECT_EQ(at(7, k + 18), QStringLiteral("50"));
    EXPECT_EQ(at(8, k + 18), v.getMessage(1, 49));
    EXPECT_TRUE(at(7, k + 19).isEmpty());
    // Marker takes 21 rows; the network settings follow it.
    EXPECT_EQ(key("Network"), k + 21);

    // Closing steps: widths, fitted heights, drawing on.
    EXPECT_NEAR(w.vaSpread1->ColWidth(1), 10, 0.2);
    EXPECT_NEAR(w.vaSpread1->ColWidth(2), 9.5, 0.2);
    EXPECT_TRUE(w.vaSpread1->ReDraw());
    EXPECT_FALSE(m()->Batching());
    EXPECT_GT(w.vaSpread1->RowHeight(2), 0);
    EXPECT_EQ(w.SectionRows.size(), 20);
}

TEST_F(ParamList, N3VFileSectionRows)
{
    ZtsPlan p;
    p.line = Line::N3V;
    ASSERT_TRUE(fill(p)) << w.FillStopReason().toStdString();
    EXPECT_EQ(w.GetModelKind(), 3);
    EXPECT_EQ(key("Display"), 1153);
    EXPECT_EQ(at(1, 1153), P(1753));
    const int q = key("ChParam");
    EXPECT_EQ(q, 1153 + 131);
    EXPECT_EQ(at(1, q + 42), P(1491) + QStringLiteral("1"));
    EXPECT_EQ(at(1, q + 46), P(1755) + QStringLiteral("2"));
    EXPECT_EQ(at(7, q + 2 + 4 * 8), w.SettingsFile.getDispGr(2, 0, 53));
    EXPECT_EQ(at(2, q + 2 + 4 * 9), w.SettingsFile.getDispGr(2, 0, 54));
    const int c = key("Common");
    EXPECT_EQ(c, q + 6 * 46 + 1);
    EXPECT_EQ(at(1, c + 5), P(1546));
    EXPECT_EQ(at(2, c + 5), w.SettingsFile.getDispCmn(9));
    EXPECT_EQ(key("LCD"), c + 7);
    EXPECT_EQ(m()->MaxCols(), 10);
}

TEST_F(ParamList, BlankPaddedModelTextGetsTheN3VRows)
{
    ZtsPlan p;
    p.line = Line::N3V;
    p.model = QByteArrayLiteral("N3V ");
    ASSERT_TRUE(fill(p));
    EXPECT_EQ(w.SettingsFile.getDisplay(4), QStringLiteral("N3V "));
    EXPECT_EQ(w.GetModelKind(), 3);
    EXPECT_EQ(at(1, key("Common") + 5), P(1546));
}

TEST_F(ParamList, NoDisplayGroupInUse)
{
    ZtsPlan p;
    p.groupsInUse = 0;
    ASSERT_TRUE(fill(p));
    const int q = key("ChParam");
    EXPECT_TRUE(rowEmpty(q));
    EXPECT_EQ(key("Common"), q + 1);
    EXPECT_EQ(key("File"), key("Reset"));
    EXPECT_EQ(at(1, key("Reset")), P(1342));
}

TEST_F(ParamList, AGroupCountBeyondTheTablesShowsTheGroupsThereAre)
{
    ZtsPlan p;
    p.groupsInUse = 9;
    ASSERT_TRUE(fill(p)) << w.FillStopReason().toStdString();
    EXPECT_EQ(w.SettingsFile.getOther(7), QStringLiteral("9"));
    const int q = key("ChParam");
    EXPECT_EQ(at(1, q + 4 * 38), P(1755) + QStringLiteral("5"));
    EXPECT_EQ(key("Common"), q + 5 * 38 + 1);
    EXPECT_EQ(key("Reset"), key("File") + 25);
    EXPECT_EQ(at(1, key("File") + 20), P(1262) + QStringLiteral("5"));
}

TEST_F(ParamList, HiddenRowsKeepTheirTextsAndPlaceUntilTheNextReset)
{
    ASSERT_TRUE(fill({}));
    const int rows = m()->MaxRows();
    // Hidden inside a batch, as the fill does: the end of the batch keeps them hidden.
    m()->BeginBatch();
    w.HideParamRows(10, 12);
    m()->EndBatch();
    for (int r = 10; r <= 12; ++r) {
        EXPECT_TRUE(w.vaSpread1->RowHidden(r)) << r;
        EXPECT_TRUE(w.vaSpread1->isRowHidden(r - 1)) << r;
    }
    EXPECT_FALSE(w.vaSpread1->isRowHidden(12));
    EXPECT_EQ(at(1, 10), QStringLiteral("CH2") + P(1752));
    EXPECT_EQ(m()->MaxRows(), rows);
    w.ResetParamGrid();
    EXPECT_FALSE(w.vaSpread1->RowHidden(10));
}

TEST_F(ParamList, AGetterThatFailsStopsTheFillButNotTheDrawing)
{
    w.SettingsFile.LoadImage(buildZts({}));
    // Counts that promise more channels than the tables hold: the getters refuse channel 45.
    w.SettingsFile.InputCHCount = 50;
    w.ResetParamGrid();
    EXPECT_FALSE(w.vaSpread1->ReDraw());
    EXPECT_FALSE(w.FillParamList());
    // Channel 45 got its title and first label before its getter refused it.
    EXPECT_EQ(m()->MaxRows(), 9 * 44 + 2);
    EXPECT_EQ(at(1, 9 * 44 + 1), QStringLiteral("CH45") + P(1752));
    EXPECT_FALSE(w.FillStopReason().isEmpty());
    EXPECT_TRUE(w.vaSpread1->ReDraw());
    EXPECT_FALSE(m()->Batching());
    EXPECT_EQ(w.SectionRows.size(), 1);
    EXPECT_EQ(at(1, 9 * 43 + 1), QStringLiteral("CH44") + P(1752));
    // The next good file fills completely.
    w.SettingsFile.LoadImage(buildZts({}));
    w.ResetParamGrid();
    EXPECT_TRUE(w.FillParamList());
    EXPECT_EQ(w.SectionRows.size(), 20);
}

TEST_F(ParamList, CellKinds)
{
    w.ResetParamGrid();
    // Passwords: six asterisks whatever was there.
    w.WriteParamCell(1, 1, QString(), frmParamList::KindValue);
    w.MaskParamCell(1, 1);
    w.WriteParamCell(2, 1, QString(200, QLatin1Char('x')), frmParamList::KindValue);
    w.MaskParamCell(2, 1);
    EXPECT_EQ(at(1, 1), QStringLiteral("******"));
    EXPECT_EQ(at(2, 1), QStringLiteral("******"));

    // A title runs on unwrapped and bold; the same text as a label wraps in its cell.
    w.WriteParamCell(1, 2, QStringLiteral("1753"), frmParamList::KindTitle);
    w.WriteParamCell(1, 3, QStringLiteral("1753"), frmParamList::KindLabel);
    EXPECT_EQ(at(1, 2), P(1753));
    EXPECT_TRUE(m()->Overflow(1, 2));
    EXPECT_FALSE(m()->WordWrap(1, 2));
    EXPECT_TRUE(m()->CellFont(1, 2)->bold());
    EXPECT_EQ(m()->CellFont(1, 2)->pointSize(), 9);
    EXPECT_EQ(at(1, 3), P(1753));
    EXPECT_FALSE(m()->Overflow(1, 3));
    EXPECT_TRUE(m()->WordWrap(1, 3));
    EXPECT_TRUE(isGrey(1, 3) && outlined(1, 3));

    // Appending: an empty text on an empty cell gives the kind's style only; a text is added.
    w.AppendParamCell(3, 3, QString(), frmParamList::KindLabel);
    EXPECT_TRUE(at(3, 3).isEmpty() && isGrey(3, 3) && outlined(3, 3));
    w.WriteParamCell(4, 3, QStringLiteral("A"), frmParamList::KindValue);
    w.AppendParamCell(4, 3, QStringLiteral("B"), frmParamList::KindValue);
    EXPECT_EQ(at(4, 3), QStringLiteral("AB"));
    w.WriteParamCell(5, 3, QStringLiteral("1491"), frmParamList::KindTitle);
    w.AppendParamCell(5, 3, QStringLiteral("3"), frmParamList::KindTitle);
    EXPECT_EQ(at(5, 3), P(1491) + QStringLiteral("3"));
    EXPECT_EQ(m()->Alignment(5, 3) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    // A label written again as a value keeps its grey; the second text wins.
    w.WriteParamCell(1, 4, QStringLiteral("374"), frmParamList::KindLabel);
    w.WriteParamCell(1, 4, QStringLiteral("12.5"), frmParamList::KindValue);
    EXPECT_EQ(at(1, 4), QStringLiteral("12.5"));
    EXPECT_TRUE(isGrey(1, 4));

    // A swatch colours an empty cell and writes no text; a check box shows its value.
    w.WriteParamCell(2, 4, QString::number(255 + 256 * 210), frmParamList::KindSwatch);
    EXPECT_TRUE(at(2, 4).isEmpty());
    EXPECT_EQ(m()->BackColor(2, 4), QColor(255, 210, 0));
    EXPECT_TRUE(outlined(2, 4));
    w.WriteParamCell(3, 4, QStringLiteral("1"), frmParamList::KindCheckBox);
    w.WriteParamCell(4, 4, QStringLiteral("0"), frmParamList::KindCheckBox);
    EXPECT_EQ(m()->CellTypeAt(3, 4), platform::CellType::CheckBox);
    EXPECT_EQ(m()->data(m()->index(3, 2), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(m()->data(m()->index(3, 3), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_FALSE(m()->flags(m()->index(3, 2)) & Qt::ItemIsEditable);

    // An empty getter text is an outlined empty value; a text number past the table is empty.
    w.WriteParamCell(5, 4, QString(), frmParamList::KindValue);
    EXPECT_TRUE(at(5, 4).isEmpty() && outlined(5, 4));
    w.WriteParamCell(6, 4, QStringLiteral("5000"), frmParamList::KindLabel);
    EXPECT_TRUE(at(6, 4).isEmpty() && isGrey(6, 4));
    // Titles and labels take numbers; colours take colour values.
    EXPECT_THROW(w.WriteParamCell(7, 4, QStringLiteral("abc"), frmParamList::KindTitle), std::invalid_argument);
    EXPECT_THROW(w.WriteParamCell(7, 4, QStringLiteral("red"), frmParamList::KindSwatch), std::invalid_argument);
    // A colour never decoded (the file ended before it) is an empty swatch, not a failure.
    EXPECT_NO_THROW(w.WriteParamCell(9, 4, QString(), frmParamList::KindSwatch));
    EXPECT_TRUE(outlined(9, 4));
    EXPECT_NE(m()->BackColor(9, 4), QColor(0, 0, 0));
    // An unknown kind leaves a plain cell.
    w.WriteParamCell(8, 4, QStringLiteral("x"), 9);
    EXPECT_TRUE(at(8, 4).isEmpty());

    // A reset empties a full grid.
    ASSERT_TRUE(fill({}));
    w.ResetParamGrid();
    EXPECT_EQ(m()->DataRowCnt(), 0);
    EXPECT_FALSE(isGrey(1, 4));
    EXPECT_EQ(m()->BorderSides(1, 4), 0);
    EXPECT_EQ(m()->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), QString());
}

TEST_F(ParamList, FirstScreenOfAnN3VListRendersOffscreen)
{
    // The real texts, so the picture reads as a user sees it.
    TrMdiForm::lngPas().LoadTabFile(testutil::sourceDir() + QStringLiteral("/lang/lang.txt"));
    ZtsPlan p;
    p.line = Line::N3V;
    p.displayKind[1] = 1;
    ASSERT_TRUE(fill(p));
    w.resize(1200, 800);
    w.show();
    QApplication::processEvents();
    const QImage shot = w.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(testutil::distinctColours(shot), 4);
    // Grey labels and black outlines are drawn.
    bool grey = false, black = false;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) {
            const QRgb c = shot.pixel(x, y);
            grey |= c == qRgb(225, 225, 225);
            black |= c == qRgb(0, 0, 0);
        }
    EXPECT_TRUE(grey);
    EXPECT_TRUE(black);
    const QString out = qEnvironmentVariable("TERVO_SHOT_DIR");
    if (!out.isEmpty()) {
        shot.save(QDir(out).filePath(QStringLiteral("paramlist-n3v.png")));
        for (const char* section : {"Display", "ChParam", "Alarm", "File", "Marker"}) {
            w.vaSpread1->scrollTo(m()->index(key(section) - 1, 0), QAbstractItemView::PositionAtTop);
            QApplication::processEvents();
            w.grab().toImage().save(QDir(out).filePath(QStringLiteral("paramlist-%1.png").arg(QLatin1String(section))));
        }
    }
}

TEST_F(ParamList, AValueWiderThanItsCellShowsWholeInItsFittedRow)
{
    // Values without blanks, as the communication sections write them: what does not wrap at a
    // blank is wider than the cell. The list of values breaks after its commas, the address
    // where the width ends; the row fitted as the fill fits it shows every line, and no line
    // runs out of the cell.
    const QString values[] = {QStringLiteral("4,8,12,16,20,24,28,32,36,40,44"),
                              QStringLiteral("mail.example-plant.co.jp")};
    w.ResetParamGrid();
    w.vaSpread1->SetColWidth(2, 8);
    w.resize(600, 400);
    w.show();
    for (const QString& v : values) {
        w.WriteParamCell(2, 1, v, frmParamList::KindValue);
        w.vaSpread1->SetRowHeight(1, w.vaSpread1->MaxTextRowHeight(1));
        QApplication::processEvents();
        const QRect a = w.vaSpread1->visualRect(m()->index(0, 1));
        const QFontMetrics fm(m()->DefaultFont().resolve(w.vaSpread1->font()));
        const int inner = a.width() - 6; // less the text margins
        ASSERT_GT(fm.horizontalAdvance(v), inner) << "the value is wider than its cell";
        // As many lines as the characters need at the least.
        const int lines = (fm.horizontalAdvance(v) + inner - 1) / inner;
        EXPECT_GE(a.height(), lines * fm.height()) << v.toStdString();
        const QImage shot = w.vaSpread1->viewport()->grab().toImage();
        if (const QString out = qEnvironmentVariable("TERVO_SHOT_DIR"); !out.isEmpty())
            shot.save(QDir(out).filePath(QStringLiteral("paramlist-long-%1.png").arg(v.left(4))));
        // Ink: dark pixels. The text margins inside the outline stay clear (nothing runs out of
        // the cell), and the ink reaches down to the last line.
        auto ink = [&](int x, int y) { return qGray(shot.pixel(a.left() + x, a.top() + y)) < 128; };
        int inMargins = 0, lowest = -1;
        for (int y = 1; y < a.height() - 2; ++y)
            for (int x = 1; x < a.width() - 2; ++x)
                if (ink(x, y)) {
                    inMargins += x <= 1 || x >= a.width() - 3;
                    lowest = std::max(lowest, y);
                }
        EXPECT_EQ(inMargins, 0) << v.toStdString();
        EXPECT_GE(lowest, (lines - 1) * fm.height()) << v.toStdString();
    }
}
