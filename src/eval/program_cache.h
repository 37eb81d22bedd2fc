#pragma once

#include "eval/program.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kurvo::eval {

// Compiled programs by their exact text, at most `capacity` of them; the least
// recently used goes first. Texts longer than maxTextSize are not kept.
class ProgramCache {
public:
    explicit ProgramCache(std::size_t capacity = 256, std::size_t maxTextSize = 16 * 1024);
    ProgramCache(const ProgramCache &) = delete;
    ProgramCache &operator=(const ProgramCache &) = delete;

    // The program for exactly this text, or nullptr. The text used last is found by
    // comparing bytes, a few more recent ones too, all without hashing.
    const Program *find(std::string_view text)
    {
        Entry *const first = recent_[0];
        if (first && first->text.size() == text.size() && sameBytes(first->text.data(), text.data(), text.size()))
            return &first->program;
        return findElsewhere(text);
    }

    // Keeps the program for the text and returns it; it stays valid until the
    // cache is cleared or the entry evicted.
    const Program &keep(std::string_view text, Program program);

    void clear();
    std::size_t size() const { return entries_.size(); }

private:
    template <class Word>
    static bool sameWord(const char *a, const char *b)
    {
        Word x, y;
        std::memcpy(&x, a, sizeof x);
        std::memcpy(&y, b, sizeof y);
        return x == y;
    }

    // Short texts compare faster a word at a time, the last word overlapping, than
    // through a call to memcmp.
    static bool sameBytes(const char *a, const char *b, std::size_t size)
    {
        if (size >= 8) {
            for (std::size_t i = 0; i + 8 < size; i += 8)
                if (!sameWord<std::uint64_t>(a + i, b + i))
                    return false;
            return sameWord<std::uint64_t>(a + size - 8, b + size - 8);
        }
        if (size >= 4)
            return sameWord<std::uint32_t>(a, b) && sameWord<std::uint32_t>(a + size - 4, b + size - 4);
        for (std::size_t i = 0; i < size; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

    struct Entry {
        std::string text;
        Program program;
        std::uint64_t lastUse = 0;
    };
    static constexpr std::size_t kRecent = 4;

    const Program *findElsewhere(std::string_view text);
    void makeMostRecent(Entry *entry);
    void evictOldest();

    std::size_t capacity_;
    std::size_t maxTextSize_;
    std::uint64_t clock_ = 0;
    std::array<Entry *, kRecent> recent_{};
    std::unordered_map<std::string_view, std::unique_ptr<Entry>> entries_;
    Entry uncached_;
};

} // namespace kurvo::eval
