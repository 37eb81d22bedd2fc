/*
 * Tests parseCommandLine, which turns an argument list into a CommandLine with a mode, export or
 * window options and an error text. Its second argument is the decimal point the scale is read
 * with: under ',' the text 2,5 is accepted and 2.5 refused. Also tested are usageErrorText, which
 * frames an error message, and displayMissing, which decides from an environment lookup whether
 * the window lacks a display.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <map>

#include <string>
#include <vector>

using Mode = CommandLine::Mode;

TEST(CommandLine, ChoosesTheFormFromKurvosOwnOptions)
{
    struct Case {
        std::vector<std::string> arguments;
        Mode mode;
    };
    // Help and version win over what comes before them, even an unknown option or an export, but
    // not over arguments after --, which are expressions. A Qt option that takes a value, such as
    // -platform or -qwindowtitle, consumes the next argument, so --bogus after -qwindowtitle is
    // not checked as an option.
    const Case cases[] = {
        {{}, Mode::Window},
        // Qt's own options, with one dash or two, and arguments without a dash open the window.
        {{"-platform", "xcb"}, Mode::Window},
        {{"--reverse"}, Mode::Window},
        {{"-style=fusion", "--platform", "offscreen", "-widgetcount"}, Mode::Window},
        {{"-qwindowtitle", "--bogus", "-geometry", "100x100+0+0", "-"}, Mode::Window}, // values of Qt's options
        {{"curves.kurvo"}, Mode::Window},
        {{"--", "--bogus"}, Mode::Window},
        {{"--bogus"}, Mode::UsageError},
        {{"--expor", "f.png", "x"}, Mode::UsageError},
        {{"--help"}, Mode::Help},
        {{"-h"}, Mode::Help},
        {{"--version"}, Mode::Version},
        {{"--export", "a.png", "x", "--version"}, Mode::Version},
        {{"--bogus", "--help"}, Mode::Help},
        {{"--export", "a.png", "--", "--help"}, Mode::Export},
        {{"--export", "a.png"}, Mode::Export},
        {{"--export=a.png", "x"}, Mode::Export},
        {{"--export=a.png", "--join", "--join"}, Mode::Export}, // a switch twice says the same
    };
    for (const Case &c : cases) {
        const CommandLine command = parseCommandLine(c.arguments, ".");
        EXPECT_EQ(command.mode, c.mode) << command.error;
    }
}

TEST(CommandLine, ReadsTheExportsOptions)
{
    // With ',' as the decimal point, --scale=2,5 is kept as 2. Expressions come from arguments
    // that are no option and from everything after --, even ones that look like options.
    const CommandLine command = parseCommandLine({"--scale=2,5", "--export", "out.png", "Sin(x)", "--accuracy", "1",
                                                  "--ratio=1.5", "--rows", "a b.kurvo", "--", "-x", "--ratio"},
                                                 ",");
    ASSERT_EQ(command.mode, Mode::Export) << command.error;
    const ExportOptions &options = command.exportOptions;
    EXPECT_EQ(options.file, "out.png");
    EXPECT_EQ(options.rowsFile, "a b.kurvo");
    EXPECT_EQ(options.scale, "2"); // as the scale box shows 2,5
    EXPECT_TRUE(options.scaleGiven);
    EXPECT_EQ(options.accuracy, 1);
    EXPECT_EQ(options.ratio, 1.5);
    EXPECT_EQ(options.expressions, (std::vector<std::string>{"Sin(x)", "-x", "--ratio"}));

    // Without --scale the text is 10 and scaleGiven stays false, which tells this default from a
    // given 10; accuracy stays unset.
    const ExportOptions defaults = parseCommandLine({"--export", "out.png"}, ".").exportOptions;
    EXPECT_EQ(defaults.scale, "10");
    EXPECT_FALSE(defaults.scaleGiven);
    EXPECT_TRUE(defaults.rowsFile.empty());
    EXPECT_FALSE(defaults.accuracy.has_value());
    EXPECT_EQ(defaults.ratio, 1);
    EXPECT_FALSE(defaults.join);
    EXPECT_FALSE(defaults.grid);
    EXPECT_TRUE(defaults.expressions.empty());

    // --join and --grid take no value: the next argument stays an expression.
    const ExportOptions switches =
        parseCommandLine({"--join", "x", "--export", "out.png", "--grid", "y"}, ".").exportOptions;
    EXPECT_TRUE(switches.join);
    EXPECT_TRUE(switches.grid);
    EXPECT_EQ(switches.expressions, (std::vector<std::string>{"x", "y"}));
}

// The scale is read as the scale box reads its text.
TEST(CommandLine, ScaleIsCheckedAsTheScaleBoxChecksIt)
{
    // 2.5 gives the whole number 2, and ' 1e2', with its leading space and exponent, gives 100,
    // inside the 1 to 100 range. With ',' as the decimal point, 2.5 is no number at all.
    EXPECT_EQ(parseCommandLine({"--export", "a.png", "--scale", "2.5"}, ".").exportOptions.scale, "2");
    EXPECT_EQ(parseCommandLine({"--export", "a.png", "--scale", " 1e2"}, ".").exportOptions.scale, "100");
    EXPECT_EQ(parseCommandLine({"--export", "a.png", "--scale", "2.5"}, ",").mode, Mode::UsageError);
}

TEST(CommandLine, WrongArgumentsAreUsageErrors)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // Each option is checked against the mode it needs: --scale and --accuracy need --export or
    // --points, --rows may also go with --table, and the switches need --export. A repeated option
    // is an error even when both values are equal, as the two 3s show, and the error names both
    // values in order.
    const Case cases[] = {
        {{"--export"}, "--export needs a value"},
        {{"--export="}, "--export needs a file name"},
        {{"--scale", "5", "x"}, "--scale and --accuracy go with --export FILE or --points"},
        {{"--ratio", "2", "x"}, "--ratio goes with --export FILE"},
        {{"--rows", "a.kurvo"}, "--rows goes with --export FILE, --table or --points"},
        {{"--join", "x"}, "--join, --grid and --legend go with --export FILE"},
        {{"--grid", "--scale", "5"}, "--join, --grid and --legend go with --export FILE"},
        {{"--export", "a.png", "--join=1"}, "--join takes no value"},
        {{"--table", "--grid"}, "--grid does not go with --table"},
        {{"--export", "a.png", "--rows="}, "--rows needs a file name"},
        {{"--export", "a.png", "--rows"}, "--rows needs a value"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"--expor", "f.png", "x"}, "unknown option --expor"},
        {{"-bogus=1", "x"}, "unknown option -bogus"},
        {{"-platform", "xcb", "--verison"}, "unknown option --verison"},
        {{"--export", "a.png", "--bogus"}, "unknown option --bogus"},
        {{"--export", "a.png", "--scale", "0"}, "--scale takes a whole number from 1 to 100, not '0'"},
        {{"--export", "a.png", "--scale", "x"}, "--scale takes a whole number from 1 to 100, not 'x'"},
        {{"--export", "a.png", "--accuracy", "02"}, "--accuracy takes 1, 2 or 3, not '02'"},
        {{"--export", "a.png", "--ratio", "0.5"}, "--ratio takes a number from 1 to 8, not '0.5'"},
        {{"--export", "a.png", "--ratio", "nan"}, "--ratio takes a number from 1 to 8, not 'nan'"},
        {{"--export", "a.png", "--ratio", "2x"}, "--ratio takes a number from 1 to 8, not '2x'"},
        {{"--export", "a.png", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "at most 8 expressions"},
        {{"a.kurvo", "-reverse", "x * x"}, "the window opens one row file, not 2; draw expressions with --export FILE"},
        // A second value would silently replace the first.
        {{"--export", "a.png", "--export", "b.png", "x"},
         "--export is given twice ('a.png' and 'b.png'): give it once"},
        {{"--export=a.png", "--scale", "3", "--scale=3"}, "--scale is given twice ('3' and '3'): give it once"},
        {{"--rows", "a.kurvo", "--export", "a.png", "--rows", "b.kurvo"},
         "--rows is given twice ('a.kurvo' and 'b.kurvo'): give it once"},
        {{"--export", "a.png", "--accuracy", "1", "--accuracy", "2"},
         "--accuracy is given twice ('1' and '2'): give it once"},
        {{"--export", "a.png", "--ratio", "2", "--ratio", "x"}, "--ratio is given twice ('2' and 'x'): give it once"},
        {{"--export", "-", "--format", "svg", "--format=pdf"},
         "--format is given twice ('svg' and 'pdf'): give it once"},
    };
    // Each case must give UsageError with its exact text; a prefix is never taken for an option,
    // as --expor shows.
    for (const Case &c : cases) {
        const CommandLine command = parseCommandLine(c.arguments, ".");
        EXPECT_EQ(command.mode, Mode::UsageError);
        EXPECT_EQ(command.error, c.error);
    }
    // The error is framed by 'kurvo: ' before it and a line pointing to --help after it, each line
    // ending in a newline.
    EXPECT_EQ(usageErrorText("at most 8 expressions"),
              "kurvo: at most 8 expressions\nTry 'kurvo --help' for more information.\n");
}

// "-" is standard output, in the format --format names; a file's suffix names its own
// format, which --format may only repeat.
TEST(CommandLine, FormatNamesTheFormatOfStandardOutputAndAgreesWithASuffix)
{
    using kurvo::ui::ImageFormat;
    struct Case {
        std::vector<std::string> arguments;
        std::string file;
        ImageFormat format;
    };
    // A suffix is matched without regard to case, so a.SVG is SVG. A file with no suffix is PNG,
    // so 'plot' agrees only with --format png. After --, '-' is an expression, not the file.
    const Case cases[] = {
        {{"--export", "-", "x"}, "-", ImageFormat::Png},
        {{"--export=-", "--format", "svg"}, "-", ImageFormat::Svg},
        {{"--format=pdf", "--export", "-"}, "-", ImageFormat::Pdf},
        {{"--export", "a.SVG"}, "a.SVG", ImageFormat::Svg},
        {{"--export", "a.pdf", "--format", "pdf"}, "a.pdf", ImageFormat::Pdf},
        {{"--export", "plot", "--format", "png"}, "plot", ImageFormat::Png},
        {{"--export", "a.png", "--", "-"}, "a.png", ImageFormat::Png},
    };
    for (const Case &c : cases) {
        const CommandLine command = parseCommandLine(c.arguments, ".");
        ASSERT_EQ(command.mode, Mode::Export) << command.error;
        EXPECT_EQ(command.exportOptions.file, c.file);
        EXPECT_EQ(command.exportOptions.format, c.format) << c.file;
    }
    // --format values are matched with regard to case, so PNG is refused. --format next to a file
    // whose suffix differs, or without --export at all, is an error.
    const std::pair<std::vector<std::string>, std::string> wrong[] = {
        {{"--export", "a.png", "--format", "svg"},
         "--format does not agree with the suffix of 'a.png'; --format chooses the format of standard output "
         "(--export -)"},
        {{"--export", "plot", "--format", "pdf"},
         "--format does not agree with the suffix of 'plot'; --format chooses the format of standard output "
         "(--export -)"},
        {{"--export", "-", "--format", "PNG"}, "--format takes png, svg or pdf, not 'PNG'"},
        {{"--export", "-", "--format", "gif"}, "--format takes png, svg or pdf, not 'gif'"},
        {{"--export", "-", "--format"}, "--format needs a value"},
        {{"--format", "svg", "x"}, "--format goes with --export FILE"},
        {{"--table", "--format", "svg"}, "--format does not go with --table"},
    };
    for (const auto &[arguments, error] : wrong) {
        const CommandLine command = parseCommandLine(arguments, ".");
        EXPECT_EQ(command.mode, Mode::UsageError);
        EXPECT_EQ(command.error, error);
    }
}

// One argument that is no option is a row file for the window; a Qt option's value is not.
TEST(CommandLine, TheWindowTakesOneRowFile)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string rowsFile;
        bool platformGiven;
    };
    // A Qt option's value, such as t.kurvo after -qwindowtitle, is never a row file.
    // --platform=xcb sets platformGiven while -style does not, and '-' counts as a row file.
    const Case cases[] = {
        {{}, "", false},
        {{"curves.kurvo"}, "curves.kurvo", false},
        {{"-platform", "offscreen", "a b.kurvo"}, "a b.kurvo", true},
        {{"-qwindowtitle", "t.kurvo", "--platform=xcb", "-"}, "-", true},
        {{"-style", "fusion", "--", "--rows.kurvo"}, "--rows.kurvo", false},
    };
    for (const Case &c : cases) {
        const CommandLine command = parseCommandLine(c.arguments, ".");
        ASSERT_EQ(command.mode, Mode::Window) << command.error;
        EXPECT_EQ(command.windowOptions.rowsFile, c.rowsFile);
        EXPECT_EQ(command.windowOptions.platformGiven, c.platformGiven);
    }
}

TEST(CommandLine, TheWindowWithoutADisplaySaysSoInOneLine)
{
    struct Case {
        std::map<std::string, std::string> environment;
        bool platformGiven;
        bool missing;
    };
    // An empty variable counts as unset, so a display is missing only when DISPLAY,
    // WAYLAND_DISPLAY and QT_QPA_PLATFORM are all absent or empty and no platform option was
    // given.
    const Case cases[] = {
        {{}, false, true},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}, false, true},
        {{{"DISPLAY", ":0"}}, false, false},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, false, false},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, false, false},
        {{}, true, false},
    };
    for (const Case &c : cases) {
        WindowOptions options;
        options.platformGiven = c.platformGiven;
        // The lambda answers each variable from the case's map and gives nullptr for a name the
        // map lacks.
        EXPECT_EQ(displayMissing(options,
                                 [&](const char *name) {
                                     const auto found = c.environment.find(name);
                                     return found == c.environment.end() ? nullptr : found->second.c_str();
                                 }),
                  c.missing);
    }
    const std::string text = noDisplayText();
    // The only newline is the last character, so the text is one line, and it must point to
    // --export.
    EXPECT_EQ(text.find('\n'), text.size() - 1);
    EXPECT_NE(text.find("--export"), std::string::npos);
}
