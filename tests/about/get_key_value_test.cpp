/*
 * Checks GetKeyValue against a MemoryRegistry: each test stores a value, calls GetKeyValue on a
 * text that starts as kEntry, and compares the result and the text left behind. TearDown then
 * checks that no handle stayed open and that no call used a handle that was not open, so every
 * path through GetKeyValue, failing ones included, must close what it opened.
 */
#include "about/get_key_value.h"
#include "common/failure.h"
#include "memory_registry.h"

#include <gtest/gtest.h>

namespace kurvo::about {
namespace {

const std::string kKey = "SOFTWARE\\Kurvo Test";
const std::string kEntry = "as on entry";

std::string bytes(std::initializer_list<unsigned char> list)
{
    return std::string(list.begin(), list.end());
}

class GetKeyValueTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_EQ(registry.openKeys(), 0u) << "a key was left open";
        EXPECT_EQ(registry.strayCalls(), 0);
    }

    MemoryRegistry registry;
};

struct ValueCase {
    const char *what;
    std::uint32_t type;
    std::string data;
    bool read;
    std::string keyVal;
};

TEST_F(GetKeyValueTest, ReadsValuesByTheNulRuleAndTheirType)
{
    const std::string full(1024, 'a');
    // The 1024-byte cases set the buffer's limit. 1024 bytes with no NUL still fit, while 1025
    // make queryValue report too small a buffer, which must give false and an empty text. Number
    // bytes become hex digits last to first, each without its leading zero: 78 56 34 12 gives
    // &h12345678 and 0D 0C 0B 0A gives &hABCD. In 02 01 00 00 the last byte is dropped first, so
    // 00 01 02 gives &h012.
    const ValueCase cases[] = {
        {"text with its NUL", kRegSz, std::string("C:\\Tools\\msinfo32.exe") + '\0', true, "C:\\Tools\\msinfo32.exe"},
        {"text without a NUL", kRegSz, "C:\\msinfo32.exe", true, "C:\\msinfo32.exe"},
        {"a lone NUL", kRegSz, std::string(1, '\0'), true, ""},
        {"only the last NUL goes", kRegSz, std::string("ab\0cd\0", 6), true, std::string("ab\0cd", 5)},
        {"1024 bytes fill the buffer", kRegSz, full, true, full},
        {"1023 bytes and a NUL", kRegSz, full.substr(1) + '\0', true, full.substr(1)},
        {"1025 bytes do not fit", kRegSz, full + 'a', false, ""},
        {"number, bytes last to first", kRegDword, bytes({0x78, 0x56, 0x34, 0x12}), true, "&h12345678"},
        {"number, no leading zeros per byte", kRegDword, bytes({0x0D, 0x0C, 0x0B, 0x0A}), true, "&hABCD"},
        {"number whose top byte is taken for a NUL", kRegDword, bytes({0x02, 0x01, 0x00, 0x00}), true, "&h012"},
        {"expandable text is found but not read", kRegExpandSz, std::string("%SystemRoot%\\msinfo32.exe") + '\0', true,
         kEntry},
        {"binary is found but not read", kRegBinary, bytes({1, 2, 3}), true, kEntry},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.what);
        registry.setValue(kHkeyLocalMachine, kKey, "V", c.type, c.data);
        std::string keyVal = kEntry;
        EXPECT_EQ(GetKeyValue(registry, kHkeyLocalMachine, kKey, "V", keyVal), c.read);
        EXPECT_EQ(keyVal, c.keyVal);
        EXPECT_EQ(registry.openKeys(), 0u);
    }
}

TEST_F(GetKeyValueTest, KeyOrValueThatCannotBeReadGivesFalseAndEmptiesTheText)
{
    registry.setValue(kHkeyLocalMachine, kKey, "V", kRegSz, "x");
    registry.setValue(kHkeyLocalMachine, "SOFTWARE\\Locked", "V", kRegSz, "x");
    registry.denyAccess(kHkeyLocalMachine, "SOFTWARE\\Locked");

    struct {
        const char *what;
        RootKey root;
        std::string key;
        std::string value;
    } const cases[] = {
        {"absent key", kHkeyLocalMachine, "SOFTWARE\\Nowhere", "V"},
        {"key that may not be opened", kHkeyLocalMachine, "SOFTWARE\\Locked", "V"},
        {"key under another root", static_cast<RootKey>(0x80000001u), kKey, "V"},
        {"absent value", kHkeyLocalMachine, kKey, "W"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string keyVal = kEntry;
        EXPECT_FALSE(GetKeyValue(registry, c.root, c.key, c.value, keyVal));
        EXPECT_EQ(keyVal, "");
    }
    // The absent key, the denied key and kKey under another root all fail in openKey, which counts
    // only successful opens, so only the absent value's case reaches queryValue. The root's number
    // is part of a key's id, so the same path under another root is not found.
    EXPECT_EQ(registry.openCount(), 1) << "only the absent value's key opens";
}

TEST_F(GetKeyValueTest, EmptyValueFailsAndStillClosesTheKey)
{
    registry.setValue(kHkeyLocalMachine, kKey, "PATH", kRegSz, "");
    std::string keyVal = kEntry;
    // An empty value throws Failure rather than returning false, yet the single open and
    // TearDown's check of open keys show the key was still closed.
    EXPECT_THROW(GetKeyValue(registry, kHkeyLocalMachine, kKey, "PATH", keyVal), Failure);
    EXPECT_EQ(registry.openCount(), 1);
}

} // namespace
} // namespace kurvo::about
