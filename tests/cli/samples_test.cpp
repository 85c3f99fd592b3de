/*
 * Holds the sample pictures in the examples folder to three demands: the generator command writes
 * the same contents again, loading and saving through vl_Picture changes nothing, and sampler.vlp
 * covers the whole expected range of shapes and styles. The first two tests write to folders of
 * their own and compare contents, so the examples themselves are only read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/canvas/canvas_calls.h"
#include "tests/cli/cli_run.h"
#include "vellum/cli/picture_loading.h"
#include "vellum/conversions/text.h"
#include "vellum/document/picture.h"

namespace vellum::testing {
namespace {

const std::filesystem::path examples = EXAMPLES_FOLDER;

TEST(SamplesTest, CommittedSamplesAreWhatTheGeneratorWrites)
{
    const auto folder = output_path("samples");
    std::filesystem::create_directories(folder);
    // An ASSERT, because after a failed run the loop would compare files that are absent or left
    // from an earlier run.
    ASSERT_EQ(process_run(MAKE_SAMPLES_COMMAND, {folder.string()}), (CommandResult{0, "", ""}));
    for (const char* name : {"sampler.vlp", "house.vlp"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(contents_of(examples / name), contents_of(folder / name));
    }
}

TEST(SamplesTest, CommittedPicturesLoadAndSaveByteForByte)
{
    const auto folder = output_path("saved-samples");
    std::filesystem::create_directories(folder);
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(examples)) {
        if (entry.path().extension() != ".vlp") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        ++pictures;
        vl_Picture picture;
        picture.DataLoad(utf16_from_utf8(entry.path().string()), u"");
        const auto saved = folder / entry.path().filename();
        picture.DataSave(utf16_from_utf8(saved.string()), u"");
        EXPECT_EQ(contents_of(saved), contents_of(entry.path()));
    }
    // Without this, a folder with no .vlp files would pass, as the loop would check nothing.
    EXPECT_GE(pictures, 2);
}

TEST(SamplesTest, SamplerHoldsEveryKindAndStyleAndLoadsCleanly)
{
    vl_Picture picture;
    EXPECT_EQ(cli::load_picture(picture, examples / "sampler.vlp"), u"");
    std::set<std::u16string> kinds;
    std::set<int32_t> fill_styles;
    std::set<int32_t> draw_styles;
    for (const auto& shape : picture.shapes()) {
        const std::u16string record = shape->Serialization();
        // The kind is the text before the first parenthesis: "Circle(X0(1))" gives "Circle".
        kinds.insert(record.substr(0, record.find(u'(')));
        fill_styles.insert(shape->FillStyle);
        draw_styles.insert(shape->DrawStyle);
    }
    // Whole sets are compared, so an unexpected kind or style fails as surely as an absent one,
    // while repeats don't matter.
    EXPECT_EQ(kinds, (std::set<std::u16string>{u"Circle", u"Ellipse", u"Line", u"Rectangle"}));
    EXPECT_EQ(fill_styles, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(draw_styles, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6}));
}

} // namespace
} // namespace vellum::testing
