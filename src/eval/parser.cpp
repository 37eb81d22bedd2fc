/*
 * Compiles the text of one expression or one statement into a Program: a flat list of stack
 * instructions with a parallel list of source positions, plus a constant table and a parallel
 * table of the constants' numbers. A recursive descent parser reads the binary operators by
 * binding level, and each operand's code always forms the tail of the instruction list, so an
 * Operand only records where that tail starts. While compiling, constant subexpressions are
 * evaluated on the spot, and + - * / ^ are rewritten into instructions that take a variable or
 * number operand directly. Names resolve to slots in the shared VariableTable, and errors throw
 * ScriptError with the column of the current token.
 */
#include "eval/parser.h"

#include "eval/fast_code.h"
#include "eval/functions.h"
#include "eval/lexer.h"
#include "eval/operators.h"
#include "eval/script_error.h"

#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kurvo::eval {

namespace {

// Binding levels of the binary operators, tightest first; 0 for other tokens.
int binaryLevel(TokenKind kind)
{
    // A smaller number binds tighter. expression takes an operator only when its level is at most
    // maxLevel and reads the right operand at level - 1, so operators of equal level group to the
    // left. For example, a - b - c gives (a - b) - c, and in 2 + 3 * 4 the * (level 4) goes into
    // the right operand of + because 4 ≤ 6.
    switch (kind) {
    case TokenKind::Caret: return 3;
    case TokenKind::Star:
    case TokenKind::Slash: return 4;
    case TokenKind::Backslash: return 5;
    case TokenKind::Mod: return 6;
    case TokenKind::Plus:
    case TokenKind::Minus: return 7;
    case TokenKind::Ampersand: return 8;
    case TokenKind::Equal:
    case TokenKind::NotEqual:
    case TokenKind::Less:
    case TokenKind::Greater:
    case TokenKind::LessEqual:
    case TokenKind::GreaterEqual: return 9;
    case TokenKind::And: return 11;
    case TokenKind::Or: return 12;
    case TokenKind::Xor: return 13;
    case TokenKind::Eqv: return 14;
    case TokenKind::Imp: return 15;
    default: return 0;
    }
}

// Not lies between the comparisons and And, so Not a = b And c reads as (Not (a = b)) And c.
constexpr int kNotLevel = 10;
// Equals the loosest level, Imp, so an expression read at this level accepts every operator.
constexpr int kLowestLevel = 15;
// Moving a constant behind a longer operand costs more than it saves.
constexpr std::size_t kMaxOperandShift = 64;

std::optional<Comparison> comparisonFor(TokenKind kind)
{
    switch (kind) {
    case TokenKind::Equal: return Comparison::Equal;
    case TokenKind::NotEqual: return Comparison::NotEqual;
    case TokenKind::Less: return Comparison::Less;
    case TokenKind::Greater: return Comparison::Greater;
    case TokenKind::LessEqual: return Comparison::LessEqual;
    case TokenKind::GreaterEqual: return Comparison::GreaterEqual;
    default: return std::nullopt;
    }
}

BinaryOp binaryOpFor(TokenKind kind)
{
    switch (kind) {
    case TokenKind::Caret: return BinaryOp::Power;
    case TokenKind::Star: return BinaryOp::Multiply;
    case TokenKind::Slash: return BinaryOp::Divide;
    case TokenKind::Backslash: return BinaryOp::IntDivide;
    case TokenKind::Mod: return BinaryOp::Modulo;
    case TokenKind::Plus: return BinaryOp::Add;
    case TokenKind::Minus: return BinaryOp::Subtract;
    case TokenKind::Ampersand: return BinaryOp::Concat;
    case TokenKind::And: return BinaryOp::And;
    case TokenKind::Or: return BinaryOp::Or;
    case TokenKind::Xor: return BinaryOp::Xor;
    case TokenKind::Eqv: return BinaryOp::Eqv;
    default: return BinaryOp::Imp;
    }
}

// The instruction families with shortcuts for a variable or a number operand.
struct Shortcut {
    Op onStack;
    Op withVariable;
    Op withNumber;
};

// Every other operator gets the generic Op::Binary instruction.
std::optional<Shortcut> shortcutFor(BinaryOp op)
{
    switch (op) {
    case BinaryOp::Add: return Shortcut{Op::Add, Op::AddVar, Op::AddNumber};
    case BinaryOp::Subtract: return Shortcut{Op::Subtract, Op::SubtractVar, Op::SubtractNumber};
    case BinaryOp::Multiply: return Shortcut{Op::Multiply, Op::MultiplyVar, Op::MultiplyNumber};
    case BinaryOp::Divide: return Shortcut{Op::Divide, Op::DivideVar, Op::DivideNumber};
    case BinaryOp::Power: return Shortcut{Op::Power, Op::PowerVar, Op::PowerNumber};
    default: return std::nullopt;
    }
}

bool isNumberLike(const Value &value)
{
    return value.isNumeric() || value.isEmpty();
}

class Parser {
public:
    // source_ and lexer_ keep views into the caller's text, while the program keeps its own copy.
    // advance loads the first token before any parsing.
    Parser(std::string_view source, VariableTable &variables) : source_(source), lexer_(source), variables_(variables)
    {
        program_.source = std::string(source);
        advance();
    }

    Program expressionProgram()
    {
        // Empty source compiles to the Empty constant.
        if (token_.kind == TokenKind::End) {
            pushConstant(Value(), offset());
        } else {
            expression(kLowestLevel);
            expectEnd();
        }
        emit(Op::Return, offset());
        return finish();
    }

    Program statementProgram()
    {
        if (token_.kind == TokenKind::Dim) {
            declaration();
        } else if (token_.kind == TokenKind::Name && !findFunction(token_.text)) {
            assignment();
        } else if (token_.kind != TokenKind::End) {
            fail(ErrorCode::SyntaxError);
        }
        emit(Op::Halt, offset());
        return finish();
    }

private:
    // The code of an operand runs from start to the end of the program so far.
    struct Operand {
        std::size_t start = 0;
        bool numberLiteral = false;
        bool stringLiteral = false;
    };

    std::uint32_t offset() const { return static_cast<std::uint32_t>(token_.offset); }
    void advance() { token_ = lexer_.next(); }
    [[noreturn]] void fail(ErrorCode code) const { throw ScriptError(code, columnAt(source_, token_.offset)); }

    // Counts the nesting of expressions, Not, signs and argument lists, and fails with
    // OutOfStackSpace past kMaxNesting, which bounds the parser's recursion.
    void enter()
    {
        if (++depth_ > kMaxNesting)
            fail(ErrorCode::OutOfStackSpace);
    }
    void leave() { --depth_; }

    void expectEnd()
    {
        if (token_.kind != TokenKind::End)
            fail(ErrorCode::ExpectedEndOfStatement);
    }

    // program_ is moved out, so each Parser produces one program.
    Program finish()
    {
        program_.stackDepth = requiredStackDepth(program_.code);
        program_.fast = fastCodeFor(program_);
        return std::move(program_);
    }

    // code and positions always grow together, so an instruction and its source position share an
    // index.
    void emit(Op op, std::uint32_t at, std::uint32_t arg = 0, std::uint8_t a = 0, std::uint16_t b = 0)
    {
        program_.code.push_back(Instruction{op, a, b, arg});
        program_.positions.push_back(SourcePosition{at, at});
    }

    void pushConstant(Value value, std::uint32_t at)
    {
        // numbers stays index-aligned with constants; a constant that is not a number or Empty
        // gets 0.0.
        program_.numbers.push_back(isNumberLike(value) ? value.toDouble() : 0.0);
        program_.constants.push_back(std::move(value));
        emit(Op::PushConst, at, static_cast<std::uint32_t>(program_.constants.size() - 1));
    }

    bool isConstant(const Operand &operand) const
    {
        // True only when the operand compiled to a single PushConst with nothing after it.
        return program_.code.size() == operand.start + 1 && program_.code[operand.start].op == Op::PushConst;
    }

    bool bothConstant(const Operand &left, const Operand &right) const
    {
        // Also requires left to be the single PushConst directly before right's.
        return isConstant(right) && right.start == left.start + 1 && program_.code[left.start].op == Op::PushConst;
    }

    const Value &constantAt(std::size_t pc) const { return program_.constants[program_.code[pc].arg]; }

    // Replaces the code from start on, all constants, by the constant value.
    void replaceByConstant(std::size_t start, Value value)
    {
        // Constants are appended in code order, so those of the replaced instructions are the tail
        // of the table, and walking backwards pops them. For example, with constants [x, 2, 3] and
        // code ending in PushConst 1, PushConst 2, both are popped, and the folded value becomes
        // constant 1.
        for (std::size_t pc = program_.code.size(); pc-- > start;) {
            if (program_.code[pc].arg + 1 == program_.constants.size()) {
                program_.constants.pop_back();
                program_.numbers.pop_back();
            }
        }
        const std::uint32_t at = program_.positions[start].offset;
        program_.code.resize(start);
        program_.positions.resize(start);
        pushConstant(std::move(value), at);
    }

    // Evaluates now what would give the same value at every run: constants other
    // than text (whose reading depends on the decimal separator) that do not fail.
    template <class Evaluate>
    bool fold(std::size_t start, Evaluate evaluate)
    {
        // Every instruction from start on must be a non-text PushConst, so replaceByConstant only
        // ever removes constants.
        for (std::size_t pc = start; pc < program_.code.size(); ++pc)
            if (program_.code[pc].op != Op::PushConst || constantAt(pc).isString())
                return false;
        try {
            Value value = evaluate();
            if (value.isString())
                return false;
            replaceByConstant(start, std::move(value));
            return true;
        } catch (const EvalFailure &) {
            // A failing constant expression is left as code, so the failure happens only when the
            // program runs.
            return false;
        }
    }

    void declaration()
    {
        advance();
        // Duplicates are checked only within this Dim: Dim a, a fails with NameRedefined.
        std::unordered_set<std::uint32_t> declared;
        for (;;) {
            if (token_.kind != TokenKind::Name || findFunction(token_.text))
                fail(ErrorCode::SyntaxError);
            const std::uint32_t slot = variables_.slotFor(token_.text);
            if (!declared.insert(slot).second)
                fail(ErrorCode::NameRedefined);
            // Dim emits no instructions; it only records the slots and the offsets of their names.
            program_.declarations.push_back(slot);
            program_.declarationOffsets.push_back(offset());
            advance();
            if (token_.kind != TokenKind::Comma)
                break;
            advance();
        }
        expectEnd();
    }

    void assignment()
    {
        const std::uint32_t slot = variables_.slotFor(token_.text);
        advance();
        if (token_.kind != TokenKind::Equal)
            fail(ErrorCode::SyntaxError);
        advance();
        expression(kLowestLevel);
        expectEnd();
        // Store follows the expression's code and is placed at the end token's offset.
        emit(Op::Store, offset(), slot);
    }

    Operand expression(int maxLevel)
    {
        enter();
        Operand left = prefixed();
        for (;;) {
            const int level = binaryLevel(token_.kind);
            if (level == 0 || level > maxLevel)
                break;
            const TokenKind kind = token_.kind;
            const std::uint32_t at = offset();
            advance();
            // Reading at level - 1 stops at the next operator of this level, which keeps the
            // grouping to the left.
            const Operand right = expression(level - 1);
            left = combine(kind, at, left, right);
        }
        leave();
        return left;
    }

    // An operand, or Not and its operand. Not may start any operand, also the right one
    // of a comparison or of & + *; it takes everything up to its own level to its right.
    Operand prefixed()
    {
        if (token_.kind != TokenKind::Not)
            return unary();
        const std::uint32_t at = offset();
        enter();
        advance();
        const Operand operand = expression(kNotLevel);
        leave();
        // A constant operand becomes its Not in place. The result carries no literal flags.
        if (!isConstant(operand) || !fold(operand.start, [&] { return logicalNot(constantAt(operand.start), "."); }))
            emit(Op::Not, at);
        return Operand{operand.start};
    }

    Operand unary()
    {
        std::vector<std::uint32_t> negations;
        // Each sign counts toward the nesting limit while the operand is parsed; depth_ is
        // restored to outer afterwards rather than leaving once per sign.
        const int outer = depth_;
        bool signed_ = false;
        while (token_.kind == TokenKind::Plus || token_.kind == TokenKind::Minus) {
            enter();
            signed_ = true;
            if (token_.kind == TokenKind::Minus)
                negations.push_back(offset());
            advance();
        }
        Operand operand = primary();
        // The sign nearest the operand is applied first. A fold leaves a single constant behind,
        // so --5 folds twice, to -5 and then 5.
        for (auto at = negations.rbegin(); at != negations.rend(); ++at)
            if (!isConstant(operand) || !fold(operand.start, [&] { return negate(constantAt(operand.start), "."); }))
                emit(Op::Negate, *at);
        depth_ = outer;
        // A signed literal is an expression, not a literal, to a comparison with text.
        if (signed_) {
            operand.numberLiteral = false;
            operand.stringLiteral = false;
        }
        return operand;
    }

    Operand primary()
    {
        const std::size_t start = program_.code.size();
        switch (token_.kind) {
        case TokenKind::Number:
            pushConstant(token_.number, offset());
            advance();
            return Operand{start, true, false};
        case TokenKind::String:
            pushConstant(Value::fromString(std::move(token_.text)), offset());
            advance();
            return Operand{start, false, true};
        case TokenKind::True:
        case TokenKind::False:
            pushConstant(Value::fromBoolean(token_.kind == TokenKind::True), offset());
            advance();
            return Operand{start};
        case TokenKind::Empty:
            pushConstant(Value(), offset());
            advance();
            return Operand{start};
        case TokenKind::Null:
            pushConstant(Value::null(), offset());
            advance();
            return Operand{start};
        // A parenthesized operand carries no literal flags, so (5) is not a literal to a
        // comparison.
        case TokenKind::LeftParen: {
            advance();
            expression(kLowestLevel);
            if (token_.kind != TokenKind::RightParen)
                fail(ErrorCode::ExpectedRightParen);
            advance();
            return Operand{start};
        }
        case TokenKind::Name: return name();
        default: fail(ErrorCode::SyntaxError);
        }
    }

    // A variable, or a call: of a function, with or without parentheses, or of
    // anything else, which fails once its arguments have been evaluated.
    Operand name()
    {
        const std::size_t start = program_.code.size();
        const std::uint32_t at = offset();
        const FunctionInfo *function = findFunction(token_.text);
        const std::string written = std::move(token_.text);
        advance();
        const bool parenthesized = token_.kind == TokenKind::LeftParen;
        if (!function && !parenthesized) {
            emit(Op::LoadVar, at, variables_.slotFor(written));
            return Operand{start};
        }

        // A name that is not a function keeps no arguments, so every argument of it is dropped.
        const std::size_t kept = function ? function->maxArguments : 0;
        std::size_t count = 0;
        if (parenthesized) {
            enter();
            advance();
            if (token_.kind != TokenKind::RightParen) {
                for (;;) {
                    expression(kLowestLevel);
                    ++count;
                    // Arguments that can only fail are evaluated and dropped at once.
                    if (count > kept)
                        for (std::size_t i = count == kept + 1 ? 0 : kept; i <= kept; ++i)
                            emit(Op::Pop, at);
                    if (token_.kind != TokenKind::Comma)
                        break;
                    advance();
                }
            }
            if (token_.kind != TokenKind::RightParen)
                fail(ErrorCode::ExpectedRightParen);
            advance();
            leave();
        }

        if (!function) {
            emit(Op::Fail, at, static_cast<std::uint32_t>(ErrorCode::TypeMismatch));
            return Operand{start};
        }
        if (count < function->minArguments || count > kept) {
            // With too few arguments, all count values are still on the stack and are popped here.
            // With too many, they were already popped in the loop.
            for (std::size_t i = 0; i < count && count <= kept; ++i)
                emit(Op::Pop, at);
            emit(Op::Fail, at, static_cast<std::uint32_t>(ErrorCode::WrongArguments));
            return Operand{start};
        }
        // The size check means each argument compiled to one instruction, and fold then requires
        // each to be a constant. The call is made with a default CallContext.
        if (function->foldable && program_.code.size() - start == count) {
            const bool folded = fold(start, [&] {
                std::vector<Value> arguments;
                for (std::size_t pc = start; pc < program_.code.size(); ++pc)
                    arguments.push_back(constantAt(pc));
                CallContext context;
                return callFunction(function->id, arguments.data(), arguments.size(), context);
            });
            if (folded)
                return Operand{start};
        }
        // A function marked onDouble with exactly one argument gets CallMath; every other call
        // gets Call with the function id and the argument count.
        const Op op = function->onDouble && count == 1 ? Op::CallMath : Op::Call;
        emit(op, at, 0, static_cast<std::uint8_t>(function->id), static_cast<std::uint16_t>(count));
        return Operand{start};
    }

    Operand combine(TokenKind kind, std::uint32_t at, const Operand &left, const Operand &right)
    {
        const Operand result{left.start};
        if (const auto comparison = comparisonFor(kind)) {
            // These flags tell compare which sides were written as number or text literals; signed
            // and parenthesized operands have none.
            const std::uint8_t literals = (left.numberLiteral ? kLeftNumberLiteral : 0)
                | (right.numberLiteral ? kRightNumberLiteral : 0) | (left.stringLiteral ? kLeftStringLiteral : 0)
                | (right.stringLiteral ? kRightStringLiteral : 0);
            const bool folded = bothConstant(left, right) && fold(left.start, [&] {
                                    return compare(*comparison, constantAt(left.start), constantAt(right.start),
                                                   literals, ".");
                                });
            if (!folded)
                emit(Op::Compare, at, 0, static_cast<std::uint8_t>(*comparison), literals);
            return result;
        }

        const BinaryOp op = binaryOpFor(kind);
        if (op != BinaryOp::Concat && bothConstant(left, right)
            && fold(left.start, [&] { return binary(op, constantAt(left.start), constantAt(right.start), "."); }))
            return result;

        const std::optional<Shortcut> shortcut = shortcutFor(op);
        if (!shortcut) {
            emit(Op::Binary, at, 0, static_cast<std::uint8_t>(op));
            return result;
        }
        auto &code = program_.code;
        auto &positions = program_.positions;
        // A number constant on the left is removed, and right's code moves down one place; at most
        // kMaxOperandShift instructions are moved. The instruction keeps the constant's index,
        // with a set to 1, whereas the right-hand form below keeps a at 0. For example, 2 * x
        // becomes LoadVar x, MultiplyNumber.
        if (right.start == left.start + 1 && code[left.start].op == Op::PushConst
            && isNumberLike(constantAt(left.start)) && code.size() - right.start <= kMaxOperandShift) {
            const std::uint32_t constant = code[left.start].arg;
            code.erase(code.begin() + static_cast<std::ptrdiff_t>(left.start));
            positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(left.start));
            emit(shortcut->withNumber, at, constant, 1);
            return result;
        }
        // A right operand of one instruction is rewritten in place. A variable keeps its slot, and
        // its position holds both the operator's offset and the variable's offset. A number keeps
        // its constant index, and its position moves to the operator.
        if (code.size() == right.start + 1) {
            Instruction &last = code.back();
            if (last.op == Op::LoadVar) {
                last.op = shortcut->withVariable;
                positions.back() = SourcePosition{at, positions.back().offset};
                return result;
            }
            if (last.op == Op::PushConst && isNumberLike(program_.constants[last.arg])) {
                last.op = shortcut->withNumber;
                positions.back() = SourcePosition{at, at};
                return result;
            }
        }
        // Otherwise both operands stay on the stack.
        emit(shortcut->onStack, at);
        return result;
    }

    std::string_view source_;
    Lexer lexer_;
    VariableTable &variables_;
    Token token_;
    Program program_;
    int depth_ = 0;
};

} // namespace

// A fresh Parser is made for each compilation, since finish moves its program out.
Program compileExpression(std::string_view source, VariableTable &variables)
{
    return Parser(source, variables).expressionProgram();
}

Program compileStatement(std::string_view source, VariableTable &variables)
{
    return Parser(source, variables).statementProgram();
}

} // namespace kurvo::eval
