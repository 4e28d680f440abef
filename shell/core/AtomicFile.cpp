#include "AtomicFile.h"

#include "Error.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

namespace {

const char* const kNotRegular = "Not a regular file";
const char* const kReadOnly = "The file is read-only";
// Pieces this large are sent on to the disk as soon as they are written (see Write).
constexpr size_t kEarlyWriteBack = 64 * 1024;

std::string DirectoryOf(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string BaseOf(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path a chain of symbolic links leads to; the last one may name a file that does
// not exist yet. Returns false (errno set) for a loop or an unreadable link.
bool ResolveLinks(std::string path, std::string& resolved)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            resolved = path;
            return true;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t n = readlink(path.c_str(), link.data(), link.size());
        if (n < 0)
            return false;
        link.resize(static_cast<size_t>(n));
        path = link[0] == '/' ? link : DirectoryOf(path) + link;
    }
    errno = ELOOP;
    return false;
}

// A hidden name beside the target that stays within the system's limit on name length
// (the target's own name may use all of it).
std::string TemporaryName(const std::string& target, const std::string& suffix)
{
    std::string base = BaseOf(target);
    const size_t room = NAME_MAX - 1 - suffix.size(); // "." + base + suffix
    if (base.size() > room) {
        base.resize(room);
        while (!base.empty() && (static_cast<unsigned char>(base.back()) & 0xC0) == 0x80)
            base.pop_back(); // no half character
        if (!base.empty() && static_cast<unsigned char>(base.back()) >= 0xC0)
            base.pop_back();
    }
    return DirectoryOf(target) + "." + base + suffix;
}

std::string RandomSuffix()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::minstd_rand generator(std::random_device{}());
    std::string s = ".";
    for (int i = 0; i < 6; ++i)
        s += kChars[generator() % (sizeof kChars - 1)];
    return s;
}

} // namespace

size_t ReadRegularFile(const std::string& fileName, const std::function<char*(size_t)>& allocate)
{
    auto fail = [&](const std::string& reason) -> Error {
        return Error("Cannot open file \"" + fileName + "\". " + reason, reason);
    };
    // The kind is checked before the file is opened: opening a FIFO or a device may block
    // or have effects of its own.
    struct stat st {};
    if (stat(fileName.c_str(), &st) != 0)
        throw fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        throw fail(std::strerror(EISDIR));
    if (!S_ISREG(st.st_mode))
        throw fail(kNotRegular);
    const int fd = open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw fail(std::strerror(errno));
    size_t got = 0;
    try {
        // The file might have been replaced in between: judge what was opened.
        if (fstat(fd, &st) != 0)
            throw fail(std::strerror(errno));
        if (!S_ISREG(st.st_mode))
            throw fail(kNotRegular);
        const size_t size = static_cast<size_t>(st.st_size);
        char* data = allocate(size);
        while (got < size) {
            const ssize_t n = read(fd, data + got, size - got);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw fail(std::strerror(errno));
            }
            if (n == 0)
                break;
            got += static_cast<size_t>(n);
        }
    } catch (const std::bad_alloc&) {
        close(fd);
        throw fail("Not enough memory");
    } catch (...) {
        close(fd);
        throw;
    }
    close(fd);
    return got;
}

std::string ReadRegularFile(const std::string& fileName)
{
    std::string bytes;
    bytes.resize(ReadRegularFile(fileName, [&](size_t size) {
        bytes.resize(size);
        return bytes.data();
    }));
    return bytes;
}

TAtomicFile::TAtomicFile(const std::string& fileName) : fileName_(fileName)
{
    if (!ResolveLinks(fileName, target_))
        FailErrno(errno);
    struct stat st {};
    targetExists_ = stat(target_.c_str(), &st) == 0;
    if (targetExists_) {
        if (S_ISDIR(st.st_mode))
            FailErrno(EISDIR);
        if (!S_ISREG(st.st_mode))
            Fail(kNotRegular);
        // Judged by the mode bits, so that running as root does not overwrite a file its
        // owner made read-only.
        if ((st.st_mode & 0222) == 0)
            Fail(kReadOnly);
    }
    const std::string dir = DirectoryOf(target_);
    const mode_t mode = targetExists_ ? (st.st_mode & 07777) : 0666; // new files: umask applies
    // An anonymous file has no name until Commit links it in, so nothing is left behind
    // by a save that dies. It needs /proc to be linked, and not every file system has it.
    if (access("/proc/self/fd", X_OK) == 0) {
        fd_ = open(dir.empty() ? "." : dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd_ >= 0)
            anonymous_ = true;
        else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            FailErrno(errno);
    }
    if (fd_ < 0) {
        temp_ = TemporaryName(target_, ".XXXXXX");
        fd_ = mkostemp(temp_.data(), O_CLOEXEC);
        if (fd_ < 0) {
            const int err = errno;
            temp_.clear();
            FailErrno(err);
        }
    }
    if (targetExists_) {
        // The old file's owner (where allowed) and permissions; umask played no part.
        if ((st.st_uid != geteuid() || st.st_gid != getegid()) && fchown(fd_, st.st_uid, st.st_gid) != 0) {
            // Only root (or a member of the group) may give a file away: it stays ours.
        }
        fchmod(fd_, mode);
    } else if (!anonymous_) {
        // mkostemp creates the file private; give it the mode a plain create would.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd_, 0666 & ~mask);
    }
}

TAtomicFile::~TAtomicFile()
{
    if (fd_ >= 0)
        close(fd_);
    if (!temp_.empty())
        unlink(temp_.c_str());
}

void TAtomicFile::Fail(const std::string& reason) const
{
    throw Error("Cannot create file \"" + fileName_ + "\". " + reason, reason);
}

void TAtomicFile::FailErrno(int err) const
{
    Fail(std::strerror(err));
}

void TAtomicFile::Write(std::string_view bytes)
{
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            FailErrno(errno);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
#if defined(__linux__)
    // Starts writing these bytes to disk now, while the caller produces the next ones, so
    // that Commit's flush waits for the last piece only. A hint: failure changes nothing.
    if (bytes.size() >= kEarlyWriteBack)
        sync_file_range(fd_, static_cast<off_t>(written_), static_cast<off_t>(bytes.size()), SYNC_FILE_RANGE_WRITE);
#endif
    written_ += bytes.size();
}

// Gives the anonymous file a name: the target's own when there is none yet, else a
// hidden temporary one that Commit renames over the target.
void TAtomicFile::LinkIntoPlace()
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    if (!targetExists_) {
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return;
        if (errno != EEXIST)
            FailErrno(errno);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryName(target_, RandomSuffix());
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temp_ = std::move(name);
            return;
        }
        if (errno != EEXIST)
            FailErrno(errno);
    }
    FailErrno(EEXIST);
}

void TAtomicFile::Commit()
{
    if (fsync(fd_) != 0 && errno != EINVAL)
        FailErrno(errno);
    if (anonymous_)
        LinkIntoPlace();
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0)
        FailErrno(errno);
    if (temp_.empty())
        return; // linked under the target's name directly
    if (std::rename(temp_.c_str(), target_.c_str()) != 0)
        FailErrno(errno);
    temp_.clear();
}

TFileStamp FileStampOf(const std::string& fileName)
{
    TFileStamp stamp;
    struct stat st {};
    if (stat(fileName.c_str(), &st) != 0)
        return stamp;
    stamp.Exists = true;
    stamp.Device = static_cast<unsigned long long>(st.st_dev);
    stamp.Inode = static_cast<unsigned long long>(st.st_ino);
    stamp.Size = static_cast<unsigned long long>(st.st_size);
    stamp.ModifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return stamp;
}

void WriteFileAtomically(const std::string& fileName, std::string_view bytes)
{
    TAtomicFile file(fileName);
    file.Write(bytes);
    file.Commit();
}

} // namespace shell
