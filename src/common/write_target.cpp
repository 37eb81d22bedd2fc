#include "common/write_target.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kurvo {

namespace fs = std::filesystem;

namespace {

WriteTarget refused(std::string reason)
{
    return {WriteWay::Refused, {}, std::move(reason)};
}

std::string systemReason(int error)
{
    return std::strerror(error);
}

// The name a path leads to through its links, also when nothing is there yet: a link to a
// file still to be made is kept, not replaced. None for a loop of links.
std::optional<fs::path> linkedFile(fs::path path)
{
    constexpr int kMaxLinks = 40; // as the system's own limit
    for (int links = 0; links <= kMaxLinks; ++links) {
        std::error_code error;
        if (fs::symlink_status(path, error).type() != fs::file_type::symlink)
            return path;
        const fs::path next = fs::read_symlink(path, error);
        if (error)
            return std::nullopt;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::nullopt;
}

#ifndef _WIN32
std::string kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "Is a named pipe, not a regular file";
    if (S_ISCHR(mode))
        return "Is a character device, not a regular file";
    if (S_ISDIR(mode))
        return "Is a folder, not a regular file";
    if (S_ISSOCK(mode))
        return "Is a socket, not a regular file";
    // Writing an image over a disk would destroy its file system.
    if (S_ISBLK(mode))
        return "Is a block device, not a regular file";
    return "Is not a regular file";
}

// Writing into a pipe whose reader has gone fails with EPIPE instead of ending the program.
class PipeSignalIgnored {
public:
    PipeSignalIgnored()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &saved_);
    }
    ~PipeSignalIgnored() { sigaction(SIGPIPE, &saved_, nullptr); }
    PipeSignalIgnored(const PipeSignalIgnored &) = delete;
    PipeSignalIgnored &operator=(const PipeSignalIgnored &) = delete;

private:
    struct sigaction saved_ {};
};

#endif

} // namespace

#ifndef _WIN32

WriteTarget writeTargetOf(const fs::path &path)
{
    // stat follows every link, also the system's own (/dev/stdout to a pipe), which name no
    // file that could be read as a link.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int error = errno;
        if (error != ENOENT)
            return refused(systemReason(error));
    } else if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) {
        return {WriteWay::Straight, path, kindOf(info.st_mode)};
    } else if (!S_ISREG(info.st_mode)) {
        return refused(kindOf(info.st_mode));
    }
    const std::optional<fs::path> linked = linkedFile(path);
    if (!linked)
        return refused(systemReason(ELOOP));
    return {WriteWay::Replace, *linked, {}};
}

std::optional<std::string> writeStraight(const fs::path &path, PipeReader reader,
                                         const std::function<bool(std::FILE *)> &write)
{
    const PipeSignalIgnored pipeSignal;
    // Without a reader a pipe refuses a non-blocking open at once, where a blocking one waits.
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (reader == PipeReader::MustBeThere ? O_NONBLOCK : 0);
    int fd = -1;
    do
        fd = ::open(path.c_str(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        struct stat info {};
        if (error == ENXIO && ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode))
            return "Nothing reads from the named pipe";
        return systemReason(error);
    }
    if ((flags & O_NONBLOCK) != 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        return systemReason(error);
    }
    std::FILE *file = ::fdopen(fd, "wb");
    if (!file) {
        const int error = errno;
        ::close(fd);
        return systemReason(error);
    }
    errno = 0;
    bool ok = write(file);
    int error = ok ? 0 : errno;
    if (std::fflush(file) != 0 && error == 0) {
        ok = false;
        error = errno;
    }
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok)
        return std::nullopt;
    return error != 0 ? systemReason(error) : std::string();
}

#else

// Windows has neither devices nor pipes among the names a user saves to; anything but a
// regular file is refused.
WriteTarget writeTargetOf(const fs::path &path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::directory)
        return refused("Is a folder, not a regular file");
    if (status.type() != fs::file_type::not_found && status.type() != fs::file_type::regular)
        return refused("Is not a regular file");
    const std::optional<fs::path> linked = linkedFile(path);
    if (!linked)
        return refused(systemReason(ELOOP));
    return {WriteWay::Replace, *linked, {}};
}

std::optional<std::string> writeStraight(const fs::path &path, PipeReader,
                                         const std::function<bool(std::FILE *)> &write)
{
    std::FILE *file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return systemReason(errno);
    const bool ok = write(file);
    if (std::fclose(file) != 0 || !ok)
        return std::string("The file could not be written");
    return std::nullopt;
}

#endif

} // namespace kurvo
