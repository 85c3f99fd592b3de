#include "vellum/shapes/shape_blocks.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "vellum/shapes/circle.h"
#include "vellum/shapes/line.h"
#include "vellum/shapes/rectangle.h"

namespace vellum::testing {
namespace {

// Counts the destructions of its kind, so that each one's lifetime shows.
struct Counted {
    // Shared by all Counted objects and not reset on its own, so a test sets it to 0 before
    // counting.
    static inline int destroyed = 0;
    ~Counted() { ++destroyed; }
    int value = 7;
};

// Distances are taken between integers because subtracting pointers to separate objects is
// undefined.
std::uintptr_t address_of(const void* object) { return reinterpret_cast<std::uintptr_t>(object); }

TEST(ShapeBlocksTest, ShapesMadeInARowLieSideBySideInThatOrder)
{
    ShapeBlocks blocks;
    std::vector<std::shared_ptr<vl_Circle>> circles;
    for (int i = 0; i < 2000; ++i) {
        circles.push_back(blocks.made<vl_Circle>());
    }
    // The first pair sets the distance that the others are held to: more than the shape's own
    // size, but by less than 64 bytes.
    const std::uintptr_t step = address_of(circles[1].get()) - address_of(circles[0].get());
    EXPECT_GT(step, sizeof(vl_Circle));
    EXPECT_LT(step, sizeof(vl_Circle) + 64);
    // Only where a block is full does the next shape lie elsewhere.
    int jumps = 0;
    for (size_t i = 1; i < circles.size(); ++i) {
        // Adds 1 for each pair at another distance. If the next block lies lower in memory the
        // unsigned subtraction wraps, which still differs from step.
        jumps += address_of(circles[i].get()) - address_of(circles[i - 1].get()) != step;
    }
    // At most 19 jumps split the 2000 shapes into at most 20 runs, so a run averages 100 shapes or
    // more.
    EXPECT_LT(jumps, 2000 / 100);
}

TEST(ShapeBlocksTest, EveryShapeEndsWithItsOwnLastReference)
{
    Counted::destroyed = 0;
    std::shared_ptr<Counted> first;
    std::shared_ptr<Counted> middle;
    std::shared_ptr<Counted> last;
    {
        ShapeBlocks blocks;
        first = blocks.made<Counted>();
        middle = blocks.made<Counted>();
        last = blocks.made<Counted>();
    }
    EXPECT_EQ(Counted::destroyed, 0) << "the blocks going ends no shape";
    const std::weak_ptr<Counted> watched = middle;
    // The middle shape goes first, while its neighbours from the same blocks stay in use and must
    // keep their values.
    middle.reset();
    EXPECT_EQ(Counted::destroyed, 1);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(first->value, 7);
    EXPECT_EQ(last->value, 7);
    first.reset();
    EXPECT_EQ(Counted::destroyed, 2);
    EXPECT_EQ(last->value, 7);
    last.reset();
    EXPECT_EQ(Counted::destroyed, 3);
}

// Thousands of shapes of mixed kinds and sizes across many blocks: each
// keeps its own fields, and they go in any order (AddressSanitizer sees a
// use of a gone shape, and LeakSanitizer a block left behind).
TEST(ShapeBlocksTest, MixedShapesAcrossManyBlocksKeepTheirFieldsAndGoInAnyOrder)
{
    std::vector<std::shared_ptr<vl_Shape>> shapes;
    {
        ShapeBlocks blocks;
        for (int i = 0; i < 10000; ++i) {
            std::shared_ptr<vl_Shape> shape;
            switch (i % 3) {
            case 0:
                shape = blocks.made<vl_Circle>();
                break;
            case 1:
                shape = blocks.made<vl_Line>();
                break;
            default:
                shape = blocks.made<vl_Rectangle>();
                break;
            }
            shape->ForeColor = i + 1;
            shapes.push_back(std::move(shape));
        }
        ShapeBlocks moved = std::move(blocks);
        shapes.push_back(moved.made<vl_Circle>());
        // This shape has index 10000, so 10001 fits the index + 1 rule that the loop below checks,
        // and shows that the moved-to object goes on making shapes.
        shapes.back()->ForeColor = 10001;
    }
    for (size_t i = 0; i < shapes.size(); ++i) {
        ASSERT_EQ(shapes[i]->ForeColor, static_cast<int32_t>(i + 1));
        ASSERT_EQ(shapes[i]->DrawWidth, 1);
    }
    EXPECT_EQ(shapes[0]->Serialization(), u"Circle(ForeColor(1))");
    EXPECT_EQ(shapes[1]->Serialization(), u"Line(ForeColor(2))");
    EXPECT_EQ(shapes[2]->Serialization(), u"Rectangle(ForeColor(3))");
    std::mt19937 random(5);
    std::shuffle(shapes.begin(), shapes.end(), random);
    // This second reference must keep its shape alive when clear drops all the others.
    const std::shared_ptr<vl_Shape> kept = shapes.front();
    const int32_t kept_colour = kept->ForeColor;
    shapes.clear();
    EXPECT_EQ(kept->ForeColor, kept_colour);
}

// Pieces for objects that end themselves, between shapes of the same
// blocks: each keeps its bytes, none overlaps another, and they go back in
// any order after their ShapeBlocks, with a shape kept to the end
// (AddressSanitizer sees a use of memory given back, LeakSanitizer a block
// left behind).
TEST(ShapeBlocksTest, PiecesKeepTheirBytesAndGoBackInAnyOrderAfterTheirBlocks)
{
    struct Piece {
        unsigned char* memory;
        std::size_t size;
        unsigned char fill;
    };
    std::vector<Piece> pieces;
    std::shared_ptr<vl_Circle> kept;
    {
        ShapeBlocks blocks;
        for (int i = 0; i < 3000; ++i) {
            const std::size_t size = 44 + 4 * static_cast<std::size_t>(i % 5);
            auto* const memory = static_cast<unsigned char*>(blocks.piece(size));
            ASSERT_EQ(address_of(memory) % 8, 0U) << "piece " << i;
            const auto fill = static_cast<unsigned char>(i);
            std::fill_n(memory, size, fill);
            pieces.push_back({memory, size, fill});
            if (i == 1500) {
                kept = blocks.made<vl_Circle>();
            }
        }
    }
    std::vector<Piece> by_address = pieces;
    std::sort(by_address.begin(), by_address.end(),
        [](const Piece& a, const Piece& b) { return address_of(a.memory) < address_of(b.memory); });
    for (size_t i = 1; i < by_address.size(); ++i) {
        ASSERT_LE(address_of(by_address[i - 1].memory) + by_address[i - 1].size, address_of(by_address[i].memory));
    }
    std::mt19937 random(3);
    std::shuffle(pieces.begin(), pieces.end(), random);
    for (const Piece& piece : pieces) {
        ASSERT_TRUE(std::all_of(piece.memory, piece.memory + piece.size,
            [&](unsigned char byte) { return byte == piece.fill; }));
        ShapeBlocks::piece_given_back(piece.memory, piece.size);
    }
    EXPECT_EQ(kept->Serialization(), u"Circle()");
}

} // namespace
} // namespace vellum::testing
