/*
 * Reads and writes whole files through POSIX calls, reporting failures as filesystem_error with
 * the errno value. A write goes to a temporary neighbour that is flushed, closed and renamed over
 * the target, and the folder is flushed last; the crash guarantee rests on that order. A read
 * checks the size both before and during reading.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace engine::files {
namespace {

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path, int error)
{
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

void SyncFolder(const std::filesystem::path& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // the rename has happened; a folder that cannot be opened is not fatal
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string TemporaryPrefix(const std::filesystem::path& target)
{
    return "." + target.filename().string() + ".saving-";
}

void WriteFileAtomically(const std::filesystem::path& target, std::string_view contents)
{
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    // For save.dat the pattern is ".save.dat.saving-XXXXXX"; mkostemp overwrites the X's in place,
    // so pattern then holds the real name. Staying in the target's folder keeps the rename within
    // one filesystem, where it is atomic.
    std::string pattern = (folder / (TemporaryPrefix(target) + "XXXXXX")).string();
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);  // created 0600
    if (fd < 0) Fail("cannot create a temporary file", pattern, errno);
    auto abandon = [&](const char* what) {
        // Saved first, because close and unlink may change errno.
        int error = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        Fail(what, target, error);
    };
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon("cannot write");
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // Without this flush, a crash after the rename could leave the target's name on data that had
    // not reached the disk.
    if (::fsync(fd) != 0) abandon("cannot flush");
    // A failure here does not go through abandon, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(pattern.c_str());
        Fail("cannot close", target, error);
    }
    if (::rename(pattern.c_str(), target.c_str()) != 0) {
        int error = errno;
        ::unlink(pattern.c_str());
        Fail("cannot rename into place", target, error);
    }
    SyncFolder(folder);
}

std::string ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail("cannot open", path, errno);
    auto fail = [&](const char* what, int error) {
        ::close(fd);
        Fail(what, path, error);
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0) fail("cannot read", errno);
    // The size is known up front for a regular file; the loop below still
    // reads on and counts, for a file that grows while it is read (or a device).
    if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        fail("the file is larger than its kind may be", EFBIG);
    std::string out;
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        // One read of the known size straight into the result, as a rule.
        out.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        while (got < out.size()) {
            ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0) {
                if (errno == EINTR) continue;
                fail("cannot read", errno);
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        out.resize(got);
    }
    // Takes whatever lies beyond the reported size, and the whole content where no size is
    // reported, as for a pipe.
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot read", errno);
        }
        if (n == 0) break;
        // Checked before appending: with maxBytes 10000, one full chunk of 8192 fits, and a second
        // would make 16384, so EFBIG is thrown.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) fail("the file is larger than its kind may be", EFBIG);
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

void CreatePrivateDirectories(const std::filesystem::path& path)
{
    // The recursion ends at an existing folder or, for a relative path such as a/b, at the empty
    // parent of a.
    if (path.empty() || std::filesystem::is_directory(path)) return;
    CreatePrivateDirectories(path.parent_path());
    // EEXIST is let through because another process may have made the folder since the check
    // above; the next line then catches a plain file of that name.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) Fail("cannot create the folder", path, errno);
    if (!std::filesystem::is_directory(path)) Fail("not a folder", path, ENOTDIR);
}

}  // namespace engine::files
