// The Windows build's descriptions agree with the server's own: the IDL
// with the member tables and the registration record, the resource
// script's version block with the strings the library hands out.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "conversions/text.h"
#include "server/guids.h"
#include "server/library_description.h"
#include "server/version.h"

namespace vellum::testing {

namespace {

using server::library_classes;
using server::MemberKind;
using server::ValueType;

std::string file_text(const std::string& path)
{
    std::ifstream file(path);
    EXPECT_TRUE(file) << path;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string guid_text(REFGUID guid)
{
    OLECHAR text[39];
    StringFromGUID2(guid, text, 39);
    const std::string braced = utf8_from_utf16(text);
    return braced.substr(1, braced.size() - 2);
}

std::string idl_type(ValueType type)
{
    switch (type) {
    case ValueType::single:
        return "float";
    case ValueType::int16:
        return "short";
    case ValueType::boolean:
        return "VARIANT_BOOL";
    case ValueType::colour:
        return "OLE_COLOR";
    case ValueType::int32:
        return "long";
    case ValueType::text:
        return "BSTR";
    case ValueType::object:
        return "IDispatch*";
    case ValueType::circle:
        return "_vl_Circle*";
    case ValueType::ellipse:
        return "_vl_Ellipse*";
    case ValueType::line:
        return "_vl_Line*";
    case ValueType::rectangle:
        return "_vl_Rectangle*";
    default:
        return "?";
    }
}

std::string idl_kind(MemberKind kind)
{
    switch (kind) {
    case MemberKind::get:
        return "propget";
    case MemberKind::put:
        return "propput";
    case MemberKind::putref:
        return "propputref";
    default:
        return "";
    }
}

// One member as the IDL declares it, and as the table would.
std::string idl_member(const std::string& dispid, const std::string& kind, const std::string& name,
                       const std::string& parameters)
{
    std::string text = std::to_string(std::stoul(dispid, nullptr, 16)) + " " + kind + " " + name + "(";
    static const std::regex parameter(R"(\[(in|out, retval)\]\s*(\w+\**)\s*(\w+))");
    for (auto it = std::sregex_iterator(parameters.begin(), parameters.end(), parameter); it != std::sregex_iterator(); ++it) {
        const std::smatch& found = *it;
        text += found[1] == "in" ? found[2].str() + " " + found[3].str() + "; " : "-> " + found[2].str().substr(0, found[2].length() - 1);
    }
    return text + ")";
}

std::string table_member(const server::Member& member)
{
    std::string text = std::to_string(member.dispid) + " " + idl_kind(member.kind) + " " + utf8_from_utf16(member.name) + "(";
    for (const server::Parameter& parameter : member.parameters) {
        text += idl_type(parameter.type) + " " + utf8_from_utf16(parameter.name) + "; ";
    }
    if (member.result != ValueType::none) {
        text += "-> " + idl_type(member.result);
    }
    return text + ")";
}

TEST(DescriptionTest, IdlDescribesTheLibraryAsTheTablesDo)
{
    const std::string idl = file_text(VELLUM_SOURCE_DIR "/server/VellumServer.idl");
    std::smatch library;
    ASSERT_TRUE(std::regex_search(idl, library, std::regex(R"(\[\s*uuid\(([0-9A-F-]+)\),\s*version\((\d+)\.(\d+)\)\s*\]\s*library\s+(\w+))")));
    EXPECT_EQ(library[1], guid_text(server::LIBID_VellumServer));
    EXPECT_EQ(std::stoi(library[2]), server::library_major_version);
    EXPECT_EQ(std::stoi(library[3]), server::library_minor_version);
    EXPECT_EQ(library[4], utf8_from_utf16(server::library_name));

    // Interfaces and classes in file order, as the type library lists them.
    static const std::regex entry(
        R"(\[\s*(odl,\s*)?uuid\(([0-9A-F-]+)\)([^\]]*)\]\s*(interface|coclass)\s+(\w+)[^{]*\{([^}]*)\};)");
    std::vector<std::smatch> entries;
    for (auto it = std::sregex_iterator(idl.begin(), idl.end(), entry); it != std::sregex_iterator(); ++it) {
        entries.push_back(*it);
    }
    ASSERT_EQ(entries.size(), 2 * library_classes.size());
    for (size_t i = 0; i < library_classes.size(); ++i) {
        const server::LibraryClass& entry_class = library_classes[i];
        const server::MemberTable& table = *entry_class.default_interface;
        const std::smatch& interface = entries[2 * i];
        const std::smatch& coclass = entries[2 * i + 1];
        SCOPED_TRACE(utf8_from_utf16(entry_class.name));

        EXPECT_EQ(interface[4], "interface");
        EXPECT_EQ(interface[5], utf8_from_utf16(table.name));
        EXPECT_EQ(interface[2], guid_text(table.iid));
        EXPECT_NE(interface[3].str().find("hidden,\n        dual,\n        nonextensible,\n        oleautomation"), std::string::npos);
        std::vector<std::string> declared;
        const std::string body = interface[6];
        static const std::regex member(R"(\[id\((0x[0-9A-F]+)\)(?:,\s*(\w+))?\]\s*HRESULT\s+(\w+)\(([^)]*)\);)");
        for (auto it = std::sregex_iterator(body.begin(), body.end(), member); it != std::sregex_iterator(); ++it) {
            declared.push_back(idl_member((*it)[1], (*it)[2], (*it)[3], (*it)[4]));
        }
        std::vector<std::string> tabled;
        for (const server::Member& table_entry : table.members) {
            tabled.push_back(table_member(table_entry));
        }
        EXPECT_EQ(declared, tabled);

        EXPECT_EQ(coclass[4], "coclass");
        EXPECT_EQ(coclass[5], utf8_from_utf16(entry_class.name));
        EXPECT_EQ(coclass[2], guid_text(entry_class.clsid));
        EXPECT_EQ(coclass[3].str().find("noncreatable") == std::string::npos, entry_class.creatable);
        EXPECT_NE(coclass[6].str().find("[default] interface " + utf8_from_utf16(table.name) + ";"), std::string::npos);
    }
}

TEST(DescriptionTest, ResourceVersionBlockHoldsTheLibrarysVersionStrings)
{
    const std::string script = file_text(VELLUM_SOURCE_DIR "/server/VellumServer.rc");
    const std::string version = std::to_string(server::file_version[0]) + "," + std::to_string(server::file_version[1]) +
                                "," + std::to_string(server::file_version[2]) + "," + std::to_string(server::file_version[3]);
    EXPECT_NE(script.find("FILEVERSION " + version), std::string::npos);
    EXPECT_NE(script.find("PRODUCTVERSION " + version), std::string::npos);
    EXPECT_NE(script.find("FILETYPE VFT_DLL"), std::string::npos);
    EXPECT_NE(script.find("BLOCK \"040904B0\""), std::string::npos) << "U.S. English, Unicode";
    EXPECT_NE(script.find("1 TYPELIB"), std::string::npos);

    std::vector<std::string> values;
    static const std::regex value(R"--(VALUE "(\w+)", "([^"]*)")--");
    for (auto it = std::sregex_iterator(script.begin(), script.end(), value); it != std::sregex_iterator(); ++it) {
        values.push_back((*it)[1].str() + "=" + (*it)[2].str());
    }
    std::vector<std::string> expected;
    for (const server::VersionValue& entry : server::version_strings) {
        expected.push_back(utf8_from_utf16(entry.name) + "=" + utf8_from_utf16(entry.text));
    }
    EXPECT_EQ(values, expected);
}

} // namespace

} // namespace vellum::testing
