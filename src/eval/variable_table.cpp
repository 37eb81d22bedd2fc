/*
 * Maps names, folded to ASCII lower case, to slot numbers in a parallel vector of values. Slots
 * stay stable until compact renumbers them.
 */
#include "eval/variable_table.h"

#include "common/ascii_case.h"

#include <utility>

namespace kurvo::eval {

namespace {

std::string folded(std::string_view name)
{
    std::string key(name);
    for (char &c : key)
        c = asciiLower(c);
    return key;
}

} // namespace

std::uint32_t VariableTable::slotFor(std::string_view name)
{
    // A new name gets the next index, which matches the value pushed just after; an existing name
    // keeps its slot.
    const auto [it, added] = slots_.try_emplace(folded(name), static_cast<std::uint32_t>(values_.size()));
    if (added)
        values_.push_back(Value::undefined());
    return it->second;
}

void VariableTable::undefineAll()
{
    for (Value &value : values_)
        value = Value::undefined();
}

void VariableTable::compact()
{
    std::unordered_map<std::string, std::uint32_t> slots;
    std::vector<Value> values;
    // The new numbers follow the map's iteration order, not the old slot order.
    for (auto &[name, slot] : slots_) {
        if (values_[slot].type() == ValueType::Undefined)
            continue;
        slots.emplace(name, static_cast<std::uint32_t>(values.size()));
        values.push_back(std::move(values_[slot]));
    }
    slots_ = std::move(slots);
    values_ = std::move(values);
}

} // namespace kurvo::eval
