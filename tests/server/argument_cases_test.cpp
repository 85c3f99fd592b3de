// The values of argument_cases.txt, each as the VARIANT a script passes
// for it (a number as VT_R8, a text as VT_BSTR, a missing argument as
// DISP_E_PARAMNOTFOUND), through Invoke: the outcome the file gives, the
// same one the web package's tests expect of its JavaScript API.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/server/server_client.h"
#include "vellum/server/interfaces.h"
#include "vellum/server/named_dispatch.h"
#include "vellum/tokens/error.h"

namespace vellum::testing {

namespace {

// Cuts each line of a case file at its tabs into object, access, member, arguments and expected
// outcome, and plays it through Invoke. The written arguments become variants, and the outcome is
// turned back into text, either an error line or a shape's record, to compare with the last field.
// The helpers and the checks share the fixture's picture_: object_named makes shapes from it, and
// the loop replaces it after each case. Empty fields are kept when splitting, so a line must have
// exactly five.
std::vector<std::string> split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Each byte becomes one code unit, which suits ASCII text only; narrow goes the other way under
// the same rule.
std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

com::Variant argument_of(const std::string& written)
{
    if (written.starts_with("number:")) {
        // Skips the seven characters of "number:". For "number:2.5" strtod reads "2.5".
        return com::Variant(std::strtod(written.c_str() + 7, nullptr));
    }
    if (written.starts_with("text:")) {
        return com::Variant(std::u16string_view(wide(written.substr(5))));
    }
    com::Variant value;
    if (written == "true" || written == "false") {
        return com::Variant(written == "true");
    }
    if (written == "null") {
        value.put()->vt = VT_NULL;
    } else {
        // Any word not handled above ends here. One other than "missing" is reported, yet the case
        // still runs with a missing argument.
        EXPECT_EQ(written, "missing") << "an argument of the case file";
        value.put()->vt = VT_ERROR;
        value.get()->scode = DISP_E_PARAMNOTFOUND;
    }
    return value;
}

std::string narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

std::string record_of(IDispatch& object)
{
    const com::Variant record = get(object, u"Serialization");
    return narrow(std::u16string_view(record.value().bstrVal));
}

// What a failure of Invoke says as a client's error: its result in hex and
// its description.
std::string failure_text(const CallResult& outcome)
{
    try {
        // Expected to throw for a failed result; the Error caught supplies the number and the
        // description of the text.
        server::throw_failure(outcome.result);
    } catch (const Error& error) {
        char result[16];
        // "0x" and eight digits take ten characters and a closing null, which fits into the
        // sixteen.
        std::snprintf(result, sizeof result, "0x%08X", static_cast<unsigned>(error.number()));
        return "error " + std::string(result) + " " + narrow(error.description());
    }
    // Reached when nothing was thrown, so the text is then empty.
    return {};
}

class ArgumentCasesTest : public PictureTest {
protected:
    com::ComPtr<IDispatch> object_named(const std::string& name)
    {
        if (name == "Picture") {
            return picture_;
        }
        if (name == "ShapeList") {
            // The list is another interface of the same picture, so both names work on one object.
            return com::ComPtr<IDispatch>(picture_.query<_vl_ShapeList>().get());
        }
        if (name == "Circle") {
            return object_of(call(*picture_, u"NewCircle", singles({1, 2, 3})));
        }
        const std::u16string factory = u"New" + wide(name);
        // The other kinds take four numbers where a circle takes three: "Line" calls NewLine with
        // 1, 2, 3 and 4.
        return object_of(call(*picture_, factory, singles({1, 2, 3, 4})));
    }
};

TEST_F(ArgumentCasesTest, EachValueHasTheOutcomeBothFacesExpect)
{
    std::ifstream file(VELLUM_SOURCE_DIR "/tests/server/argument_cases.txt");
    ASSERT_TRUE(file) << "the case file is there";
    std::string line;
    int cases = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        SCOPED_TRACE(line);
        const std::vector<std::string> fields = split(line, "\t");
        ASSERT_EQ(fields.size(), 5u);
        // The names are references to the entries of fields, which lives to the end of the loop
        // body.
        const auto& [object_name, access, member, written_arguments, expected] =
            std::tie(fields[0], fields[1], fields[2], fields[3], fields[4]);
        const com::ComPtr<IDispatch> object = object_named(object_name);
        const bool on_picture = object_name == "Picture" || object_name == "ShapeList";
        // A picture or list has no record to compare here. For a shape it is taken before the
        // call, to show later that a refused value changed nothing.
        const std::string before = on_picture ? std::string() : record_of(*object);
        std::vector<com::Variant> arguments;
        for (const std::string& written : split(written_arguments, " | ")) {
            arguments.push_back(argument_of(written));
        }
        // Anything but "put" in the access field is called as a method.
        CallResult outcome = invoked(*object, wide(member), access == "put" ? DISPATCH_PROPERTYPUT : DISPATCH_METHOD,
            std::move(arguments));
        if (expected.starts_with("error ")) {
            EXPECT_EQ(failure_text(outcome), expected);
            if (on_picture) {
                // Works as a check only for these objects: making a shape for the case has already
                // altered the picture.
                EXPECT_EQ(call(*picture_, u"IsDirty").value().boolVal, VARIANT_FALSE) << "no shape was made";
            } else {
                EXPECT_EQ(record_of(*object), before) << "the object is as it was";
            }
        } else {
            ASSERT_EQ(outcome.result, S_OK) << failure_text(outcome);
            // On a picture the call's result is the new shape whose record counts; on a shape it
            // is the shape itself.
            EXPECT_EQ(record_of(on_picture ? *object_of(outcome.value) : *object), expected);
        }
        ++cases;
        // Each case's object is its own: the picture starts empty again.
        picture_ = new_picture();
    }
    // A file of comments and empty lines alone would otherwise pass without testing anything.
    EXPECT_GT(cases, 0) << "the file holds cases";
}

} // namespace

} // namespace vellum::testing
