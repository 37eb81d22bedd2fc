// Feeds arbitrary bytes to the engine. The input is a list of calls separated by
// zero bytes; the first byte of each picks the call, the rest is its text.
// Besides crashes it checks that
//  - an expression evaluated twice gives the same value or the same error (the second
//    time from the cache), unless it draws random numbers;
//  - where a program has a Double tier, the tier agrees with the full program;
//  - a hexadecimal or octal literal made from the input has the value and subtype of
//    its bit pattern (Integer from -32767 to 32767, else Long);
//  - And and Or read a text made from the input as CBool does where it names a Boolean,
//    else as CLng does;
//  - the drawing's loop gives the same samples, x and error on the Double tier one
//    sample at a time and in blocks of both versions as on the full evaluator.
#include "eval/double_tier.h"
#include "eval/engine.h"
#include "eval/machine.h"
#include "eval/parser.h"
#include "eval/value_text.h"
#include "eval/variable_table.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace kurvo::eval;

namespace {

[[noreturn]] void mismatch(const char *what, std::string_view text)
{
    std::fprintf(stderr, "MISMATCH: %s for \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

struct Outcome {
    std::optional<Value> value;
    int error = 0;
};

bool same(const Outcome &a, const Outcome &b)
{
    if (a.value.has_value() != b.value.has_value())
        return false;
    return a.value ? a.value->identical(*b.value) : a.error == b.error;
}

void touch(const Value &value, const std::string &separator)
{
    if (!value.isNull())
        valueToText(value, separator);
    if (value.isNumeric() || value.isEmpty())
        value.toDouble();
}

Outcome evaluate(Engine &engine, std::string_view text)
{
    try {
        Value value = engine.Eval(text);
        touch(value, engine.decimalSeparator());
        return {std::move(value), 0};
    } catch (const ScriptError &error) {
        if (error.column < 1 || std::string_view(error.what()).empty())
            mismatch("an error without column or description", text);
        return {std::nullopt, error.number};
    }
}

bool drawsRandomNumbers(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("rnd") != std::string::npos;
}

// The Double tier against the full program, with variables of several types.
void compareTiers(std::string_view text)
{
    VariableTable variables;
    const Value start[] = {Value::fromDouble(0.75), Value::fromDouble(-3.5), Value::fromInteger(7),
                           Value::fromString("2")};
    const char *names[] = {"x", "y", "i", "s"};
    for (std::size_t k = 0; k < 4; ++k) {
        const std::uint32_t slot = variables.slotFor(names[k]);
        variables.values()[slot] = start[k];
    }
    Program program;
    try {
        program = compileExpression(text, variables);
    } catch (const ScriptError &) {
        return;
    }
    if (program.fast.ops.empty())
        return;
    DoubleTier tier;
    double fast = 0.0;
    if (!tier.run(program.fast, variables.values(), fast))
        return;
    Machine machine;
    machine.reserve(program.stackDepth);
    CallContext context;
    try {
        const Value full = machine.run(program, variables.values(), context);
        if (!full.identical(Value::fromDouble(fast)))
            mismatch("the Double tier and the full program differ", text);
    } catch (const ScriptError &) {
        mismatch("the Double tier succeeds where the full program fails", text);
    }
}

// The literal's value read as VBScript does, against what the engine makes of it.
void checkRadixLiteral(Engine &engine, std::uint32_t pattern, int radix, const char *prefix, bool forced)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, radix == 16 ? "%X" : "%o", pattern);
    const std::string text = std::string(prefix) + digits + (forced ? "&" : "");
    const std::int32_t value = pattern <= 0xFFFF && !forced
        ? static_cast<std::int16_t>(static_cast<std::uint16_t>(pattern))
        : static_cast<std::int32_t>(pattern);
    const Value expected = value >= -32767 && value <= 32767 ? Value::fromInteger(static_cast<std::int16_t>(value))
                                                             : Value::fromLong(value);
    const Outcome got = evaluate(engine, text);
    if (!got.value || !got.value->identical(expected))
        mismatch("a radix literal has the wrong value or subtype", text);
}

// One literal an input: its digits from the first four bytes, its form from the fifth.
void checkRadixLiterals(Engine &engine, std::string_view input)
{
    std::uint32_t pattern = 0;
    for (std::size_t i = 0; i < input.size() && i < 4; ++i)
        pattern = pattern << 8 | static_cast<unsigned char>(input[i]);
    const unsigned form = input.size() > 4 ? static_cast<unsigned char>(input[4]) : 0;
    const char *prefixes[] = {"&H", "&O", "&"};
    checkRadixLiteral(engine, pattern, form % 3 == 0 ? 16 : 8, prefixes[form % 3], form & 4);
}

// And and Or read a text as CBool does where it names a Boolean ("True", "#FALSE#"),
// else as CLng does (a number, rounded to a Long), and fail alike.
void checkTextInLogic(Engine &engine, std::string_view text)
{
    if (text.find_first_of("\r\n") != std::string_view::npos)
        return;
    std::string literal = "\"";
    for (const char c : text)
        literal += c == '"' ? std::string("\"\"") : std::string(1, c);
    literal += '"';
    const std::string converted = (booleanText(text) ? "CBool(" : "CLng(") + literal + ")";
    for (const char *form : {" Or False", " And True"}) {
        const std::string combined = literal + form;
        if (!same(evaluate(engine, combined), evaluate(engine, converted + form)))
            mismatch("a logical operator reads a text otherwise than CBool or CLng", combined);
    }
}

// The drawing's loop on an expression through four paths that must agree on every
// value (bit for bit), on x after every sample and on the error: the full evaluator
// (the engine's fast paths off) as the referee, the Double tier one sample at a time,
// and blocks in both versions (the AVX2 one where the processor has it).
namespace drawing_loop {

constexpr std::size_t kSamples = 40;
// Blocks this short cross many block and lane-group borders in a few samples.
constexpr std::size_t kLanes = 7;

enum class Path { Full, DoubleTier, DefaultBlocks, Avx2Blocks };

struct Row {
    std::vector<Value> values;
    // x after a number of samples: after each one sample at a time, after each call
    // in blocks.
    std::vector<std::pair<std::size_t, Value>> xAfter;
    int error = 0;
    std::string description;
    int column = 0;
    Value x;
};

void start(Engine &engine, unsigned char choice)
{
    const char *starts[] = {"x = 10", "x = 0.0035", "x = -1.5", "x = 1.7E308"};
    engine.ExecuteStatement("y = 2.5");
    engine.ExecuteStatement("i = 7");
    engine.ExecuteStatement(starts[choice % 4]);
}

const char *stepFor(unsigned char choice)
{
    const char *steps[] = {"x = x - 0.001", "x = x - 0.25", "x = x + 1E307"};
    return steps[(choice / 4) % 3];
}

void failed(Row &row, const ScriptError &error)
{
    row.error = error.number;
    row.description = error.what();
    row.column = error.column;
}

Row run(std::string_view text, unsigned char choice, Path path)
{
    Engine engine;
    engine.setFastPaths(path != Path::Full);
    engine.setBlockVersion(path == Path::Avx2Blocks ? BlockVersion::Avx2 : BlockVersion::Default);
    const bool blocks = path == Path::DefaultBlocks || path == Path::Avx2Blocks;
    PreparedExpression expression = engine.prepareExpression(text);
    PreparedStatement step = engine.prepareStatement(stepFor(choice));
    start(engine, choice);
    Row row;
    double values[kLanes];
    try {
        while (row.values.size() < kSamples) {
            if (blocks) {
                const std::size_t wanted = std::min(kLanes, kSamples - row.values.size());
                const std::size_t ran = engine.evalBlock(expression, step, wanted, values);
                if (ran > wanted)
                    mismatch("a block ran more samples than asked", text);
                for (std::size_t i = 0; i < ran; ++i)
                    row.values.push_back(Value::fromDouble(values[i]));
                if (ran > 0)
                    row.xAfter.emplace_back(row.values.size(), engine.Eval("x"));
                if (ran == wanted)
                    continue;
            }
            row.values.push_back(engine.Eval(expression));
            engine.ExecuteStatement(step);
            row.xAfter.emplace_back(row.values.size(), engine.Eval("x"));
        }
    } catch (const ScriptError &error) {
        failed(row, error);
    }
    row.x = engine.Eval("x");
    return row;
}

void compare(const Row &expected, const Row &actual, std::string_view text)
{
    if (expected.values.size() != actual.values.size())
        mismatch("a fast path ran another number of samples", text);
    for (std::size_t i = 0; i < expected.values.size(); ++i)
        if (!expected.values[i].identical(actual.values[i]))
            mismatch("a sample from a fast path differs", text);
    for (const auto &[samples, x] : actual.xAfter)
        if (samples > expected.xAfter.size() || !expected.xAfter[samples - 1].second.identical(x))
            mismatch("x after a sample on a fast path differs", text);
    if (!expected.x.identical(actual.x))
        mismatch("x after the loop on a fast path differs", text);
    if (expected.error != actual.error || expected.description != actual.description
        || expected.column != actual.column)
        mismatch("the error on a fast path differs", text);
}

void compare(std::string_view text, unsigned char choice)
{
    const Row expected = run(text, choice, Path::Full);
    compare(expected, run(text, choice, Path::DoubleTier), text);
    compare(expected, run(text, choice, Path::DefaultBlocks), text);
    if (runsHere(BlockVersion::Avx2))
        compare(expected, run(text, choice, Path::Avx2Blocks), text);
}

} // namespace drawing_loop

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    Engine engine;
    checkRadixLiterals(engine, input);
    std::size_t begin = 0;
    for (int calls = 0; begin <= input.size() && calls < 16; ++calls) {
        std::size_t end = input.find('\0', begin);
        if (end == std::string_view::npos)
            end = input.size();
        const std::string_view piece = input.substr(begin, end - begin);
        begin = end + 1;
        if (piece.empty())
            continue;
        const auto choice = static_cast<unsigned char>(piece[0]);
        const std::string_view text = piece.substr(1);
        switch (choice % 5) {
        case 0: break;
        case 1: try { engine.ExecuteStatement(text);
            } catch (const ScriptError &) {
            }
            continue;
        case 2: engine.Reset(); break;
        case 3: engine.setDecimalSeparator(choice & 0x80 ? "," : "."); break;
        case 4: try { engine.ExecuteStatement("Dim x");
            } catch (const ScriptError &) {
            }
            engine.ExecuteStatement("x = 10");
            evaluate(engine, text);
            engine.ExecuteStatement("x = x - 0.001");
            break;
        }
        const Outcome first = evaluate(engine, text);
        const Outcome again = evaluate(engine, text);
        if (!drawsRandomNumbers(text) && !same(first, again))
            mismatch("a second evaluation differs", text);
        compareTiers(text);
        if (calls == 0)
            checkTextInLogic(engine, text);
        drawing_loop::compare(text, choice);
    }
    return 0;
}
