// How Kurvo writes what a path names: the rule every writer asks, and the straight write into
// a device or a pipe. The devices are copies made in the test's own folder; of the machine's
// devices only /dev/null is used.
#include "common/write_target.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using kurvo::PipeReader;
using kurvo::WriteTarget;
using kurvo::writeTargetOf;
using kurvo::WriteWay;
namespace fs = std::filesystem;

namespace {

class WriteTargets : public ::testing::Test {
public:
    void SetUp() override
    {
        std::string name = (fs::temp_directory_path() / "kurvo-targets-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder_ = name;
    }
    void TearDown() override
    {
        if (socket_ >= 0)
            ::close(socket_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path at(const std::string &name) const { return folder_ / name; }

    // A socket bound to a name in the folder, open until the test ends.
    void bindSocket(const fs::path &path)
    {
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(socket_, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.string().size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, path.c_str());
        ASSERT_EQ(::bind(socket_, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0)
            << std::strerror(errno);
    }

    fs::path folder_;
    int socket_ = -1;
};

void touch(const fs::path &path)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
}

TEST_F(WriteTargets, EachKindOfPathHasItsWay)
{
    struct Case {
        const char *name;
        std::function<void(WriteTargets &)> make;
        WriteWay way;
        std::string path;   // Replace: where the new file goes, from the folder
        std::string reason; // Refused and Straight
    };
    const Case cases[] = {
        {"nothing there", [](WriteTargets &) {}, WriteWay::Replace, "target", ""},
        {"a regular file", [](WriteTargets &t) { touch(t.at("target")); }, WriteWay::Replace, "target", ""},
        {"a link to a regular file",
         [](WriteTargets &t) {
             touch(t.at("file"));
             fs::create_symlink("file", t.at("target"));
         },
         WriteWay::Replace, "file", ""},
        {"a link to a name not made yet", [](WriteTargets &t) { fs::create_symlink("later", t.at("target")); },
         WriteWay::Replace, "later", ""},
        {"a chain of links, relative and absolute",
         [](WriteTargets &t) {
             fs::create_directory(t.at("sub"));
             touch(t.at("sub/file"));
             fs::create_symlink("file", t.at("sub/second"));
             fs::create_symlink(t.at("sub/second"), t.at("first"));
             fs::create_symlink("first", t.at("target"));
         },
         WriteWay::Replace, "sub/file", ""},
        // Writing there fails as the system says, and the link stays.
        {"a dangling link into a missing folder",
         [](WriteTargets &t) { fs::create_symlink("missing/file", t.at("target")); }, WriteWay::Replace, "missing/file",
         ""},
        {"a loop of links",
         [](WriteTargets &t) {
             fs::create_symlink("other", t.at("target"));
             fs::create_symlink("target", t.at("other"));
         },
         WriteWay::Refused, "", std::strerror(ELOOP)},
        {"a folder", [](WriteTargets &t) { fs::create_directory(t.at("target")); }, WriteWay::Refused, "",
         "Is a folder, not a regular file"},
        {"a link to a folder",
         [](WriteTargets &t) {
             fs::create_directory(t.at("folder"));
             fs::create_symlink("folder", t.at("target"));
         },
         WriteWay::Refused, "", "Is a folder, not a regular file"},
        {"a name under a regular file",
         [](WriteTargets &t) {
             touch(t.at("file"));
             fs::create_symlink("file/inside", t.at("target"));
         },
         WriteWay::Refused, "", std::strerror(ENOTDIR)},
        {"a named pipe", [](WriteTargets &t) { ASSERT_EQ(::mkfifo(t.at("target").c_str(), 0600), 0); },
         WriteWay::Straight, "target", "Is a named pipe, not a regular file"},
        {"a socket", [](WriteTargets &t) { t.bindSocket(t.at("target")); }, WriteWay::Refused, "",
         "Is a socket, not a regular file"},
        {"a link to /dev/null", [](WriteTargets &t) { fs::create_symlink("/dev/null", t.at("target")); },
         WriteWay::Straight, "target", "Is a character device, not a regular file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.make(*this);
        const WriteTarget target = writeTargetOf(at("target"));
        EXPECT_EQ(target.way, c.way);
        EXPECT_EQ(target.reason, c.reason);
        if (c.way != WriteWay::Refused) {
            EXPECT_EQ(target.path, at(c.path).lexically_normal());
        }
    }
}

// As root, copies of the null device and of a block device in the test's folder: nothing
// opens the block device, and its number is one for local use.
TEST_F(WriteTargets, DevicesAsRoot)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root makes device nodes";
    ASSERT_EQ(::mknod(at("null").c_str(), S_IFCHR | 0600, makedev(1, 3)), 0) << std::strerror(errno);
    ASSERT_EQ(::mknod(at("disk").c_str(), S_IFBLK | 0600, makedev(240, 0)), 0) << std::strerror(errno);
    const WriteTarget null = writeTargetOf(at("null"));
    EXPECT_EQ(null.way, WriteWay::Straight);
    EXPECT_EQ(null.path, at("null"));
    EXPECT_EQ(kurvo::writeStraight(null.path, PipeReader::MustBeThere,
                                   [](std::FILE *out) { return std::fputs("gone", out) >= 0; }),
              std::nullopt);
    EXPECT_TRUE(fs::is_character_file(at("null")));

    const WriteTarget disk = writeTargetOf(at("disk"));
    EXPECT_EQ(disk.way, WriteWay::Refused);
    EXPECT_EQ(disk.reason, "Is a block device, not a regular file");
}

// Reads everything from a pipe on its own thread.
class PipeReaderThread {
public:
    explicit PipeReaderThread(const fs::path &pipe, std::size_t stopAfter = SIZE_MAX)
        : thread_([this, pipe, stopAfter] {
              const int fd = ::open(pipe.c_str(), O_RDONLY);
              char buffer[4096];
              ssize_t got = 0;
              while (fd >= 0 && bytes_.size() < stopAfter && (got = ::read(fd, buffer, sizeof buffer)) > 0)
                  bytes_.append(buffer, static_cast<std::size_t>(got));
              if (fd >= 0)
                  ::close(fd);
          })
    {
    }
    ~PipeReaderThread()
    {
        if (thread_.joinable())
            thread_.join();
    }
    PipeReaderThread(const PipeReaderThread &) = delete;
    PipeReaderThread &operator=(const PipeReaderThread &) = delete;

    std::string bytes()
    {
        thread_.join();
        return bytes_;
    }

private:
    std::string bytes_;
    std::thread thread_;
};

TEST_F(WriteTargets, AStraightWriteGivesAPipeItsBytesOrSaysWhy)
{
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    const std::string bytes(300000, 'k'); // more than a pipe holds at once
    const auto writeBytes = [&](std::FILE *out) {
        return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    };

    // The window's way: without a reader it fails at once rather than wait.
    EXPECT_EQ(kurvo::writeStraight(at("pipe"), PipeReader::MustBeThere, writeBytes),
              "Nothing reads from the named pipe");

    // The command's way waits for the reader, which gets every byte.
    PipeReaderThread reader(at("pipe"));
    EXPECT_EQ(kurvo::writeStraight(at("pipe"), PipeReader::Wait, writeBytes), std::nullopt);
    EXPECT_EQ(reader.bytes(), bytes);
    EXPECT_TRUE(fs::is_fifo(at("pipe")));

    // A reader that goes away early: the system's reason, and the program goes on.
    PipeReaderThread early(at("pipe"), 1);
    EXPECT_EQ(kurvo::writeStraight(at("pipe"), PipeReader::Wait, writeBytes), std::strerror(EPIPE));
    early.bytes();

    EXPECT_EQ(kurvo::writeStraight(at("missing"), PipeReader::Wait, writeBytes), std::strerror(ENOENT));
    EXPECT_FALSE(fs::exists(at("missing")));
}

} // namespace
