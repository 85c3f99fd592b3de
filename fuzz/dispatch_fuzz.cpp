// GetIDsOfNames and Invoke on a picture and the shapes its factories make,
// with any names, identifiers (mostly the members' own), flags, argument
// counts, named arguments and argument values, against a host object that
// answers or fails. Laws: every result is a standard one; the EXCEPINFO
// is filled exactly when the result is DISP_E_EXCEPTION; a failed call
// leaves the result alone, and only an argument fault sets the argument
// error, to an argument's index; the arguments are left as they were;
// once everything is released no object is left alive. The file members
// only ever get names of files in a scratch folder of the target's own.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/argument_list.h"
#include "fuzz/byte_reader.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/host_dispatch.h"
#include "tests/support/scratch_folder.h"
#include "vellum/com/live_objects.h"
#include "vellum/server/class_factory.h"
#include "vellum/server/dispatcher.h"
#include "vellum/server/interfaces.h"
#include "vellum/server/member_tables.h"
#include "vellum/tokens/error_log.h"

namespace {

using vellum::fuzz::ArgumentList;
using vellum::fuzz::ArgumentRules;
using vellum::fuzz::ByteReader;
using vellum::fuzz::check;
using vellum::fuzz::HostDispatch;
using vellum::testing::ScratchFolder;
using vellum::server::Member;
using vellum::server::MemberTable;
namespace com = vellum::com;

constexpr size_t max_steps = 64;
constexpr size_t max_targets = 16;
constexpr size_t max_arguments = 10;
constexpr size_t max_names = 4;

constexpr std::array<const MemberTable*, 5> tables = {&vellum::server::picture_members, &vellum::server::circle_members,
    &vellum::server::ellipse_members, &vellum::server::line_members, &vellum::server::rectangle_members};

// The members that keep an object: a picture's canvas and selection, a
// shape's canvas. The picture's file members.
constexpr DISPID initialize_dispid = 0x60030005;
constexpr DISPID selected_object_dispid = 0x68030000;
constexpr DISPID canvas_dispid = 0x40030000;
constexpr DISPID data_load_dispid = 0x60030003;
constexpr DISPID data_save_dispid = 0x60030004;

constexpr std::array<HRESULT, 14> invoke_results = {S_OK, E_INVALIDARG, E_OUTOFMEMORY, DISP_E_UNKNOWNINTERFACE,
    DISP_E_MEMBERNOTFOUND, DISP_E_PARAMNOTFOUND, DISP_E_TYPEMISMATCH, DISP_E_NONAMEDARGS, DISP_E_BADVARTYPE,
    DISP_E_EXCEPTION, DISP_E_OVERFLOW, DISP_E_BADPARAMCOUNT, DISP_E_PARAMNOTOPTIONAL, DISP_E_NOTACOLLECTION};
constexpr std::array<HRESULT, 5> lookup_results = {S_OK, DISP_E_UNKNOWNNAME, E_INVALIDARG, DISP_E_UNKNOWNINTERFACE,
    E_OUTOFMEMORY};

constexpr IID other_iid{0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr DISPID dispid_marker = 0x5A5A5A5A;
constexpr UINT argument_error_marker = 0xA5A5A5A5;

template <size_t size>
bool is_one_of(HRESULT result, const std::array<HRESULT, size>& results)
{
    return std::find(results.begin(), results.end(), result) != results.end();
}

// The table of the server's interface object has, or null for any other.
const MemberTable* table_of(IDispatch& object)
{
    for (const MemberTable* table : tables) {
        com::ComPtr<IUnknown> found;
        if (SUCCEEDED(object.QueryInterface(table->iid, found.put_void()))) {
            return table;
        }
    }
    return nullptr;
}

const Member* first_member(const MemberTable& table, DISPID dispid)
{
    const auto found = std::find_if(table.members.begin(), table.members.end(),
        [&](const Member& member) { return member.dispid == dispid; });
    return found == table.members.end() ? nullptr : &*found;
}

bool has_parameter(const MemberTable& table, std::u16string_view member, std::u16string_view parameter, DISPID position)
{
    return std::any_of(table.members.begin(), table.members.end(), [&](const Member& candidate) {
        return vellum::server::same_name(candidate.name, member) && position >= 0 &&
               static_cast<size_t>(position) < candidate.parameters.size() &&
               vellum::server::same_name(candidate.parameters[position].name, parameter);
    });
}

bool names_member(const MemberTable& table, std::u16string_view name, DISPID dispid)
{
    return std::any_of(table.members.begin(), table.members.end(),
        [&](const Member& member) { return member.dispid == dispid && vellum::server::same_name(member.name, name); });
}

std::u16string upper_case(std::u16string_view name)
{
    std::u16string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(),
        [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; });
    return upper;
}

// The laws of a finished name lookup; its first identifier, or
// DISPID_UNKNOWN.
DISPID checked_lookup(const MemberTable& table, const std::vector<std::u16string>& names, bool names_given,
    const std::vector<DISPID>& dispids, HRESULT result)
{
    check(is_one_of(result, lookup_results), "a name lookup gives a standard result");
    const bool filled = names_given && !names.empty() && (result == S_OK || result == DISP_E_UNKNOWNNAME);
    if (!filled) {
        check(std::all_of(dispids.begin(), dispids.end(), [](DISPID id) { return id == dispid_marker; }),
            "a lookup that finds nothing leaves the identifiers alone");
        return DISPID_UNKNOWN;
    }
    const bool all_found = std::none_of(dispids.begin(), dispids.end(), [](DISPID id) { return id == DISPID_UNKNOWN; });
    check((result == S_OK) == all_found, "a lookup succeeds exactly when it finds every name");
    check(std::none_of(dispids.begin(), dispids.end(), [](DISPID id) { return id == dispid_marker; }),
        "a lookup gives every name an identifier");
    check(dispids[0] == DISPID_UNKNOWN || names_member(table, names[0], dispids[0]),
        "a member found is a member of that name");
    for (size_t i = 1; i < names.size(); ++i) {
        check(dispids[i] == DISPID_UNKNOWN || has_parameter(table, names[0], names[i], dispids[i]),
            "a parameter found is the member's parameter at that position");
    }
    return dispids[0];
}

// The laws of a finished Invoke that had its EXCEPINFO, result and
// argument error (each null when the call was given none). A property
// get may give back a field as it was put (Selected keeps any 16 bits a
// host wrote into it), so only other calls' booleans must be -1 or 0.
void check_invoke(HRESULT result, EXCEPINFO* exception, const EXCEPINFO& exception_marker, const VARIANT* value,
    const VARIANT& value_marker, const UINT* argument_error, UINT argument_count, bool property_get)
{
    check(is_one_of(result, invoke_results), "Invoke gives a standard result");
    if (exception != nullptr && result == DISP_E_EXCEPTION) {
        check((exception->scode != 0) != (exception->wCode != 0), "an exception has a code or an scode");
        check(exception->scode == 0 || FAILED(exception->scode), "an exception's scode is a failure");
        if (exception->pfnDeferredFillIn != nullptr) {
            exception->pfnDeferredFillIn(exception);
        }
        SysStringLen(exception->bstrSource);
        SysFreeString(exception->bstrSource);
        SysFreeString(exception->bstrDescription);
        SysFreeString(exception->bstrHelpFile);
    } else if (exception != nullptr) {
        check(std::memcmp(exception, &exception_marker, sizeof(EXCEPINFO)) == 0,
            "the EXCEPINFO is touched only for DISP_E_EXCEPTION");
    }
    if (value != nullptr && FAILED(result)) {
        check(std::memcmp(value, &value_marker, sizeof(VARIANT)) == 0, "a failed call gives no result");
    }
    if (value != nullptr && SUCCEEDED(result) && std::memcmp(value, &value_marker, sizeof(VARIANT)) != 0) {
        constexpr std::array<VARTYPE, 7> result_types = {VT_R4, VT_I2, VT_BOOL, VT_UI4, VT_I4, VT_BSTR, VT_DISPATCH};
        check(std::find(result_types.begin(), result_types.end(), value->vt) != result_types.end(),
            "a result has a member's result type");
        check(value->vt != VT_BOOL || property_get || value->boolVal == VARIANT_TRUE || value->boolVal == VARIANT_FALSE,
            "a computed boolean is -1 or 0");
    }
    if (argument_error != nullptr && *argument_error != argument_error_marker) {
        check(FAILED(result) && result != DISP_E_EXCEPTION, "only an argument fault sets the argument error");
        check(*argument_error < argument_count, "the argument error is an argument's index");
    }
}

bool is_file_member(bool target_is_picture, DISPID dispid)
{
    return target_is_picture && (dispid == data_load_dispid || dispid == data_save_dispid);
}

// The objects a call on target may take as arguments. Handing one of the
// server's own objects to a member that keeps it as a canvas or as a
// host's selection makes a reference cycle, which leaks by COM's rules
// and is the client's doing: such members get only the host, and the
// picture's selection the shapes too, which it keeps by their core. The
// file members get no host: its value, a text or a number, would name a
// file of its own in the working folder, outside the scratch folder.
std::vector<IDispatch*> allowed_objects(const std::vector<com::ComPtr<IDispatch>>& targets, bool target_is_picture,
    DISPID dispid, IDispatch* host)
{
    std::vector<IDispatch*> objects;
    if (!is_file_member(target_is_picture, dispid)) {
        objects.push_back(host);
    }
    const bool keeps_it = target_is_picture ? dispid == initialize_dispid : dispid == canvas_dispid;
    if (keeps_it) {
        return objects;
    }
    const bool shapes_only = target_is_picture && dispid == selected_object_dispid;
    for (size_t i = shapes_only ? 1 : 0; i < targets.size(); ++i) {
        objects.push_back(targets[i].get());
    }
    return objects;
}

// One input's objects: a picture from the class object, a shape of each
// kind from its factories, the shapes later calls hand back, and the host.
class Session {
public:
    // The first byte: how the host behaves, and in its top bit whether the
    // picture has the host as canvas before it makes the shapes.
    Session(ByteReader& input, const ScratchFolder& scratch) : input_(input), scratch_(scratch)
    {
        host_ = com::make<HostDispatch>();
        const uint8_t start = input_.byte();
        host_->behave(start);
        auto factory = com::make<vellum::server::PictureFactory>();
        com::ComPtr<IDispatch> picture;
        check(factory->CreateInstance(nullptr, IID_IDispatch, picture.put_void()) == S_OK, "a picture is made");
        targets_.push_back(picture);
        const auto early = picture.query<_vl_Picture>();
        check((start & 0x80) == 0 || early->Initialize(host_.get()) == S_OK, "the host is a canvas");
        com::ComPtr<_vl_Circle> circle;
        com::ComPtr<_vl_Ellipse> ellipse;
        com::ComPtr<_vl_Line> line;
        com::ComPtr<_vl_Rectangle> rectangle;
        check(early->NewCircle(100, 200, 50, circle.put()) == S_OK &&
                  early->NewEllipse(0, 0, 40, 20, ellipse.put()) == S_OK &&
                  early->NewLine(-10, 5, 300, 90, line.put()) == S_OK &&
                  early->NewRectangle(30, 30, 10, 10, rectangle.put()) == S_OK,
            "the factories make shapes");
        targets_.push_back(circle.query<IDispatch>());
        targets_.push_back(ellipse.query<IDispatch>());
        targets_.push_back(line.query<IDispatch>());
        targets_.push_back(rectangle.query<IDispatch>());
    }

    void step()
    {
        switch (input_.pick(8)) {
        case 0:
            host_->behave(input_.byte());
            break;
        case 1:
            look_up(chosen_target());
            break;
        default:
            invoke(chosen_target());
            break;
        }
    }

private:
    size_t chosen_target() { return input_.pick(targets_.size()); }

    const MemberTable& table_at(size_t target) const { return *table_of(*targets_[target]); }

    std::u16string chosen_name(const MemberTable& table)
    {
        const auto& members = table.members;
        const Member& own = members[input_.pick(members.size())];
        const MemberTable& any_table = *tables[input_.pick(tables.size())];
        const Member& other = any_table.members[input_.pick(any_table.members.size())];
        switch (input_.pick(6)) {
        case 0:
        case 1:
            return std::u16string(own.name);
        case 2:
            return own.parameters.size() == 0 ? std::u16string(own.name)
                                              : std::u16string(own.parameters[input_.pick(own.parameters.size())].name);
        case 3:
            return std::u16string(other.name);
        case 4:
            return upper_case(other.name);
        default: {
            // A name is a C string: it ends at its first NUL.
            const std::u16string text = input_.text(24);
            return text.substr(0, text.find(u'\0'));
        }
        }
    }

    // GetIDsOfNames with names mostly of the target's own; its first
    // identifier.
    DISPID look_up(size_t target)
    {
        const MemberTable& table = table_at(target);
        constexpr std::array<size_t, 8> counts = {0, 1, 1, 1, 1, 2, 3, max_names};
        std::vector<std::u16string> names(counts[input_.pick(counts.size())]);
        for (auto& name : names) {
            name = chosen_name(table);
        }
        std::vector<LPOLESTR> pointers;
        for (auto& name : names) {
            pointers.push_back(name.data());
        }
        std::vector<DISPID> dispids(names.size(), dispid_marker);
        const uint8_t quirk = input_.byte();
        const bool names_given = quirk != 0xFF;
        const bool dispids_given = quirk != 0xFE;
        const HRESULT result = targets_[target]->GetIDsOfNames(quirk == 0xFD ? other_iid : IID_NULL,
            names_given ? pointers.data() : nullptr, static_cast<UINT>(names.size()), 0,
            dispids_given ? dispids.data() : nullptr);
        return checked_lookup(table, names, names_given && dispids_given && quirk != 0xFD, dispids, result);
    }

    // An identifier and, when it is a member's, that member, to shape
    // the rest of the call after it.
    struct Callee {
        DISPID dispid = DISPID_UNKNOWN;
        const Member* member = nullptr;
    };

    Callee chosen_callee(size_t target)
    {
        const MemberTable& table = table_at(target);
        const MemberTable& any_table = *tables[input_.pick(tables.size())];
        constexpr std::array<DISPID, 4> special = {DISPID_PROPERTYPUT, DISPID_VALUE, DISPID_UNKNOWN, DISPID_NEWENUM};
        const auto member_of = [&](const MemberTable& from) {
            const Member& member = from.members[input_.pick(from.members.size())];
            return Callee{member.dispid, &member};
        };
        switch (input_.pick(8)) {
        case 0:
        case 1:
        case 2:
            return member_of(table);
        case 3:
            return member_of(any_table);
        case 4:
            return {special[input_.pick(special.size())]};
        case 5:
            return {input_.number<DISPID>()};
        default: {
            const DISPID dispid = look_up(target);
            return {dispid, first_member(table, dispid)};
        }
        }
    }

    // Mostly what the member of that identifier is; any 16 bits at times.
    WORD chosen_flags(const Member* member)
    {
        constexpr std::array<WORD, 6> flags = {DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT,
            DISPATCH_PROPERTYPUTREF, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
            DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF};
        const size_t choice = input_.pick(flags.size() + 3);
        if (choice < flags.size()) {
            return flags[choice];
        }
        if (choice == flags.size() && member != nullptr) {
            return static_cast<WORD>(member->kind);
        }
        return input_.number<WORD>();
    }

    size_t chosen_argument_count(const Member* member)
    {
        const size_t choice = input_.pick(4);
        if (choice < 2) {
            return member == nullptr ? 0 : member->parameters.size();
        }
        return input_.pick(choice == 2 ? 5 : max_arguments + 1);
    }

    // The conventional ones (DISPID_PROPERTYPUT for a put, none for the
    // rest), parameter positions, any identifiers, or more than there are
    // arguments.
    std::vector<DISPID> chosen_named_arguments(WORD flags, size_t argument_count)
    {
        const bool is_put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
        std::vector<DISPID> named;
        switch (input_.pick(8)) {
        case 4:
            named.resize(input_.pick(argument_count + 1));
            std::generate(named.begin(), named.end(),
                [&] { return static_cast<DISPID>(input_.pick(argument_count + 1)); });
            break;
        case 5:
            named.resize(input_.pick(argument_count + 1));
            std::generate(named.begin(), named.end(), [&] { return input_.number<DISPID>(); });
            break;
        case 6:
            named.assign(argument_count + 1 + input_.pick(2), DISPID_PROPERTYPUT);
            break;
        case 7:
            break;
        default:
            if (is_put && argument_count > 0) {
                named.push_back(DISPID_PROPERTYPUT);
            }
            break;
        }
        return named;
    }

    void invoke(size_t target)
    {
        const bool is_picture = &table_at(target) == &vellum::server::picture_members;
        const auto [dispid, member] = chosen_callee(target);
        const WORD flags = chosen_flags(member);
        const size_t argument_count = chosen_argument_count(member);
        std::vector<DISPID> named = chosen_named_arguments(flags, argument_count);

        const std::vector<IDispatch*> objects = allowed_objects(targets_, is_picture, dispid, host_.get());
        const bool names_files = is_file_member(is_picture, dispid);
        ArgumentList arguments;
        arguments.make(input_, argument_count, ArgumentRules{objects, names_files ? &scratch_ : nullptr});

        DISPPARAMS parameters{arguments.data(), named.data(), arguments.size(), static_cast<UINT>(named.size())};
        const uint8_t quirk = input_.byte();
        if (quirk == 0xFF && parameters.cArgs > 0) {
            parameters.rgvarg = nullptr;
        } else if (quirk == 0xFE && parameters.cNamedArgs > 0) {
            parameters.rgdispidNamedArgs = nullptr;
        }
        const std::vector<VARIANT> arguments_before(arguments.data(), arguments.data() + arguments.size());

        EXCEPINFO exception_marker;
        std::memset(&exception_marker, 0xA5, sizeof exception_marker);
        EXCEPINFO exception = exception_marker;
        VARIANT value_marker;
        std::memset(&value_marker, 0, sizeof value_marker);
        value_marker.vt = VT_ERROR;
        value_marker.scode = static_cast<SCODE>(0x8BADF00D);
        VARIANT value = value_marker;
        UINT argument_error = argument_error_marker;

        const HRESULT result = targets_[target]->Invoke(dispid, quirk == 0xFD ? other_iid : IID_NULL, 0, flags,
            quirk == 0xFC ? nullptr : &parameters, quirk == 0xFB ? nullptr : &value,
            quirk == 0xFA ? nullptr : &exception, quirk == 0xF9 ? nullptr : &argument_error);

        check_invoke(result, quirk == 0xFA ? nullptr : &exception, exception_marker, quirk == 0xFB ? nullptr : &value,
            value_marker, quirk == 0xF9 ? nullptr : &argument_error, arguments.size(),
            (flags & DISPATCH_PROPERTYGET) != 0);
        check(arguments.size() == 0 ||
                  std::memcmp(arguments_before.data(), arguments.data(), arguments.size() * sizeof(VARIANT)) == 0,
            "Invoke leaves its arguments as they were");
        if (SUCCEEDED(result) && std::memcmp(&value, &value_marker, sizeof value) != 0) {
            if (value.vt == VT_DISPATCH) {
                keep(value.pdispVal);
            }
            VariantClear(&value);
        }
    }

    // A shape a call handed back becomes a target of later calls.
    void keep(IDispatch* object)
    {
        if (object != nullptr && targets_.size() < max_targets && table_of(*object) != nullptr) {
            targets_.emplace_back(object);
        }
    }

    ByteReader& input_;
    const ScratchFolder& scratch_;
    com::ComPtr<HostDispatch> host_;
    // The picture first.
    std::vector<com::ComPtr<IDispatch>> targets_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ScratchFolder scratch("fuzz");
    scratch.clear();
    const int64_t live_before = com::live_object_count();
    {
        ByteReader input(data, size);
        Session session(input, scratch);
        for (size_t step = 0; step < max_steps && !input.empty(); ++step) {
            session.step();
        }
    }
    // A call without an EXCEPINFO leaves its error information behind.
    SetErrorInfo(0, nullptr);
    vellum::taken_error_log();
    check(com::live_object_count() == live_before, "once everything is released no object is left alive");
    return 0;
}
