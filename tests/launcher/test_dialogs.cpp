// The item design and command dialogs: what they are filled with, their checks in field order,
// the live sample, the verb look-up, and what the items take back on OK.
#include "tests/launcher/launcher_fixture.h"

#include "launcher/ui/CommandDialogs.h"
#include "launcher/ui/ItemDialogs.h"
#include "launcher/ui/MyBmpButton.h"
#include "launcher/ui/MyColorButton.h"
#include "launcher/ui/MyStatic.h"
#include "launcher/ui/dlgkit.h"
#include "launcher/ui/seams.h"
#include "launcher/ui/texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

using namespace kobrite;
using namespace kobrite::test;

using KobriteDialogs = LauncherFixture;

// The checks run in field order; their messages follow the session's language (English outside
// a Japanese session).
TEST_F(KobriteDialogs, DesignDialogChecksFieldsInOrder)
{
    start("");
    // A null message marks a row that OK must accept. The row "abc" with width 0 breaks two rules
    // at once and expects the height's message, which fixes the order of the checks. The last row
    // shows that spaces around a number, a leading plus sign and an empty caption pass.
    const struct { const char* height; const char* left; const char* width; int captionLen; const char* message;
                   const char* english; }
    cases[] = {
        {"25", "0", "0", 1, "1 から 32767 までの整数を入力してください。", "Enter a whole number from 1 to 32767."},
        {"25", "0", "32768", 1, "1 から 32767 までの整数を入力してください。", "Enter a whole number from 1 to 32767."},
        {"25", "-32769", "10", 1, "-32768 から 32767 までの整数を入力してください。",
         "Enter a whole number from -32768 to 32767."},
        {"abc", "0", "0", 1, "整数を入力してください。", "Enter a whole number."}, // height comes before width
        {"12x", "0", "10", 1, "整数を入力してください。", "Enter a whole number."},
        {"", "0", "10", 1, "整数を入力してください。", "Enter a whole number."},
        {"25", "0", "10", 256, "255 文字以内で入力してください。", "Enter no more than 255 characters."}, // the caption first of all
        {"25", "-32768", "32767", 255, nullptr, nullptr},
        {" 7 ", "+3", "1", 0, nullptr, nullptr},
    };
    // A default-built QLocale is a copy of the current default. The guard puts it back even when
    // an ASSERT leaves the test early, so the tests run after this one keep their language.
    const QLocale before;
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    // The C locale stands for a session with no language set: its language is not Japanese, so the
    // English texts are expected there as well.
    for (const QLocale& session : {QLocale(QLocale::Japanese, QLocale::Japan), QLocale(QLocale::English, QLocale::UnitedStates),
                                   QLocale::c()}) {
        QLocale::setDefault(session);
        const bool japanese = session.language() == QLocale::Japanese;
        for (const auto& c : cases) {
            messages.clear();
            CButtonDesignDlg dd;
            // The hook fills the fields while DoModal runs and then presses OK itself. When a
            // check fails, accept() leaves the dialog unaccepted, and since the hook does nothing
            // more, DoModal gives Rejected.
            onDialog = [&](QDialog*) {
                dd.m_editCaption->setPlainText(QString(c.captionLen, u'あ'));
                dd.m_editHeight->setText(c.height);
                dd.m_editLeft->setText(c.left);
                dd.m_editWidth->setText(c.width);
                dd.accept();
            };
            const int r = dd.DoModal();
            if (c.message) {
                EXPECT_EQ(r, QDialog::Rejected) << c.height << " " << c.width;
                ASSERT_EQ(messages.size(), 1) << c.height << " " << c.width;
                EXPECT_EQ(messages[0].text, QString::fromUtf8(japanese ? c.message : c.english));
                EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
                EXPECT_EQ(messages[0].caption, text::kAppTitle);
            } else {
                EXPECT_EQ(r, QDialog::Accepted);
                EXPECT_TRUE(messages.isEmpty());
            }
        }
    }
}

// A message box of the launcher is as wide as its title needs in a title bar with the window's
// buttons beside it, also under a short text: the title is never cut ("CD-R P...krad EX").
TEST_F(KobriteDialogs, MessageBoxesShowTheirWholeTitle)
{
    for (const QString& title : {text::kAppTitle, QStringLiteral("A much longer title of a launcher message box")}) {
        // The text is a single letter, so the text alone cannot make the box wide enough and the
        // width must come from the title.
        QMessageBox box(QMessageBox::Warning, title, QStringLiteral("x"), QMessageBox::Ok);
        KeepTitleWhole(box);
        box.show();
        QCoreApplication::processEvents();
        // The title is measured in bold, as a title bar may draw it, since bold letters usually
        // run wider. With a font height of 17 the extra room is 4 * (17 + 8) = 100 pixels beside
        // the title.
        QFont bold = box.font();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        // The title, and room for the window's icon and three buttons of a title bar's height.
        EXPECT_GE(box.width(), fm.horizontalAdvance(title) + 4 * (fm.height() + 8)) << title.toStdString();
        box.hide();
    }
}

// A long path in a launcher message box wraps inside the box, also a name of hundreds of
// characters with no place to break: the box stays on the screen, every line inside it, the
// title whole, and the box's text (what its copy command copies) is the text as given.
TEST_F(KobriteDialogs, ALongPathInAMessageBoxWrapsInsideIt)
{
    // arg() replaces each %1 in the repeated string, so one call gives twenty folders named
    // plant_7_data.
    const QString folders = QStringLiteral("/media/recorder/") + QStringLiteral("plant_%1_data/").repeated(20).arg(7);
    const QString unbroken = QStringLiteral("/media/recorder/") + QString(240, u'A') + QStringLiteral("/menu.dat");
    const QString japanese = QStringLiteral("/media/記録計/") + QStringLiteral("測定データ").repeated(40) + QStringLiteral("/menu.dat");
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"folders", text::format(text::kNotText, {folders, QStringLiteral("UTF-16 LE")})},
        {"one long name", text::format(text::kNotText, {unbroken, QStringLiteral("UTF-16 LE")})},
        {"one long name in English", text::format(text::InUiLanguage(text::kSaveFailed), {unbroken})},
        {"Japanese", text::format(text::kPictureFailed, {japanese})},
    };
    // With the hook empty, AfxMessageBox opens a real modal box and its text is laid out by Qt,
    // instead of the call being recorded in messages.
    setMessageBoxHook({}); // the real box
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool seen = false;
        // AfxMessageBox blocks until its box is closed, so the checks are queued beforehand and
        // run inside the box's own event loop. The captured references stay valid because the call
        // returns within the same round of the loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // The box has to be closed on each way out of the lambda, also after a failed ASSERT
            // below. Left open, it would keep AfxMessageBox from returning and the test would
            // hang.
            const auto close = qScopeGuard([box] { box->reject(); });
            seen = true;
            // Qt gives the text label of a QMessageBox this object name; the box has no public
            // call that returns the label.
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            const QRect screen = box->screen()->availableGeometry();
            EXPECT_LE(box->width(), screen.width());
            // Nothing runs past the label's right edge, and its lines fit its height.
            EXPECT_LE(label->minimumSizeHint().width(), label->width());
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            // Three lines or more show that the text really was wrapped. The checks above could
            // also be met by one line in a very wide label.
            EXPECT_GE(label->height(), 3 * label->fontMetrics().lineSpacing());
            EXPECT_LE(label->geometry().right(), box->rect().right());
            // The break marks must stay out of text(), or a copied path would hold invisible
            // characters and no longer name the file.
            EXPECT_EQ(box->text(), c.text);
            QFont bold = box->font();
            bold.setBold(true);
            const QFontMetrics fm(bold);
            EXPECT_GE(box->width(), fm.horizontalAdvance(text::kAppTitle) + 4 * (fm.height() + 8));
        });
        AfxMessageBox(c.text, QMessageBox::Warning);
        // A failed ASSERT in the lambda leaves the lambda alone, not the test. This flag also
        // catches a timer that found no box or never ran.
        EXPECT_TRUE(seen);
    }
}

// The breaks of a long path are made in one edit of the box's text: laid out anew after each of
// them, the box of a path of 3,531 characters came up seven seconds late.
TEST_F(KobriteDialogs, ALongPathIsBrokenInOneEdit)
{
    // "/media/" has 7 characters, and 7 + 3524 gives the 3,531 of the comment above.
    const QString path = QStringLiteral("/media/") + QString(3524, u'A');
    QMessageBox box(QMessageBox::Critical, text::kAppTitle, text::format(text::kSaveFailed, {path}));
    // Selectable text makes QLabel keep its text in a QTextDocument, which is the object whose
    // edits are counted here.
    box.setTextInteractionFlags(box.textInteractionFlags() | Qt::TextSelectableByMouse);
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    // Asking for a size makes the label lay out its text now. The document is then filled before
    // the counter is connected, and the filling is not counted as an edit.
    label->minimumSizeHint();
    auto* doc = label->findChild<QTextDocument*>();
    ASSERT_NE(doc, nullptr);
    int edits = 0;
    // QTextDocument sends contentsChange once for a whole edit block, so thousands of insertions
    // grouped in one block count as 1, while separate ones would count one by one.
    QObject::connect(doc, &QTextDocument::contentsChange, doc, [&edits](int, int, int) { ++edits; });
    BreakLongRuns(box);
    // U+200B is the zero-width space, which allows a line break without showing anything. Over
    // 3,000 of them for 3,524 letters means a possible break after nearly each letter.
    EXPECT_GT(doc->toPlainText().count(QChar(0x200B)), 3000);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(box.text(), text::format(text::kSaveFailed, {path}));
}

TEST_F(KobriteDialogs, ColourButtonDesignRoundTrip)
{
    // Rect holds left, top, right and bottom: 10,10,110,35 is a button 110 - 10 = 100 wide and 35
    // - 10 = 25 high, which is why the dialog shows a width of 100.
    start("[Settings]\nColorButton=1\n[ColorButton0]\nCaption=旧\nStyle=7\nVCenter=1\nRect=10,10,110,35\nHint=h\n"
          "FGColor=0x000000\nBGColor=0xC0C0C0\n");
    CMyColorButton* b = dlg->m_colorButtons[0];
    onDialog = [&](QDialog* d) {
        auto* dd = static_cast<CButtonDesignDlg*>(d);
        EXPECT_EQ(dd->windowTitle(), QStringLiteral("カラー ボタンのデザイン"));
        EXPECT_EQ(dd->m_listAlign->currentIndex(), 0); // Style 7 opens as centred
        EXPECT_EQ(dd->m_listAlign->currentText(), QStringLiteral("中央揃え"));
        EXPECT_EQ(dd->m_editLeft->text(), "10");
        EXPECT_EQ(dd->m_editWidth->text(), "100");
        EXPECT_EQ(dd->m_editHint->text(), "h");
        EXPECT_TRUE(dd->m_editHint->isEnabled());
        EXPECT_EQ(dd->m_nTimer.interval(), 500);
        EXPECT_TRUE(dd->m_nTimer.isActive());
        dd->m_editCaption->setPlainText("一行目\n二行目");
        // List index 1 is stored as style 0, so m_nAlign is expected to be 0 after OK;
        // AlignmentIndexMapping holds the whole table.
        dd->m_listAlign->setCurrentIndex(1);
        dd->m_checkVCenter->setChecked(false);
        dd->m_pickerText->SetColor(0x0000FF);
        dd->m_pickerBack->SetColor(0x00FFFF);
        dd->m_editTop->setText("40");
        dd->m_editHeight->setText("50");
        dd->m_editHint->setText("新しいヒント");
        dd->accept();
    };
    b->OnDesign();
    EXPECT_EQ(b->text(), QStringLiteral("一行目\n二行目"));
    EXPECT_EQ(b->m_nAlign, 0);
    EXPECT_FALSE(b->m_bVCenter);
    EXPECT_EQ(b->m_crFG, 0x0000FFu);
    EXPECT_EQ(b->m_crBG, 0x00FFFFu);
    // The face colour was not set by itself: it has to follow the new background.
    EXPECT_EQ(b->m_crFace, 0x00FFFFu);
    // Left 10 and width 100 come unchanged from the file's Rect, top 40 and height 50 from the
    // dialog.
    EXPECT_EQ(b->geometry(), QRect(10, 40, 100, 50));
    EXPECT_EQ(b->toolTip(), QStringLiteral("新しいヒント"));
    // Cancel changes nothing.
    onDialog = [&](QDialog* d) {
        static_cast<CButtonDesignDlg*>(d)->m_editCaption->setPlainText("x");
        d->reject();
    };
    b->OnDesign();
    EXPECT_EQ(b->text(), QStringLiteral("一行目\n二行目"));
    // An INI value has to fit on one line, so the line feed in the caption is written as 0x0B. The
    // old Style 7 is replaced by the 0 chosen in the dialog.
    const QByteArray out = closeAndRead();
    EXPECT_EQ(iniValue(out, "ColorButton0", "Caption"), QString("一行目") + QChar(0x0B) + "二行目");
    EXPECT_EQ(iniValue(out, "ColorButton0", "Style"), "0");
}

TEST_F(KobriteDialogs, AlignmentIndexMapping)
{
    // Pairs of style and list index. Styles 0 and 1 swap places in the list, and an unknown style
    // falls back to index 0.
    const int styleToIndex[][2] = {{0, 1}, {1, 0}, {2, 2}, {7, 0}, {-1, 0}};
    for (const auto& m : styleToIndex)
        EXPECT_EQ(CButtonDesignDlg::IndexFromStyle(m[0]), m[1]) << m[0];
    // The way back gives a known style for index -1 too, which is what a combo box reports with
    // nothing selected. Style 7 does not survive the round trip: it becomes index 0, and index 0
    // becomes style 1.
    const int indexToStyle[][2] = {{0, 1}, {1, 0}, {2, 2}, {-1, 1}};
    for (const auto& m : indexToStyle)
        EXPECT_EQ(CButtonDesignDlg::StyleFromIndex(m[0]), m[1]) << m[0];
}

TEST_F(KobriteDialogs, TextModeLeavesTheHintAlone)
{
    start("[Settings]\nStatic=1\n[Static0]\nCaption=T\nStyle=2\n");
    CMyStatic* t = dlg->m_texts[0];
    onDialog = [&](QDialog* d) {
        auto* dd = static_cast<CButtonDesignDlg*>(d);
        EXPECT_EQ(dd->windowTitle(), QStringLiteral("テキストのデザイン"));
        EXPECT_FALSE(dd->m_editHint->isEnabled());
        EXPECT_EQ(dd->m_editHint->text(), "");
        EXPECT_EQ(dd->m_listAlign->currentIndex(), 2);
        dd->m_checkVCenter->setChecked(true);
        dd->m_listAlign->setCurrentIndex(0);
        dd->accept();
    };
    t->OnDesign();
    EXPECT_EQ(t->m_nAlign, 1);
    EXPECT_TRUE(t->m_bVCenter);
}

TEST_F(KobriteDialogs, SampleFollowsThePickerAtTheNextTimerTick)
{
    start("");
    CButtonDesignDlg dd;
    dd.m_crBack = 0xFFFFFF;
    dd.m_crText = 0;
    // The empty hook neither accepts nor rejects, so DoModal returns with the dialog's controls
    // filled and its timer still running for the checks below.
    onDialog = [](QDialog*) {};
    dd.DoModal();
    EXPECT_TRUE(dd.m_nTimer.isActive());
    EXPECT_EQ(dd.m_nTimer.interval(), 500);
    dd.m_nTimer.stop(); // the test gives the ticks itself, whatever the machine's load
    // The sample's colour is recorded when it is painted, so the window must really be shown. The
    // wait of up to five seconds gives a slow machine time for the first paint.
    dd.show();
    QTest::qWait(50);
    (void)QTest::qWaitFor([&dd] { return dd.m_sampleBackPainted == 0xFFFFFFu; }, 5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(dd.m_sampleBackPainted, 0xFFFFFFu);
    dd.m_pickerBack->SetColor(0x0000FF); // the picker does not tell the dialog
    // Pending paints are let through before the check, so an unchanged colour means that the
    // sample ignored the picker, not that its paint was still waiting.
    QCoreApplication::processEvents();
    EXPECT_EQ(dd.m_sampleBackPainted, 0xFFFFFFu);
    dd.OnTimer();
    QCoreApplication::processEvents();
    EXPECT_EQ(dd.m_sampleBackPainted, 0x0000FFu);
    // The timer was stopped by hand above; without this restart the last check would pass even if
    // reject() left the timer alone.
    dd.m_nTimer.start();
    dd.reject();
    EXPECT_FALSE(dd.m_nTimer.isActive());
}

TEST_F(KobriteDialogs, FontDescription)
{
    LOGFONT lf;
    EXPECT_EQ(FontDescription(lf, 96), QStringLiteral("ＭＳ Ｐゴシック, 9pt"));
    // At 96 dpi, 14 * 72 / 96 = 10.5 points, shown as 11. Below, 16 * 72 / 120 = 9.6 gives 10 at
    // 120 dpi.
    lf.lfHeight = -14;
    lf.lfFaceName = "Noto Sans CJK JP";
    EXPECT_EQ(FontDescription(lf, 96), "Noto Sans CJK JP, 11pt"); // 10.5 rounds up
    lf.lfHeight = -16;
    EXPECT_EQ(FontDescription(lf, 120), "Noto Sans CJK JP, 10pt");
    EXPECT_EQ(MulDiv(-12, 72, 96), -9);
    // MulDiv rounds halves away from zero on both sides: 3.5 becomes 4 and -3.5 becomes -4, where
    // plain integer division would give 3 and -3.
    EXPECT_EQ(MulDiv(7, 1, 2), 4);
    EXPECT_EQ(MulDiv(-7, 1, 2), -4);
}

TEST_F(KobriteDialogs, CommandDialogFillsAndStores)
{
    start("[Settings]\nImageButton=1\n[ImageButton0]\nCommand=a.exe\nVerb=open\nParameter=-x\nShow=5\nExit=1\n"
          "MsgShow=2\nMsgText=q\n");
    CMyBmpButton* b = dlg->m_imageButtons[0];
    onDialog = [&](QDialog* d) {
        auto* cd = static_cast<CCommandDlg*>(d);
        EXPECT_EQ(cd->windowTitle(), QStringLiteral("コマンドの設定"));
        // The option names the launcher as it is named here.
        EXPECT_EQ(cd->m_checkExit->text().toStdString(), QStringLiteral("コマンド実行後に kobrite を終了").toStdString());
        EXPECT_EQ(cd->m_editCommand->text(), "a.exe");
        EXPECT_EQ(cd->m_editParameter->text(), "-x");
        EXPECT_TRUE(cd->m_checkExit->isChecked());
        EXPECT_FALSE(cd->m_checkMsgShow->isChecked()); // MsgShow 2 is not exactly 1
        for (QRadioButton* r : cd->m_radioShow)
            EXPECT_FALSE(r->isChecked()); // Show 5: none of the three
        EXPECT_EQ(cd->m_strVerb, "open");
        cd->m_checkMsgShow->setChecked(true);
        cd->m_editMsgText->setText("本当に？");
        cd->accept();
    };
    b->OnCommandSettings();
    // OK with none of the three buttons checked stores -1, so the 5 from the file is not kept.
    EXPECT_EQ(b->m_nShow, -1);
    EXPECT_EQ(b->m_bMsgShow, 1);
    EXPECT_EQ(b->m_bExit, 1);
    EXPECT_EQ(b->m_strMsgText, QStringLiteral("本当に？"));
    EXPECT_EQ(b->m_strVerb, "open");
    // The advanced dialog's verb comes back only with its OK, and the item only with the outer OK.
    onDialog = [&](QDialog* d) {
        // OnAdvanced opens its dialog from inside this hook, so the hook is entered a second time
        // before the first call ends. The casts tell the two dialogs apart.
        if (auto* cd = qobject_cast<CCommandDlg*>(d)) {
            cd->m_radioShow[1]->setChecked(true);
            cd->OnAdvanced();
            EXPECT_EQ(cd->m_strVerb, "explore");
            cd->reject();
        } else if (auto* ad = qobject_cast<CAdvancedCommandDlg*>(d)) {
            EXPECT_EQ(ad->m_editVerb->text(), "open");
            ad->m_editVerb->setText("explore");
            ad->accept();
        }
    };
    b->OnCommandSettings();
    EXPECT_EQ(b->m_strVerb, "open");
    EXPECT_EQ(b->m_nShow, -1);
}

TEST_F(KobriteDialogs, VerbLookup)
{
    QTemporaryDir xdg;
    const QList<QByteArray> vars{"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"};
    QList<QByteArray> saved;
    // qgetenv gives a null array for a variable that is not set; the restoring loop at the end
    // relies on this to unset it again instead of setting it to empty.
    for (const auto& v : vars)
        saved << qgetenv(v.constData());
    QDir(xdg.path()).mkpath("data/applications");
    QDir(xdg.path()).mkpath("sys");
    // The search path is about to point at the temporary folder, so the system's MIME database is
    // linked in there. Without it .txt and .png would have no known type.
    QFile::link("/usr/share/mime", xdg.path() + "/sys/mime");
    qputenv("XDG_DATA_HOME", (xdg.path() + "/data").toUtf8());
    qputenv("XDG_DATA_DIRS", (xdg.path() + "/sys").toUtf8());
    qputenv("XDG_CONFIG_HOME", (xdg.path() + "/config").toUtf8());
    qputenv("XDG_CONFIG_DIRS", (xdg.path() + "/none").toUtf8());
    QFile e(xdg.path() + "/data/applications/ed.desktop");
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    // The main Exec becomes the verb "open", followed by the actions in the order of the Actions
    // key. The action print has no Exec on purpose: it must still be listed, with an empty
    // command.
    e.write("[Desktop Entry]\nExec=ed %f\nActions=zap;print;\n[Desktop Action zap]\nExec=ed --zap %f\n"
            "[Desktop Action print]\nName=P\n");
    e.close();
    QFile c(xdg.path() + "/data/applications/mimeinfo.cache");
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    // Just text/plain gets a program. For .png the type is known from the linked database but
    // nothing opens it, which leads to the second of the two messages below.
    c.write("[MIME Cache]\ntext/plain=ed.desktop;\n");
    c.close();

    CAdvancedCommandDlg ad;
    onDialog = [](QDialog*) {};
    ad.DoModal();
    EXPECT_EQ(ad.m_staticDefault->text(), QStringLiteral("(標準):"));
    for (int round = 0; round < 2; ++round) { // twice in a row: the list is refilled, not added to
        ad.m_editExtension->setText("txt");
        ad.FindVerbs();
        EXPECT_EQ(ad.m_editExtension->text(), ".txt");
        EXPECT_EQ(ad.m_staticDefault->text(), QStringLiteral("(標準): open"));
        // This must be an ASSERT: with fewer rows item() returns null, and the lines below would
        // crash.
        ASSERT_EQ(ad.m_listVerbs->count(), 3);
        EXPECT_EQ(ad.m_listVerbs->item(0)->text(), "open");
        EXPECT_EQ(ad.m_listVerbs->item(1)->text(), "zap");
        EXPECT_EQ(ad.m_listVerbs->item(2)->text(), "print");
    }
    ad.m_listVerbs->setCurrentRow(1);
    EXPECT_EQ(ad.m_editValue->toPlainText(), "ed --zap %f");
    ad.m_listVerbs->setCurrentRow(2);
    EXPECT_EQ(ad.m_editValue->toPlainText(), "");
    EXPECT_TRUE(ad.m_editVerb->text().isEmpty()); // selecting does not set the verb
    EXPECT_TRUE(messages.isEmpty());

    ad.m_editExtension->setText("kobrite-unknown");
    ad.FindVerbs();
    ASSERT_EQ(messages.size(), 1);
    // In the session's language: English outside a Japanese session.
    EXPECT_EQ(messages[0].text, QStringLiteral("No file type is known for this extension."));
    EXPECT_EQ(messages[0].caption, ".kobrite-unknown");
    EXPECT_EQ(ad.m_editExtension->text(), "kobrite-unknown"); // not written back
    EXPECT_EQ(ad.m_listVerbs->count(), 0);

    ad.m_editExtension->setText(".png");
    ad.FindVerbs();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].text, QStringLiteral("No program is set to open this file type."));
    EXPECT_EQ(messages[1].caption, ".png");
    {
        // A Japanese session keeps the launcher's own Japanese texts.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        ad.m_editExtension->setText("kobrite-unknown");
        ad.FindVerbs();
        ad.m_editExtension->setText(".png");
        ad.FindVerbs();
        QLocale::setDefault(before);
        ASSERT_EQ(messages.size(), 4);
        EXPECT_EQ(messages[2].text, QStringLiteral("キーを開けません。"));
        EXPECT_EQ(messages[3].text, QStringLiteral("値を取得出来ません。"));
        // The two Japanese messages are taken off again, so the count is back at 2 and the check
        // below shows that an empty extension is passed over without a message.
        messages.removeLast();
        messages.removeLast();
    }
    ad.m_editExtension->setText("");
    ad.FindVerbs();
    EXPECT_EQ(messages.size(), 2);
    for (int i = 0; i < vars.size(); ++i)
        saved[i].isNull() ? qunsetenv(vars[i].constData()) : qputenv(vars[i].constData(), saved[i]);
}

TEST_F(KobriteDialogs, ImageButtonDesignAndTheBrowseRule)
{
    // The three pictures differ in size, so a size read from the button later tells which file was
    // loaded.
    writePicture("a.png", QSize(30, 20), Qt::red);
    QDir(folder()).mkpath("pics");
    writePicture("pics/b.png", QSize(44, 11), Qt::blue);
    QTemporaryDir elsewhere;
    QImage img(5, 6, QImage::Format_RGB32);
    img.fill(Qt::green);
    ASSERT_TRUE(img.save(elsewhere.path() + "/c.png"));
    start("[Settings]\nImageButton=1\n[ImageButton0]\nImagePath0=a.png\nPosition=3,4\nHint=old\n");
    CMyBmpButton* b = dlg->m_imageButtons[0];
    QStringList starts;
    setOpenFileHook([&](QWidget*, const QString& start, const QString& filter) {
        starts << start;
        EXPECT_TRUE(filter.startsWith(QStringLiteral("画像 ファイル (*.bmp;*.jpg;*.gif)")));
        // The start folder is added to the list before this line, so the size is 1 in the first
        // call, which gets the picture below the settings folder. The next call gets the one
        // outside it.
        return starts.size() == 1 ? folder() + "/pics/b.png" : elsewhere.path() + "/c.png";
    });
    onDialog = [&](QDialog* d) {
        auto* id = static_cast<CImageButtonDlg*>(d);
        EXPECT_EQ(id->m_editPath0->text(), "a.png");
        EXPECT_EQ(id->m_editLeft->text(), "3");
        // A picture below the settings folder is written into the field as a relative path, one
        // from elsewhere keeps its full path.
        id->OnBrowse(1);
        EXPECT_EQ(id->m_editPath1->text(), "pics/b.png");
        id->OnBrowse(0);
        EXPECT_EQ(id->m_editPath0->text(), elsewhere.path() + "/c.png");
        id->m_editLeft->setText("70");
        id->m_editHint->setText("new");
        id->accept();
    };
    b->OnDesign();
    EXPECT_EQ(starts.value(0), folder()); // empty field: the settings folder
    EXPECT_EQ(starts.value(1), folder() + "/a.png");
    // Left 70 comes from the dialog and top 4 from Position in the file; the size 5 by 6 is that
    // of c.png, now the first picture.
    EXPECT_EQ(b->geometry(), QRect(70, 4, 5, 6));
    EXPECT_EQ(b->toolTip(), "new");
    EXPECT_EQ(b->GetImageSize(1), QSize(44, 11));
    // The folder is matched with its closing slash: "/mx/y.bmp" also begins with "/m" but does not
    // lie in "/m/", so it stays absolute.
    EXPECT_EQ(RelativeToSettings("/m/menu.dat", "/m/x/y.bmp"), "x/y.bmp");
    EXPECT_EQ(RelativeToSettings("/m/menu.dat", "/mx/y.bmp"), "/mx/y.bmp");
}

TEST_F(KobriteDialogs, MovieSettingsDialogChecks)
{
    const JapaneseSession japanese; // the checks' messages as the launcher writes them
    start("");
    // Left and top start at 0 here, unlike the left field of the button design dialog, which takes
    // negative values. The row "x" with width 0 shows that left is checked before width.
    const struct { const char* left; const char* top; const char* width; const char* message; } cases[] = {
        {"-1", "0", "10", "0 から 32767 までの整数を入力してください。"},
        {"0", "-1", "10", "0 から 32767 までの整数を入力してください。"},
        {"0", "0", "0", "1 から 32767 までの整数を入力してください。"},
        {"x", "0", "0", "整数を入力してください。"},
        {"0", "0", "32767", nullptr},
    };
    for (const auto& c : cases) {
        messages.clear();
        CMovieSettingsDlg md(settingsPath());
        onDialog = [&](QDialog*) {
            md.m_editLeft->setText(c.left);
            md.m_editTop->setText(c.top);
            md.m_editWidth->setText(c.width);
            md.accept();
        };
        const int r = md.DoModal();
        EXPECT_EQ(r, c.message ? QDialog::Rejected : QDialog::Accepted) << c.left;
        if (c.message) {
            ASSERT_EQ(messages.size(), 1) << c.left;
            EXPECT_EQ(messages[0].text, QString::fromUtf8(c.message));
        }
    }
    // Upper and lower case are treated alike, and an unknown or empty mode falls back to index 0,
    // which is written back as "none".
    const struct { const char* mode; int index; } modes[] = {
        {"mini", 1}, {"MINI", 1}, {"Full", 2}, {"full", 2}, {"None", 0}, {"none", 0}, {"odd", 0}, {"", 0}};
    for (const auto& m : modes)
        EXPECT_EQ(CMovieSettingsDlg::IndexFromMode(m.mode), m.index) << m.mode;
    EXPECT_EQ(CMovieSettingsDlg::ModeFromIndex(1), "mini");
    EXPECT_EQ(CMovieSettingsDlg::ModeFromIndex(2), "full");
    EXPECT_EQ(CMovieSettingsDlg::ModeFromIndex(0), "none");
}

TEST_F(KobriteDialogs, TooLongTextsAreRefusedOnOkAndCannotBeTyped)
{
    const JapaneseSession japanese; // the checks' messages as the launcher writes them
    start("");
    CCommandDlg cd(settingsPath());
    cd.m_strParameter = QString(300, u'p'); // from a file written elsewhere
    onDialog = [&](QDialog*) {
        // QLineEdit cuts a text set by code at its maxLength, so the full 300 characters show that
        // the field makes room for an overlong stored value instead of silently shortening it.
        EXPECT_EQ(cd.m_editParameter->text().size(), 300); // shown as it is
        EXPECT_EQ(cd.m_editCommand->maxLength(), 260);
        cd.accept();
    };
    EXPECT_EQ(cd.DoModal(), QDialog::Rejected);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("255 文字以内で入力してください。"));
    messages.clear();
    // The same dialog object is run again after the refusal, so a refused OK must leave it usable,
    // and the corrected text must reach m_strParameter.
    onDialog = [&](QDialog*) {
        cd.m_editParameter->setText("short");
        cd.accept();
    };
    EXPECT_EQ(cd.DoModal(), QDialog::Accepted);
    EXPECT_EQ(cd.m_strParameter, "short");
}
