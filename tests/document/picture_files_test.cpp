/*
 * Saves and loads pictures through real files in a scratch folder and checks the bytes on disk,
 * the records read back, the error log and the state a failed call leaves behind. Shapes come from
 * a picture's factories or from text written by the test; DataSave turns them into records,
 * DataLoad turns records into shapes, and records_of or a second save compares the two ends. The
 * error log is shared by all pictures, so it is dealt with before each test body runs, and many
 * tests end by checking that nothing was added to it. One test forks a child process, since the
 * limit it sets would otherwise hold for the tests after it.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/picture_records.h"
#include "tests/support/raised_by.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/scratch_folder.h"
#include "vellum/conversions/text.h"
#include "vellum/document/picture.h"
#include "vellum/tokens/error.h"
#include "vellum/tokens/error_log.h"

namespace vellum::testing {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so files and folder are not carried from one test
// to the next.
class PictureFilesTest : public ::testing::Test {
protected:
    // ErrorLog() takes no picture: text left by an earlier test would turn up in the exact
    // comparisons below and in the description of a failed load, which carries the whole log.
    void SetUp() override { taken_error_log(); }

    // Named after the running test, so tests of this fixture do not meet in one folder.
    // current_test_info() is null outside a test, which cannot happen here because the fixture is
    // constructed while its test is the current one.
    ScratchFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(PictureFilesTest, SavingAnEmptyPictureWritesNoBytes)
{
    vl_Picture picture;
    // A new picture is clean, so without this the IsDirty check at the end would hold even if the
    // save never cleared the flag.
    picture.SetDirty();
    picture.DataSave(folder.file_name("empty.vlp"), u"Empty");
    EXPECT_EQ(folder.read("empty.vlp"), "");
    EXPECT_EQ(picture.FileName(), folder.file_name("empty.vlp"));
    EXPECT_EQ(picture.FileTitle(), u"Empty");
    EXPECT_FALSE(picture.IsDirty());
}

TEST_F(PictureFilesTest, SavesOneRecordALineAndLoadsThemBack)
{
    vl_Picture picture;
    auto circle = picture.NewCircle(10, 20, 5);
    circle->FillColor = 255;
    picture.NewLine(0, 0, 50, 120);
    picture.DataSave(folder.file_name("two.vlp"), u"Two");
    // Values can be left out of a record: the line's zero X1 and Y1 and its Y2 of 120 are missing
    // here. The load has to supply them again, or the records compared below would differ.
    EXPECT_EQ(folder.read("two.vlp"), "Circle(X0(10)Y0(20)Radius(5)FillColor(255))\r\nLine(X2(50))\r\n");

    vl_Picture loaded;
    auto canvas = std::make_shared<RecordingCanvas>();
    loaded.Initialize(canvas);
    loaded.DataLoad(folder.file_name("two.vlp"), u"Loaded");
    EXPECT_EQ(records_of(loaded), records_of(picture));
    // The load gives its shapes the canvas set by Initialize, but must not draw on it, which the
    // empty call list below checks.
    EXPECT_EQ(loaded.shapes().front()->Canvas, canvas);
    EXPECT_EQ(loaded.FileName(), folder.file_name("two.vlp"));
    EXPECT_EQ(loaded.FileTitle(), u"Loaded");
    EXPECT_TRUE(canvas->calls.empty());
    EXPECT_EQ(ErrorLog(), u"");
}

TEST_F(PictureFilesTest, LoadsRecordsHoweverTheLinesAreBroken)
{
    // Every spelling below has to give these three records. CR and LF are dropped wherever they
    // stand, even inside a word, so "Circ\r\nle(X0\r\n(1))" reads as "Circle(X0(1))".
    const std::vector<std::u16string> expected = {u"Circle(X0(1))", u"Line(X2(5))", u"Ellipse()"};
    const struct Case {
        const char* name;
        const char* bytes;
    } cases[] = {
        {"CR LF", "Circle(X0(1))\r\nLine(X2(5))\r\nEllipse()\r\n"},
        {"one line with spaces", "Circle(X0(1))  Line(X2(5)) Ellipse() "},
        {"broken inside records", "Circ\r\nle(X0\r\n(1))Line(X2(5\r\n))Ellipse(\r\n)"},
        {"LF", "Circle(X0(1))\nLine(X2(5))\nEllipse()\n"},
        {"CR", "Circle(X0(1))\rLine(X2(5))\rEllipse()\r"},
        {"mixed", "Circle(X0(1))\n\rLine(X2(5))\r\r\nEllipse()\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("lines.vlp", c.bytes);
        vl_Picture picture;
        picture.DataLoad(folder.file_name("lines.vlp"), u"");
        EXPECT_EQ(records_of(picture), expected);
        EXPECT_EQ(ErrorLog(), u"");
    }
}

TEST_F(PictureFilesTest, SkipsWhatItCannotReadAndLoadsTheRest)
{
    // Kinds are matched with their case, so "circle" is as unknown as "Triangle", and both are
    // passed over. A value that fails to convert costs only that property: the third record still
    // gives a circle, now without X0. The tab is no separator but part of the trailing text, which
    // accounts for the last two messages: no ")" is found for it, and then its kind comes out
    // empty.
    folder.write("messy.vlp", "Triangle(X0(1))\r\ncircle()\r\nCircle(X0(abc))\r\nLine()\tstray");
    vl_Picture picture;
    picture.DataLoad(folder.file_name("messy.vlp"), u"");
    EXPECT_EQ(records_of(picture), (std::vector<std::u16string>{u"Circle()", u"Line()"}));
    EXPECT_EQ(ErrorLog(), u"Unknown object type 'Triangle'\r\n"
                          u"Unknown object type 'circle'\r\n"
                          u"Error 13 processing Circle property 'X0'\r\nType mismatch\r\n"
                          u"No matching ')' in:\r\n    \tstray\r\n"
                          u"Unknown object type ''");
    EXPECT_EQ(picture.FileName(), folder.file_name("messy.vlp"));
}

TEST_F(PictureFilesTest, LoadingAnEmptyFileEmptiesThePicture)
{
    folder.write("empty.vlp", "");
    vl_Picture picture;
    // Gives the load something to remove; an empty file is a valid picture without shapes, not a
    // failure.
    picture.NewCircle(0, 0, 1);
    picture.DataLoad(folder.file_name("empty.vlp"), u"Title");
    EXPECT_TRUE(picture.shapes().empty());
    EXPECT_EQ(picture.FileTitle(), u"Title");
}

TEST_F(PictureFilesTest, LoadKeepsTheDirtyFlagAndTheSelection)
{
    folder.write("one.vlp", "Circle()\r\n");
    // Both values are tried, because a load that set the flag and a load that cleared it would
    // each pass with one of them.
    for (bool dirty : {false, true}) {
        vl_Picture picture;
        // This circle is selected without being in the picture's list, so replacing the list must
        // neither deselect it nor add it. ObjectAt searches the list, and so must not return it.
        auto selected = std::make_shared<vl_Circle>();
        picture.SelectedObject(selected);
        if (dirty) {
            picture.SetDirty();
        }
        picture.DataLoad(folder.file_name("one.vlp"), u"");
        EXPECT_EQ(picture.IsDirty(), dirty);
        EXPECT_EQ(picture.SelectedObject(), selected);
        EXPECT_EQ(selected->Selected, -1);
        EXPECT_NE(picture.ObjectAt(0, 0), selected);
    }
}

TEST_F(PictureFilesTest, FailedLoadRaisesTheWholeLogAndChangesNothing)
{
    // Two good records come before the stray parentheses, so the load has shapes in hand when it
    // fails. The picture must still hold only its own circle afterwards: new shapes may replace
    // the old ones only once the whole text has been read.
    folder.write("bad.vlp", "Circle()\r\nLine()))");
    const std::string missing = "no such file.vlp";
    const struct Case {
        std::string name;
        // Only the end of the description is fixed here, since the text already in the log comes
        // before it.
        std::u16string ending;
    } cases[] = {
        {missing, u"Error opening file '" + folder.file_name(missing) + u"'\r\nNo such file or directory"},
        {"", u"Error opening file '" + folder.file_name("") + u"'\r\nIs a directory"},
        {"bad.vlp", u"Error processing text\r\nInvalid procedure call or argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vl_Picture picture;
        auto kept = picture.NewCircle(1, 2, 3);
        picture.SelectedObject(kept);
        // A failed load moves the log into the error it raises: this text has to open the
        // description, and ErrorLog() has to be empty afterwards.
        AddError(u"left from earlier");
        const Error error = raised_by([&] { picture.DataLoad(folder.file_name(c.name), u"Title"); });
        EXPECT_EQ(error.number(), static_cast<int32_t>(0x800403E9u));
        EXPECT_EQ(error.source(), u"vl_Picture.DataLoad");
        // Searching backwards from position 0 can match only at position 0, so this asks whether
        // the description starts with the text.
        EXPECT_EQ(error.description().rfind(u"left from earlier\r\n", 0), 0u) << utf8_from_utf16(error.description());
        EXPECT_TRUE(error.description().ends_with(c.ending)) << utf8_from_utf16(error.description());
        EXPECT_EQ(ErrorLog(), u"");
        EXPECT_EQ(picture.shapes(), std::vector<std::shared_ptr<vl_Shape>>{kept});
        EXPECT_EQ(picture.SelectedObject(), kept);
        EXPECT_EQ(picture.FileName(), u"");
        // The factory call above made the picture dirty, and a failed load must leave it so.
        EXPECT_TRUE(picture.IsDirty());
    }
}

TEST_F(PictureFilesTest, FilesAreClosedAfterFailuresToo)
{
    // Listing the folder opens a descriptor of its own, but it does so in both counts and cancels
    // out.
    const auto open_files = [] { return std::distance(fs::directory_iterator("/proc/self/fd"), {}); };
    folder.write("bad.vlp", "Circle())");
    folder.write("good.vlp", "Circle()");
    vl_Picture picture;
    const auto before = open_files();
    // Each round fails once after the file was opened, fails once at opening for a save, and
    // succeeds once. A descriptor lost on any of these ways adds up over the rounds and shows in
    // the count.
    for (int i = 0; i < 3; ++i) {
        raised_by([&] { picture.DataLoad(folder.file_name("bad.vlp"), u""); });
        raised_by([&] { picture.DataSave(folder.file_name("no folder/x.vlp"), u""); });
        picture.DataLoad(folder.file_name("good.vlp"), u"");
    }
    EXPECT_EQ(open_files(), before);
}

TEST_F(PictureFilesTest, SavingIntoAMissingFolderCreatesNothing)
{
    vl_Picture picture;
    picture.NewCircle(0, 0, 1);
    const std::u16string target = folder.file_name("missing/picture.vlp");
    const Error error = raised_by([&] { picture.DataSave(target, u"Title"); });
    EXPECT_EQ(error.number(), static_cast<int32_t>(0x800403E9u));
    EXPECT_EQ(error.source(), u"vl_Picture.DataSave");
    EXPECT_EQ(error.description(), u"Error opening file '" + target + u"'\r\nNo such file or directory");
    EXPECT_TRUE(picture.IsDirty());
    EXPECT_EQ(picture.FileName(), u"");
    EXPECT_EQ(picture.FileTitle(), u"");
    // Neither the missing folder nor a partly written file may be left behind.
    EXPECT_TRUE(folder.entries().empty());
}

// WebAssembly has no processes to fork and no file-size limit to set.
#if !defined(__EMSCRIPTEN__)
TEST_F(PictureFilesTest, FailedSaveLeavesTheOldFileAsItWas)
{
    // A save that emptied or overwrote the file in place would lose these bytes when it failed
    // halfway; they have to be intact at the end.
    const std::string old_bytes = "Circle(X0(1))\r\n";
    folder.write("kept.vlp", old_bytes);
    const std::string target = (folder.path() / "kept.vlp").string();

    // The child saves a large picture under a file-size limit and reports
    // through its exit status whether the save failed as a save should.
    const pid_t child = ::fork();
    // The work is done in a child because a lowered hard limit cannot be raised again without
    // privileges and would hold for the rest of the test run.
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with "File too large", which the save can then report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        vl_Picture picture;
        // The shortest record, "Circle(Y0(2)Radius(3))" with its line break, takes 24 bytes, so
        // 2000 circles need at least 48000 bytes, far beyond the limit of 4096.
        for (int i = 0; i < 2000; ++i) {
            picture.NewCircle(static_cast<float>(i), 2, 3);
        }
        // Exit status 0 means that the save failed with the expected error, 2 that it raised
        // another Error, and 1 that it succeeded. _exit skips destructors and exit handlers, so
        // the child does not run the clean-up of objects copied from the parent.
        try {
            picture.DataSave(utf16_from_utf8(target), u"");
        } catch (const Error& error) {
            const bool expected = error.source() == u"vl_Picture.DataSave" &&
                                  error.description().ends_with(u"Error saving serializations\r\nFile too large");
            ::_exit(expected ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit status has a meaning only if the child ended by itself; a child killed by a signal
    // stops the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(folder.read("kept.vlp"), old_bytes);
    // No temporary file may remain beside the old one.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"kept.vlp"});
}
#endif

TEST_F(PictureFilesTest, SavingOntoAFolderLeavesItAlone)
{
    fs::create_directory(folder.path() / "taken");
    vl_Picture picture;
    picture.NewCircle(0, 0, 1);
    const Error error = raised_by([&] { picture.DataSave(folder.file_name("taken"), u""); });
    EXPECT_EQ(error.description(), u"Error opening file '" + folder.file_name("taken") + u"'\r\nIs a directory");
    EXPECT_TRUE(fs::is_directory(folder.path() / "taken"));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"taken"});
}

TEST_F(PictureFilesTest, ReplacedFileKeepsItsPermissionBits)
{
    folder.write("mode.vlp", "old");
    // These bits are 0640, unlike the 0644 that new files get under the common umask of 022, so a
    // save that put a new file in place without carrying the bits over would show.
    fs::permissions(folder.path() / "mode.vlp", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    vl_Picture picture;
    picture.NewLine(0, 0, 1, 1);
    picture.DataSave(folder.file_name("mode.vlp"), u"");
    EXPECT_EQ(fs::status(folder.path() / "mode.vlp").permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(folder.read("mode.vlp"), "Line(X2(1)Y2(1))\r\n");
}

TEST_F(PictureFilesTest, ShapesTheHostKeepsOutliveThePictureAndItsLoads)
{
    std::string records;
    for (int i = 1; i <= 1000; ++i) {
        records += "Circle(X0(" + std::to_string(i) + "))\r\n";
    }
    folder.write("many.vlp", records);
    std::shared_ptr<vl_Shape> loaded;
    std::shared_ptr<vl_Shape> made;
    {
        vl_Picture picture;
        picture.DataLoad(folder.file_name("many.vlp"), u"");
        // The list counts from 0 and X0 from 1, so index 500 holds the circle with X0(501).
        loaded = picture.shapes()[500];
        made = picture.NewLine(1, 2, 3, 4);
        // A second load drops the first one's shapes but the kept one.
        picture.DataLoad(folder.file_name("many.vlp"), u"");
        picture.NewCircle(5, 6, 7);
    }
    // The picture is gone by now, and its second load dropped the first list even earlier. The
    // shapes live on through these shared pointers alone, and must still work without the picture
    // that made them.
    EXPECT_EQ(loaded->Serialization(), u"Circle(X0(501))");
    EXPECT_EQ(made->Serialization(), u"Line(X1(1)Y1(2)X2(3)Y2(4))");
    EXPECT_TRUE(loaded->IsAt(501, 0));
    EXPECT_EQ(ErrorLog(), u"");
}

TEST_F(PictureFilesTest, SavingThroughDanglingLinksCreatesTheirTargetAndKeepsTheLinks)
{
    fs::create_directory(folder.path() / "inner");
    // A relative link to a relative link, and an absolute one.
    fs::create_symlink("inner/middle.vlp", folder.path() / "first.vlp");
    // A relative link is followed from the folder that holds it, so this one leads to
    // inner/target.vlp. Taken from the scratch folder instead, it would create a target.vlp beside
    // inner, and the list of entries at the end would differ.
    fs::create_symlink("target.vlp", folder.path() / "inner/middle.vlp");
    fs::create_symlink(folder.path() / "absolute-target.vlp", folder.path() / "absolute.vlp");
    for (const auto& [link, target] :
        {std::pair{"first.vlp", "inner/target.vlp"}, std::pair{"absolute.vlp", "absolute-target.vlp"}}) {
        SCOPED_TRACE(link);
        vl_Picture picture;
        picture.NewCircle(1, 2, 3);
        picture.DataSave(folder.file_name(link), u"");
        // Renaming a finished file over the given name would replace the link itself; the save has
        // to follow the links first and write where they end.
        EXPECT_TRUE(fs::is_symlink(folder.path() / link));
        EXPECT_EQ(folder.read(target), "Circle(X0(1)Y0(2)Radius(3))\r\n");
        EXPECT_EQ(folder.read(link), folder.read(target));
    }
    EXPECT_EQ(folder.entries(),
        (std::vector<std::string>{"absolute-target.vlp", "absolute.vlp", "first.vlp", "inner"}));
}

// The descriptions are the C library's: musl, that of the WebAssembly build,
// words these two "Symbolic link loop" and "Filename too long".
#if !defined(__EMSCRIPTEN__)
TEST_F(PictureFilesTest, ALoopOfLinksFailsToOpenAndIsKept)
{
    // Each link names the other, so following them never reaches a file. Saving must not break the
    // loop by replacing one of the links.
    fs::create_symlink("two.vlp", folder.path() / "one.vlp");
    fs::create_symlink("one.vlp", folder.path() / "two.vlp");
    vl_Picture picture;
    picture.NewCircle(1, 2, 3);
    const std::u16string ending =
        u"Error opening file '" + folder.file_name("one.vlp") + u"'\r\nToo many levels of symbolic links";
    const Error save_error = raised_by([&] { picture.DataSave(folder.file_name("one.vlp"), u""); });
    EXPECT_EQ(save_error.description(), ending);
    const Error load_error = raised_by([&] { picture.DataLoad(folder.file_name("one.vlp"), u""); });
    EXPECT_EQ(load_error.description(), ending);
    EXPECT_EQ(fs::read_symlink(folder.path() / "one.vlp"), "two.vlp");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"one.vlp", "two.vlp"}));
    EXPECT_TRUE(picture.IsDirty());
}

TEST_F(PictureFilesTest, NamesThatCannotBeFilesFailToOpenBeforeAnythingIsWritten)
{
    // Relative names are taken in the current folder, which is the test's for now.
    const fs::path previous = fs::current_path();
    // The current folder belongs to the whole process, so it is put back at the end of the test.
    // Moving here also means that a file created by mistake from a relative name would show up in
    // folder.entries().
    fs::current_path(folder.path());
    const struct Case {
        const char* name;
        std::u16string file_name;
        std::u16string description;
    } cases[] = {
        {"empty", u"", u"No such file or directory"},
        {"a name too long", std::u16string(300, u'n') + u".vlp", u"File name too long"},
        {"a path too long", folder.file_name("") + std::u16string(5000, u'p'), u"File name too long"},
        {"only a folder's name", u"missing/", u"No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vl_Picture picture;
        picture.NewCircle(1, 2, 3);
        const Error error = raised_by([&] { picture.DataSave(c.file_name, u"Title"); });
        EXPECT_EQ(error.description(), u"Error opening file '" + c.file_name + u"'\r\n" + c.description);
        EXPECT_TRUE(picture.IsDirty());
        EXPECT_EQ(picture.FileName(), u"");
        EXPECT_TRUE(folder.entries().empty());
    }
    fs::current_path(previous);
}
#endif

TEST_F(PictureFilesTest, NamesHoldingANulAreRefusedAtOpening)
{
    folder.write("shown-name.vlp", "Line()\r\n");
    // The NUL is added as a character because a literal would be cut off at it. C file functions
    // stop at a NUL too, so passed on to them this name would open shown-name.vlp, which exists: a
    // save would overwrite it and a load would read its line. The checks below rule out both.
    const std::u16string named = folder.file_name("shown-name.vlp") + u'\0' + u".txt";
    const std::u16string ending = u"Error opening file '" + named + u"'\r\nBad file name: it holds a NUL character";
    vl_Picture picture;
    picture.NewCircle(1, 2, 3);
    const Error save_error = raised_by([&] { picture.DataSave(named, u""); });
    EXPECT_EQ(save_error.source(), u"vl_Picture.DataSave");
    EXPECT_EQ(save_error.description(), ending);
    const Error load_error = raised_by([&] { picture.DataLoad(named, u""); });
    EXPECT_EQ(load_error.source(), u"vl_Picture.DataLoad");
    EXPECT_EQ(load_error.description(), ending);
    EXPECT_EQ(records_of(picture), std::vector<std::u16string>{u"Circle(X0(1)Y0(2)Radius(3))"});
    EXPECT_EQ(folder.read("shown-name.vlp"), "Line()\r\n");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"shown-name.vlp"});
}

TEST_F(PictureFilesTest, SinglesBeyondSevenDigitsLoadAsTheSameRecords)
{
    // Subnormals, and singles just above 1E+28, need more than seven digits
    // to read back as a single of the same text.
    const std::string records = "Ellipse(Y1(1E-38))\r\nCircle(X0(1E-45)Y0(-1.1754942E-38)Radius(5.877472E-39))\r\n"
                                "Rectangle(X1(100)X2(1.0000001E+28))\r\n";
    folder.write("small.vlp", records);
    vl_Picture picture;
    picture.DataLoad(folder.file_name("small.vlp"), u"");
    // 1E-45 reads as the smallest positive single, about 1.4E-45, which is written as 1E-45 again.
    // The records are checked in memory first, and then as bytes after another save.
    EXPECT_EQ(records_of(picture),
        (std::vector<std::u16string>{u"Ellipse(Y1(1E-38))", u"Circle(X0(1E-45)Y0(-1.1754942E-38)Radius(5.877472E-39))",
            u"Rectangle(X1(100)X2(1.0000001E+28))"}));
    picture.DataSave(folder.file_name("again.vlp"), u"");
    EXPECT_EQ(folder.read("again.vlp"), records);
}

TEST_F(PictureFilesTest, EightBitCharactersComeBackUnchanged)
{
    // One byte for one character: every byte value but CR and LF survives.
    std::string kind;
    for (int byte = 1; byte < 256; ++byte) {
        // Parentheses and spaces are left out because they would split the name into tokens, and
        // line breaks because the load drops them.
        if (byte != '\r' && byte != '\n' && byte != '(' && byte != ')' && byte != ' ') {
            kind += static_cast<char>(byte);
        }
    }
    folder.write("bytes.vlp", kind + "()");
    vl_Picture picture;
    picture.DataLoad(folder.file_name("bytes.vlp"), u"");
    // No shape has this name, so the message about the unknown type is where all 250 characters
    // can be seen again.
    EXPECT_EQ(ErrorLog(), u"Unknown object type '" + text_from_latin1(kind) + u"'");
}

TEST_F(PictureFilesTest, RandomPicturesRoundTripByteForByte)
{
    // The fixed seed makes a failure repeatable. Function arguments may be evaluated in any order,
    // so another compiler can build other pictures from it; the checks compare only files and
    // records of the same run.
    std::mt19937 random(20261222);
    std::uniform_real_distribution<float> coordinate(-5000, 5000);
    std::uniform_int_distribution<int> pick(0, 7);
    for (int shape_count : {0, 1, 37, 5000}) {
        SCOPED_TRACE(shape_count);
        vl_Picture picture;
        for (int i = 0; i < shape_count; ++i) {
            std::shared_ptr<vl_Shape> shape;
            // pick gives 0 to 7, so each kind of shape gets two of the eight values. The fixed 0
            // and 120 among the coordinates bring in values that records can leave out.
            switch (pick(random) % 4) {
            case 0:
                shape = picture.NewCircle(coordinate(random), coordinate(random), coordinate(random));
                break;
            case 1:
                shape = picture.NewLine(coordinate(random), coordinate(random), 120, coordinate(random));
                break;
            case 2:
                shape = picture.NewRectangle(coordinate(random), 0, coordinate(random), 120);
                break;
            default:
                shape = picture.NewEllipse(coordinate(random), coordinate(random), 7.25f, 1e-20f);
                break;
            }
            // The ranges run past ordinary settings on purpose: widths from -2 to 5, draw styles
            // from -1 to 6, and colours from all 32 bits, negative ones included. They have to
            // come back as they were.
            shape->DrawWidth = static_cast<int16_t>(pick(random) - 2);
            shape->ForeColor = static_cast<int32_t>(random());
            shape->FillStyle = pick(random);
            shape->DrawStyle = pick(random) - 1;
        }
        picture.DataSave(folder.file_name("first.vlp"), u"");
        vl_Picture loaded;
        loaded.DataLoad(folder.file_name("first.vlp"), u"");
        loaded.DataSave(folder.file_name("second.vlp"), u"");
        EXPECT_EQ(loaded.shapes().size(), static_cast<size_t>(shape_count));
        // Saving what was loaded must give the first file again, which shows that no value changes
        // on the way through text and back.
        EXPECT_EQ(folder.read("second.vlp"), folder.read("first.vlp"));
        EXPECT_EQ(records_of(loaded), records_of(picture));
        EXPECT_EQ(ErrorLog(), u"");
    }
}

} // namespace
} // namespace vellum::testing
