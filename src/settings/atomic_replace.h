#pragma once

#include "common/write_target.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kurvo::settings {

// Writes a file anew so that it is always either the old file or the new one in whole,
// whatever fails or crashes on the way: `write` fills a new file beside the target, which
// is flushed to the disk and then takes the target's place by a rename. `permissions`,
// when given, are set on the new file first (best effort: a file system without them
// still takes the file).
// Returns false when `write` does or any step fails; the target is then as it was and
// the temporary file is gone. `target` is a regular file or none, its links followed:
// writers go through writeFile, which sees to that.
bool replaceFile(const std::filesystem::path &target, const std::function<bool(std::FILE *)> &write,
                 std::optional<std::filesystem::perms> permissions = std::nullopt);

// Writes a file as its path asks (writeTargetOf): a regular file or none is replaced whole
// by replaceFile, through any links; a device or named pipe is written straight into; any
// other thing is refused. The reason when it was not written, as the system words it (a
// refusal says what the thing is); empty when a step failed without a reason.
std::optional<std::string> writeFile(const std::filesystem::path &path, const std::function<bool(std::FILE *)> &write,
                                     PipeReader reader = PipeReader::MustBeThere);

// Fault injection for tests, so that each step of a replacing write can be made to fail,
// or the process made to die there, as a full disk, a refusing folder or a crash would.
namespace write_faults {

// The steps of writing a settings file, in their order: replaceFile's own, and between
// them those of the profile-file service's `write`.
enum class Step { CreateTemporary, CopyBefore, WriteEdit, CopyAfter, Flush, Sync, Close, Permissions, Rename };

// Called as each step begins; returning true makes that step fail. Null, the default, lets
// every step run. Only ever set by tests.
using Hook = bool (*)(Step);
void setHookForTests(Hook hook);

// True when a test has made this step fail.
bool injected(Step step);

} // namespace write_faults

} // namespace kurvo::settings
