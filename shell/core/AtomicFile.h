#pragma once
// Files on disk as the suite reads and writes them: a document is read whole, from a
// regular file only, and replaced atomically, so that a failed or killed save leaves the
// old file exactly as it was and no stray temporary beside it.

#include <functional>
#include <string>
#include <string_view>

namespace shell {

// The whole content of a regular file. A folder, FIFO or device is refused without being
// opened (so a FIFO never blocks the caller). Throws shell::Error
// "Cannot open file "<name>". <reason>" with the reason (the system's words) attached.
std::string ReadRegularFile(const std::string& fileName);
// The same into memory the caller provides: `allocate(size)` is asked for room for the
// file's size once it is known to be a regular file. Returns the bytes read (fewer if the
// file shrank meanwhile; growth is not read).
size_t ReadRegularFile(const std::string& fileName, const std::function<char*(size_t)>& allocate);

// A file being written in place of `fileName`. The bytes go to a temporary file in the
// target's folder (an anonymous one where the system offers it, so a killed save leaves
// nothing behind; else a hidden named one); Commit flushes it to disk and puts it in
// place in one rename. A symbolic link at the path is followed and the file it names is
// replaced (the link stays). An existing target that is not a regular file, or has no
// write permission in its mode bits, is refused; the new file keeps the old one's
// permissions. Every failure throws shell::Error "Cannot create file "<name>". <reason>"
// and leaves the target untouched; a file never committed is removed.
class TAtomicFile {
public:
    explicit TAtomicFile(const std::string& fileName);
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    void Write(std::string_view bytes);
    void Commit();

private:
    [[noreturn]] void Fail(const std::string& reason) const;
    [[noreturn]] void FailErrno(int err) const;
    void LinkIntoPlace();

    std::string fileName_; // as the caller named it, for messages
    std::string target_;   // the file to replace, symbolic links resolved
    std::string temp_;     // the named temporary, when there is one
    int fd_ = -1;
    size_t written_ = 0; // bytes written so far
    bool anonymous_ = false;
    bool targetExists_ = false;
};

// What tells one state of a file on disk from another, for "has it changed since it was
// read or written here": the file it is (a save by rename makes a new one), its size and
// its modification time.
struct TFileStamp {
    bool Exists = false;
    unsigned long long Device = 0;
    unsigned long long Inode = 0;
    unsigned long long Size = 0;
    long long ModifiedNs = 0; // since the epoch
    bool operator==(const TFileStamp&) const = default;
};

// The stamp of the file a path names, symbolic links followed; Exists is false when there
// is none (or it cannot be looked at).
TFileStamp FileStampOf(const std::string& fileName);

// Writes a whole byte string to a file through TAtomicFile.
void WriteFileAtomically(const std::string& fileName, std::string_view bytes);

} // namespace shell
