#pragma once
// The launcher's profile file: an INI text read once, edited in memory and written back whole.
// Keeps the private-profile rules the launcher's files were made with (names in any case, the
// first match wins, in-place updates that keep unknown lines and their order, a null value
// deletes). Knows nothing of the launcher's keys; those live with their readers.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace kobrite {

class ProfileFile {
public:
    ProfileFile() = default;
    explicit ProfileFile(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }
    void setPath(const QString& path) { path_ = path; }

    // Reads the file; a missing or unreadable file is an empty profile. Text is UTF-8 when it is
    // valid UTF-8, otherwise CP932 (media made on Japanese Windows).
    void load();
    // Parses bytes as load() does (tests and fuzzing).
    void loadBytes(const QByteArray& bytes);

    // Longest string value handed out, as the profile reader's buffer allowed.
    static constexpr int kMaxValue = 4095;

    QString GetProfileString(const QString& section, const QString& key, const QString& def) const;
    int GetProfileInt(const QString& section, const QString& key, int def) const;
    // A null value deletes the key.
    void WriteProfileString(const QString& section, const QString& key, const QString& value);
    void WriteProfileInt(const QString& section, const QString& key, int value);
    bool hasKey(const QString& section, const QString& key) const;

    bool isDirty() const { return dirty_; }
    // The text as it would be written: UTF-8, lines ended by CR LF.
    QByteArray toBytes() const;
    // Writes the whole file through a temporary file renamed over it. Returns false, and leaves
    // the old file untouched, when that fails.
    // Written whole or not at all: a temporary file beside it, every byte written, flushed and
    // synced, then renamed over it. False with the system's reason when any step failed (the
    // file then keeps its earlier contents).
    bool save(QString* error = nullptr) const;

    // The integer reader's rule: optional sign, decimal digits or "0x" hexadecimal, stopping at
    // the first other character; no digits give 0.
    static int parseProfileInt(const QString& text);

private:
    struct Line {
        QString text;      // the line as read (or as last written)
        QString section;   // for a section header: its name
        QString key;       // for a key line: its name, trimmed
        bool isSection = false;
        bool isKey = false;
    };
    // Index of the header line of the first section of that name, or -1.
    int findSection(const QString& section) const;
    // Index of the first key line of that name inside the section starting at header index s.
    int findKey(int s, const QString& key) const;
    // Index one past the last line of the section starting at header s.
    int sectionEnd(int s) const;
    static Line parseLine(const QString& text);

    QString path_;
    QList<Line> lines_;
    bool dirty_ = false;
};

// Decodes file bytes: UTF-8 when valid (a BOM is dropped), otherwise CP932.
QString decodeProfileText(const QByteArray& bytes);

} // namespace kobrite
