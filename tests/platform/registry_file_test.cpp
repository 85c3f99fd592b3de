// The registry's file is written as every save of the library is (files/):
// a rewrite keeps what the file is, its links, mode and attributes.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "tests/support/temporary_registry.h"
#include "vellum/platform_api/com.h"

namespace vellum::testing {
namespace {

namespace fs = std::filesystem;

// The first key brings the file into being, the test then dresses it with a link, a mode and an
// attribute, and the second key forces the rewrite under test.
TEST(RegistryFileTest, ARewriteKeepsTheFilesLinksModeAndAttributes)
{
    const TemporaryRegistry registry;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"First", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegCloseKey(key);
    const fs::path file = registry.file();
    const fs::path other_name = fs::path(registry.folder()) / "shared-registry.txt";
    // If a rewrite just renamed a new file into place, this name would go on showing the old text
    // and the link count would drop to 1.
    fs::create_hard_link(file, other_name);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(::setxattr(file.c_str(), "user.note", "kept", 4, 0), 0) << std::strerror(errno);

    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"Second", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegCloseKey(key);

    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_nlink, 2u);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    char note[8] = {};
    // The attribute is stored without a terminator; the zeros in note supply it.
    EXPECT_EQ(::getxattr(file.c_str(), "user.note", note, sizeof note), 4);
    EXPECT_STREQ(note, "kept");
    // Reading through the other name shows that both still lead to the same, rewritten content.
    std::ifstream shared(other_name, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(shared), {}};
    EXPECT_NE(text.find("[HKEY_CLASSES_ROOT\\Second]"), std::string::npos) << text;
}

} // namespace
} // namespace vellum::testing
