#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "conversions/text.h"
#include "platform/com.h"
#include "tests/support/temporary_registry.h"

namespace vellum::testing {
namespace {

LSTATUS set(HKEY key, LPCWSTR name, const std::u16string& text)
{
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
}

std::optional<std::u16string> query(HKEY key, LPCWSTR name)
{
    WCHAR buffer[512];
    DWORD size = sizeof buffer;
    DWORD type = REG_NONE;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    EXPECT_EQ(type, REG_SZ);
    return std::u16string(buffer, size / sizeof(WCHAR) - 1);
}

HKEY created(LPCWSTR path)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
}

std::string file_text(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class RegistryTest : public ::testing::Test {
protected:
    TemporaryRegistry registry_;
};

TEST_F(RegistryTest, ValuesLiveInTheFileAndReadBackFromACopyOfIt)
{
    HKEY key = created(u"CLSID\\{X}\\InprocServer32");
    ASSERT_EQ(set(key, nullptr, u"/opt/server.so"), ERROR_SUCCESS);
    ASSERT_EQ(set(key, u"ThreadingModel", u"Apartment"), ERROR_SUCCESS);
    ASSERT_EQ(set(key, u"Odd", u"quote \" backslash \\ line\nbreak \u00e9\u4e2d"), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    const std::string copy = registry_.folder() + "/copy.txt";
    std::filesystem::copy_file(registry_.file(), copy);
    ::setenv("VELLUM_REGISTRY_FILE", copy.c_str(), 1);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"clsid\\{x}\\inprocserver32", 0, KEY_READ, &key), ERROR_SUCCESS)
        << "key names compare without case";
    EXPECT_EQ(query(key, nullptr), u"/opt/server.so");
    EXPECT_EQ(query(key, u""), u"/opt/server.so");
    EXPECT_EQ(query(key, u"threadingmodel"), u"Apartment");
    EXPECT_EQ(query(key, u"Odd"), u"quote \" backslash \\ line\nbreak \u00e9\u4e2d");
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, QueryGivesTheSizeAndRefusesTooSmallABuffer)
{
    HKEY key = created(u"Sizes");
    ASSERT_EQ(set(key, u"Name", u"abc"), ERROR_SUCCESS);
    DWORD size = 0;
    ASSERT_EQ(RegQueryValueExW(key, u"Name", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 8u);
    WCHAR small[2];
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExW(key, u"Name", nullptr, nullptr, reinterpret_cast<LPBYTE>(small), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    const DWORD number = 5;
    EXPECT_EQ(RegSetValueExW(key, u"Number", 0, 4, reinterpret_cast<const BYTE*>(&number), sizeof number),
              ERROR_UNSUPPORTED_TYPE);
    RegCloseKey(key);
}

TEST_F(RegistryTest, CreateTellsNewFromExistingAndOpenFailsOnMissingKeys)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"A\\B", 0, nullptr, 0, KEY_WRITE, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"a\\b", 0, nullptr, 0, KEY_WRITE, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"A\\C", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"A\\B", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND)
        << "each root is a tree of its own";
}

TEST_F(RegistryTest, DeleteTreeRemovesEverythingBelowAndStaleHandlesSaySo)
{
    HKEY inner = created(u"Tree\\Inner\\Deep");
    ASSERT_EQ(set(inner, u"V", u"1"), ERROR_SUCCESS);
    HKEY tree = created(u"Tree");
    ASSERT_EQ(set(tree, nullptr, u"top"), ERROR_SUCCESS);

    ASSERT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, u"Tree\\Inner"), ERROR_SUCCESS);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"Tree\\Inner", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(set(inner, u"V", u"2"), ERROR_KEY_DELETED);
    EXPECT_EQ(query(tree, nullptr), u"top");
    EXPECT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, u"Tree\\Inner"), ERROR_FILE_NOT_FOUND);

    ASSERT_EQ(RegDeleteTreeW(tree, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(query(tree, nullptr), std::nullopt) << "a null subkey empties the key itself";
    EXPECT_EQ(RegCloseKey(inner), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(tree), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(tree), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, EnumerationListsSubkeysInOrderThenEnds)
{
    for (const char16_t* path : {u"List\\beta", u"List\\Alpha", u"List\\gamma"}) {
        RegCloseKey(created(path));
    }
    HKEY list = created(u"List");
    WCHAR name[16];
    std::u16string names;
    DWORD index = 0;
    for (DWORD size = 16; RegEnumKeyExW(list, index, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
         size = 16, ++index) {
        names += std::u16string(name, size) + u",";
    }
    EXPECT_EQ(names, u"Alpha,beta,gamma,");
    DWORD size = 3;
    EXPECT_EQ(RegEnumKeyExW(list, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    RegCloseKey(list);
}

TEST_F(RegistryTest, LeftoverTemporaryFileOfACrashedWriteIsIgnored)
{
    HKEY key = created(u"Kept");
    ASSERT_EQ(set(key, u"Value", u"before"), ERROR_SUCCESS);
    const std::string before = file_text(registry_.file());
    {
        std::ofstream leftover(registry_.file() + ".Ab12Cd", std::ios::binary);
        leftover << "VELLUM-REGISTRY 1\n[HKEY_CLASSES_ROOT\\Kept]\n\"Value\"=\"half-wri";
    }
    EXPECT_EQ(query(key, u"Value"), u"before");
    ASSERT_EQ(set(key, u"Value", u"after"), ERROR_SUCCESS);
    EXPECT_EQ(query(key, u"Value"), u"after");
    EXPECT_NE(file_text(registry_.file()), before);
    RegCloseKey(key);
}

TEST_F(RegistryTest, CorruptFileIsReportedAndNotOverwritten)
{
    {
        std::ofstream corrupt(registry_.file(), std::ios::binary);
        corrupt << "not a registry\n";
    }
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"K", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(file_text(registry_.file()), "not a registry\n");
}

TEST_F(RegistryTest, KillingAWriterAtAnyMomentLeavesAWholeRegistry)
{
    HKEY key = created(u"Crash");
    ASSERT_EQ(set(key, u"Fixed", u"stays"), ERROR_SUCCESS);
    for (const int delay_ms : {1, 3, 7, 15}) {
        SCOPED_TRACE(delay_ms);
        const pid_t writer = ::fork();
        ASSERT_NE(writer, -1);
        if (writer == 0) {
            for (int i = 0;; ++i) {
                set(key, u"Counter", vellum::utf16_from_utf8(std::to_string(i)));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        ::kill(writer, SIGKILL);
        int status = 0;
        ::waitpid(writer, &status, 0);

        EXPECT_EQ(query(key, u"Fixed"), u"stays");
        const auto counter = query(key, u"Counter");
        if (counter) {
            const std::string digits = vellum::utf8_from_utf16(*counter);
            EXPECT_FALSE(digits.empty());
            EXPECT_TRUE(std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) << digits;
        }
        EXPECT_EQ(set(key, u"Fixed", u"stays"), ERROR_SUCCESS);
    }
    RegCloseKey(key);
}

TEST_F(RegistryTest, BadHandlesAndNamesAreRefused)
{
    HKEY key = nullptr;
    const auto bogus = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x1234));
    EXPECT_EQ(RegOpenKeyExW(bogus, u"X", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"Line\nBreak", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_INVALID_PARAMETER);
    const std::u16string long_name(256, u'n');
    EXPECT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, long_name.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_INVALID_PARAMETER);
}

} // namespace
} // namespace vellum::testing
