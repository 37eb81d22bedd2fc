#pragma once

// A command of the command line run in the test program itself, with its standard output
// and standard error caught in temporary files.

#include <cstdio>
#include <string>

namespace kurvo::testing {

struct CommandRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string readAll(std::FILE *file)
{
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    return text;
}

template <typename Options>
CommandRun runCommand(int (*command)(const Options &, std::FILE *, std::FILE *), const Options &options)
{
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    CommandRun run;
    run.status = command(options, out, err);
    run.out = readAll(out);
    run.err = readAll(err);
    std::fclose(out);
    std::fclose(err);
    return run;
}

} // namespace kurvo::testing
