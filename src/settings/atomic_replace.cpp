/*
 * Replaces a file by writing a uniquely named temporary file in the same folder, flushing and
 * syncing it, then renaming it over the target. A reader thus sees either the whole old file or
 * the whole new one. writeFile first asks writeTargetOf how the path may be written, and keeps the
 * writer's own errno as the reason. Each step first asks the test hook whether to fail.
 */
#include "settings/atomic_replace.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

namespace kurvo::settings {

namespace fs = std::filesystem;

namespace {

// Set by tests and read at every step; being atomic, a set and a read on different threads do not
// race.
std::atomic<write_faults::Hook> faultHook{nullptr};

// A new file beside the target, opened only if it did not exist.
std::FILE *createTemporaryBeside(const fs::path &target, fs::path &temporary)
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[24];
        // For kurvo.ini this gives ".kurvo.ini.<16 hex digits>.tmp". It sits in the same folder,
        // so the rename stays within one file system.
        std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(random()));
        temporary = target.parent_path() / ("." + target.filename().string() + suffix);
        errno = 0;
        // "x" fails when the name already exists, so no file is ever overwritten. Only that
        // failure tries a new name, up to 16 times.
        if (std::FILE *file = std::fopen(temporary.string().c_str(), "wbx"))
            return file;
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

// Flushes the file to the disk and closes it; false when any of it failed.
bool finish(std::FILE *file)
{
    using write_faults::injected;
    using write_faults::Step;
    bool ok = !injected(Step::Flush) && std::fflush(file) == 0;
#if __has_include(<unistd.h>)
    // fsync exists only where unistd.h does. Elsewhere the flush is the last step before closing.
    ok = ok && !injected(Step::Sync) && ::fsync(::fileno(file)) == 0;
#endif
    ok = !injected(Step::Close) && ok;
    // Closed in every case, so that a failed write leaks nothing.
    return std::fclose(file) == 0 && ok;
}

} // namespace

void write_faults::setHookForTests(Hook hook)
{
    faultHook.store(hook);
}

bool write_faults::injected(Step step)
{
    const Hook hook = faultHook.load();
    return hook && hook(step);
}

bool replaceFile(const fs::path &target, const std::function<bool(std::FILE *)> &write,
                 std::optional<fs::perms> permissions)
{
    using write_faults::injected;
    using write_faults::Step;
    fs::path temporary;
    std::FILE *out = injected(Step::CreateTemporary) ? nullptr : createTemporaryBeside(target, temporary);
    if (!out)
        return false;
    bool ok = write(out);
    // finish runs even when write failed, so the temporary file is closed before it is removed.
    ok = finish(out) && ok;
    std::error_code error;
    // A failed permissions call leaves error set, but a successful rename clears it, so
    // permissions never fail the write.
    if (ok && permissions && !injected(Step::Permissions))
        fs::permissions(temporary, *permissions, error);
    if (ok) {
        if (injected(Step::Rename))
            error = std::make_error_code(std::errc::io_error);
        else
            fs::rename(temporary, target, error);
        ok = !error;
    }
    if (!ok)
        fs::remove(temporary, error);
    return ok;
}

std::optional<std::string> writeFile(const fs::path &path, const std::function<bool(std::FILE *)> &write,
                                     PipeReader reader)
{
    const WriteTarget target = writeTargetOf(path);
    switch (target.way) {
    case WriteWay::Refused: return target.reason;
    case WriteWay::Straight: return writeStraight(target.path, reader, write);
    case WriteWay::Replace: break;
    }
    // The write's own reason, before later steps and the clean-up change errno.
    int writeError = 0;
    // Cleared so that a failure before write runs, such as creating the temporary file, reports
    // its own errno.
    errno = 0;
    const bool written = replaceFile(target.path, [&](std::FILE *out) {
        errno = 0;
        const bool ok = write(out);
        writeError = ok ? 0 : errno;
        return ok;
    });
    if (written)
        return std::nullopt;
    const int error = writeError != 0 ? writeError : errno;
    return error != 0 ? std::string(std::strerror(error)) : std::string();
}

} // namespace kurvo::settings
