/*
 * Keeps compiled programs keyed by their text. A small array of the most recently used entries is
 * checked before the hash map, and a use clock orders the other entries for eviction. keep inserts
 * a program and evicts first when the cache is full. A text over the size limit goes into a single
 * uncached slot, which the next such text overwrites.
 */
#include "eval/program_cache.h"

#include <algorithm>
#include <utility>

namespace kurvo::eval {

ProgramCache::ProgramCache(std::size_t capacity, std::size_t maxTextSize)
    : capacity_(std::max<std::size_t>(capacity, 1)), maxTextSize_(maxTextSize)
{
}

const Program *ProgramCache::findElsewhere(std::string_view text)
{
    // Slot 0 was already compared by the inline find, so only the other recent slots are tried
    // here.
    for (std::size_t i = 1; i < kRecent; ++i) {
        Entry *const entry = recent_[i];
        if (entry && entry->text == text) {
            makeMostRecent(entry);
            return &entry->program;
        }
    }
    const auto found = entries_.find(text);
    if (found == entries_.end())
        return nullptr;
    makeMostRecent(found->second.get());
    return &found->second->program;
}

// Hits on the most recent entry are not counted, so an entry's last use is when it
// left the recent list.
void ProgramCache::makeMostRecent(Entry *entry)
{
    ++clock_;
    auto last = std::find(recent_.begin(), recent_.end(), entry);
    // The entry is new to the recent list, so the last slot's occupant is pushed out and stamped
    // with its last use now.
    if (last == recent_.end()) {
        last = recent_.end() - 1;
        if (*last)
            (*last)->lastUse = clock_;
    }
    // Shifts the entries before the chosen slot one place right: [A,B,C,D] with C made most recent
    // becomes [A,A,B,D], then [C,A,B,D].
    std::move_backward(recent_.begin(), last, last + 1);
    recent_[0] = entry;
    entry->lastUse = clock_;
}

// The least recently used entry goes: among those outside the recent list by their
// last use, else the last of that list.
void ProgramCache::evictOldest()
{
    auto isRecent = [&](const Entry *entry) {
        return std::find(recent_.begin(), recent_.end(), entry) != recent_.end();
    };
    Entry *oldest = nullptr;
    for (const auto &[text, entry] : entries_)
        if (!isRecent(entry.get()) && (!oldest || entry->lastUse < oldest->lastUse))
            oldest = entry.get();
    // Every entry is in the recent list here, as when the capacity is 4 or less, so the last
    // occupied recent slot goes.
    if (!oldest)
        oldest = *std::find_if(recent_.rbegin(), recent_.rend(), [](const Entry *entry) { return entry != nullptr; });
    // Clears the pointer so that find never reaches the erased entry.
    std::replace(recent_.begin(), recent_.end(), oldest, static_cast<Entry *>(nullptr));
    entries_.erase(entries_.find(std::string_view(oldest->text)));
}

const Program &ProgramCache::keep(std::string_view text, Program program)
{
    if (text.size() > maxTextSize_) {
        // Valid only until the next oversized text or clear.
        uncached_.program = std::move(program);
        return uncached_.program;
    }
    if (entries_.size() >= capacity_)
        evictOldest();
    // The map key views the Entry's own string, which the unique_ptr keeps at one address, so keys
    // survive rehashing.
    auto entry = std::make_unique<Entry>(Entry{std::string(text), std::move(program), 0});
    Entry *const kept = entry.get();
    entries_.emplace(std::string_view(kept->text), std::move(entry));
    makeMostRecent(kept);
    return kept->program;
}

void ProgramCache::clear()
{
    recent_.fill(nullptr);
    entries_.clear();
    uncached_.program = Program();
}

} // namespace kurvo::eval
