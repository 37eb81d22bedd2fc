// Start-up to the first painted window: Kurvo beside a minimal Qt Widgets window that shows
// one label. Starts the two programs alternately, each as its own process that ends at its
// first paint (KURVO_EXIT_AFTER_FIRST_PAINT=1), and prints for each the median wall time
// from start to exit and the median peak memory (maximum resident set size), and Kurvo's
// ratio to the minimal window. The programs run on the platform the environment names
// (QT_QPA_PLATFORM, or X11 on DISPLAY).
//
// usage: startup_bench [RUNS [PROGRAM]]
//   RUNS starts of each program, 15 by default; PROGRAM instead of the Kurvo of this build.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// A program that never paints is ended by this alarm, which survives the exec.
constexpr unsigned kTimeoutSeconds = 60;

struct Start {
    double milliseconds;
    double mebibytes;
};

double nowMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One start of `program` until its first paint; ends the benchmark when it fails.
Start startOnce(const char *program)
{
    const double begin = nowMilliseconds();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        alarm(kTimeoutSeconds);
        execl(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        std::perror("wait4");
        std::exit(1);
    }
    const double elapsed = nowMilliseconds() - begin;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not reach its first paint (%s %d); start it by hand to see why\n", program,
                     WIFEXITED(status) ? "exit status" : "signal",
                     WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
        std::exit(1);
    }
    return {elapsed, static_cast<double>(usage.ru_maxrss) / 1024.0}; // ru_maxrss is in KiB
}

struct Summary {
    double median, low, high;
};

Summary summarise(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

std::string platform()
{
    if (const char *name = std::getenv("QT_QPA_PLATFORM"); name && *name)
        return name;
    const char *display = std::getenv("DISPLAY");
    return std::string("default platform, DISPLAY=") + (display ? display : "(none)");
}

double loadAverage()
{
    double load = 0;
    return getloadavg(&load, 1) == 1 ? load : -1;
}

void printRow(const char *what, const char *unit, const Summary &minimal, const Summary &kurvo)
{
    std::printf("%-22s %8.1f %-3s (%.1f-%.1f)   %8.1f %-3s (%.1f-%.1f)   %5.2f\n", what, minimal.median, unit,
                minimal.low, minimal.high, kurvo.median, unit, kurvo.low, kurvo.high, kurvo.median / minimal.median);
}

} // namespace

int main(int argc, char *argv[])
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    if (runs < 1) {
        std::fprintf(stderr, "usage: startup_bench [RUNS [PROGRAM]]\n");
        return 2;
    }
    const char *kurvoProgram = argc > 2 ? argv[2] : KURVO_PROGRAM;
    setenv("KURVO_EXIT_AFTER_FIRST_PAINT", "1", 1);
    const double loadBefore = loadAverage();

    // One start of each, not counted, brings both into the file cache.
    startOnce(MINIMAL_WINDOW);
    startOnce(kurvoProgram);

    std::vector<double> minimalTime, minimalMemory, kurvoTime, kurvoMemory;
    for (int i = 0; i < runs; ++i) {
        const Start minimal = startOnce(MINIMAL_WINDOW);
        const Start kurvo = startOnce(kurvoProgram);
        minimalTime.push_back(minimal.milliseconds);
        minimalMemory.push_back(minimal.mebibytes);
        kurvoTime.push_back(kurvo.milliseconds);
        kurvoMemory.push_back(kurvo.mebibytes);
    }

    std::printf("Start-up to the first paint on %s: %d starts of each, alternating; load average %.2f before, "
                "%.2f after\n",
                platform().c_str(), runs, loadBefore, loadAverage());
    std::printf("%-22s %-26s   %-26s   %s\n", "median (min-max)", "minimal window", "Kurvo", "Kurvo / minimal");
    printRow("wall time", "ms", summarise(minimalTime), summarise(kurvoTime));
    printRow("peak memory (max RSS)", "MiB", summarise(minimalMemory), summarise(kurvoMemory));
    return 0;
}
