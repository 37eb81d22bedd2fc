#pragma once

#include "eval/program.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kurvo::eval {

class Engine;

// A text compiled once for many calls, made by Engine::prepareExpression or
// prepareStatement. It owns its program, so no eviction from the engine's caches and
// no Reset can take it away. The engine checks on every call that the program still
// matches its variable slots (and recompiles it from the text if not), so a handle
// is never stale, even one made by another engine. A text that does not compile has
// no program: each call then fails exactly as the call with the text does.
class PreparedProgram {
public:
    const std::string &text() const { return text_; }

protected:
    explicit PreparedProgram(std::string_view text) : text_(text) {}

private:
    friend class Engine;

    std::string text_;
    std::shared_ptr<const Program> program_;
    // The slot numbering the program was compiled against; see Engine::layout_.
    std::uint64_t layout_ = 0;
};

// For Engine::Eval.
class PreparedExpression : public PreparedProgram {
    friend class Engine;
    using PreparedProgram::PreparedProgram;
};

// For Engine::ExecuteStatement.
class PreparedStatement : public PreparedProgram {
    friend class Engine;
    using PreparedProgram::PreparedProgram;
};

// A variable that a caller sets many times from outside (Engine::setVariable), its slot
// looked up once rather than a statement compiled for each value.
class PreparedVariable {
public:
    const std::string &name() const { return name_; }

private:
    friend class Engine;
    explicit PreparedVariable(std::string_view name) : name_(name) {}

    std::string name_;
    std::uint32_t slot_ = 0;
    std::uint64_t layout_ = 0;
};

} // namespace kurvo::eval
