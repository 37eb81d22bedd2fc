#pragma once

#include "eval/value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kurvo::eval {

// Every name the compiled programs use has a slot; a program addresses its variables
// by slot. A slot whose name is not a variable at the moment holds Undefined.
class VariableTable {
public:
    // The slot of a name (any case), made Undefined when the name is new.
    std::uint32_t slotFor(std::string_view name);

    Value *values() { return values_.data(); }
    const Value &value(std::uint32_t slot) const { return values_[slot]; }
    std::size_t size() const { return values_.size(); }

    // Every name stops being a variable; the slots stay.
    void undefineAll();

    // Forgets the slots of names that are not variables and numbers the rest anew:
    // every program compiled before must be dropped.
    void compact();

private:
    std::unordered_map<std::string, std::uint32_t> slots_;
    std::vector<Value> values_;
};

} // namespace kurvo::eval
