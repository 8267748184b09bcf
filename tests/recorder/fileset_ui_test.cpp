// The file-set test's messages in the message box.
#include "platform/ui/dialogs.h"
#include "recorder/decoder/clsVDP.h"
#include "recorder/ui/filesetmessages.h"
#include "common/language.h"
#include "tests/gen/headergen.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/testutil.h"

#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Every text shown in the dialog, and its title.
QStringList textsOf(QDialog& d)
{
    // The title goes in first, so callers can read it back as element 0; label texts follow.
    QStringList out{d.windowTitle()};
    for (QLabel* l : d.findChildren<QLabel*>())
        out << l->text();
    return out;
}

} // namespace

TEST(FileSetMessages, TextsInBothLanguages)
{
    TrMdiForm::Load(testutil::binDir(), QLocale(QStringLiteral("ja_JP")));
    QStringList japanese;
    // Collected before the second Load, because GetMessageText answers in the language loaded
    // last.
    for (int n : {553, 554, 556})
        japanese << etc::GetMessageText(n);
    TrMdiForm::Load(testutil::binDir(), QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(etc::GetMessageText(553), QStringLiteral("The selected file is not a recorder data file."));
    EXPECT_EQ(etc::GetMessageText(554), QStringLiteral("This file has already been selected."));
    EXPECT_EQ(etc::GetMessageText(556),
              QStringLiteral("The sampling interval of this file differs from that of the selected files."));
    for (const QString& t : japanese) {
        EXPECT_FALSE(t.isEmpty());
        // size() counts UTF-16 units, so plain ASCII gives equal sizes, while one kana is 1 unit
        // but 3 UTF-8 bytes.
        EXPECT_GT(t.toUtf8().size(), t.size()) << "Japanese text expected";
    }
}

TEST(FileSetMessages, SelectShowsOneWarningPerRefusedFile)
{
    testutil::TempDir dir;
    gen::ZtfPlan s;
    s.addChannel(gen::ChannelPlan::fixed(QStringLiteral("T"), QStringLiteral("C"), 1));
    s.setRecords(2, [](int32_t, int32_t) { return gen::Sample::raw(1); });
    ASSERT_TRUE(gen::writeBytes(dir.path(QStringLiteral("a.ztf")), gen::buildZtf(s)));
    // Only the interval changes, so b.ztf differs from a.ztf in nothing else that could get it
    // refused.
    s.interval = 20;
    ASSERT_TRUE(gen::writeBytes(dir.path(QStringLiteral("b.ztf")), gen::buildZtf(s)));
    // Different content under a .ztf name: the refusal has to come from the bytes, not the
    // extension.
    ASSERT_TRUE(gen::writeBytes(dir.path(QStringLiteral("c.ztf")), gen::buildWjf({})));

    recorder::FileListTable files, selected;
    // Order matters: the first a.ztf is accepted, then its repeat gives 554, b.ztf 556 and c.ztf
    // 553.
    for (const char* name : {"a.ztf", "a.ztf", "b.ztf", "c.ztf"})
        files.rows.push_back({QString::fromLatin1(name), {}, true});
    TrMdiForm::Load(testutil::binDir(), QLocale(QStringLiteral("en_US")));
    std::vector<QStringList> shown;
    {
        platform::ScopedModalHandler h([&](QDialog& d) {
            shown.push_back(textsOf(d));
            return 0;
        });
        EXPECT_EQ(recorder::ui::Select_FileSet(1, files, dir.path(), selected), 1);
    }
    // Stops the test here on a wrong count, since the loop indexes the three expected numbers by
    // shown.size().
    ASSERT_EQ(shown.size(), 3u);
    const int expected[] = {554, 556, 553};
    for (size_t i = 0; i < shown.size(); ++i) {
        // An empty message would match any empty label, so the contains check below needs a
        // non-empty text.
        EXPECT_FALSE(etc::GetMessageText(expected[i]).isEmpty());
        EXPECT_TRUE(shown[i].contains(etc::GetMessageText(expected[i]))) << expected[i];
        if (!Common::GetLangText(217).isEmpty()) {
            EXPECT_EQ(shown[i].value(0), Common::GetLangText(217));
        }
    }
    EXPECT_EQ(selected.rowCount(), 1);
}
