#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kurvo {

// How a file Kurvo writes is written, by what its path names. Every writer asks here first,
// so that nothing a name points at is ever replaced by a file of Kurvo's.
enum class WriteWay {
    Replace,  // nothing yet, or a regular file: a new file takes its place whole
    Straight, // a character device or a named pipe: the bytes go into it as they are
    Refused,  // a folder, a socket, a block device, a loop of links...
};

struct WriteTarget {
    WriteWay way = WriteWay::Replace;
    // Replace: the file whose place the new one takes, symbolic links followed, so that a
    // link stays a link to it. Straight: the path as given.
    std::filesystem::path path;
    // Refused, and Straight for a writer that takes only a regular file: what it is instead,
    // in the manner of the system's own reasons ("Is a socket, not a regular file").
    std::string reason;
};

WriteTarget writeTargetOf(const std::filesystem::path &path);

// Whether writing into a named pipe waits until something reads from it: a command waits as
// any Unix tool does; the window must not hang, so there nothing reading is a failure.
enum class PipeReader { Wait, MustBeThere };

// Writes into a device or pipe: opens it for writing without creating, truncating or
// renaming anything, lets `write` fill it and closes it. The reason when any of it failed,
// as the system gives it; empty when `write` failed and the system gave none.
std::optional<std::string> writeStraight(const std::filesystem::path &path, PipeReader reader,
                                         const std::function<bool(std::FILE *)> &write);

} // namespace kurvo
