/*
 * Drives the registry functions against a text file and checks both their results and what is left
 * on disk. Each test gets its own TemporaryRegistry from the fixture, and small helpers write,
 * read and create keys in it. The tests go from values and handles on to file damage, killed and
 * competing processes, and size limits. Several bypass the functions and write or replace the file
 * directly, relying on the next call to look at the file afresh. Handles stay open across such
 * changes, and tests close those they have finished with.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temporary_registry.h"
#include "vellum/conversions/text.h"
#include "vellum/platform_api/com.h"

namespace vellum::testing {
namespace {

// The size is in bytes and takes in the terminator: "abc" is (3 + 1) * 2 = 8. query relies on that
// terminator being stored.
LSTATUS set(HKEY key, LPCWSTR name, const std::u16string& text)
{
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
        static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
}

// Gives nullopt on any failure, which includes a value too long for the buffer of 512 characters,
// so long values cannot be checked with it.
std::optional<std::u16string> query(HKEY key, LPCWSTR name)
{
    WCHAR buffer[512];
    DWORD size = sizeof buffer;
    DWORD type = REG_NONE;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    EXPECT_EQ(type, REG_SZ);
    // size now holds the bytes stored: 8 / 2 - 1 gives back the three characters of "abc" without
    // the terminator.
    return std::u16string(buffer, size / sizeof(WCHAR) - 1);
}

// The caller closes the key. EXPECT stands here because ASSERT can be used only in functions
// returning void.
HKEY created(LPCWSTR path)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    return key;
}

// Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened reads
// as empty text.
std::string file_text(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A set, because a directory is listed in no particular order.
std::set<std::string> folder_entries(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Replaces the whole content; the stream closes on return, so the text is in the file before the
// next registry call.
void write_file(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

// A backslash-separated run of levels names, each of name_length characters.
std::u16string deep_path(size_t levels, size_t name_length = 1)
{
    std::u16string path;
    for (size_t i = 0; i < levels; ++i) {
        // Separators go between names, not before the first: deep_path(3, 2) is kk\kk\kk.
        if (i != 0) {
            path += u'\\';
        }
        path.append(name_length, u'k');
    }
    return path;
}

// A path below HKEY_CLASSES_ROOT whose whole length, the root's name
// included, is length, in names of 255 characters.
std::u16string path_of_length(size_t length)
{
    std::u16string path = u"HKEY_CLASSES_ROOT";
    // Each round adds a separator and up to 255 characters. For 32767, the root's 17 leave 32750:
    // 127 full rounds of 256 make 32512, and the last round adds a separator and 237 characters. A
    // length that left room for the separator alone would end in an empty name.
    while (path.size() < length) {
        path += u'\\';
        path += std::u16string(std::min<size_t>(255, length - path.size()), u'p');
    }
    // Cuts the root's name and its separator, 18 characters, as callers pass the root as a handle.
    return path.substr(std::u16string_view(u"HKEY_CLASSES_ROOT\\").size());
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
    // A quote, a backslash and a line break would each upset a quoted, line-based format if
    // written raw, and the last two characters lie outside ASCII.
    ASSERT_EQ(set(key, u"Odd", u"quote \" backslash \\ line\nbreak \u00e9\u4e2d"), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // Pointing the registry at a copy under another name proves that the values come from the
    // file, not from anything remembered about the first one.
    const std::string copy = registry_.folder() + "/copy.txt";
    std::filesystem::copy_file(registry_.file(), copy);
    ::setenv("VELLUM_REGISTRY_FILE", copy.c_str(), 1);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"clsid\\{x}\\inprocserver32", 0, KEY_READ, &key), ERROR_SUCCESS)
        << "key names compare without case";
    EXPECT_EQ(query(key, nullptr), u"/opt/server.so");
    // A null name and an empty one both mean the key's default value.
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
    // With no buffer the call succeeds and reports just the size.
    ASSERT_EQ(RegQueryValueExW(key, u"Name", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 8u);
    WCHAR small[2];
    size = sizeof small;
    // Four bytes are offered where eight are needed; the size is still set to what is needed, so a
    // caller can try again.
    EXPECT_EQ(RegQueryValueExW(key, u"Name", nullptr, nullptr, reinterpret_cast<LPBYTE>(small), &size),
        ERROR_MORE_DATA);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    const DWORD number = 5;
    // The size fits the data, so it is the type alone that is refused.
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
    // The same path in another case must find the first key, not make a second one.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"a\\b", 0, nullptr, 0, KEY_WRITE, nullptr, &key, &disposition),
        ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);
    // The parent A exists here, so it is the missing last level that is reported.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"A\\C", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"A\\B", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND)
        << "each root is a tree of its own";
}

TEST_F(RegistryTest, DeleteTreeRemovesEverythingBelowAndStaleHandlesSaySo)
{
    // This handle stays open while its key is deleted from above, to see what a stale handle
    // answers.
    HKEY inner = created(u"Tree\\Inner\\Deep");
    ASSERT_EQ(set(inner, u"V", u"1"), ERROR_SUCCESS);
    HKEY tree = created(u"Tree");
    ASSERT_EQ(set(tree, nullptr, u"top"), ERROR_SUCCESS);

    ASSERT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, u"Tree\\Inner"), ERROR_SUCCESS);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"Tree\\Inner", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
    // A write through the stale handle fails instead of bringing the deleted key back.
    EXPECT_EQ(set(inner, u"V", u"2"), ERROR_KEY_DELETED);
    EXPECT_EQ(query(tree, nullptr), u"top");
    EXPECT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, u"Tree\\Inner"), ERROR_FILE_NOT_FOUND);

    // The key named by the handle loses its values and subkeys but stays, which is why the query
    // that follows finds no value.
    ASSERT_EQ(RegDeleteTreeW(tree, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(query(tree, nullptr), std::nullopt) << "a null subkey empties the key itself";
    // A handle is still closed normally after its key has gone; a second close of the same handle
    // is what fails.
    EXPECT_EQ(RegCloseKey(inner), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(tree), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(tree), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, EnumerationListsSubkeysInOrderThenEnds)
{
    // Created out of order, so the listing below cannot pass by giving back the order of creation.
    for (const char16_t* path : {u"List\\beta", u"List\\Alpha", u"List\\gamma"}) {
        RegCloseKey(created(path));
    }
    HKEY list = created(u"List");
    WCHAR name[16];
    std::u16string names;
    DWORD index = 0;
    // size goes in as the buffer's capacity and comes out as the name's length without its
    // terminator, so it is set back to 16 before each call.
    for (DWORD size = 16; RegEnumKeyExW(list, index, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
         size = 16, ++index) {
        names += std::u16string(name, size) + u",";
    }
    EXPECT_EQ(names, u"Alpha,beta,gamma,");
    // "Alpha" needs five characters and a terminator, so three are too few.
    DWORD size = 3;
    EXPECT_EQ(RegEnumKeyExW(list, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    RegCloseKey(list);
}

// A writer killed where the system has no unnamed files leaves its new
// file under a name of its own.
TEST_F(RegistryTest, ReplacementLeftByAKilledWriterIsIgnored)
{
    HKEY key = created(u"Kept");
    ASSERT_EQ(set(key, u"Value", u"before"), ERROR_SUCCESS);
    const std::string before = file_text(registry_.file());
    const std::string leftover_name = ".vellum-0123456789ab.tmp";
    {
        // The text breaks off inside a value, as a half-done write would. The inner block closes
        // the stream, which puts the text on disk before the registry is used again.
        std::ofstream leftover(registry_.folder() + "/" + leftover_name, std::ios::binary);
        leftover << "VELLUM-REGISTRY 1\n[HKEY_CLASSES_ROOT\\Kept]\n\"Value\"=\"half-wri";
    }
    EXPECT_EQ(query(key, u"Value"), u"before");
    ASSERT_EQ(set(key, u"Value", u"after"), ERROR_SUCCESS);
    EXPECT_EQ(query(key, u"Value"), u"after");
    // Shows that the new value went into the registry's own file.
    EXPECT_NE(file_text(registry_.file()), before);
    // The leftover is neither used nor removed, and the write has added no further file.
    EXPECT_EQ(folder_entries(registry_.folder()),
        (std::set<std::string>{leftover_name, "registry.txt", "registry.txt.lock"}));
    RegCloseKey(key);
}

TEST_F(RegistryTest, CorruptFileIsReportedAndNotOverwritten)
{
    {
        // The block closes the stream, so the bad text is in the file before the registry reads
        // it.
        std::ofstream corrupt(registry_.file(), std::ios::binary);
        corrupt << "not a registry\n";
    }
    HKEY key = nullptr;
    // Creating a key has to read the existing content first; treating a file it cannot parse as
    // empty would wipe out whatever was there.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"K", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(file_text(registry_.file()), "not a registry\n");
}

TEST_F(RegistryTest, KillingAWriterAtAnyMomentLeavesAWholeRegistry)
{
    // Opened before the fork, so parent and child both use this handle.
    HKEY key = created(u"Crash");
    ASSERT_EQ(set(key, u"Fixed", u"stays"), ERROR_SUCCESS);
    // Large enough that most kills land inside a write.
    ASSERT_EQ(set(key, u"Bulk", std::u16string(1 << 20, u'b')), ERROR_SUCCESS);
    const std::set<std::string> registry_files{"registry.txt", "registry.txt.lock"};
    // The spread of delays lets the kill fall at different stages of a write.
    for (const int delay_ms : {1, 3, 7, 15, 30, 60}) {
        SCOPED_TRACE(delay_ms);
        const pid_t writer = ::fork();
        ASSERT_NE(writer, -1);
        if (writer == 0) {
            // The child does not leave this loop; SIGKILL ends it, so it runs no destructors or
            // test code of its own.
            for (int i = 0;; ++i) {
                set(key, u"Counter", vellum::utf16_from_utf8(std::to_string(i)));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        ::kill(writer, SIGKILL);
        // Waiting for the child makes sure that it is gone before the file is checked.
        int status = 0;
        ::waitpid(writer, &status, 0);

        EXPECT_EQ(query(key, u"Fixed"), u"stays");
        // No counter is a valid outcome, since the kill may come before the first write is
        // complete. If there is one, it must be a whole number with no stray characters from a
        // torn write.
        const auto counter = query(key, u"Counter");
        if (counter) {
            const std::string digits = vellum::utf8_from_utf16(*counter);
            EXPECT_FALSE(digits.empty());
            EXPECT_TRUE(std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                << digits;
        }
        // The parent can write at once, so a lock held by the killed writer does not outlive it.
        EXPECT_EQ(set(key, u"Fixed", u"stays"), ERROR_SUCCESS);
        EXPECT_EQ(folder_entries(registry_.folder()), registry_files) << "a killed writer leaves no temporary";
    }
    RegCloseKey(key);
}

TEST_F(RegistryTest, BadHandlesAndNamesAreRefused)
{
    HKEY key = nullptr;
    // A number that no registry call has handed out.
    const auto bogus = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x1234));
    EXPECT_EQ(RegOpenKeyExW(bogus, u"X", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
    // Keys take one line each in the file, so a line break in a name would split the entry.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"Line\nBreak", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_INVALID_PARAMETER);
    // One character more than the 255 a key name may have.
    const std::u16string long_name(256, u'n');
    EXPECT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, long_name.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, NamesWithALoneSurrogateAreRefusedAndPairsKept)
{
    // The file holds UTF-8, where half a pair has no form: stored as
    // U+FFFD, a key so made could never be opened by its name again.
    const struct {
        const char* what;
        // Some literals below are written in two pieces because a hex escape takes in as many hex
        // digits as follow: a B straight after \xD800 would become part of the number.
        std::u16string name;
        LSTATUS expected;
    } cases[] = {
        {"a high surrogate alone",
            u"A\xD800"
            u"B",
            ERROR_INVALID_PARAMETER},
        {"a high surrogate at the end", u"AB\xDBFF", ERROR_INVALID_PARAMETER},
        {"a low surrogate alone",
            u"\xDC00"
            u"AB",
            ERROR_INVALID_PARAMETER},
        {"a pair the wrong way round", u"\xDE00\xD83D", ERROR_INVALID_PARAMETER},
        {"a pair", u"smile \U0001F600", ERROR_SUCCESS},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        HKEY key = nullptr;
        EXPECT_EQ(
            RegCreateKeyExW(HKEY_CLASSES_ROOT, entry.name.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            entry.expected);
        if (entry.expected == ERROR_SUCCESS) {
            RegCloseKey(key);
            // Opening by the same name proves that the pair survived the way to UTF-8 and back.
            EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, entry.name.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS)
                << "the key opens again by its name";
            RegCloseKey(key);
        }
        // The same names are now tried for values, under a key whose own name is plain, so that a
        // refusal can come just from the value's name.
        HKEY values = created(u"Values");
        EXPECT_EQ(set(values, entry.name.c_str(), u"text"), entry.expected) << "as a value's name";
        if (entry.expected == ERROR_SUCCESS) {
            EXPECT_EQ(query(values, entry.name.c_str()), u"text");
        }
        RegCloseKey(values);
    }
}

// Servers that the children of ConcurrentProcesses... register and remove:
// a class key with its server and threading model, and a program identifier.
std::u16string server_class_key(int server)
{
    // "CLSID\" is six characters long; callers use substr(6) to get the braced part alone, such as
    // {server-3}.
    return u"CLSID\\{server-" + vellum::utf16_from_utf8(std::to_string(server)) + u"}";
}
std::u16string server_progid(int server) { return u"Server." + vellum::utf16_from_utf8(std::to_string(server)); }

// Makes two keys that refer to each other's names, closing each handle before any return that
// follows it. It may stop halfway with the first key already written, and the caller takes false
// as failure of the whole.
bool register_test_server(int server)
{
    HKEY key = nullptr;
    const std::u16string inproc = server_class_key(server) + u"\\InprocServer32";
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, inproc.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    bool done = set(key, nullptr, u"/servers/" + server_progid(server) + u".so") == ERROR_SUCCESS &&
                set(key, u"ThreadingModel", u"Apartment") == ERROR_SUCCESS;
    RegCloseKey(key);
    const std::u16string progid = server_progid(server) + u"\\CLSID";
    // When done is false the second key is not attempted, and no handle is open at this return.
    if (!done || RegCreateKeyExW(HKEY_CLASSES_ROOT, progid.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
                     ERROR_SUCCESS) {
        return false;
    }
    // Stores the class identifier without its CLSID prefix.
    done = set(key, nullptr, server_class_key(server).substr(6)) == ERROR_SUCCESS;
    RegCloseKey(key);
    return done;
}

// A key that is already missing counts as removed, so this may be called for a server that is
// partly registered or not registered at all. Deleting the class key takes InprocServer32 with it.
bool unregister_test_server(int server)
{
    for (const std::u16string& key : {server_class_key(server), server_progid(server)}) {
        const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
            return false;
        }
    }
    return true;
}

// Each process works on keys of its own, but all of them share one file. If a process could read
// the file, then write it back over another's change, keys would vanish or return, and the final
// state below would be wrong.
TEST_F(RegistryTest, ConcurrentProcessesRegisteringAndRemovingServersKeepEveryChange)
{
    constexpr int servers = 6;
    constexpr int rounds = 15;
    std::vector<pid_t> children;
    for (int server = 0; server < servers; ++server) {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        // The child leaves through _exit, so it does not go on into the rest of the test or
        // destroy the fixture that the parent is still using.
        if (child == 0) {
            bool done = true;
            // The first failure ends the rounds and is reported through the exit code.
            for (int round = 0; round < rounds && done; ++round) {
                done = register_test_server(server) && unregister_test_server(server);
            }
            // Even servers end registered, odd ones removed.
            done = done && (server % 2 == 1 || register_test_server(server));
            ::_exit(done ? 0 : 1);
        }
        children.push_back(child);
    }
    // All children are waited for before the keys are checked; an earlier look could catch a
    // server between two changes.
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit code, so both conditions are needed.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every call of every process succeeded";
    }
    for (int server = 0; server < servers; ++server) {
        SCOPED_TRACE(server);
        HKEY key = nullptr;
        const std::u16string inproc = server_class_key(server) + u"\\InprocServer32";
        const std::u16string progid = server_progid(server) + u"\\CLSID";
        if (server % 2 == 0) {
            ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, inproc.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
            EXPECT_EQ(query(key, nullptr), u"/servers/" + server_progid(server) + u".so");
            EXPECT_EQ(query(key, u"ThreadingModel"), u"Apartment");
            RegCloseKey(key);
            ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, progid.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
            EXPECT_EQ(query(key, nullptr), server_class_key(server).substr(6));
            RegCloseKey(key);
        } else {
            // Asks for the class key itself, not InprocServer32, to show that nothing of the tree
            // is left.
            EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, server_class_key(server).c_str(), 0, KEY_READ, &key),
                ERROR_FILE_NOT_FOUND);
            EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, server_progid(server).c_str(), 0, KEY_READ, &key),
                ERROR_FILE_NOT_FOUND);
        }
    }
}

TEST_F(RegistryTest, KeysAndNamesBeyondThePlatformsLimitsAreRefused)
{
    // Each limit is tried at the last accepted size and the first refused one. The edge rows cross
    // one limit alone: 513 levels of one letter are just 1025 characters, and 32768 characters in
    // long names are 128 levels.
    const struct {
        const char* what;
        std::u16string subkey;
        LSTATUS expected;
    } cases[] = {
        {"512 levels", deep_path(512), ERROR_SUCCESS},
        {"513 levels", deep_path(513), ERROR_INVALID_PARAMETER},
        {"100000 levels", deep_path(100000), ERROR_INVALID_PARAMETER},
        {"a path of 32767 characters", path_of_length(32767), ERROR_SUCCESS},
        {"a path of 32768 characters", path_of_length(32768), ERROR_INVALID_PARAMETER},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        HKEY key = nullptr;
        EXPECT_EQ(
            RegCreateKeyExW(HKEY_CLASSES_ROOT, entry.subkey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            entry.expected);
        if (entry.expected == ERROR_SUCCESS) {
            RegCloseKey(key);
            EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, entry.subkey.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
            RegCloseKey(key);
        }
    }
    HKEY near_the_bottom = nullptr;
    // This key exists because the 512-level case above created all the levels on its way down.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, deep_path(511).c_str(), 0, KEY_READ, &near_the_bottom), ERROR_SUCCESS);
    HKEY key = nullptr;
    // 511 levels and two more make 513, though the path passed in is only two levels long.
    EXPECT_EQ(RegCreateKeyExW(near_the_bottom, u"k\\k", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_INVALID_PARAMETER)
        << "the depth counts from the root, not from the handle";
    // The longest value name accepted is 16383 characters; the next line goes one over.
    EXPECT_EQ(set(near_the_bottom, std::u16string(16383, u'v').c_str(), u"longest name"), ERROR_SUCCESS);
    EXPECT_EQ(set(near_the_bottom, std::u16string(16384, u'v').c_str(), u"too long a name"), ERROR_INVALID_PARAMETER);
    RegCloseKey(near_the_bottom);
}

TEST_F(RegistryTest, FileHoldingWhatTheRegistryCannotIsCorruptAndLeftAlone)
{
    const std::string root = "[HKEY_CLASSES_ROOT\\";
    // Each text breaks a rule of the format or a limit that the calls themselves enforce, so the
    // file is no way around those limits.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not a registry", "not a registry\n"},
        {"no header", root + "K]\n"},
        {"a line without its end", "VELLUM-REGISTRY 1\n" + root + "K]"},
        {"a value before any key", "VELLUM-REGISTRY 1\n@=\"x\"\n"},
        {"a key 513 levels deep", "VELLUM-REGISTRY 1\n" + root + vellum::utf8_from_utf16(deep_path(513)) + "]\n"},
        {"a key 300000 levels deep", "VELLUM-REGISTRY 1\n" + root + vellum::utf8_from_utf16(deep_path(300000)) + "]\n"},
        {"a path of 32768 characters",
            "VELLUM-REGISTRY 1\n" + root + vellum::utf8_from_utf16(path_of_length(32768)) + "]\n"},
        {"a name of 256 characters", "VELLUM-REGISTRY 1\n" + root + std::string(256, 'n') + "]\n"},
        {"an empty name", "VELLUM-REGISTRY 1\n" + root + "a\\\\b]\n"},
        {"a control character in a name", "VELLUM-REGISTRY 1\n" + root + "a\tb]\n"},
        {"a value name of 16384 characters",
            "VELLUM-REGISTRY 1\n" + root + "K]\n\"" + std::string(16384, 'v') + "\"=\"x\"\n"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        write_file(registry_.file(), entry.text);
        HKEY key = nullptr;
        // Several of these files have no key K, yet the answer is corrupt and not
        // ERROR_FILE_NOT_FOUND: damage anywhere makes the whole file unusable.
        EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"K", 0, KEY_READ, &key), ERROR_REGISTRY_CORRUPT);
        EXPECT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"K", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_REGISTRY_CORRUPT);
        // Compared byte for byte after the failed create, which must not have repaired or replaced
        // anything.
        EXPECT_EQ(file_text(registry_.file()), entry.text);
    }
}

TEST_F(RegistryTest, RewritingAFileWithADeepKeyGrowsItByNoMoreThanTheChange)
{
    // One key 512 levels down, of names of 60 characters: a 31 KB line,
    // which a writer that wrote every level with its whole path would make 8 MB.
    const std::u16string deep = deep_path(512, 60);
    // The other roots already have their lines here, so a rewrite has no reason to add them and
    // the growth comes from the one new value.
    const std::string text =
        "VELLUM-REGISTRY 1\n[HKEY_CLASSES_ROOT\\" + vellum::utf8_from_utf16(deep) +
        "]\n\"Depth\"=\"512\"\n[HKEY_CLASSES_ROOT\\Other]\n[HKEY_CURRENT_USER]\n[HKEY_LOCAL_MACHINE]\n";
    write_file(registry_.file(), text);
    HKEY other = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"Other", 0, KEY_WRITE, &other), ERROR_SUCCESS);
    ASSERT_EQ(set(other, u"Changed", u"yes"), ERROR_SUCCESS);
    RegCloseKey(other);
    // The added line is 16 bytes with its line break, and that is all the growth allowed.
    const size_t change = std::string_view("\"Changed\"=\"yes\"\n").size();
    EXPECT_LE(std::filesystem::file_size(registry_.file()), text.size() + change);

    HKEY key = nullptr;
    // The size alone would also pass if the deep key had been dropped, so its value is read back
    // as well.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, deep.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(query(key, u"Depth"), u"512");
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, deep_path(256, 60).c_str(), 0, KEY_READ, &key), ERROR_SUCCESS)
        << "the levels between are there, though not written on lines of their own";
    RegCloseKey(key);
}

TEST_F(RegistryTest, RegistryOrLockThatIsNotAPlainFileIsRefusedNotWaitedOn)
{
    HKEY key = nullptr;
    // mkfifo fails if the path is taken, so this also relies on no registry file having been made
    // yet. Opening a FIFO to read normally blocks until a writer comes, so a plain open would hang
    // the test here.
    ASSERT_EQ(::mkfifo(registry_.file().c_str(), 0600), 0);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"K", 0, KEY_READ, &key), ERROR_REGISTRY_IO_FAILED) << "a FIFO";
    EXPECT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"K", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_REGISTRY_IO_FAILED);
    std::filesystem::remove(registry_.file());

    // The path is used again for another kind of file, which is why each one is removed first.
    std::filesystem::create_directory(registry_.file());
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"K", 0, KEY_READ, &key), ERROR_REGISTRY_IO_FAILED) << "a folder";
    std::filesystem::remove(registry_.file());

    ::setenv("VELLUM_REGISTRY_FILE", "/dev/zero", 1);
    // /dev/zero has no end, so reading it whole would not finish.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"K", 0, KEY_READ, &key), ERROR_REGISTRY_IO_FAILED) << "a device";
    ::setenv("VELLUM_REGISTRY_FILE", registry_.file().c_str(), 1);

    // Earlier calls may have left a lock file, which would make mkfifo fail; removing one that is
    // not there is no error.
    std::filesystem::remove(registry_.file() + ".lock");
    ASSERT_EQ(::mkfifo((registry_.file() + ".lock").c_str(), 0600), 0);
    EXPECT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"K", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_REGISTRY_IO_FAILED)
        << "a FIFO as the lock";
    // Without the lock, the create must fail before it makes the registry file.
    EXPECT_FALSE(std::filesystem::exists(registry_.file()));
}

} // namespace
} // namespace vellum::testing
