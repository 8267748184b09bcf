#pragma once
// The temporary file that a download is received into, beside its target, and the removal of
// the temporaries that a run which ended without cleaning up (a killed program) left behind.
// Each temporary is held locked while its transfer lives, in this copy of the program or in any
// other, so a temporary still in use is never taken for a left one. Only downloads use it; whole
// files the program writes itself go through platform::writeFileAtomic.
#include <QByteArray>
#include <QString>

namespace platform::ftp {

class PartFile {
public:
    // Makes a new ".tervo-XXXXXX.part" in `folder` and locks it; fd() is negative and error()
    // holds the system's error number when it could not be made.
    explicit PartFile(const QString& folder);
    ~PartFile(); // not committed: the temporary goes
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    int fd() const { return fd_; }
    int error() const { return error_; }
    QByteArray path() const { return path_; }
    // Renames the temporary over `target` (a symlink there is replaced, never followed), with
    // the permissions a new file of the user gets.
    bool commit(const QString& target);

private:
    int fd_ = -1;
    int error_ = 0;
    QByteArray path_;
    bool committed_ = false;
};

// Whether a file name has the form of a download temporary.
bool isPartFileName(const QByteArray& name);

// Removes from `folder` the download temporaries that no running transfer holds: plain files
// of the temporaries' name form only (never a link, a folder or any other name). A file system
// that cannot lock keeps them, since there a temporary in use cannot be told from a left one.
// Returns how many went.
int removeLeftPartFiles(const QString& folder);

} // namespace platform::ftp
