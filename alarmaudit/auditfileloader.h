#pragma once
// The audit-file loader: a list of ZTA audit files turned into one audit group's table of
// events and one property object per file. It reaches the screen (busy pointer, event pump,
// messages) only through AuditLoadHost, so it runs in tests and fuzzers without widgets.
#include "common/globals.h"
#include "recorder/props/clsDataFileProperty.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class clsVDS;

namespace auditfiles {

// Message kinds of the program's message box used here.
enum AuditMessageKind : int { MsgWarning = 2, MsgError = 3 };

// What the loader needs of the screen.
class AuditLoadHost {
public:
    virtual ~AuditLoadHost() = default;
    virtual void SetWaitPointer() {}
    virtual void SetDefaultPointer() {}
    // Lets the screen repaint and take what the user asked meanwhile (a close among it): before
    // and after each file, and about every 30 ms while a file's events are decoded.
    virtual void PumpEvents() {}
    // Asked after each pump: true once the load is to stop where it is (the program is ending).
    // The table is then emptied and no file counts as loaded.
    virtual bool Abandoned() const { return false; }
    virtual void ShowMessage(int kind, const QString& text) = 0;
};

// How one file ended.
enum class AuditFileStatus {
    Loaded,
    Unreadable, // missing, unreadable, too short, or sections past its end (text 560)
    NotAudit,   // another magic than "N2V"/"N3V" (text 553)
    Checksum,   // a check word is wrong (text 705)
};

// Texts that many records repeat (user names, event names, "---") share one storage.
class TextPool {
public:
    void share(QString& s);

private:
    QHash<QString, QString> texts_;
    std::array<std::pair<const QChar*, qsizetype>, 256> recent_{}; // the characters of pooled texts met lately
};

// One file image as read from disk: mask removed, checked, decoded. On Loaded the file's events
// are appended to `records` in file order and `property` holds its properties; otherwise both
// are untouched, and `reason` (when given) gets the language text of why an Unreadable file
// cannot be read, as the data loaders name it. `tick`, when given, is called between the passes
// over the bytes and every few thousand events; what it throws leaves `records` as they were
// and goes on to the caller.
AuditFileStatus ReadAuditImage(QByteArray bytes, const QString& fileName, const clsVDS& texts, TextPool& pool,
                               std::vector<AuditRecord>& records, std::shared_ptr<clsDataFileProperty>& property,
                               int* reason = nullptr, const std::function<void()>& tick = {});

// Loads `paths` into `table` (emptied first): every file that passes its checks adds its
// events in list order and its property object; a file that fails is reported and skipped.
// Returns the properties of exactly the files that loaded. A load the host abandons ends at the
// pump that found it so, with the table empty and no property. The load reads its own copy of
// the names: a list the caller changes while events run changes nothing of it.
FilePropertyCollection LoadAuditFiles(QStringList paths, std::vector<AuditRecord>& table, AuditLoadHost& host);

// The audit command's load: the files into G.AuditGroupRecords[group] (group 1..10; another
// number shows text 560 and loads nothing).
FilePropertyCollection LoadFileZTA(int16_t group, QStringList paths, AuditLoadHost& host);

} // namespace auditfiles
