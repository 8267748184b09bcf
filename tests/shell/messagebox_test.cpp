/*
 * Checks the program's message box: which icon, buttons, text, title and size each message kind
 * gives, which number the caller gets back, and how the opt-out check box stores its switch. Most
 * tests go through Answer, which installs a modal handler, lets the message open its dialog,
 * records what it shows into a Seen and then runs an action that clicks a button or closes it.
 * Other tests drive frmMessageBox directly with a numeric style, or call only its Layout and read
 * the sizes. Language texts, the override cursor and the working folder are shared by the whole
 * process, so each test sets what it needs before the box opens.
 */
#include "platform/twips.h"
#include "platform/ui/dialogs.h"
#include "common/MessageSwitch.h"
#include "common/language.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/messagebox.h"
#include "tests/support/testutil.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include <functional>

namespace {

// What the box showed when it opened.
struct Seen {
    QString title, text;
    // Starts at -2 because -1 is a real reading: VisibleIcon gives -1 for a box without an icon.
    int icon = -2;
    QStringList captions;
    bool optOut = false;
    // The height is in twips, as the box's own constants are, so the expected numbers do not
    // change with the screen's resolution.
    int heightTw = 0, defaultButton = -1;
};

// Shows one message and answers it: `act` clicks a button or closes the box.
int Answer(int kind, const QString& text, const QString& title, const std::function<void(frmMessageBox&)>& act,
           Seen* seen = nullptr)
{
    // The handler runs in place of the user while the box is open, and must exist before
    // ShowMessage is called. Its own return value of 0 is not the answer: clicking Yes under this
    // same handler makes ShowMessage return 6, so the result comes from the button pressed or from
    // the close.
    platform::ScopedModalHandler h([&](QDialog& d) {
        // The cast is to a reference, so a dialog of another type throws std::bad_cast instead of
        // being read as a message box.
        auto& box = dynamic_cast<frmMessageBox&>(d);
        // Everything is read before act runs, because act closes the box.
        if (seen) {
            seen->title = box.windowTitle();
            seen->text = box.MessageLabel()->text();
            seen->icon = box.VisibleIcon();
            // The box has three button slots and hides the ones a kind does not use, so captions
            // gets one entry for each button in use. Captions are appended, so a Seen used twice
            // holds both showings.
            for (int i = 0; i < 3; ++i)
                if (!box.Button(i)->isHidden())
                    seen->captions << box.Button(i)->text();
            seen->optOut = !box.OptOutBox()->isHidden();
            seen->heightTw = box.OuterHeightTwips();
            seen->defaultButton = box.DefaultButtonIndex();
        }
        act(box);
        return 0;
    });
    return Message::ShowMessage(kind, text, title);
}

// The index is captured by value, since the returned action runs after Click has returned. click()
// presses the button at once, without waiting for the event loop.
auto Click(int i) { return [i](frmMessageBox& b) { b.Button(i)->click(); }; }
// Closes the box with no button pressed, as the window's own close control would.
void CloseBox(frmMessageBox& b) { b.close(); }

// completeBaseName drops only the last suffix, so a program file called a.b.exe gives a.b.
QString ProgramName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

struct MessageBoxTest : ::testing::Test {
    // Reloads the English texts before each test of this fixture, so a test that switched to
    // Japanese and stopped halfway cannot change the captions the next one expects.
    void SetUp() override { TrMdiForm::Load(testutil::binDir(), QLocale(QStringLiteral("en_US"))); }
};

TEST_F(MessageBoxTest, KindsShowTheirIconButtonsTextAndTitle)
{
    const QStringList ok{QStringLiteral("OK")}, okCancel{QStringLiteral("OK"), QStringLiteral("Cancel")},
        yesNo{QStringLiteral("Yes"), QStringLiteral("No")};
    // An empty text shows what a kind adds by itself: kinds 1, 3 and 5 add only a line break, kind
    // 2 puts text 561 before it, and kinds 4 and 10 show text 563. Kind 6 puts text 577 on a line
    // below the caller's text. For kinds 1 and 2 a text from the caller is shown unchanged.
    const struct {
        int kind;
        QString text;
        int icon;
        QStringList captions;
        QString shownText;
    } cases[] = {
        {1, "", 1, yesNo, "\n"},
        {1, "Delete?", 1, yesNo, "Delete?"},
        {2, "", 2, ok, Common::GetLangText(561) + "\n"},
        {2, "Careful", 2, ok, "Careful"},
        {3, "", 0, ok, "\n"},
        {4, "", 3, ok, Common::GetLangText(563)},
        {5, "", 1, okCancel, "\n"},
        {6, "Many records", 1, yesNo, "Many records\n" + Common::GetLangText(577)},
        {10, "", 3, ok, Common::GetLangText(563)},
    };
    for (const auto& c : cases) {
        Seen s;
        Answer(c.kind, c.text, QString(), Click(0), &s);
        EXPECT_EQ(s.icon, c.icon) << c.kind;
        EXPECT_EQ(s.captions, c.captions) << c.kind;
        EXPECT_EQ(s.text, c.shownText) << c.kind;
        EXPECT_EQ(s.optOut, c.kind == 10) << c.kind;
        // Kind 10 is the one with the opt-out check box, and the box is 780 twips taller for it:
        // 2820 against 2040.
        EXPECT_EQ(s.heightTw, c.kind == 10 ? 2820 : 2040) << c.kind;
        EXPECT_EQ(s.defaultButton, 0) << c.kind;
        // A caller's title replaces the default one.
        Answer(c.kind, c.text, QStringLiteral("Mine"), Click(0), &s);
        // Only the title is compared after the second showing, because s.captions now holds the
        // buttons of both.
        EXPECT_EQ(s.title, QStringLiteral("Mine"));
    }
}

// The default title says what the icon says, in the user's language: a warning is never titled
// "Information".
TEST_F(MessageBoxTest, TheTitleFollowsTheIcon)
{
    const struct {
        const char* locale;
        QString error, question, warning, information;
    } languages[] = {
        {"en_US", QStringLiteral("Error"), QStringLiteral("Question"), QStringLiteral("Warning"), QStringLiteral("Information")},
        {"ja_JP", QStringLiteral("エラー"), QStringLiteral("確認"), QStringLiteral("警告"), QStringLiteral("情報")},
    };
    for (const auto& l : languages) {
        TrMdiForm::Load(testutil::binDir(), QLocale(QString::fromLatin1(l.locale)));
        // By the icon each kind shows (0 critical, 1 question, 2 exclamation, 3 information).
        const QString byIcon[4] = {l.error, l.question, l.warning, l.information};
        for (int kind : {1, 2, 3, 4, 5, 6, 10}) {
            Seen s;
            Answer(kind, QStringLiteral("x"), QString(), Click(0), &s);
            // Stops the test before a box without an icon (-1) could index byIcon out of range.
            ASSERT_GE(s.icon, 0) << kind;
            EXPECT_EQ(s.title, byIcon[s.icon]) << l.locale << " kind " << kind;
        }
    }
    TrMdiForm::Load(testutil::binDir(), QLocale(QStringLiteral("en_US")));
}

TEST_F(MessageBoxTest, BusyPointerIsClearedFirst)
{
    // Override cursors form a stack. Two are set so that removing just one would leave the wait
    // cursor in place and fail the check.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bool cleared = false;
    Answer(3, QStringLiteral("Failed"), QString(), [&](frmMessageBox& b) {
        // Read while the box is open: a check after Answer returned could not tell whether the
        // pointer was cleared before the box appeared or only when it closed.
        cleared = QGuiApplication::overrideCursor() == nullptr;
        b.Button(0)->click();
    });
    EXPECT_TRUE(cleared);
}

TEST_F(MessageBoxTest, OtherKindsShowAnEmptyBoxUnderTheProgramName)
{
    // These are numbers outside the known kinds, including both neighbours of the valid range, 0
    // and 11, and a negative one. The caller's text and title are dropped, and the single OK
    // button still answers 1.
    for (int kind : {0, 7, 8, 9, 11, -1}) {
        Seen s;
        EXPECT_EQ(Answer(kind, QStringLiteral("ignored"), QStringLiteral("ignored"), Click(0), &s), 1);
        EXPECT_EQ(s.icon, -1) << kind;
        EXPECT_EQ(s.captions, QStringList{QStringLiteral("OK")}) << kind;
        EXPECT_EQ(s.text, QString()) << kind;
        EXPECT_EQ(s.title, ProgramName()) << kind;
    }
}

TEST_F(MessageBoxTest, ResultCodesAndCloseWithoutButton)
{
    // The columns are the answers for the first button, the second button and a close without a
    // button; -1 means the kind has no second button. Kind 1 gives 6 for Yes and 7 for No, and
    // closing counts as No. Kind 5 gives 1 for OK and 2 for Cancel, and closing counts as Cancel.
    // A kind with only OK gives 1 either way.
    const struct {
        int kind;
        int first, second, closed;
    } cases[] = {
        {1, 6, 7, 7}, {2, 1, -1, 1}, {3, 1, -1, 1}, {4, 1, -1, 1}, {5, 1, 2, 2}, {6, 6, 7, 7}, {10, 1, -1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Answer(c.kind, QStringLiteral("t"), QString(), Click(0)), c.first) << c.kind;
        if (c.second >= 0) {
            EXPECT_EQ(Answer(c.kind, QStringLiteral("t"), QString(), Click(1)), c.second) << c.kind;
        }
        // Closed by the window manager: the set's cancel answer, never Yes or OK of a question.
        EXPECT_EQ(Answer(c.kind, QStringLiteral("t"), QString(), CloseBox), c.closed) << c.kind;
    }
}

TEST_F(MessageBoxTest, FullStyleScheme)
{
    // 256 + 32 + 3: question icon, Yes/No/Cancel, No is the default button.
    frmMessageBox box;
    // The start values differ from the expected ones, so the checks below fail if the handler
    // never ran.
    int defaultIndex = -1, icon = -2;
    QStringList captions;
    platform::ScopedModalHandler h([&](QDialog&) {
        defaultIndex = box.DefaultButtonIndex();
        icon = box.VisibleIcon();
        for (int i = 0; i < 3; ++i)
            captions << box.Button(i)->text();
        box.Button(2)->click();
        return 0;
    });
    // The third button is Cancel, whose code is 2: the answer is the button's code, not its index.
    EXPECT_EQ(box.MsgBox(QStringLiteral("Save?"), 256 + 32 + 3, QStringLiteral("T")), 2);
    EXPECT_EQ(defaultIndex, 1);
    EXPECT_EQ(icon, 1);
    EXPECT_EQ(captions, (QStringList{"Yes", "No", "Cancel"}));

    // Each set: its captions, codes and cancel answer; 48 is the exclamation icon, 512 the third button.
    const struct {
        // A style is a sum of three parts: the button set (0 to 5), the icon (16, 32, 48 or 64,
        // shown as 0 to 3, and -1 if absent) and the default button (256 for the second, 512 for
        // the third). So 512 + 2 is three buttons with codes 3, 4 and 5, no icon, and index 2 as
        // default. Set 6 is unknown and falls back to a single OK. Unused code places are 0 and
        // are not compared.
        int style, icon, count, defaultIndex, cancel;
        std::array<int, 3> codes;
    } sets[] = {
        {16 + 0, 0, 1, 0, 1, {1, 0, 0}},     {48 + 1, 2, 2, 0, 2, {1, 2, 0}},
        {512 + 2, -1, 3, 2, 3, {3, 4, 5}},   {64 + 3, 3, 3, 0, 2, {6, 7, 2}},
        {4, -1, 2, 0, 7, {6, 7, 0}},         {256 + 5, -1, 2, 1, 2, {4, 2, 0}},
        {6, -1, 1, 0, 1, {1, 0, 0}},
    };
    for (const auto& s : sets) {
        frmMessageBox b;
        // Layout alone settles icon, buttons and codes, so the box is never shown here and needs
        // no modal handler.
        b.Layout(QStringLiteral("x"), s.style, QString());
        EXPECT_EQ(b.VisibleIcon(), s.icon) << s.style;
        EXPECT_EQ(b.ButtonCount(), s.count) << s.style;
        EXPECT_EQ(b.DefaultButtonIndex(), s.defaultIndex) << s.style;
        EXPECT_EQ(b.CancelAnswer(), s.cancel) << s.style;
        for (int i = 0; i < s.count; ++i)
            EXPECT_EQ(b.ResultCode(i), s.codes[size_t(i)]) << s.style;
    }
}

TEST_F(MessageBoxTest, LayoutWidensForTextAndCentresButtons)
{
    frmMessageBox box;
    box.Layout(QStringLiteral("short"), 64, QString());
    EXPECT_EQ(box.OuterWidthTwips(), 5640);
    // With a short text the box stays 5640 twips wide, and the row of buttons is centred in it.
    // One button is 1500 wide, so it starts at (5640 - 1500) / 2 = 2070.
    EXPECT_EQ(box.ButtonLeftTwips(0), (5640 - 1500) / 2);
    box.Layout(QStringLiteral("ab"), 32 + 3, QString());
    // Three buttons take 4650 twips together and stand 1600 apart, so they start at 495, 2095 and
    // 3695.
    EXPECT_EQ(box.ButtonLeftTwips(0), (5640 - 4650) / 2);
    EXPECT_EQ(box.ButtonLeftTwips(1), box.ButtonLeftTwips(0) + 1600);
    EXPECT_EQ(box.ButtonLeftTwips(2), box.ButtonLeftTwips(1) + 1600);
    box.Layout(QStringLiteral("ab"), 1, QString());
    // Two buttons take 3300 twips and stand 1800 apart, so they start at 1170 and 2970.
    EXPECT_EQ(box.ButtonLeftTwips(0), (5640 - 3300) / 2);
    EXPECT_EQ(box.ButtonLeftTwips(1), box.ButtonLeftTwips(0) + 1800);

    const QString longLine(120, QLatin1Char('W'));
    box.Layout(longLine + QStringLiteral("\r\nsecond"), 64, QString());
    // The label begins 1480 twips from the left and has 1000 to its right; the widest line decides
    // the label's width, here the 120 letters and not the short second line.
    const int w = 1480 + box.LabelWidthTwips() + 1000;
    // Makes sure the long line really passes the minimum width; otherwise the checks below would
    // only test the 5640 case again.
    EXPECT_GT(w, 5640);
    EXPECT_EQ(box.OuterWidthTwips(), w);
    // The halving is integer division, so an odd remainder loses half a twip: a width of 7001
    // gives 5501 / 2 = 2750.
    EXPECT_EQ(box.ButtonLeftTwips(0), int(std::nearbyint(double(w - 1500))) / 2);
    EXPECT_EQ(box.MessageLabel()->x(), platform::twipsToPixels(1480, box.logicalDpiX()));
}

// A long title under a short text: the box is as wide as the title needs in a title bar (the
// box's font in bold, with room for the window's icon and buttons), so the title is not cut.
TEST_F(MessageBoxTest, TheBoxShowsItsWholeTitle)
{
    frmMessageBox box;
    const QString title = QStringLiteral("A long title of a message box that names a whole file");
    box.Layout(QStringLiteral("x"), 64, title);
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    // The title needs its width in bold plus four squares, each the font's height and 8 pixels
    // wide. With a font 16 pixels high that is 4 * 24 = 96 pixels beyond the text.
    EXPECT_GE(platform::twipsToPixels(box.OuterWidthTwips(), box.logicalDpiX()),
              fm.horizontalAdvance(title) + 4 * (fm.height() + 8));
    // A short title keeps the box's own width.
    box.Layout(QStringLiteral("x"), 64, QStringLiteral("Warning"));
    // The same box is laid out again, so this also shows that the width of the long title is not
    // carried over.
    EXPECT_EQ(box.OuterWidthTwips(), 5640);
}

// A text of three lines (a text, a file name, a reason) and one of many lines: the buttons and
// the check box sit below the last line, and the box grows by as much.
TEST_F(MessageBoxTest, TheBoxFitsATextOfSeveralLines)
{
    for (const bool optOut : {false, true}) {
        for (const int lines : {1, 3, 12}) {
            // A Japanese first line among Latin ones lays out in a fallback font of its own.
            QStringList text{QString::fromUtf8("エラーが発生しました。 The file cannot be read.")};
            // Counts from 1 because the list already holds its first line; with lines at 1 nothing
            // is added.
            for (int i = 1; i < lines; ++i)
                text << QStringLiteral("/data/plant/line%1.ztf").arg(i);
            const int kind = optOut ? Message::MsgInformationOptOut : Message::MsgWarning;
            // The geometry is checked inside the handler, while the box is open and laid out for
            // this text, and before the click that closes it.
            platform::ScopedModalHandler h([&](QDialog& d) {
                auto& box = dynamic_cast<frmMessageBox&>(d);
                const QRect label = box.MessageLabel()->geometry();
                // The label holds its laid-out text.
                EXPECT_GE(label.height(), box.MessageLabel()->sizeHint().height()) << lines;
                for (int i = 0; i < 3; ++i)
                    if (!box.Button(i)->isHidden()) {
                        // QRect::bottom() is the last row inside the rectangle, so strictly
                        // greater means that no pixel row is shared: a label from 20 with height
                        // 30 ends at 49, and the button may start at 50.
                        EXPECT_GT(box.Button(i)->geometry().top(), label.bottom()) << lines;
                        EXPECT_LE(box.Button(i)->geometry().bottom(), box.height()) << lines;
                    }
                if (optOut) {
                    EXPECT_GT(box.OptOutBox()->geometry().top(), label.bottom()) << lines;
                    EXPECT_LE(box.OptOutBox()->geometry().bottom(), box.height()) << lines;
                }
                if (lines == 1) {
                    // One line must keep the fixed design height. For longer texts no exact height
                    // is expected, only that everything fits.
                    EXPECT_EQ(box.OuterHeightTwips(), optOut ? frmMessageBox::kOptOutHeight : frmMessageBox::kDesignHeight);
                }
                box.Button(0)->click();
                return 0;
            });
            Message::ShowMessage(kind, text.join(u'\n'));
        }
    }
}

// Runs the event loop for a while (Enter clicks the button after a short animation).
void Spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST_F(MessageBoxTest, EnterPressesDefaultButtonAndEscapeDoesNothing)
{
    bool stillOpen = false;
    const int r = Answer(5, QStringLiteral("Cancel the load?"), QString(), [&](frmMessageBox& b) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&b, &esc);
        Spin(50);
        // A plain QDialog is rejected by Escape; this box must still be visible with no button
        // recorded as pressed.
        stillOpen = b.isVisible() && b.PressedButtonIndex() < 0;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&b, &enter);
        // Has to outlast the button's click animation: the handler returns right afterwards, and
        // the answer must be there by then.
        Spin(300);
    });
    EXPECT_TRUE(stillOpen);
    // 1 is OK, the default button; Cancel would have given 2.
    EXPECT_EQ(r, 1);
}

TEST_F(MessageBoxTest, OptOutBoxWritesTheSwitchAtEachClick)
{
    testutil::TempDir wk;
    Message::SetWorkingFolder(wk.path());
    // The switch takes the first two bytes of Options.sys: FF FF for 0 and 00 00 for 1. The two
    // bytes after them stand for other content and must come through both clicks unchanged.
    testutil::writeFile(wk.path(QStringLiteral("Options.sys")), QByteArray("\xFF\xFF\x12\x34", 4));
    Answer(10, QStringLiteral("The file was altered."), QString(), [&](frmMessageBox& b) {
        b.OptOutBox()->click();
        EXPECT_EQ(Message::MsgShow, 1);
        EXPECT_EQ(testutil::readFile(wk.path(QStringLiteral("MsgShow.ini"))), QByteArray("MsgShow=1\r\n"));
        // The length is given because the text starts with zero bytes; without it QByteArray would
        // stop at the first one and be empty. Both files are read before OK is pressed, which
        // shows that the check box itself does the writing.
        EXPECT_EQ(testutil::readFile(wk.path(QStringLiteral("Options.sys"))), QByteArray("\x00\x00\x12\x34", 4));
        b.OptOutBox()->click();
        b.Button(0)->click();
    });
    EXPECT_EQ(Message::MsgShow, 0);
    EXPECT_EQ(testutil::readFile(wk.path(QStringLiteral("MsgShow.ini"))), QByteArray("MsgShow=0\r\n"));
    EXPECT_EQ(testutil::readFile(wk.path(QStringLiteral("Options.sys"))), QByteArray("\xFF\xFF\x12\x34", 4));
    // A missing Options.sys is created with its two bytes.
    QFile::remove(wk.path(QStringLiteral("Options.sys")));
    EXPECT_TRUE(Message::StoreMsgShow(1));
    EXPECT_EQ(testutil::readFile(wk.path(QStringLiteral("Options.sys"))), QByteArray("\x00\x00", 2));
    // The working folder outlives the test, so it must not go on pointing into this test's
    // temporary folder.
    Message::SetWorkingFolder(QString());
}

} // namespace

namespace {

// A kind-5 question and a kind-10 notice as the user sees them, in English and in Japanese. With
// TERVO_SHOT_DIR set (run under a real X server) the pictures are kept there.
TEST(MessageBoxPicture, QuestionInEnglishAndJapanese)
{
    const struct {
        const char* locale;
        int kind;
        QString text, file;
    } cases[] = {
        {"en_US", 5, QStringLiteral("Cancel loading the files?"), QStringLiteral("msgbox-kind5-en.png")},
        {"ja_JP", 5, QStringLiteral("ファイルの読み込みを中止しますか?"), QStringLiteral("msgbox-kind5-ja.png")},
        {"ja_JP", 10, QStringLiteral("ファイルが変更されています。\r\n2行目"), QStringLiteral("msgbox-kind10-ja.png")},
    };
    const QString keep = qEnvironmentVariable("TERVO_SHOT_DIR");
    for (const auto& c : cases) {
        // This test has no fixture to load the texts, and the language has to be in place before
        // the box is built.
        TrMdiForm::Load(testutil::binDir(), QLocale(QString::fromLatin1(c.locale)));
        QImage shot;
        QString family;
        Answer(c.kind, c.text, QString(), [&](frmMessageBox& b) {
            Spin(100);
            // The picture must be taken before the click closes the box; the short wait before it
            // lets the box paint.
            shot = b.grab().toImage();
            family = b.MessageLabel()->font().family();
            b.Button(0)->click();
        });
        ASSERT_FALSE(shot.isNull());
        // QFont::family() returns the family that was asked for, not the one the system matched,
        // so this checks the box's choice of font in both languages.
        EXPECT_EQ(family, QStringLiteral("Noto Sans CJK JP"));
        if (!keep.isEmpty()) {
            // QImage::save takes the format from the file's suffix and does not create a folder,
            // so the folder named must already exist.
            EXPECT_TRUE(shot.save(QDir(keep).filePath(c.file)));
        }
    }
    TrMdiForm::Load(testutil::binDir(), QLocale(QStringLiteral("en_US")));
}

} // namespace
