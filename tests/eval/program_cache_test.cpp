/*
 * Checks ProgramCache as a store keyed by exact text. keep stores a Program under a text, and find
 * returns a pointer to it or null. The tests also expect a fixed capacity that evicts the least
 * recently used text, a second constructor argument that leaves long texts unstored while keep
 * still hands back their program, and clear emptying the store.
 */
#include "eval/program_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace kurvo::eval {
namespace {

// Only stackDepth differs between the programs built here, so a test can tell which stored program
// find returned.
Program programWithDepth(std::size_t depth)
{
    Program program;
    program.stackDepth = depth;
    return program;
}

TEST(ProgramCache, FindsExactTextsOnly)
{
    ProgramCache cache;
    cache.keep("x * x", programWithDepth(1));
    ASSERT_NE(cache.find("x * x"), nullptr);
    EXPECT_EQ(cache.find("x * x")->stackDepth, 1u);
    // Spacing, letter case and a trailing blank each make a miss, so the key is compared as it
    // stands, with no normalising.
    EXPECT_EQ(cache.find("x*x"), nullptr);
    EXPECT_EQ(cache.find("X * x"), nullptr);
    EXPECT_EQ(cache.find("x * x "), nullptr);
    EXPECT_EQ(cache.find(""), nullptr);
}

TEST(ProgramCache, EvictsTheLeastRecentlyUsed)
{
    // Capacity six: keeping t0 to t5 fills the cache exactly, so the next keep has to evict one
    // entry.
    ProgramCache cache(6);
    for (int i = 0; i < 6; ++i)
        cache.keep("t" + std::to_string(i), programWithDepth(static_cast<std::size_t>(i)));
    // t0 and t1 have left the list of recent texts; t1 is used again.
    ASSERT_NE(cache.find("t1"), nullptr);
    // The find of t1 above made t1 recent, which leaves t0 as the least recently used, so t0 goes
    // rather than t1.
    cache.keep("t6", programWithDepth(6));
    EXPECT_EQ(cache.size(), 6u);
    EXPECT_EQ(cache.find("t0"), nullptr);
    for (const char *kept : {"t1", "t2", "t3", "t4", "t5", "t6"})
        EXPECT_NE(cache.find(kept), nullptr) << kept;

    // Hits on the text used last are not counted, yet it is never the one to go.
    for (int i = 7; i < 20; ++i) {
        // Each round makes t6 the most recent text before a new one is kept, so t6 must outlive
        // thirteen insertions that push every older text out.
        ASSERT_NE(cache.find("t6"), nullptr);
        cache.keep("t" + std::to_string(i), programWithDepth(static_cast<std::size_t>(i)));
        ASSERT_NE(cache.find("t6"), nullptr) << i;
    }
    EXPECT_EQ(cache.size(), 6u);
}

TEST(ProgramCache, SmallCapacityAndLongTexts)
{
    // With the second argument at 8, "a long text" (11 characters) is not stored, while one-letter
    // texts are.
    ProgramCache cache(1, 8);
    cache.keep("a", programWithDepth(1));
    cache.keep("b", programWithDepth(2));
    EXPECT_EQ(cache.find("a"), nullptr);
    ASSERT_NE(cache.find("b"), nullptr);

    // keep returns a usable Program even when nothing is stored, and b survives because no entry
    // was added or evicted.
    const Program &uncached = cache.keep("a long text", programWithDepth(3));
    EXPECT_EQ(uncached.stackDepth, 3u);
    EXPECT_EQ(cache.find("a long text"), nullptr);
    EXPECT_NE(cache.find("b"), nullptr);
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.find("b"), nullptr);
}

} // namespace
} // namespace kurvo::eval
