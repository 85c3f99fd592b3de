/*
 * Writes the library's IDL as one string, straight from the class records and the member tables.
 * idl_text starts with the fixed preamble and the library's own attributes, then walks the classes
 * and the added interfaces, with interface_text and class_text writing a block each and
 * member_text a method at a time. The smaller helpers turn a GUID, a dispatch identifier, a value
 * type or a member kind into IDL words. No state is kept between calls, so the same tables give
 * the same text, in the tables' order.
 */
#include "vellum/server/idl_text.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "vellum/com/ole_text.h"
#include "vellum/conversions/text.h"
#include "vellum/server/guids.h"
#include "vellum/server/library_description.h"

namespace vellum::server {

namespace {

constexpr std::string_view preamble = R"(// The interfaces and classes of VellumServer.dll as IDL, from which widl
// makes the C++ header and identifiers of Windows clients; the type library
// itself is written from the member tables (windows/type_library_writer.cpp).
// vellum_idl writes this file from the server's member tables
// (server/idl_text.cpp) and a test holds the two together: change the
// tables, then build the target update_idl. The fill-style and draw-style
// codes travel as 32-bit integers (long).

// IDispatch and OLE_COLOR for compilers that read no type library's
// names (widl); the type library refers to stdole2.tlb for them all the same.
import "oaidl.idl";
import "ocidl.idl";

)";

// "90D27181-016A-4D72-B063-53F4B1D2334A": the registry form without braces.
std::string guid_text(REFGUID guid)
{
    // The braced form is 38 characters and the terminating null makes 39; cutting the first and
    // last character leaves 36.
    OLECHAR text[39];
    StringFromGUID2(guid, text, 39);
    const std::string braced = utf8_from_utf16(com::text_of(text));
    return braced.substr(1, braced.size() - 2);
}

// Ten characters and the terminating null fill the buffer of 11. The cast to unsigned turns a
// negative identifier into eight hex digits: -4 becomes 0xFFFFFFFC.
std::string dispid_text(DISPID dispid)
{
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<uint32_t>(dispid));
    return text;
}

// Reads result_interface for a typed_object alone, where it must not be null; the other types may
// come with null.
std::string type_text(ValueType type, const MemberTable* result_interface)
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
    case ValueType::unknown:
        return "IUnknown*";
    case ValueType::typed_object:
        return utf8_from_utf16(result_interface->name) + "*";
    case ValueType::variant:
        return "VARIANT";
    case ValueType::none:
        break;
    }
    return "void";
}

// The leading comma lets the text follow the id attribute directly; a plain method adds nothing.
std::string_view kind_text(MemberKind kind)
{
    switch (kind) {
    case MemberKind::get:
        return ", propget";
    case MemberKind::put:
        return ", propput";
    case MemberKind::putref:
        return ", propputref";
    case MemberKind::method:
        break;
    }
    return "";
}

// "[id(0x40030001), propput]" and "HRESULT X0([in] float RHS);"; a
// result is the last parameter, [out, retval] and named value.
std::string member_text(const Member& member)
{
    std::string parameters;
    // Inputs pass no interface, so a parameter in a table must not be a typed_object.
    for (const Parameter& parameter : member.parameters) {
        parameters += parameters.empty() ? "" : ", ";
        parameters += "[in] " + type_text(parameter.type, nullptr) + " " + utf8_from_utf16(parameter.name);
    }
    // The star is added to the type's own: a typed_object naming _vl_Circle gives "_vl_Circle**
    // value".
    if (member.result != ValueType::none) {
        parameters += parameters.empty() ? "" : ", ";
        parameters += "[out, retval] " + type_text(member.result, member.result_interface) + "* value";
    }
    std::string text = "        [id(" + dispid_text(member.dispid) + ")";
    text += kind_text(member.kind);
    text += member.restricted ? ", restricted" : "";
    text += "]\n        HRESULT " + utf8_from_utf16(member.name) + "(" + parameters + ");\n";
    return text;
}

std::string interface_text(const MemberTable& table)
{
    const std::string name = utf8_from_utf16(table.name);
    std::string text = "    [\n        odl,\n        uuid(" + guid_text(table.iid) + "),\n";
    text += "        hidden,\n        dual,\n        nonextensible,\n        oleautomation\n    ]\n";
    text += "    interface " + name + " : IDispatch {\n";
    // The order of the methods here is the order of the vtable's slots after those of IDispatch,
    // so the table's order has to be kept.
    for (const Member& member : table.members) {
        text += member_text(member);
    }
    return text + "    };\n";
}

std::string class_text(const LibraryClass& entry)
{
    std::string text = "    [\n        uuid(" + guid_text(entry.clsid) + ")";
    // The end of the uuid line depends on what follows: without noncreatable there must be no
    // comma after it.
    text += entry.creatable ? "\n" : ",\n        noncreatable\n";
    text += "    ]\n    coclass " + utf8_from_utf16(entry.name) + " {\n";
    text += "        [default] interface " + utf8_from_utf16(entry.default_interface->name) + ";\n";
    return text + "    };\n";
}

} // namespace

std::string idl_text()
{
    std::string text(preamble);
    text += "[\n    uuid(" + guid_text(LIBID_VellumServer) + "),\n";
    text +=
        "    version(" + std::to_string(library_major_version) + "." + std::to_string(library_minor_version) + ")\n";
    text += "]\nlibrary " + utf8_from_utf16(library_name) + "\n{\n";
    text += "    importlib(\"stdole2.tlb\");\n\n";
    // Declares the classes' interfaces ahead of their definitions: the picture's comes first, and
    // its methods return the shapes' interfaces, defined further down.
    for (const LibraryClass& entry : library_classes) {
        text += "    interface " + utf8_from_utf16(entry.default_interface->name) + ";\n";
    }
    for (const LibraryClass& entry : library_classes) {
        // Appended piece by piece: a literal prepended to a temporary
        // string makes g++ 12 at -O3 warn of an overlapping copy that
        // cannot happen.
        text += '\n';
        text += interface_text(*entry.default_interface);
        text += '\n';
        text += class_text(entry);
    }
    // After every class, so that what compiled clients know stays as it was.
    for (const MemberTable* added : library_added_interfaces) {
        text += '\n';
        text += interface_text(*added);
    }
    return text + "};\n";
}

} // namespace vellum::server
