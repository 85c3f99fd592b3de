/*
 * Builds two strings from the server's member tables: the TypeScript declarations of the web
 * package and a JSON list of member names. For the declarations, web_classes first decides which
 * members go to Shape and which to BoxShape, and dts_text then writes each library class with what
 * is left over. Member lists pass through members_text, which hands each entry to property_text or
 * method_text, and fixed blocks of text are set between them. The lists hold pointers into the
 * tables, so the tables must outlive them, and their order, which is the tables' own, decides the
 * order of the output.
 */
#include "vellum/server/dts_text.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "vellum/conversions/text.h"
#include "vellum/server/canvas_automation_members.h"
#include "vellum/server/library_description.h"
#include "vellum/server/member_tables.h"

namespace vellum::server {

namespace {

// Part of the output, so any edit here, even to a space, changes the generated file, and the
// committed one then has to be written again. The text starts right after the opening parenthesis,
// which keeps a blank line out of the top of the file.
constexpr std::string_view preamble = R"(// Types of the picture and its shapes. vellum_dts writes this file from the
// server's member tables (server/dts_text.cpp) and a test holds the two
// together: change the tables, then build the target update_dts.
//
// The module loads its WebAssembly with a top-level await, so its exports
// are ready once it is imported ('vellum-picture/ready' for a module worker).
// Values are coerced as automation coerces a script's arguments: a number
// is rounded as its type rounds, a numeric text is read, and a value that
// does not convert, or undefined, is refused with a VellumError before
// anything is stored.
//
// Shapes and pictures are C++ objects: a handle that JavaScript holds keeps
// its object alive until the handle's delete() is called, and a shape lives
// as long as either side holds it. Every handle a member returns (a new
// shape, ObjectAt, SelectedObject, Item, iteration) is a handle of its own and is
// deleted on its own; deleting a picture leaves its shapes to the handles
// that still hold them.

export { VellumError } from './errors.js';

)";

// Shape implements both interfaces. The blank line at the end separates them from the class that
// dts_text writes next.
constexpr std::string_view selection_and_handle =
    R"(/** Anything with a Selected property that the picture can write serves as a selection. */
export interface Selectable {
  Selected: boolean;
}

interface Handle {
  /** Releases this handle's hold on the C++ object. */
  delete(): void;
  isDeleted(): boolean;
  /** Another handle to the same object, deleted on its own. */
  clone(): this;
  isAliasOf(other: Handle): boolean;
}

)";

// In TypeScript, implements only checks a class and declares nothing in it, so Shape and the
// picture must each repeat the members of Handle. The subclasses of Shape inherit them.
constexpr std::string_view handle_members = R"(  delete(): void;
  isDeleted(): boolean;
  clone(): this;
  isAliasOf(other: Handle): boolean;
)";

// What the package adds to the picture: its file helpers, iteration over
// its shape list (as _NewEnum is For Each) and the records.
constexpr std::string_view picture_helpers = R"(
  /** Writes contents (text, one byte a character, or bytes, read where they are) to fileName in the module's file system, loads it and removes the file again. */
  load(contents: string | ArrayBuffer | Uint8Array, fileName?: string, fileTitle?: string): void;
  /** Saves to fileName (FileName, else "picture.vlp") in the module's file system, removes the file again and gives its text. */
  save(fileName?: string, fileTitle?: string): string;
  /** Handles to the shapes as they are now, bottom first; each is deleted on its own. */
  [Symbol.iterator](): Iterator<Shape>;
  /** The record of each shape, bottom first. */
  records(): string[];
  /** How many holders share a shape of this picture (the list, the selection, each live handle, the core): for leak checks; 0 when it is not in the list. */
  referenceCount(shape: Shape): number;

)";

// Starts with a newline because the last class ends with a single one; together they leave a blank
// line between the two.
constexpr std::string_view closing = R"(
/** The module's in-memory file system (emscripten's FS), where DataLoad and DataSave work. */
export const FS: {
  writeFile(path: string, data: string | ArrayBufferView, options?: { canOwn?: boolean }): void;
  readFile(path: string): Uint8Array;
  readFile(path: string, options: { encoding: 'utf8' }): string;
  mkdirTree(path: string): void;
  unlink(path: string): void;
  readdir(path: string): string[];
  [member: string]: unknown;
};

/** What embind throws for a call it cannot make: on a deleted handle, with a wrong number of arguments, with a handle of the wrong class. No VellumError. */
export class BindingError extends Error {}

/** The messages the calling thread's error log holds, which stay there. */
export function ErrorLog(): string;
/** The messages of the error log, which is left empty: what a successful load reported. */
export function takeErrorLog(): string;
)";

// A line of documentation for the members whose name and type say too little.
std::string_view documentation_of(std::u16string_view name, ValueType type)
{
    // Names are tried before types, and whatever class the member belongs to, so a member called
    // Count gets this text in any table. The comparison is exact, case included. The results point
    // at string literals and stay valid after the call.
    if (name == u"Canvas") {
        return "The canvas this shape draws on (by reference), or null.";
    }
    if (name == u"Serialization") {
        return "Reading gives the whole record; writing takes a property list, with its problems logged.";
    }
    if (name == u"SetCoordinates") {
        return "Stores two opposite corners given in any order.";
    }
    if (name == u"DataLoad") {
        return "Replaces the shapes with those of a file of the module's file system (FS).";
    }
    if (name == u"DataSave") {
        return "Writes one record a line, bottom first, to a file of the module's file system.";
    }
    if (name == u"ObjectAt") {
        return "The topmost shape under the point, or null.";
    }
    if (name == u"Count") {
        return "The number of shapes.";
    }
    if (name == u"Item") {
        return "The shape at Index, 1 the bottom one and Count the topmost; any other index throws a VellumError "
               "(DISP_E_BADINDEX).";
    }
    if (name == u"IndexOf") {
        return "The index of shape, or 0 when it is not in this picture.";
    }
    // Reached only when no name matched. Half to even means that 2.5 becomes 2 and 3.5 becomes 4.
    // For a colour, 4294967295 has all 32 bits set and so reads back as -1.
    switch (type) {
    case ValueType::int16:
        return "16 bits: rounded half to even, -32768 to 32767.";
    case ValueType::int32:
        return "32 bits, signed: rounded half to even.";
    case ValueType::colour:
        return "0x00BBGGRR: 32 bits of either sign (-2147483648 to 4294967295), read back signed.";
    default:
        return "";
    }
}

// An object as JavaScript sees it: the canvas a host gives, the selection,
// or a shape.
std::string object_type(std::u16string_view member)
{
    // For a method's parameter type_text passes the method's name, not the parameter's, so the
    // object that Initialize takes is typed here by the name Initialize. An object member that
    // concerns neither a canvas nor a selection falls through to the shape types below; one of
    // another sort needs its own case.
    if (member == u"Canvas" || member == u"Initialize") {
        return "Canvas | null";
    }
    if (member == u"SelectedObject") {
        return "Shape | Selectable | null";
    }
    // An index out of range throws rather than giving nothing.
    if (member == u"Item") {
        return "Shape";
    }
    return "Shape | null";
}

// Drops the four characters of the prefix when it is there, so _vl_Circle would become Circle, and
// leaves other names whole.
std::string class_name(const MemberTable& table)
{
    const std::string name = utf8_from_utf16(table.name);
    return name.starts_with("_vl_") ? name.substr(4) : name;
}

// The type is passed apart from the member because it may be that of the result or of a parameter;
// the member serves only for its name, when the type is object. For typed_object, result_interface
// must not be null, so that type is for results: method_text passes null for parameters.
std::string type_text(const Member& member, ValueType type, const MemberTable* result_interface)
{
    switch (type) {
    case ValueType::single:
    case ValueType::int16:
    case ValueType::int32:
    case ValueType::colour:
        return "number";
    case ValueType::boolean:
        return "boolean";
    case ValueType::text:
        return "string";
    case ValueType::object:
        return object_type(member.name);
    case ValueType::typed_object:
        return class_name(*result_interface);
    case ValueType::variant:
    case ValueType::unknown:
        return "unknown";
    case ValueType::none:
        break;
    }
    return "void";
}

// Every kind but method counts, so a get and its puts are all taken as parts of one property.
bool is_property(const Member& member) { return member.kind != MemberKind::method; }

// Compares what a declaration shows, not the address, since the same member stands in several
// tables as separate entries. The kind counts too, so a property's get and put are matched apart:
// tables can share the one and not the other. The form of std::equal with both ends makes
// parameter lists of different lengths unequal.
bool same_member(const Member& a, const Member& b)
{
    return a.name == b.name && a.kind == b.kind && a.result == b.result &&
           std::equal(a.parameters.begin(), a.parameters.end(), b.parameters.begin(), b.parameters.end(),
               [](const Parameter& x, const Parameter& y) { return x.name == y.name && x.type == y.type; });
}

bool has_member(const MemberTable& table, const Member& member)
{
    return std::any_of(table.members.begin(), table.members.end(),
        [&](const Member& candidate) { return same_member(candidate, member); });
}

// A property's declaration once for its get and its put, at the first of
// them; read-only without a put. The type is the get's, which is what
// reading gives.
std::string property_text(std::span<const Member* const> members, const Member& member, bool documented)
{
    const auto named = [&](const Member* other) { return other->name == member.name && is_property(*other); };
    // Always finds something, because member is itself an element of members; passing a member
    // from outside the list would break the dereference below. With a get and then a put of one
    // name, the get is written and the put's turn gives an empty string.
    const auto first = std::find_if(members.begin(), members.end(), named);
    if (*first != &member) {
        return {};
    }
    // The get can be missing. When every shape has a property's get but not its put, the get goes
    // to Shape, where it is readonly, and a subclass that has the put is left with that alone. It
    // then declares the property again, writable, with the type of the put's first parameter.
    const auto getter = std::find_if(members.begin(), members.end(),
        [&](const Member* other) { return named(other) && other->kind == MemberKind::get; });
    const bool writable = std::any_of(members.begin(), members.end(),
        [&](const Member* other) { return named(other) && other->kind != MemberKind::get; });
    const Member& typed = getter != members.end() ? **getter : member;
    const ValueType type = typed.kind == MemberKind::get ? typed.result : typed.parameters[0].type;
    std::string text;
    const std::string_view documentation = documented ? documentation_of(member.name, type) : "";
    if (!documentation.empty()) {
        text += "  /** " + std::string(documentation) + " */\n";
    }
    text += writable ? "  " : "  readonly ";
    return text + utf8_from_utf16(member.name) + ": " + type_text(typed, type, typed.result_interface) + ";\n";
}

// Passing none as the type leaves only the texts chosen by name, so no note about a number's range
// appears on a method. Parameters are joined with a comma before each but the first, giving for
// example "  Name(a: number, b: string): void;".
std::string method_text(const Member& member)
{
    std::string text;
    const std::string_view documentation = documentation_of(member.name, ValueType::none);
    if (!documentation.empty()) {
        text += "  /** " + std::string(documentation) + " */\n";
    }
    std::string parameters;
    for (const Parameter& parameter : member.parameters) {
        parameters += parameters.empty() ? "" : ", ";
        parameters += utf8_from_utf16(parameter.name) + ": " + type_text(member, parameter.type, nullptr);
    }
    return text + "  " + utf8_from_utf16(member.name) + "(" + parameters +
           "): " + type_text(member, member.result, member.result_interface) + ";\n";
}

// Documented unless they are the members a host provides, which take the
// values as they are.
std::string members_text(std::span<const Member* const> members, bool documented = true)
{
    std::string text;
    for (const Member* member : members) {
        // A property needs the whole list, to find its other accessors and to be written once; a
        // method stands alone.
        text += is_property(*member) ? property_text(members, *member, documented) : method_text(*member);
    }
    return text;
}

// Restricted members (_NewEnum) are for the automation machinery, not for scripts.
std::vector<const Member*> members_of(const MemberTable& table)
{
    std::vector<const Member*> members;
    for (const Member& member : table.members) {
        if (!member.restricted) {
            members.push_back(&member);
        }
    }
    return members;
}

// The creatable picture's members, and those of the shape list it also is.
std::vector<const Member*> picture_members_of(const MemberTable& table)
{
    // The picture's own members come first, so a property that both tables name is declared from
    // the picture's entries and at their place.
    std::vector<const Member*> members = members_of(table);
    const std::vector<const Member*> list = members_of(shape_list_members);
    members.insert(members.end(), list.begin(), list.end());
    return members;
}

// The members of table that every table of within has, in table's order.
std::vector<const Member*> shared_members(const MemberTable& table, std::span<const MemberTable* const> within)
{
    std::vector<const Member*> shared;
    for (const Member& member : table.members) {
        // The table may itself be in within, as it is for both callers, since it has all its own
        // members.
        if (std::all_of(within.begin(), within.end(),
                [&](const MemberTable* other) { return has_member(*other, member); })) {
            shared.push_back(&member);
        }
    }
    return shared;
}

// Removes by same_member rather than by pointer, because the inherited entries come from the first
// shape's table while members may come from another's. The order of what remains is kept.
std::vector<const Member*> without(std::vector<const Member*> members, std::span<const Member* const> inherited)
{
    std::erase_if(members, [&](const Member* member) {
        return std::any_of(inherited.begin(), inherited.end(),
            [&](const Member* other) { return same_member(*member, *other); });
    });
    return members;
}

// The split of the library's shapes. The boxes are among the shapes as well, and box_members
// leaves out what shape_members holds, so the same entry is not declared on both Shape and
// BoxShape.
struct WebClasses {
    std::vector<const MemberTable*> shapes;
    std::vector<const MemberTable*> boxes;
    std::vector<const Member*> shape_members;
    std::vector<const Member*> box_members;
};

// Rectangles and ellipses are the shapes whose corners only SetCoordinates writes.
WebClasses web_classes()
{
    WebClasses classes;
    // Being creatable is what tells the picture from a shape: any class that is not creatable is
    // taken for a shape here, and dts_text writes any that is as a picture with its helpers. A
    // library class of another sort would need a distinction of its own.
    for (const LibraryClass& entry : library_classes) {
        if (!entry.creatable) {
            classes.shapes.push_back(entry.default_interface);
            const auto& members = entry.default_interface->members;
            if (std::any_of(members.begin(), members.end(),
                    [](const Member& m) { return m.name == u"SetCoordinates"; })) {
                classes.boxes.push_back(entry.default_interface);
            }
        }
    }
    // Both calls to front need a library with at least one shape and at least one box. The first
    // table of each list sets the order in which the shared members are written.
    classes.shape_members = shared_members(*classes.shapes.front(), classes.shapes);
    classes.box_members = without(shared_members(*classes.boxes.front(), classes.boxes), classes.shape_members);
    return classes;
}

std::string names_json(std::string_view name, std::span<const Member* const> members)
{
    std::vector<std::string> names;
    for (const Member* member : members) {
        const std::string text = utf8_from_utf16(member->name);
        // A property's get and put give the same name twice; the first place is kept. A search
        // through the list preserves the table's order, which a sorted set would lose.
        if (std::find(names.begin(), names.end(), text) == names.end()) {
            names.push_back(text);
        }
    }
    // Names are written without escaping, which holds as long as they are plain identifiers. The
    // caller adds the comma and newline between entries.
    std::string text = "  \"" + std::string(name) + "\": [";
    for (size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "\"" : ", \"") + names[i] + "\"";
    }
    return text + "]";
}

} // namespace

std::string dts_text()
{
    const WebClasses classes = web_classes();
    std::string text(preamble);
    text += "/** Any object with these members serves as a canvas; what its members throw reaches the caller "
            "unchanged. */\n";
    text += "export interface " + class_name(canvas_automation_members) + " {\n";
    text += members_text(members_of(canvas_automation_members), false) + "}\n\n";
    text += selection_and_handle;
    // The protected constructor keeps scripts from calling new on a shape, and the subclasses,
    // which declare none, inherit it.
    text += "export class Shape implements Handle, Selectable {\n  protected constructor();\n";
    text += members_text(classes.shape_members);
    text += std::string(handle_members) + "}\n\nexport class BoxShape extends Shape {\n";
    text += members_text(classes.box_members) + "}\n";
    for (const LibraryClass& entry : library_classes) {
        const MemberTable& table = *entry.default_interface;
        const std::string name = class_name(table);
        text += '\n';
        if (entry.creatable) {
            text += "export class " + name + " implements Handle {\n  constructor();\n";
            text += members_text(picture_members_of(table));
            text += picture_helpers;
            text += std::string(handle_members) + "}\n";
            continue;
        }
        const bool box = std::find(classes.boxes.begin(), classes.boxes.end(), &table) != classes.boxes.end();
        // The empty list in the second case is a temporary that lives until the whole expression
        // ends, so the span over it stays valid while without runs.
        const std::vector<const Member*> own = without(without(members_of(table), classes.shape_members),
            box ? classes.box_members : std::vector<const Member*>{});
        text += "export class " + name + (box ? " extends BoxShape {" : " extends Shape {");
        // A class with nothing of its own closes on the line that opened it.
        text += own.empty() ? "}\n" : "\n" + members_text(own) + "}\n";
    }
    return text + std::string(closing);
}

std::string member_names_json()
{
    // The canvas comes first, apart from the loop, because dts_text too takes it from its own
    // table rather than from library_classes.
    std::string text = "{\n" + names_json(class_name(canvas_automation_members), members_of(canvas_automation_members));
    for (const LibraryClass& entry : library_classes) {
        const MemberTable& table = *entry.default_interface;
        text += ",\n" + names_json(class_name(table), entry.creatable ? picture_members_of(table) : members_of(table));
    }
    return text + "\n}\n";
}

} // namespace vellum::server
