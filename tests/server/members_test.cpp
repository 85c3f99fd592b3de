// Every member of every interface, by name and by identifier, as the
// published tables list them.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "tests/server/recording_dispatch.h"
#include "tests/server/server_client.h"

namespace vellum::testing {

namespace {

// The values are the flags that Invoke takes, so a row's kind can be passed on as it is or
// combined with another. The underscores keep the names apart from the client helpers get and put,
// which this file also calls.
enum Kind : WORD {
    method = DISPATCH_METHOD,
    get_ = DISPATCH_PROPERTYGET,
    put_ = DISPATCH_PROPERTYPUT,
    putref_ = DISPATCH_PROPERTYPUTREF
};

// Parameter codes: f single, i 16-bit integer, b boolean, c colour,
// l 32-bit integer, s text, o object.
struct Row {
    // A property that can be read and written has two rows with the same name and identifier, told
    // apart by their kind.
    const char16_t* name;
    DISPID dispid;
    Kind kind;
    // One code for each argument, in the order the member takes them; an empty string means no
    // arguments.
    const char* parameters;
    // The exact type the call must return, with VT_EMPTY for members that give no value.
    VARTYPE result;
    // The member's own failure with these arguments (DISP_E_EXCEPTION).
    bool fails = false;
};

// check_members runs the rows from top to bottom on one picture, so their order matters. DataLoad
// needs the file that the test wrote, and putref SelectedObject makes the sample object, the
// canvas, the selection. That is why the three later members that act on the selection are marked
// as failing.
const Row picture_rows[] = {
    {u"DataLoad", 0x60030003, method, "ss", VT_EMPTY},
    {u"DataSave", 0x60030004, method, "ss", VT_EMPTY},
    {u"FileName", 0x68030002, get_, "", VT_BSTR},
    {u"FileTitle", 0x68030001, get_, "", VT_BSTR},
    {u"Initialize", 0x60030005, method, "o", VT_EMPTY},
    {u"IsDirty", 0x60030006, method, "", VT_BOOL},
    {u"NewCircle", 0x60030007, method, "fff", VT_DISPATCH},
    {u"NewEllipse", 0x60030008, method, "ffff", VT_DISPATCH},
    {u"NewRectangle", 0x60030009, method, "ffff", VT_DISPATCH},
    {u"NewLine", 0x6003000A, method, "ffff", VT_DISPATCH},
    {u"ObjectAt", 0x6003000B, method, "ff", VT_DISPATCH},
    {u"SelectedObject", 0x68030000, putref_, "o", VT_EMPTY},
    {u"SelectedObject", 0x68030000, get_, "", VT_DISPATCH},
    // The selection is the host's own object, not in the list.
    {u"SelectedObjectToBottom", 0x6003000C, method, "", VT_EMPTY, true},
    {u"SelectedObjectToTop", 0x6003000D, method, "", VT_EMPTY, true},
    {u"SetDirty", 0x6003000E, method, "", VT_EMPTY},
    {u"Redraw", 0x6003000F, method, "", VT_EMPTY},
    {u"RemoveSelectedObject", 0x60030010, method, "", VT_EMPTY, true},
};

// The six attributes take consecutive identifiers from first. With 0x40030004, as for the circle,
// DrawWidth is 0x40030004 and Selected is 0x40030009. Colours are put with code c but read back as
// VT_I4.
#define SHAPE_ATTRIBUTE_ROWS(first)                                                                                    \
    {u"DrawWidth", first, get_, "", VT_I2}, {u"DrawWidth", first, put_, "i", VT_EMPTY},                                \
        {u"ForeColor", first + 1, get_, "", VT_I4}, {u"ForeColor", first + 1, put_, "c", VT_EMPTY},                    \
        {u"FillColor", first + 2, get_, "", VT_I4}, {u"FillColor", first + 2, put_, "c", VT_EMPTY},                    \
        {u"FillStyle", first + 3, get_, "", VT_I4}, {u"FillStyle", first + 3, put_, "l", VT_EMPTY},                    \
        {u"DrawStyle", first + 4, get_, "", VT_I4}, {u"DrawStyle", first + 4, put_, "l", VT_EMPTY},                    \
        {u"Selected", first + 5, get_, "", VT_BOOL},                                                                   \
    {                                                                                                                  \
        u"Selected", first + 5, put_, "b", VT_EMPTY                                                                    \
    }

#define CANVAS_ROWS                                                                                                    \
    {u"Canvas", 0x40030000, get_, "", VT_DISPATCH}, { u"Canvas", 0x40030000, putref_, "o", VT_EMPTY }
// The getter and the setter are separate macros because the tables list them in different orders,
// in places with other members between them.
#define SERIALIZATION_GET                                                                                              \
    {                                                                                                                  \
        u"Serialization", 0x68030000, get_, "", VT_BSTR                                                                \
    }
#define SERIALIZATION_PUT                                                                                              \
    {                                                                                                                  \
        u"Serialization", 0x68030000, put_, "s", VT_EMPTY                                                              \
    }
#define SINGLE_ROWS(name, dispid)                                                                                      \
    {name, dispid, get_, "", VT_R4}, { name, dispid, put_, "f", VT_EMPTY }

// Three singles take the identifiers 1 to 3 after the canvas, so the shared attributes start at 4
// here and at 5 in the other shapes.
const Row circle_rows[] = {
    CANVAS_ROWS,
    SINGLE_ROWS(u"X0", 0x40030001),
    SINGLE_ROWS(u"Y0", 0x40030002),
    SINGLE_ROWS(u"Radius", 0x40030003),
    SHAPE_ATTRIBUTE_ROWS(0x40030004),
    {u"Draw", 0x60030001, method, "", VT_EMPTY},
    SERIALIZATION_PUT,
    SERIALIZATION_GET,
    {u"IsAt", 0x60030002, method, "ff", VT_BOOL},
};

// The attributes start at 5 as for the line, though no members are listed for 1 to 4. Draw and
// IsAt are numbered differently than in the other tables, so an identifier learned from one kind
// of shape must not be used on another.
const Row ellipse_rows[] = {
    CANVAS_ROWS,
    SHAPE_ATTRIBUTE_ROWS(0x40030005),
    {u"SetCoordinates", 0x60030001, method, "ffff", VT_EMPTY},
    SERIALIZATION_PUT,
    {u"Draw", 0x60030002, method, "", VT_EMPTY},
    SERIALIZATION_GET,
    {u"IsAt", 0x60030003, method, "ff", VT_BOOL},
};

const Row line_rows[] = {
    CANVAS_ROWS,
    SINGLE_ROWS(u"X1", 0x40030001),
    SINGLE_ROWS(u"Y1", 0x40030002),
    SINGLE_ROWS(u"X2", 0x40030003),
    SINGLE_ROWS(u"Y2", 0x40030004),
    SHAPE_ATTRIBUTE_ROWS(0x40030005),
    SERIALIZATION_GET,
    SERIALIZATION_PUT,
    {u"Draw", 0x60030001, method, "", VT_EMPTY},
    {u"IsAt", 0x60030002, method, "ff", VT_BOOL},
};

const Row rectangle_rows[] = {
    CANVAS_ROWS,
    SHAPE_ATTRIBUTE_ROWS(0x40030005),
    SERIALIZATION_PUT,
    {u"Draw", 0x60030001, method, "", VT_EMPTY},
    SERIALIZATION_GET,
    {u"IsAt", 0x60030002, method, "ff", VT_BOOL},
    {u"SetCoordinates", 0x60030003, method, "ffff", VT_EMPTY},
};

// Only ASCII letters change, which is enough for the member names. The test for 128 also keeps the
// argument within the range that std::toupper and std::tolower accept.
std::u16string changed_case(std::u16string name, bool upper)
{
    for (char16_t& c : name) {
        c = c < 128 ? static_cast<char16_t>(upper ? std::toupper(c) : std::tolower(c)) : c;
    }
    return name;
}

std::string narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// A value for each parameter code.
struct Samples {
    // One text serves every s parameter, so DataLoad and DataSave get the same string as file name
    // and as title.
    std::u16string text;
    IDispatch* object;

    com::Variant operator()(char code) const
    {
        switch (code) {
        case 'f':
            return com::Variant(2.5f);
        case 'i':
            return com::Variant(int16_t{3});
        case 'b':
            return com::Variant(true);
        case 'c':
            return com::Variant(int32_t{0x0000FF});
        case 'l':
            return com::Variant(int32_t{7});
        case 's':
            return com::Variant(std::u16string_view(text));
        // Code o ends here, and so would a code that is missing above: a new one needs its own
        // case or it would pass the object.
        default:
            return com::Variant(object);
        }
    }
};

// Brings both sides of a comparison to text, so that a value put and the value read back can be
// compared without a case for each type.
com::Variant as_text(const com::Variant& value)
{
    com::Variant text;
    VariantChangeType(text.put(), &value.value(), 0, VT_BSTR);
    return text;
}

// Each name is found, in any case, with its identifier; each member called
// by its identifier answers as its kind does; each put is read back by name.
void check_members(IDispatch& object, std::span<const Row> rows, const Samples& samples)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(narrow(row.name) + " kind " + std::to_string(row.kind));
        // The name is looked up as listed, then in lower and in upper case, so IsAt must also be
        // found as isat and ISAT.
        EXPECT_EQ(dispid_of(object, row.name), row.dispid);
        EXPECT_EQ(dispid_of(object, changed_case(row.name, false)), row.dispid);
        EXPECT_EQ(dispid_of(object, changed_case(row.name, true)), row.dispid);

        std::vector<com::Variant> arguments;
        for (const char* code = row.parameters; *code != '\0'; ++code) {
            arguments.push_back(samples(*code));
        }
        // Text is left out because Serialization does not read back what was put: the setter takes
        // a partial record such as "Radius(5)", and the getter gives the shape's own.
        const bool is_value_put = row.kind == put_ && row.parameters[0] != 's';
        // Has to be worked out before the call, which moves the arguments away.
        const com::Variant expected = is_value_put ? as_text(arguments[0]) : com::Variant();
        // Reads are sent as method and property get together, 1 | 2 = 3, as clients do that cannot
        // tell a property from a method without arguments. Other kinds go with their own flag
        // alone.
        const CallResult outcome =
            invoked(object, row.dispid, row.kind == get_ ? (method | get_) : row.kind, std::move(arguments));
        // A row that fails has no value to check, and its failure is the expected outcome, so the
        // remaining checks are skipped.
        if (row.fails) {
            EXPECT_EQ(outcome.result, DISP_E_EXCEPTION);
            continue;
        }
        ASSERT_EQ(outcome.result, S_OK) << narrow(outcome.description);
        EXPECT_EQ(outcome.value.type(), row.result);
        if (is_value_put) {
            const com::Variant read_back = as_text(get(object, row.name));
            EXPECT_EQ(read_back.value().bstrVal == nullptr ? u"" : std::u16string(read_back.value().bstrVal),
                std::u16string(expected.value().bstrVal));
        }
        if (row.kind == putref_) {
            // Objects are compared by identity, since their text would say nothing about which one
            // came back.
            EXPECT_TRUE(same_object(object_of(get(object, row.name)).get(), samples.object));
        }
    }
}

class MembersTest : public PictureTest {
protected:
    void SetUp() override
    {
        // The base part runs first because it sets up the picture that is then given a canvas.
        PictureTest::SetUp();
        initialize_with_canvas();
    }

    com::ComPtr<IDispatch> new_shape(const std::u16string& factory, int coordinates)
    {
        std::vector<com::Variant> arguments;
        for (int i = 0; i < coordinates; ++i) {
            // The coordinates are 10, 20, 30 and 40, as many as the factory takes. A circle thus
            // gets centre (10, 20) and radius 30, and a line runs from (10, 20) to (30, 40).
            arguments.emplace_back(10.0f * static_cast<float>(i + 1));
        }
        return object_of(call(*picture_, factory, std::move(arguments)));
    }

    // The same record goes to every kind of shape, so even a line has to accept the put of
    // "Radius(5)" without failing.
    Samples shape_samples() const { return Samples{u"Radius(5)", canvas_.get()}; }
};

TEST_F(MembersTest, PictureMembersAnswerByNameAndById)
{
    const std::string file = registry_.folder() + "/members.vl";
    // Written before the rows run, because DataLoad is the first of them. DataSave then writes to
    // the same path.
    std::ofstream(file, std::ios::binary) << "Circle(X0(1))\r\n";
    check_members(*picture_, picture_rows, Samples{std::u16string(file.begin(), file.end()), canvas_.get()});
}

TEST_F(MembersTest, ShapeMembersAnswerByNameAndById)
{
    const struct {
        const char16_t* factory;
        int coordinates;
        std::span<const Row> rows;
    } kinds[] = {
        {u"NewCircle", 3, circle_rows},
        {u"NewEllipse", 4, ellipse_rows},
        {u"NewLine", 4, line_rows},
        {u"NewRectangle", 4, rectangle_rows},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(narrow(kind.factory));
        // Each table gets a new shape, so values put by one table cannot answer for another.
        const auto shape = new_shape(kind.factory, kind.coordinates);
        ASSERT_TRUE(shape);
        check_members(*shape, kind.rows, shape_samples());
    }
}

TEST_F(MembersTest, LineCornersAreNotNamesOfBoxShapes)
{
    const auto line = new_shape(u"NewLine", 4);
    const auto rectangle = new_shape(u"NewRectangle", 4);
    const auto ellipse = new_shape(u"NewEllipse", 4);
    for (const char16_t* name : {u"X1", u"Y1", u"X2", u"Y2"}) {
        SCOPED_TRACE(narrow(name));
        // The line shows that these names are known at all; without it, a misspelt name would pass
        // the two checks below.
        EXPECT_NE(dispid_of(*line, name), DISPID_UNKNOWN);
        EXPECT_EQ(dispid_of(*rectangle, name), DISPID_UNKNOWN);
        EXPECT_EQ(dispid_of(*ellipse, name), DISPID_UNKNOWN);
    }
}

TEST_F(MembersTest, ShapeFromObjectAtAnswersTheSharedMembersByName)
{
    const struct {
        const char16_t* factory;
        int coordinates;
    } kinds[] = {{u"NewCircle", 3}, {u"NewEllipse", 4}, {u"NewLine", 4}, {u"NewRectangle", 4}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(narrow(kind.factory));
        const auto made = new_shape(kind.factory, kind.coordinates);
        // Shapes from earlier rounds stay in the picture, and (10, 20) is the first coordinate
        // pair of every one of them. Finding the shape just made therefore also shows that the
        // newest one is met first.
        const auto found = object_of(call(*picture_, u"ObjectAt", singles({10, 20})));
        ASSERT_TRUE(found);
        EXPECT_TRUE(same_object(found.get(), made.get()));
        call(*found, u"Draw");
        EXPECT_EQ(call(*found, u"IsAt", singles({10, 20})).value().boolVal, VARIANT_TRUE);
        put(*found, u"Selected", com::Variant(true));
        EXPECT_EQ(get(*found, u"Selected").value().boolVal, VARIANT_TRUE);
        // The test never sets a canvas on the shape, so this one must have come from the picture
        // that made it.
        EXPECT_TRUE(same_object(object_of(get(*found, u"Canvas")).get(), canvas_.get()));
        EXPECT_EQ(get(*found, u"Serialization").type(), VT_BSTR);
    }
}

} // namespace

} // namespace vellum::testing
