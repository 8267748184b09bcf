/*
 * Turns the launcher's Japanese message texts into what the user reads. A message passes through
 * in a fixed order: InUiLanguage picks the Japanese pattern or its English form, format fills the
 * pattern's places, and sentences joins finished pieces. The order matters because the table is
 * keyed by the unfilled pattern, so a text that already holds a path or a number is no longer
 * found. InUiLanguage and sentences both ask JapaneseUi on each call, which keeps wording and
 * spacing in step. The only state kept between calls is the English table.
 */
#include "launcher/ui/texts.h"

#include <QHash>
#include <QLocale>
#include <QStringList>

namespace kobrite::text {

// Fills the places in one pass from left to right and never scans inserted text again, so a path
// that itself contains "%s" comes out as written and takes no argument. Arguments go by position
// alone: the kind of place is not checked, and numbers must arrive already turned into text.
QString format(QString pattern, const QStringList& args)
{
    QString out;
    int a = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        // A "%" that ends the pattern has nothing after it to name a place, so it is copied as
        // text.
        if (pattern[i] == u'%' && i + 1 < pattern.size()) {
            int len = 0;
            // mid() gives a shorter string near the end instead of reading past it, so a pattern
            // ending in "%l" matches neither form and stays as it is.
            if (pattern.mid(i + 1, 1) == u"s" || pattern.mid(i + 1, 1) == u"d")
                len = 1;
            else if (pattern.mid(i + 1, 2) == u"lu" || pattern.mid(i + 1, 2) == u"ld")
                len = 2;
            if (len > 0) {
                // With too few arguments the place becomes empty instead of reading past the list;
                // arguments left over are ignored.
                out += a < args.size() ? args[a] : QString();
                ++a;
                // Skips the letters of the place, and the loop's own step skips the "%". In "(%lu,
                // %lu)" the first place starts at 1, i becomes 3 and then 4, the comma.
                i += len;
                continue;
            }
        }
        // Other text passes unchanged, including "%1" and "%2", which are left for QString::arg.
        // There is no escape for a percent sign: "%%s" filled with "a" gives "%a".
        out += pattern[i];
    }
    return out;
}

// The separator follows the session and not the parts, so they should already be in the user
// interface language. An empty part still gets its separator.
QString sentences(const QStringList& parts)
{
    return parts.join(JapaneseUi() ? QString() : QStringLiteral(" "));
}

// A default-constructed QLocale is the application's default locale: the system's, unless
// QLocale::setDefault has changed it.
bool JapaneseUi() { return QLocale().language() == QLocale::Japanese; }

QString InUiLanguage(const QString& japanese)
{
    if (JapaneseUi())
        return japanese;
    // Built once, at the first call that gets past the Japanese check. An English form must keep
    // the number and order of its key's "%s" places, since format fills both from the same
    // argument list. The keys spelled out here must match the caller's text character for
    // character.
    static const QHash<QString, QString> english{
        {kPictureFailed, QStringLiteral("%s could not be opened.\nThe file is damaged or its picture format is not supported.")},
        {kCommandFailed, QStringLiteral("The command could not be run.")},
        {kHelpMissing, QStringLiteral("%s was not found or could not be opened.")},
        {kSaveFailed, QStringLiteral("The settings could not be saved to %s.")},
        {kNotText, QStringLiteral("%s cannot be read as text: it starts with the byte-order mark of %s. No items are "
                                  "shown and the file is left unchanged.")},
        {kNotTextUnmarked, QStringLiteral("%s cannot be read as text: it is written in %s without a byte-order mark. "
                                          "No items are shown and the file is left unchanged.")},
        {kCountsDisagree,
         QStringLiteral("The item counts of %s do not match the items the file holds. Only the items it holds are shown.")},
        {kCountLine, QStringLiteral("%s=%s: the file holds %s of these items.")},
        {kItemsLeftOut, QStringLiteral("%s holds %s items; the launcher shows at most %s. The other %s are not shown "
                                       "and stay in the file as they are.")},
        {kNoMoreItems, QStringLiteral("No more items can be added: the launcher numbers at most %s items from its "
                                      "start, deleted ones included.")},
        {kNoRoom, QStringLiteral("The window of %s needs %s MB more address space to be shown, but the limits "
                                 "(address space %s, stack %s) leave only %s MB. The launcher ends without showing it; "
                                 "the file is left unchanged.")},
        {kNoRoomEnough, QStringLiteral("It is shown under an address-space limit of %s KB or more.")},
        {kNoRoomMovieEnough, QStringLiteral("For its movie to play as well, set the address-space limit to %s KB or more.")},
        {kMovieNoRoom, QStringLiteral("The movie %s is not played: the film player needs %s MB of address space, but the "
                                      "limits (address space %s, stack %s) leave %s MB beside the menu. The menu goes on "
                                      "without the movie; it plays under an address-space limit of %s KB or more.")},
        {kMovieNoThreads, QStringLiteral("The movie %s is not played: the film player starts %s threads, but of the "
                                         "process-count limit (%s) the user's processes and threads take %s, which "
                                         "leaves %s beside the menu. The menu goes on without the movie; it plays "
                                         "under a process-count limit of %s or more.")},
        {kItemNoRoom, QStringLiteral("No item can be added: an item needs %s KB of address space, but the limits (address "
                                     "space %s, stack %s) leave %s KB beside the menu. It can be added under an "
                                     "address-space limit of %s KB or more.")},
        {kOutOfMemory, QStringLiteral("%s: the limits (address space %s, stack %s) left too little memory to go on. The "
                                      "launcher ends without writing the file, which is left as it was.")},
        {kUnlimited, QStringLiteral("unlimited")},
        {kNotInteger, QStringLiteral("Enter a whole number.")},
        {kNotUnsigned, QStringLiteral("Enter a positive whole number.")},
        {kRange, QStringLiteral("Enter a whole number from %1 to %2.")},
        {kMaxChars, QStringLiteral("Enter no more than %1 characters.")},
        {kNoFileType, QStringLiteral("No file type is known for this extension.")},
        {kNoProgram, QStringLiteral("No program is set to open this file type.")},
        {kConfirm, QStringLiteral("Confirm")},
        {QStringLiteral("メモリまたはリソースが不足しています。"), QStringLiteral("The system is out of memory or resources.")},
        {QStringLiteral("指定されたファイルが見つかりませんでした。"), QStringLiteral("The file was not found.")},
        {QStringLiteral("指定されたパスが見つかりませんでした。"), QStringLiteral("The path was not found.")},
        {QStringLiteral("オペレーティングシステムが、指定されたファイルへのアクセスを拒否しました。"),
         QStringLiteral("The system denied access to the file.")},
        {QStringLiteral("操作を完了するのに十分なメモリがありません。"),
         QStringLiteral("There is not enough memory to complete the operation.")},
        {QStringLiteral(".exe ファイルが無効です。Win32 の .exe ではないか、.exe イメージ内にエラーがあります。"),
         QStringLiteral("The program file is not valid.")},
        {QStringLiteral("共有違反が発生しました。"), QStringLiteral("A sharing violation occurred.")},
        {QStringLiteral("ファイル名の関連付けが不完全または無効です。"),
         QStringLiteral("The file name association is incomplete or not valid.")},
        {QStringLiteral("要求がタイムアウトしたので、DDE トランザクションを完了できませんでした。"),
         QStringLiteral("The DDE transaction could not be completed because the request timed out.")},
        {QStringLiteral("DDE トランザクションが失敗しました。"), QStringLiteral("The DDE transaction failed.")},
        {QStringLiteral("ほかの DDE トランザクションが現在処理中なので、DDE トランザクションを完了できませんでした。"),
         QStringLiteral("The DDE transaction could not be completed because other DDE transactions were being processed.")},
        {QStringLiteral("指定されたファイル拡張子に関連付けられたアプリケーションがありません。"),
         QStringLiteral("No program is associated with the file's extension.")},
        {QStringLiteral("指定されたダイナミックリンクライブラリ（DLL）が見つかりませんでした。"),
         QStringLiteral("A library the program needs was not found.")},
    };
    // A text without an entry, such as a menu text, comes back in Japanese instead of empty.
    return english.value(japanese, japanese);
}

} // namespace kobrite::text
