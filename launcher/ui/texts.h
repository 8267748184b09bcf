#pragma once
// The launcher's fixed texts. It has no language table: menus, messages and captions are its own
// Japanese texts, kept as they stand; its messages show in English outside a Japanese session
// (InUiLanguage).
#include <QString>

namespace kobrite::text {

inline const QString kAppTitle = QStringLiteral("CD-R Plinkrad EX");
inline const QString kDefaultFace = QStringLiteral("ＭＳ Ｐゴシック");
// String 101: a picture that does not load.
inline const QString kPictureFailed =
    QStringLiteral("%s を開くことができませんでした。\nファイルが破損しているか、サポートされていない画像形式です。");
// String 104: a command that failed for any other reason.
inline const QString kCommandFailed = QStringLiteral("コマンドの実行に失敗しました。");
// String 107: no help page.
inline const QString kHelpMissing = QStringLiteral("%s が見つからないか、開くことができませんでした。");
// The settings could not be written at the end.
inline const QString kSaveFailed = QStringLiteral("%s に設定を保存できませんでした。");
// A menu file that starts with the byte-order mark of another encoding than UTF-8: the path, the
// encoding.
inline const QString kNotText = QStringLiteral(
    "%s はテキストとして読めません（%s のバイト順マークで始まっています）。項目は表示せず、ファイルは変更しません。");
// A menu file of UTF-16 or UTF-32 text without a byte-order mark: the path, the encoding.
inline const QString kNotTextUnmarked = QStringLiteral(
    "%s はテキストとして読めません（バイト順マークのない %s で書かれています）。項目は表示せず、ファイルは変更しません。");
// The counts of [Settings] go past the item sections the file holds; one line a kind.
inline const QString kCountsDisagree =
    QStringLiteral("%s の項目数が、ファイルにある項目と合いません。ファイルにある項目だけを表示します。");
inline const QString kCountLine = QStringLiteral("%s=%s: ファイルにある項目は %s 個です。");
// The file holds more items than a run can number: the path, the items held, the most a run
// takes, the items left in the file unshown.
inline const QString kItemsLeftOut = QStringLiteral(
    "%s には項目が %s 個あります。表示できる項目は %s 個までです。残りの %s 個は表示せず、ファイルにそのまま残します。");
// An add after a run has numbered as many items as it can (deleted ones count until the next start).
inline const QString kNoMoreItems = QStringLiteral(
    "これ以上項目を追加できません。起動してから作成できる項目は、削除したものも含めて %s 個までです。");
// The limits leave no room for what showing the main window takes: the path, the megabytes of
// address space it takes beyond what the launcher holds, the address-space and stack limits, the
// megabytes they leave.
inline const QString kNoRoom = QStringLiteral(
    "%s のウィンドウを表示するには、さらに %s MB のアドレス空間が必要ですが、制限（アドレス空間 %s、スタック %s）により"
    "空きは %s MB しかありません。ウィンドウを表示せずに終了します。ファイルは変更しません。");
// Said after kNoRoom: the address-space limit, in KB, under which the window is shown.
inline const QString kNoRoomEnough = QStringLiteral("アドレス空間の制限を %s KB 以上にすれば表示できます。");
// Said after kNoRoom for a menu with a movie: the address-space limit, in KB, under which its
// movie plays as well.
inline const QString kNoRoomMovieEnough =
    QStringLiteral("ムービーも再生するには、アドレス空間の制限を %s KB 以上にしてください。");
// The limits leave no room for the film player beside the menu: the movie path as written, the
// megabytes the player takes, the address-space and stack limits, the megabytes they leave beside
// what the menu was judged to need, the address-space limit in KB under which the movie plays.
inline const QString kMovieNoRoom = QStringLiteral(
    "ムービー %s は再生しません。ムービー プレーヤーには %s MB のアドレス空間が必要ですが、制限（アドレス空間 %s、スタック %s）"
    "によりメニューのほかに空いているのは %s MB です。メニューはムービーなしで続けます。アドレス空間の制限を %s KB 以上に"
    "すれば再生できます。");
// The process-count limit leaves too few threads for the film player beside the menu: the movie
// path as written, the threads the player starts, the limit, the threads of the user's processes,
// the threads the limit leaves beside what the menu was judged to start, the limit under which the
// movie plays.
inline const QString kMovieNoThreads = QStringLiteral(
    "ムービー %s は再生しません。ムービー プレーヤーは %s 個のスレッドを使いますが、プロセス数の制限（%s）のうち %s 個は"
    "ユーザーのプロセスとスレッドが使っていて、メニューのほかに空いているのは %s 個です。メニューはムービーなしで続けます。"
    "プロセス数の制限を %s 以上にすれば再生できます。");
// The limits leave no room for an item added to the running window: the kilobytes it takes, the
// address-space and stack limits, the kilobytes they leave beside what the menu was judged to
// need, the address-space limit in KB under which it can be added.
inline const QString kItemNoRoom = QStringLiteral(
    "項目を追加できません。項目には %s KB のアドレス空間が必要ですが、制限（アドレス空間 %s、スタック %s）によりメニューの"
    "ほかに空いているのは %s KB です。アドレス空間の制限を %s KB 以上にすれば追加できます。");
// An allocation failed after all while the window ran: the path, the address-space and stack
// limits.
inline const QString kOutOfMemory = QStringLiteral(
    "%s: 制限（アドレス空間 %s、スタック %s）によりメモリが足りなくなったため、終了します。ファイルは書き込まず、元のままです。");
inline const QString kUnlimited = QStringLiteral("無制限");
// The four checks of a dialog's fields on OK ("%1" and "%2" are filled with QString::arg).
inline const QString kNotInteger = QStringLiteral("整数を入力してください。");
inline const QString kNotUnsigned = QStringLiteral("正の整数を入力してください。");
inline const QString kRange = QStringLiteral("%1 から %2 までの整数を入力してください。");
inline const QString kMaxChars = QStringLiteral("%1 文字以内で入力してください。");
// The verb look-up of the command dialog: no file type is known for the extension, and no
// program is set for the type.
inline const QString kNoFileType = QStringLiteral("キーを開けません。");
inline const QString kNoProgram = QStringLiteral("値を取得出来ません。");

// Item menus 131, 132 and 152.
inline const QString kMenuDesign = QStringLiteral("デザイン(&E)...");
inline const QString kMenuCommand = QStringLiteral("コマンド(&C)...");
inline const QString kMenuImageInfo = QStringLiteral("イメージ情報(&K)...");
inline const QString kMenuDelete = QStringLiteral("削除(&D)");

// Image information.
inline const QString kImageInfoCaption = QStringLiteral("イメージ情報");
inline const QString kImageInfoNormal =
    QStringLiteral("【通常時】\nファイル名: %s\nサイズ: (%lu, %lu)\n\n");
inline const QString kImageInfoHover =
    QStringLiteral("【マウス ポインタが上にきた時】\nファイル名: %s\nサイズ: (%lu, %lu)\n\n");
inline const QString kNone = QStringLiteral("なし");

// The file types a file dialog lists that Qt's Japanese translations leave in English.
inline const QString kTypeFolder = QStringLiteral("フォルダ");
inline const QString kTypeDrive = QStringLiteral("ドライブ");
inline const QString kTypeShortcut = QStringLiteral("ショートカット");

// The caption of the question a button asks before its command (a message's caption: it follows
// the session's language as the message's buttons do).
inline const QString kConfirm = QStringLiteral("確認");

// Fills "%s" and "%lu" places in order, as the fixed texts use them.
QString format(QString pattern, const QStringList& args);
// Sentences of a message one after another, as the user interface language writes them (a
// space between English sentences, none between Japanese ones).
QString sentences(const QStringList& parts);

// Whether the user interface language (the locale's) is Japanese.
bool JapaneseUi();
// A message text in the user interface language: the fixed Japanese text itself in a Japanese
// session, its English form in any other (a message the user cannot read tells nothing).
// Menus and captions stay as they are.
QString InUiLanguage(const QString& japanese);

} // namespace kobrite::text
