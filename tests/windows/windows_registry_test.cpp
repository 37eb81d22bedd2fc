/*
 * Checks that GetKeyValue, reading through WindowsRegistry, turns raw registry values under
 * HKEY_LOCAL_MACHINE into text. The fixture rebuilds one test key before each test and removes it
 * afterwards, and store writes exact byte strings into that key.
 */
#include "about/get_key_value.h"
#include "about/windows_registry.h"
#include "common/failure.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using kurvo::Failure;
using kurvo::about::GetKeyValue;
using kurvo::about::kHkeyLocalMachine;
using kurvo::about::WindowsRegistry;

namespace {

// Under HKEY_LOCAL_MACHINE, as the system information look-ups are: the 32-bit root key
// handle must reach the registry sign-extended.
constexpr const char *kKey = "SOFTWARE\\Kurvo Registry Test";

class WindowsRegistryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Clears anything left by an earlier run, so each test starts from an empty key.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kKey);
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr),
                  ERROR_SUCCESS);
    }

    void TearDown() override
    {
        // The handle is closed before the tree under it is deleted.
        RegCloseKey(key_);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kKey);
    }

    // Writes the bytes exactly as given; a trailing NUL is stored only when the std::string holds
    // one, which is why the cases use the s literal.
    void store(const char *name, DWORD type, const std::string &bytes)
    {
        ASSERT_EQ(RegSetValueExA(key_, name, 0, type, reinterpret_cast<const BYTE *>(bytes.data()),
                                 static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
    }

    HKEY key_ = nullptr;
    WindowsRegistry registry_;
};

TEST_F(WindowsRegistryTest, ReadsTheValuesAsText)
{
    using namespace std::string_literals;
    struct Case {
        const char *name;
        DWORD type;
        std::string stored;
        bool found;
        std::string read; // KeyVal starts as "before"
    };
    // Here 1023 characters plus a NUL are read in full, while 1024 plus a NUL are reported not
    // found with the text cleared.
    const Case cases[] = {
        {"with NUL", REG_SZ, "C:\\Tools\\msinfo32.exe\0"s, true, "C:\\Tools\\msinfo32.exe"},
        {"without NUL", REG_SZ, "C:\\Tools", true, "C:\\Tools"},
        {"number", REG_DWORD, "\xB0\x2A\x01\x00"s, true, "&h12AB0"}, // the last byte, 0, taken for a NUL
        {"expandable", REG_EXPAND_SZ, "%SystemRoot%\0"s, true, "before"},
        {"buffer size", REG_SZ, std::string(1023, 'a') + '\0', true, std::string(1023, 'a')},
        {"too long", REG_SZ, std::string(1024, 'a') + '\0', false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is stored under its own name, so all of them sit side by side in one key.
        store(c.name, c.type, c.stored);
        // Starting from a non-empty string shows whether the call overwrote, cleared or left the
        // text.
        std::string value = "before";
        EXPECT_EQ(GetKeyValue(registry_, kHkeyLocalMachine, kKey, c.name, value), c.found);
        EXPECT_EQ(value, c.read);
    }
}

TEST_F(WindowsRegistryTest, AMissingKeyOrValueIsNotFound)
{
    std::string value = "before";
    EXPECT_FALSE(GetKeyValue(registry_, kHkeyLocalMachine, kKey, "absent", value));
    EXPECT_EQ(value, "");
    value = "before";
    EXPECT_FALSE(GetKeyValue(registry_, kHkeyLocalMachine, "SOFTWARE\\Kurvo Registry Test\\absent", "PATH", value));
    EXPECT_EQ(value, "");
}

TEST_F(WindowsRegistryTest, AnEmptyValueFails)
{
    // A zero-length value makes GetKeyValue throw rather than return false.
    store("PATH", REG_SZ, "");
    std::string value;
    EXPECT_THROW(GetKeyValue(registry_, kHkeyLocalMachine, kKey, "PATH", value), Failure);
}

} // namespace
