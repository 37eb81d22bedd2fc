// The settings file under faults: refusals, damage, crashes, concurrent writers and size.
#include "settings/atomic_replace.h"
#include "settings/mdl_main.h"
#include "settings/profile_file.h"
#include "ui/fatal_report.h"

#include "../settings/test_folder.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <linux/fs.h>
#include <random>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::string_literals;
namespace fs = std::filesystem;
namespace faults = kurvo::settings::write_faults;
using kurvo::settings::readProfileString;
using kurvo::settings::writeProfileString;
using kurvo::settings::testing::entryNames;
using kurvo::settings::testing::readBytes;
using kurvo::settings::testing::TestFolder;
using kurvo::settings::testing::writeBytes;

namespace {

// Every test reads and writes this one key, so the value alone tells which write won.
constexpr std::string_view kSection = "GRAPH DRAWING";
constexpr std::string_view kKey = "Accuracy";

// A settings file with other lines around the key, as a user may have edited it.
std::string settingsWith(std::string_view value)
{
    // CRLF line breaks, spaces around some equals signs, a quoted value and a last line with no
    // line break let the tests check that a write changes only the Accuracy value, byte for byte.
    return "; Kurvo\r\n[Other]\r\nk = v\r\n\r\n[GRAPH DRAWING]\r\nSpeed=9\r\nAccuracy=" + std::string(value)
        + "\r\nColour = \"red\"\r\n[Last]\r\nz=1";
}

std::string readAccuracy(const fs::path &file)
{
    // "default" comes back whenever the key is not found, which lets the damaged-file cases tell a
    // miss from a found value.
    return readProfileString(file, kSection, kKey, "default");
}

// Temporary files a write leaves behind only when the process dies in the middle.
bool onlySettingsAndTemporaries(const fs::path &folder)
{
    for (const std::string &name : entryNames(folder))
        if (name != "kurvo.ini" && !(name.starts_with(".kurvo.ini.") && name.ends_with(".tmp")))
            return false;
    return true;
}

// Installs the hook for one scope and clears it in the destructor, so a failing assertion cannot
// leave the fault active for later writes. It is not copyable, so the hook is cleared exactly
// once.
class FaultHook {
public:
    explicit FaultHook(faults::Hook hook) { faults::setHookForTests(hook); }
    ~FaultHook() { faults::setHookForTests(nullptr); }
    FaultHook(const FaultHook &) = delete;
    FaultHook &operator=(const FaultHook &) = delete;
};

const faults::Step kAllSteps[] = {
    faults::Step::CreateTemporary, faults::Step::CopyBefore,  faults::Step::WriteEdit,
    faults::Step::CopyAfter,       faults::Step::Flush,       faults::Step::Sync,
    faults::Step::Close,           faults::Step::Permissions, faults::Step::Rename,
};

// The hooks are free functions with no captured state, so the step to fault is passed through this
// global.
std::atomic<faults::Step> targetStep{faults::Step::CreateTemporary};

bool failTargetStep(faults::Step step)
{
    // True for the targeted step only. The tests below read that as a failure at that step.
    return step == targetStep.load();
}

// Runs the body in a child process; returns its exit code, or -signal when killed.
int inChild(const std::function<int()> &body)
{
    // The child leaves with _exit, so it runs neither destructors copied from the parent nor
    // gtest's exit handling.
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(SettingsFaults, AFailureAtEveryStepOfTheWriteLeavesTheOldFile)
{
    using Step = faults::Step;
    // Nine steps, each with and without an existing file: 18 runs.
    for (const Step step : kAllSteps) {
        for (const bool existed : {true, false}) {
            SCOPED_TRACE("step " + std::to_string(static_cast<int>(step)) + (existed ? ", old file" : ", no file"));
            const TestFolder folder;
            const fs::path file = folder / "kurvo.ini";
            // Owner-only permissions, so a failed write can be checked for leaving them unchanged.
            const auto privateFile = fs::perms::owner_read | fs::perms::owner_write;
            if (existed) {
                writeBytes(file, settingsWith("2"));
                fs::permissions(file, privateFile);
            }
            targetStep = step;
            bool written = false;
            {
                // Scoped so the fault applies to this one write and the write on the next lines
                // runs without it.
                const FaultHook hook(failTargetStep);
                written = writeProfileString(file, kSection, kKey, "1");
            }
            // Without an old file nothing is copied and no permissions are kept; keeping
            // them is best effort, so that a file system without permissions still works.
            const bool copyStep = step == Step::CopyBefore || step == Step::CopyAfter || step == Step::Permissions;
            // For example, with no old file and step CopyAfter the condition is true and the write
            // must succeed. With an old file and step Sync it is false, and the old bytes and
            // permissions must survive.
            if (step == Step::Permissions || (!existed && copyStep)) {
                EXPECT_TRUE(written);
                // A file made from nothing uses LF line breaks, while an edited file keeps its
                // CRLF.
                EXPECT_EQ(readBytes(file), existed ? settingsWith("1") : "[GRAPH DRAWING]\nAccuracy=1\n");
            } else {
                EXPECT_FALSE(written);
                if (existed) {
                    EXPECT_EQ(readBytes(file), settingsWith("2"));
                    EXPECT_EQ(fs::status(file).permissions(), privateFile);
                } else {
                    EXPECT_FALSE(fs::exists(file));
                }
            }
            const auto names = entryNames(folder.path());
            // After a handled failure no temporary file may remain, unlike after a crash.
            EXPECT_TRUE(names.empty() || names == std::set<std::string>{"kurvo.ini"}) << "a temporary file was left";

            // The next write, without the fault, succeeds.
            ASSERT_TRUE(writeProfileString(file, kSection, kKey, "3"));
            EXPECT_EQ(readBytes(file), existed ? settingsWith("3") : "[GRAPH DRAWING]\nAccuracy=3\n");
        }
    }
}

bool dieAtTargetStep(faults::Step step)
{
    // Exit code 42 shows that the step was really reached. Returning false lets the write go on
    // through the other steps.
    if (step == targetStep.load())
        _exit(42);
    return false;
}

TEST(SettingsFaults, DyingAtEveryStepOfTheWriteLeavesTheOldFileWhole)
{
    for (const faults::Step step : kAllSteps) {
        SCOPED_TRACE("step " + std::to_string(static_cast<int>(step)));
        const TestFolder folder;
        const fs::path file = folder / "kurvo.ini";
        writeBytes(file, settingsWith("2"));
        // The target step and the hook are set inside the child, so the parent's writes below run
        // unhooked.
        const int exitCode = inChild([&] {
            targetStep = step;
            faults::setHookForTests(dieAtTargetStep);
            writeProfileString(file, kSection, kKey, "1");
            return 0;
        });
        // An exit code of 0 would mean the write finished without ever asking the hook about this
        // step.
        ASSERT_EQ(exitCode, 42) << "the write never reached the step";
        // The rename is the only moment the settings file changes.
        EXPECT_EQ(readBytes(file), settingsWith("2"));
        EXPECT_TRUE(onlySettingsAndTemporaries(folder.path()));

        // A half-written temporary file left behind disturbs neither reading nor writing.
        EXPECT_EQ(readAccuracy(file), "2");
        ASSERT_TRUE(writeProfileString(file, kSection, kKey, "1"));
        EXPECT_EQ(readBytes(file), settingsWith("1"));
    }
}

// A large file takes long enough to write that a kill at a random moment mostly lands
// inside a write.
TEST(SettingsFaults, KilledAtRandomMomentsTheFileIsAlwaysWhole)
{
    const TestFolder folder;
    const fs::path file = folder / "kurvo.ini";
    // 2 << 20 is 2 MiB of filler ahead of the settings.
    const std::string filler(2 << 20, 'f');
    auto content = [&](std::string_view value) { return "; " + filler + "\n" + settingsWith(value); };
    writeBytes(file, content("3"));

    // A fixed seed makes the kill moments the same on every run.
    std::mt19937 random(11);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t pid = fork();
        // The child writes 1, 2, 3 in turn without end, and only the SIGKILL stops it.
        if (pid == 0) {
            for (int i = 0;; ++i)
                writeProfileString(file, kSection, kKey, std::to_string(1 + i % 3));
        }
        // Sleeps between 1 ms and 40 ms before the kill.
        usleep(std::uniform_int_distribution<useconds_t>(1000, 40000)(random));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        const std::string now = readBytes(file);
        EXPECT_TRUE(now == content("1") || now == content("2") || now == content("3"))
            << "a partial file of " << now.size() << " bytes";
    }
    // A kill may leave temporary files, so this checks only that nothing else appeared.
    EXPECT_TRUE(onlySettingsAndTemporaries(folder.path()));
}

TEST(SettingsFaults, ConcurrentProcessesNeverCorruptTheFile)
{
    const TestFolder folder;
    const fs::path file = folder / "kurvo.ini";
    writeBytes(file, settingsWith("3"));

    constexpr int kWriters = 3;
    constexpr int kWrites = 100;
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            const std::string mine = std::to_string(w + 1);
            for (int i = 0; i < kWrites; ++i) {
                if (!writeProfileString(file, kSection, kKey, mine))
                    _exit(1);
                // The other writers may win in between, so any of the three values is correct, but
                // nothing else is.
                const std::string read = readAccuracy(file);
                if (read != "1" && read != "2" && read != "3")
                    _exit(2);
            }
            _exit(0);
        }
        writers.push_back(pid);
    }

    // Read all the while the writers run.
    int reads = 0;
    int badReads = 0;
    int running = kWriters;
    std::vector<int> codes;
    // The parent compares both the parsed value and the whole file, so a torn or interleaved file
    // is caught even when the key happens to parse.
    while (running > 0) {
        const std::string read = readAccuracy(file);
        badReads += read != "1" && read != "2" && read != "3";
        const std::string whole = readBytes(file);
        badReads += whole != settingsWith("1") && whole != settingsWith("2") && whole != settingsWith("3");
        ++reads;
        int status = 0;
        // WNOHANG keeps the parent reading. At most one child is reaped per round, and the loop
        // ends once all three have been reaped.
        if (const pid_t done = waitpid(-1, &status, WNOHANG); done > 0) {
            --running;
            // Deaths by signal are recorded as 100 plus the signal, to keep them apart from the
            // children's exit codes 1 and 2.
            codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status));
        }
    }
    EXPECT_EQ(badReads, 0) << "of " << reads << " reads";
    EXPECT_EQ(codes, std::vector<int>(kWriters, 0)) << "1: a write was refused, 2: a read went wrong";
    const std::string last = readAccuracy(file);
    // The final file must be one writer's complete version.
    EXPECT_EQ(readBytes(file), settingsWith(last));
    // No temporary files are left once every write has finished normally.
    EXPECT_EQ(entryNames(folder.path()), std::set<std::string>{"kurvo.ini"});
}

TEST(SettingsFaults, ConcurrentThreadsNeverCorruptTheFile)
{
    const TestFolder folder;
    const fs::path file = folder / "kurvo.ini";
    writeBytes(file, settingsWith("3"));

    // Shared by five threads, so atomic.
    std::atomic<int> refused{0}, badReads{0}, writersLeft{3};
    std::vector<std::thread> threads;
    for (int w = 0; w < 3; ++w) {
        threads.emplace_back([&, w] {
            for (int i = 0; i < 60; ++i)
                refused += !writeProfileString(file, kSection, kKey, std::to_string(w + 1));
            --writersLeft;
        });
    }
    // Two readers spin until every writer has finished its 60 writes.
    for (int r = 0; r < 2; ++r) {
        threads.emplace_back([&] {
            while (writersLeft > 0) {
                const std::string read = readAccuracy(file);
                badReads += read != "1" && read != "2" && read != "3";
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(badReads, 0);
    EXPECT_EQ(readBytes(file), settingsWith(readAccuracy(file)));
    EXPECT_EQ(entryNames(folder.path()), std::set<std::string>{"kurvo.ini"});
}

// Whatever a damaged file holds, the key reads back after a write, and the write adds to
// or replaces only a few bytes of the old file.
TEST(SettingsFaults, DamagedFilesKeepTheirBytesAndTakeTheSetting)
{
    std::mt19937 random(5);
    // 64 KiB of pseudo-random bytes from a fixed seed.
    std::string garbage(64 << 10, '\0');
    for (char &c : garbage)
        c = static_cast<char>(random());
    // Little-endian UTF-16 after its byte-order mark: each ASCII character followed by a zero
    // byte. The s suffix keeps the literal's terminating NUL out of the loop.
    std::string utf16 = "\xFF\xFE";
    for (char c : "[GRAPH DRAWING]\r\nAccuracy=2\r\n"s)
        utf16 += {c, '\0'};

    struct Case {
        const char *name;
        std::string content;
        std::string readBefore;
        std::string after; // empty: only checked to keep the old bytes
    };
    // For instance, "header and key on one line" reads as default because Accuracy=2 is not on a
    // line of its own. The header is still recognised, and the write adds a line break and
    // Accuracy=1 after it. In "ends in the middle of a CR LF", the final lone CR is kept and only
    // the value changes.
    const Case cases[] = {
        {"binary garbage", garbage, "default", ""},
        {"garbage before the section", garbage + "\n[GRAPH DRAWING]\nAccuracy=2\n", "2", ""},
        {"no line breaks at all", "; [GRAPH DRAWING] Accuracy=2", "default",
         "; [GRAPH DRAWING] Accuracy=2\n[GRAPH DRAWING]\nAccuracy=1\n"},
        {"header and key on one line", "[GRAPH DRAWING] Accuracy=2", "default",
         "[GRAPH DRAWING] Accuracy=2\nAccuracy=1\n"},
        {"lone carriage returns", "[GRAPH DRAWING]\rAccuracy=2\r", "default",
         "[GRAPH DRAWING]\rAccuracy=2\r\nAccuracy=1\n"},
        {"mixed line breaks", "[Other]\nx=1\r\n[GRAPH DRAWING]\r\nAccuracy=2\n", "2",
         "[Other]\nx=1\r\n[GRAPH DRAWING]\r\nAccuracy=1\n"},
        {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF[GRAPH DRAWING]\nAccuracy=2\n", "default", ""},
        {"UTF-16 with its mark", utf16, "default", ""},
        {"NUL inside the value", "[GRAPH DRAWING]\nAccuracy=2\0junk\n"s, "2\0junk"s, "[GRAPH DRAWING]\nAccuracy=1\n"},
        {"NUL in the header", "[GRAPH\0DRAWING]\nAccuracy=2\n"s, "default", ""},
        {"unclosed header", "[GRAPH DRAWING\nAccuracy=2\n", "default", ""},
        {"only an equals sign", "[GRAPH DRAWING]\n=\nAccuracy\n", "default",
         "[GRAPH DRAWING]\n=\nAccuracy\nAccuracy=1\n"},
        {"ends in the middle of a CR LF", "[GRAPH DRAWING]\r\nAccuracy=2\r", "2", "[GRAPH DRAWING]\r\nAccuracy=1\r"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TestFolder folder;
        const fs::path file = folder / "kurvo.ini";
        writeBytes(file, c.content);
        EXPECT_EQ(readAccuracy(file), c.readBefore);
        ASSERT_TRUE(writeProfileString(file, kSection, kKey, "1"));
        EXPECT_EQ(readAccuracy(file), "1");
        const std::string now = readBytes(file);
        if (!c.after.empty()) {
            EXPECT_EQ(now, c.after);
            continue;
        }
        // One short stretch of the old file gave way to one short stretch of text.
        const auto prefix = std::mismatch(c.content.begin(), c.content.end(), now.begin(), now.end());
        const std::size_t same = static_cast<std::size_t>(prefix.first - c.content.begin());
        std::size_t suffix = 0;
        while (suffix < c.content.size() - same && suffix < now.size() - same
               && c.content[c.content.size() - 1 - suffix] == now[now.size() - 1 - suffix])
            ++suffix;
        // For example, in "garbage before the section" the prefix runs up to the old 2 and the
        // suffix is "\n", so one byte is removed and one added. An appended section may add at
        // most a full CRLF section.
        EXPECT_LE(c.content.size() - same - suffix, 1u);
        EXPECT_LE(now.size() - same - suffix, "\r\n[GRAPH DRAWING]\r\nAccuracy=1\r\n"s.size());
    }
}

// Writes the lines one by one so that the test itself never holds the file in memory.
void writeLargeFile(const fs::path &file, int lines, const std::function<std::string(int)> &line)
{
    // Binary mode writes "\n" exactly as given.
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < lines; ++i)
        out << line(i);
}

long maxResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the peak resident size in KiB on Linux. It never falls, so growth is measured
    // as the difference after the body.
    return usage.ru_maxrss;
}

// The growth of the peak memory of a fresh child process while it runs the body, in KiB;
// -1 when the body's own check failed.
long peakGrowthInChild(const std::function<bool()> &body)
{
    // The pipe carries the growth value from the child back to the parent.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -2;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        const long before = maxResidentKiB();
        const bool ok = body();
        // -1 when the body's check failed. The parent turns a failed pipe or a short read, such as
        // a child that died, into -2.
        const long growth = ok ? maxResidentKiB() - before : -1;
        (void)!write(pipeEnds[1], &growth, sizeof growth);
        _exit(0);
    }
    close(pipeEnds[1]);
    long growth = -2;
    if (read(pipeEnds[0], &growth, sizeof growth) != static_cast<ssize_t>(sizeof growth))
        growth = -2;
    close(pipeEnds[0]);
    waitpid(pid, nullptr, 0);
    return growth;
}

TEST(SettingsFaults, TensOfMegabytesKeepMemoryBounded)
{
    const TestFolder folder;
    const fs::path file = folder / "kurvo.ini";
    // About 64 MB of sections and keys, the setting in the very last line.
    constexpr int kLines = 3'000'000;
    const auto line = [](int i) {
        return i % 4 == 0 ? "[Section " + std::to_string(i) + "]\n" : "key" + std::to_string(i) + " = some value\n";
    };
    const std::string tail = "[GRAPH DRAWING]\nSpeed=1\nAccuracy=2\n";
    writeLargeFile(file, kLines, [&](int i) { return i + 1 < kLines ? line(i) : line(i) + tail; });
    const auto size = fs::file_size(file);
    // The file must exceed 48 MiB, far above the 8 MiB bound, so holding the file in memory would
    // break the bound.
    ASSERT_GT(size, 48u << 20);
    constexpr long kBoundKiB = 8 << 10;

    EXPECT_LT(peakGrowthInChild([&] { return readAccuracy(file) == "2"; }), kBoundKiB);
    // Each measurement runs in a child of its own, so the read and the write are measured
    // separately.
    const long writeGrowth = peakGrowthInChild(
        [&] { return writeProfileString(file, kSection, kKey, "1") && readAccuracy(file) == "1"; });
    EXPECT_GE(writeGrowth, 0) << "the write or the reading back failed";
    EXPECT_LT(writeGrowth, kBoundKiB);

    // Every other line came through unchanged.
    EXPECT_EQ(fs::file_size(file), size);
    std::ifstream in(file, std::ios::binary);
    std::string got;
    // Compares line by line as it streams, to check that every line before the setting is
    // untouched without loading the file.
    for (int i = 0; i + 1 < kLines; ++i) {
        std::getline(in, got);
        ASSERT_EQ(got + "\n", line(i)) << "line " << i;
    }
    std::getline(in, got);
    std::string rest(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(got + "\n" + rest, line(kLines - 1) + "[GRAPH DRAWING]\nSpeed=1\nAccuracy=1\n");
}

TEST(SettingsFaults, AFileOfOneEndlessLineKeepsMemoryBounded)
{
    const TestFolder folder;
    const fs::path file = folder / "kurvo.ini";
    const std::string piece = "[GRAPH DRAWING] Accuracy=2 ";
    // The piece is 27 characters, so (48 << 20) / 27 gives 1,864,135 pieces, or 50,331,645 bytes,
    // in one line with no line break.
    writeLargeFile(file, (48 << 20) / static_cast<int>(piece.size()), [&](int) { return piece; });
    const auto size = fs::file_size(file);

    // No line holds a header on its own, so the key is never found and the read returns default.
    EXPECT_LT(peakGrowthInChild([&] { return readAccuracy(file) == "default"; }), 8 << 10);
    ASSERT_TRUE(writeProfileString(file, kSection, kKey, "1"));
    EXPECT_EQ(readAccuracy(file), "1");
    // The write appends a line break and a new section, so the size grows by exactly that text.
    EXPECT_EQ(fs::file_size(file), size + "\n[GRAPH DRAWING]\nAccuracy=1\n"s.size());
}

// Sets the immutable attribute, which refuses changes even to root; removed again at the end.
class Immutable {
public:
    // ok_ records whether the flag was set, so the destructor clears only a flag this object set.
    explicit Immutable(const fs::path &path) : path_(path) { ok_ = setFlag(true); }
    ~Immutable()
    {
        if (ok_)
            setFlag(false);
    }
    Immutable(const Immutable &) = delete;
    Immutable &operator=(const Immutable &) = delete;
    bool ok() const { return ok_; }

private:
    bool setFlag(bool on)
    {
        // Read-only is enough for the flag ioctls, and it also lets a directory be opened.
        const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        // Only the immutable bit changes, so the file's other attribute flags keep their values.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return done;
    }
    fs::path path_;
    bool ok_ = false;
};

// Write_Ini as the dialog calls it: every refusal goes unnoticed, with no report, and the
// setting reads as before.
class RefusedSettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the configuration folder at a test folder, where Write_Ini and Read_Ini are
        // expected to find kurvo.ini under that name.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config_.path().string()));
        // Collects any fatal report, because writeAndRead expects none.
        kurvo::ui::setFatalReportHandler([this](const QString &message) { reports_ << message; });
    }
    void TearDown() override
    {
        // Cleared because the handler captures this fixture, which is destroyed after the test.
        kurvo::ui::setFatalReportHandler(nullptr);
        qunsetenv("XDG_CONFIG_HOME");
    }

    // Writes "1" and reads the setting back.
    std::string writeAndRead()
    {
        // Write_Ini takes section, key, value and file, while Read_Ini takes the file first and a
        // default last.
        EXPECT_NO_THROW(kurvo::settings::Write_Ini("GRAPH DRAWING", "Accuracy", "1", "kurvo.ini"));
        EXPECT_TRUE(reports_.isEmpty()) << reports_.value(0).toStdString();
        // The default 3 differs from the written 1 and from the 2 stored in some setups, so the
        // result shows whether the write took effect.
        return kurvo::settings::Read_Ini("kurvo.ini", "GRAPH DRAWING", "Accuracy", "3");
    }

    fs::path settingsFile() const { return config_ / "kurvo.ini"; }

    TestFolder config_;
    QStringList reports_;
};

TEST_F(RefusedSettingsFile, ThingsThatAreNoSettingsFile)
{
    struct Case {
        const char *name;
        std::function<void(const fs::path &)> make;
        std::function<bool(const fs::path &)> intact;
    };
    // make puts something other than a regular file at the settings path, and intact checks that
    // it survived the refused write.
    const Case cases[] = {
        {"a directory", [](const fs::path &p) { fs::create_directories(p / "inside"); },
         [](const fs::path &p) { return fs::is_directory(p / "inside"); }},
        {"a pipe", [](const fs::path &p) { mkfifo(p.c_str(), 0600); },
         [](const fs::path &p) { return fs::is_fifo(p); }},
        {"a link to itself", [](const fs::path &p) { fs::create_symlink(p.filename(), p); },
         [](const fs::path &p) { return fs::read_symlink(p) == p.filename(); }},
        {"a link into a missing folder", [](const fs::path &p) { fs::create_symlink("missing/kurvo.ini", p); },
         [](const fs::path &p) { return fs::is_symlink(p) && !fs::exists(p.parent_path() / "missing"); }},
        {"a loop of two links",
         [](const fs::path &p) {
             fs::create_symlink("other.ini", p);
             fs::create_symlink(p.filename(), p.parent_path() / "other.ini");
         },
         [](const fs::path &p) { return fs::is_symlink(p) && fs::is_symlink(p.parent_path() / "other.ini"); }},
        {"a link to /dev/null", [](const fs::path &p) { fs::create_symlink("/dev/null", p); },
         [](const fs::path &p) { return fs::is_character_file(p); }},
        {"a link to an endless device", [](const fs::path &p) { fs::create_symlink("/dev/zero", p); },
         [](const fs::path &p) { return fs::is_character_file(p); }},
        // An ordinary file whose reading fails with an I/O error.
        {"a link to a file that cannot be read", [](const fs::path &p) { fs::create_symlink("/proc/self/mem", p); },
         [](const fs::path &p) { return fs::is_symlink(p); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // remove_all, with its error ignored, clears what the previous case made, including a
        // directory with contents.
        fs::remove_all(settingsFile(), ignored);
        c.make(settingsFile());
        EXPECT_EQ(writeAndRead(), "3");
        EXPECT_TRUE(c.intact(settingsFile()));
        const auto names = entryNames(config_.path());
        EXPECT_TRUE(std::all_of(names.begin(), names.end(),
                                [](const std::string &n) { return n == "kurvo.ini" || n == "other.ini"; }));
        // Removes the second link from the loop case, so the next case starts clean.
        fs::remove(config_ / "other.ini", ignored);
    }
}

// A settings file kept elsewhere through a link, not made yet there: the first write makes
// it there and keeps the link.
TEST(SettingsFaults, ALinkToAFileStillToBeMadeIsKept)
{
    const TestFolder folder;
    fs::create_directory(folder / "dotfiles");
    // The link's target is relative, so it resolves from the link's own folder into dotfiles.
    fs::create_symlink(fs::path("dotfiles") / "kurvo.ini", folder / "kurvo.ini");
    ASSERT_TRUE(writeProfileString(folder / "kurvo.ini", kSection, kKey, "1"));
    EXPECT_TRUE(fs::is_symlink(folder / "kurvo.ini"));
    EXPECT_EQ(readBytes(folder / "dotfiles" / "kurvo.ini"), "[GRAPH DRAWING]\nAccuracy=1\n");
    EXPECT_EQ(readAccuracy(folder / "kurvo.ini"), "1");

    // A chain of links, too.
    fs::create_symlink("kurvo.ini", folder / "second.ini");
    // second.ini leads to kurvo.ini, which leads to dotfiles/kurvo.ini. Both links must stay
    // links.
    ASSERT_TRUE(writeProfileString(folder / "second.ini", kSection, kKey, "2"));
    EXPECT_TRUE(fs::is_symlink(folder / "second.ini"));
    EXPECT_EQ(readBytes(folder / "dotfiles" / "kurvo.ini"), "[GRAPH DRAWING]\nAccuracy=2\n");
}

TEST_F(RefusedSettingsFile, AConfigurationPathTooLongForTheSystem)
{
    // The last component alone is 5000 characters, beyond Linux's 255-character name limit, and
    // the whole path exceeds its 4096-byte path limit.
    const fs::path deep = config_ / std::string(300, 'd') / std::string(300, 'e') / std::string(5000, 'f');
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(deep.string()));
    EXPECT_EQ(writeAndRead(), "3");
}

TEST_F(RefusedSettingsFile, AFolderThatRefusesEvenRoot)
{
    writeBytes(settingsFile(), settingsWith("2"));
    // An immutable folder takes no new entries and allows no renames, so no temporary file can be
    // made.
    const Immutable folder(config_.path());
    if (!folder.ok())
        GTEST_SKIP() << "this file system or user cannot make a folder immutable";
    // The refused write leaves the old value 2, while the default would be 3.
    EXPECT_EQ(writeAndRead(), "2");
    EXPECT_EQ(readBytes(settingsFile()), settingsWith("2"));
}

TEST_F(RefusedSettingsFile, AFileThatRefusesEvenRoot)
{
    writeBytes(settingsFile(), settingsWith("2"));
    const Immutable file(settingsFile());
    if (!file.ok())
        GTEST_SKIP() << "this file system or user cannot make a file immutable";
    EXPECT_EQ(writeAndRead(), "2");
    EXPECT_EQ(readBytes(settingsFile()), settingsWith("2"));
    // The folder still takes new entries here, so this also checks that the refused write removes
    // its temporary file.
    EXPECT_EQ(entryNames(config_.path()), std::set<std::string>{"kurvo.ini"});
}

} // namespace
