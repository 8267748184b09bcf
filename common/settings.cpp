/*
 * Moves small settings between G and text files in the folder AppFolders[3], and keeps one flag in
 * a two-byte binary field. The number readers stop quietly at the first line they cannot parse,
 * and values stored before that line stay. AppFolders must be filled before a path is built here,
 * and the language table must be loaded before group names are defaulted, because the default
 * starts with text 204.
 */
#include "common/settings.h"

#include "platform/files.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/textfile.h"

#include <QFile>
#include <QFileInfo>

using settingsio::ParseLong;
using settingsio::ReadLines;
using settingsio::TouchFile;
using settingsio::TrimBlanks;
using settingsio::WriteLines;

namespace MainSUB {
namespace {
QString work(const char* name) { return G.AppFolders[3] + QLatin1String(name); }
} // namespace

QString DefaultGroupName(int n) { return Common::GetLangText(204) + QString::number(n); }

void LoadGroupNames()
{
    const QString path = work("GName.ini");
    TouchFile(path);
    // Also true for a file that TouchFile has just created, so a first start sets the default
    // names and writes them at once.
    if (QFileInfo(path).size() == 0) {
        SaveGroupNames(false);
        return;
    }
    const auto lines = ReadLines(path);
    if (!lines)
        return;
    // Windows counts from 1 and the lines from 0. A file with fewer lines leaves the remaining
    // names as they were, and extra lines are ignored.
    for (int i = 1; i <= kWindowCount && i <= lines->size(); ++i)
        G.Windows[i].GroupNames = TrimBlanks(lines->at(i - 1));
}

bool SaveGroupNames(bool keep, QString* error)
{
    const QString prefix = Common::GetLangText(204);
    if (!keep)
        for (int i = 1; i <= kWindowCount; ++i)
            G.Windows[i].GroupNames = prefix + QString::number(i);
    QStringList lines;
    for (int i = 1; i <= kWindowCount; ++i)
        lines << G.Windows[i].GroupNames;
    return WriteLines(work("GName.ini"), lines, error);
}

void LoadMsgShow()
{
    const QString path = work("MsgShow.ini");
    TouchFile(path);
    const auto lines = ReadLines(path);
    if (!lines)
        return;
    for (QString line : *lines) {
        // The key is cut out wherever it stands, so a bare "1" reads like "MsgShow=1". Letter case
        // counts: "msgshow=1" stays whole, fails to parse and ends the reading.
        line.remove(QStringLiteral("MsgShow="), Qt::CaseSensitive);
        int v = 0;
        if (!ParseLong(TrimBlanks(line), v))
            return;
        G.MsgShow = v;
    }
}

bool SaveMsgShow(QString* error)
{
    return WriteLines(work("MsgShow.ini"), {QStringLiteral("MsgShow=") + QString::number(G.MsgShow)}, error);
}

void LoadToolSwitches()
{
    // Cleared first, so that the early returns below leave the switch off.
    G.ShowHiddenTools = false;
    const QString path = work("Tools.ini");
    if (!QFileInfo(path).isFile())
        return;
    const auto lines = ReadLines(path);
    if (!lines)
        return;
    for (const QString& raw : *lines) {
        const QString line = TrimBlanks(raw);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || TrimBlanks(line.left(eq)).compare(QLatin1String("ShowHiddenTools"), Qt::CaseInsensitive) != 0)
            continue;
        // Only the exact text "1" turns the switch on; "01" or "true" turns it off, even after an
        // earlier matching line had set it.
        G.ShowHiddenTools = TrimBlanks(line.mid(eq + 1)) == QLatin1String("1");
    }
}

QString LoadLastDataFolder()
{
    const QString path = work("DPASS.ini");
    TouchFile(path);
    const auto lines = ReadLines(path);
    if (!lines || lines->isEmpty())
        return G.AppFolders[0];
    const QString last = TrimBlanks(lines->last());
    // A blank last line names no folder: start where an empty file would.
    return last.isEmpty() ? G.AppFolders[0] : last;
}

bool SaveLastDataFolder(const QString& folder, QString* error)
{
    return WriteLines(work("DPASS.ini"), {folder}, error);
}

void LoadShownPoints()
{
    const QString path = work("ShowPoints.ini");
    if (!QFileInfo(path).isFile())
        return;
    const auto lines = ReadLines(path);
    if (!lines)
        return;
    for (int w = 1; w <= lines->size(); ++w) {
        if (w > kWindowCount)
            return;
        const QString& line = lines->at(w - 1);
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma < 0)
            return;
        int shown = 0, unused = 0;
        if (!ParseLong(TrimBlanks(line.left(comma)), shown))
            return;
        // Stored before the second field is checked: "30,x" still sets 30 for this window, and
        // only then does the reading stop.
        G.Windows[w].ShownPoints = shown;
        // Takes the text up to the next comma, so further fields are ignored. The number is parsed
        // just to validate the line.
        if (!ParseLong(TrimBlanks(line.mid(comma + 1).section(QLatin1Char(','), 0, 0)), unused))
            return;
    }
}

void SaveShownPoints() {}

bool StoreMessageSwitch(bool ticked, QString* error)
{
    // Changes the value in memory before saving, so it holds for this session even if the save
    // fails. Ticked gives MsgShow 1 and a false flag. MsgShow.ini is not written here.
    G.MsgShow = ticked ? 1 : 0;
    clsOptions o;
    o.setUseValidation(G.MsgShow == 0);
    return o.Save(error);
}

} // namespace MainSUB

QString clsOptions::FilePath() { return G.AppFolders[3] + QStringLiteral("Options.sys"); }

bool clsOptions::Save(QString* error) const
{
    QByteArray data;
    if (QFileInfo(FilePath()).isFile()) {
        const auto old = platform::readWholeFile(FilePath());
        // An existing file that cannot be read stops the save, since writing just the flag would
        // lose the bytes behind it.
        if (!old) {
            // The system's reason: the caller names the file.
            if (error) {
                // Opened again only to learn the reason. If it opens this time the error text is
                // empty, though the result is still false.
                QFile file(FilePath());
                *error = file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
            }
            return false;
        }
        data = *old;
    }
    if (data.size() < 2)
        data.resize(2);
    // Both bytes are equal, so true is stored as FF FF, which reads back as -1 in 16 bits.
    const char b = useValidation_ ? char(0xFF) : char(0x00);
    data[0] = b;
    data[1] = b;
    return platform::writeFileAtomic(FilePath(), data, error);
}

bool clsOptions::Load()
{
    if (!QFileInfo(FilePath()).isFile())
        return true;
    const auto data = platform::readWholeFile(FilePath());
    if (!data)
        return false;
    if (data->size() >= 2) {
        // The casts to uint8_t keep a byte of 80 or above from sign-extending into the other one.
        // Any non-zero value counts as true, so 01 00 does as well.
        const auto v = int16_t(uint8_t(data->at(0)) | (uint8_t(data->at(1)) << 8));
        useValidation_ = v != 0;
    }
    return true;
}
