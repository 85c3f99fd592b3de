// The Windows build's resource script agrees with the server: its version
// block holds the strings the library hands out. (The IDL is compared
// with what vellum_idl makes from the member tables.)

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "vellum/conversions/text.h"
#include "vellum/server/version.h"

namespace vellum::testing {

namespace {

// Holds the version block of the resource script to the constants the server hands out. file_text
// reads the whole script into one string; the test finds the fixed lines by substring and turns
// the VALUE entries into name=text pairs to compare with the server's table. A script that cannot
// be opened is reported in file_text and yields empty text, so the searches fail too.
std::string file_text(const std::string& path)
{
    std::ifstream file(path);
    EXPECT_TRUE(file) << path;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(DescriptionTest, ResourceVersionBlockHoldsTheLibrarysVersionStrings)
{
    const std::string script = file_text(VELLUM_SOURCE_DIR "/server/VellumServer.rc");
    // Joined by commas without spaces, and the script must be written the same way for the
    // substring to match.
    const std::string version = std::to_string(server::file_version[0]) + "," +
                                std::to_string(server::file_version[1]) + "," +
                                std::to_string(server::file_version[2]) + "," + std::to_string(server::file_version[3]);
    EXPECT_NE(script.find("FILEVERSION " + version), std::string::npos);
    EXPECT_NE(script.find("PRODUCTVERSION " + version), std::string::npos);
    EXPECT_NE(script.find("FILETYPE VFT_DLL"), std::string::npos);
    EXPECT_NE(script.find("BLOCK \"040904B0\""), std::string::npos) << "U.S. English, Unicode";
    EXPECT_NE(script.find("1 TYPELIB"), std::string::npos);

    std::vector<std::string> values;
    // The first group takes the name and the second the text up to the next quotation mark.
    static const std::regex value(R"--(VALUE "(\w+)", "([^"]*)")--");
    for (auto it = std::sregex_iterator(script.begin(), script.end(), value); it != std::sregex_iterator(); ++it) {
        values.push_back((*it)[1].str() + "=" + (*it)[2].str());
    }
    std::vector<std::string> expected;
    for (const server::VersionValue& entry : server::version_strings) {
        expected.push_back(utf8_from_utf16(entry.name) + "=" + utf8_from_utf16(entry.text));
    }
    // Comparing whole vectors makes a missing, additional or reordered entry fail, not just a
    // changed one.
    EXPECT_EQ(values, expected);
}

} // namespace

} // namespace vellum::testing
