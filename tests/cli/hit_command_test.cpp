/*
 * Runs vellum hit on a box partly covered by a circle and checks which record it prints. Status 0
 * means that a shape was hit, 1 that none was, and 2 that the load failed; a load message alone
 * leaves the status at 0.
 */
#include <gtest/gtest.h>

#include "tests/cli/cli_run.h"

namespace vellum::testing {
namespace {

// These records serve as input and as expected output, so they must be spelled just as the command
// prints a shape.
constexpr const char* box = "Rectangle(X1(150)Y1(150)X2(1500)Y2(1500))";
constexpr const char* circle = "Circle(X0(1500)Y0(1500)Radius(600))";

TEST(HitCommandTest, PrintsTheTopmostShapeAtThePoint)
{
    // The circle comes later and so lies on top. Point (1400, 1400) is in the box, which ends at
    // 1500, and about 141 units from the circle's centre, within its radius of 600. Point (300,
    // 300) is about 1697 units from that centre, so only the box holds it.
    const std::string box_below_circle = std::string(box) + "\r\n" + circle + "\r\n";
    const struct Case {
        const char* name;
        std::string bytes;
        const char* x;
        const char* y;
        CommandResult expected;
    } cases[] = {
        {"in both: the top one", box_below_circle, "1400", "1400", {0, std::string(circle) + "\n", ""}},
        {"in the lower one only", box_below_circle, "300", "300", {0, std::string(box) + "\n", ""}},
        {"in none", box_below_circle, "3000", "300", {1, "", ""}},
        {"negative coordinates", box_below_circle, "-5", "-5.5", {1, "", ""}},
        {"with load messages", std::string("Triangle()") + box, "300", "300",
            {0, std::string(box) + "\n", "Unknown object type 'Triangle'\n"}},
        {"failed load", ")", "300", "300",
            {2, "", "vellum: Error processing text: Invalid procedure call or argument\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = written_file("picture.vlp", c.bytes);
        EXPECT_EQ(vellum_run({"hit", file.string(), c.x, c.y}), c.expected);
    }
}

} // namespace
} // namespace vellum::testing
