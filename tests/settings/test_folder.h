/*
 * Helpers for tests that touch real files. TestFolder makes a randomly named folder under the
 * system temporary folder and, when destroyed, deletes it with everything in it. The free
 * functions read a whole file, write one, and list the names in one folder.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <string_view>

namespace kurvo::settings::testing {

// A fresh folder for one test's files, removed with everything in it afterwards.
class TestFolder {
public:
    TestFolder()
    {
        std::random_device random;
        // Two random numbers in the name keep folders of tests running at the same time apart.
        // create_directories here throws on failure, so a constructed object always has its
        // folder.
        path_ = std::filesystem::temp_directory_path()
            / ("kurvo-settings-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TestFolder()
    {
        // A test may have taken the write permission from any folder in it; without it the
        // folder's entries cannot be removed.
        std::error_code ignored;
        // The top folder needs its permissions first, because the iterator must read it before it
        // can list anything.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        // Each folder gets its permissions back before increment() descends into it, which is why
        // the repair is done during the walk and not after it.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            // Symlinks are skipped, so no folder outside path_ has its permissions changed.
            if (it->is_directory(ignored) && !it->is_symlink(ignored))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
        }
        // Every call uses the error_code overloads, so the destructor never throws.
        std::filesystem::remove_all(path_, ignored);
    }
    TestFolder(const TestFolder &) = delete;
    TestFolder &operator=(const TestFolder &) = delete;

    const std::filesystem::path &path() const { return path_; }
    // Only builds the path; nothing is created.
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::string readBytes(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    // A missing file yields an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path &file, std::string_view bytes)
{
    // Replaces any earlier content. Binary mode writes "\n" as is, and a failed write goes
    // unreported.
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::set<std::string> entryNames(const std::filesystem::path &folder)
{
    std::set<std::string> names;
    // Lists only the top level; folder names and file names are mixed together.
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace kurvo::settings::testing
