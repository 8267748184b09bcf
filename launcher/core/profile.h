#pragma once
// The launcher's profile file: an INI text read once, edited in memory and written back whole.
// Keeps the private-profile rules the launcher's files were made with (names in any case, the
// first match wins, in-place updates that keep unknown lines and their order, a null value
// deletes). Knows nothing of the launcher's keys; those live with their readers.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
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

    // Reads the file; a missing or unreadable file is an empty profile. Each line is read in the
    // encoding it is in: UTF-8, or CP932 (media made on Japanese Windows) when it is not UTF-8.
    // A line that is mostly UTF-8 with a stray byte (a text cut inside a character, a byte of
    // another code page) reads as UTF-8 with a replacement character there. A line that is not
    // changed is written back with the very bytes it was read from, its line end included; a
    // byte-order mark at the start is kept.
    void load();
    // Parses bytes as load() does (tests and fuzzing).
    void loadBytes(const QByteArray& bytes);
    // The encoding named by a byte-order mark other than UTF-8's that the file starts with
    // (UTF-16, UTF-32, ...), or of UTF-16 or UTF-32 text without a mark (told by its key lines, in
    // whatever language its texts are, or else by where its NUL bytes fall):
    // its lines cannot be told apart byte by byte, so it is read as an empty profile and never
    // written. Empty for a file read as text.
    const QString& foreignEncoding() const { return foreign_; }
    // Whether a byte-order mark named foreignEncoding().
    bool foreignMarked() const { return foreignMarked_; }

    // Longest string value handed out, as the profile reader's buffer allowed.
    static constexpr int kMaxValue = 4095;

    QString GetProfileString(const QString& section, const QString& key, const QString& def) const;
    int GetProfileInt(const QString& section, const QString& key, int def) const;
    // A null value deletes the key.
    void WriteProfileString(const QString& section, const QString& key, const QString& value);
    void WriteProfileInt(const QString& section, const QString& key, int value);
    bool hasKey(const QString& section, const QString& key) const;
    // The numbers n of the sections named prefix + n ("%ld": decimal, no sign, no leading zero)
    // the file holds, ascending (any case of the prefix).
    QList<int> sectionNumbers(const QString& prefix) const;
    // Gives the sections prefix + numbers[j] the numbers first + j, in order, their lines kept as
    // they are; a section that already holds such a number takes the one given up in exchange,
    // so no name is held twice. numbers ascend, and first + j is never above numbers[j].
    void renumberSections(const QString& prefix, const QList<int>& numbers, int first);

    bool isDirty() const { return dirty_; }
    // The text as it would be written: the byte-order mark read, every line read and not changed
    // in the bytes it was read from, every other line in UTF-8; each line read ends as it ended,
    // a new line as the file's first line does (CR LF in a file that had none).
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
    // Whether parseProfileInt gives the very number text writes (false when it is beyond 32 bits
    // and would wrap).
    static bool holdsProfileInt(const QString& text);

private:
    // How a line ends: LF, CR LF, or a CR the file stops on.
    enum class LineEnd : quint8 { None, Lf, CrLf, Cr };
    static QByteArrayView endBytes(LineEnd e);
    struct Line {
        QString text;      // the line as read (or as last written)
        QByteArray raw;    // the bytes it was read from, when they are not text's UTF-8
        QString key;       // for a key line: its name, trimmed
        LineEnd eol = LineEnd::CrLf; // None only for a last line read without one
        bool isKey = false;
    };
    // A section: its header line (none for the lines before the first header) and its lines.
    struct Section {
        Line header;
        QString name;
        bool hasHeader = false;
        QList<Line> lines;
    };
    // Index of the first section of that name, or -1 (looked up, not searched: a close writes
    // every key of every item).
    int findSection(const QString& section) const;
    // Index of the first key line of that name inside section s, or -1.
    int findKey(int s, const QString& key) const;
    int addSection(const QString& name);
    Line parseLine(const QString& text) const; // a new line, ended as the file's lines end
    void rebuildIndex();
    static QString folded(const QString& name) { return name.toCaseFolded(); }

    QString path_;
    QList<Section> sections_;
    QHash<QString, int> sectionIndex_; // folded name -> first section of that name
    QByteArray bom_;                    // the byte-order mark(s) the file starts with
    QString foreign_;                   // see foreignEncoding()
    bool foreignMarked_ = false;        // see foreignMarked()
    LineEnd lineEnd_ = LineEnd::CrLf;   // the end of the file's first line, for new lines
    bool dirty_ = false;
};

} // namespace kobrite
