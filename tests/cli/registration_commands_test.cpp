// vellum register and unregister as regsvr32 is used: the built server
// module registered in a registry of the test's own, its class then
// created by program identifier, listed and unregistered; and bad modules
// and registry files refused in one line with the registry left as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "com/com_ptr.h"
#include "com/scoped_apartment.h"
#include "com/system.h"
#include "tests/cli/cli_run.h"
#include "tests/support/temporary_registry.h"

namespace vellum::testing {
namespace {

namespace fs = std::filesystem;

// The expected messages and listings contain this text as it stands, so it has to be the same full
// path that the command works out from a relative name.
const std::string module = SERVER_MODULE;
const std::string picture_clsid = "{B5720696-F233-4428-B299-029B6C84B7E5}";

// Goes the way of a client: looks up the class by its program identifier, then creates it in
// process. False means that either step failed, so it does not tell a missing registration from a
// module that would not load. The apartment is declared before the pointer, so the picture is let
// go before the apartment ends.
bool picture_is_creatable()
{
    const com::ScopedApartment apartment;
    CLSID clsid{};
    if (CLSIDFromProgID(u"VellumServer.vl_Picture", &clsid) != S_OK) {
        return false;
    }
    com::ComPtr<IDispatch> picture;
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, picture.put_void()) == S_OK;
}

// The working folder for as long as this lives.
class WorkingFolder {
public:
    // The member is initialised before the body runs, so it holds the folder from before the
    // change.
    explicit WorkingFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
    // A copy would put the folder back a second time, at the end of its own life.
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    ~WorkingFolder() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

// The steps share one registry and build on each other: list it empty, register, create, register
// again, unregister, and unregister once more. Moving one changes what the later ones should find.
TEST(RegistrationCommandsTest, RegisteredModuleIsListedCreatableAndGoneOnceUnregistered)
{
    const TemporaryRegistry registry;
    EXPECT_EQ(vellum_run({"register", "--list"}), (CommandResult{0, "", ""})) << "an empty registry lists nothing";

    {
        // Named relative to the working folder, without a slash: the
        // registry still gets the whole path, for clients started anywhere.
        const WorkingFolder working(fs::path(module).parent_path());
        // Only the file name is passed, yet the message must show the whole path.
        EXPECT_EQ(vellum_run({"register", fs::path(module).filename().string()}),
            (CommandResult{0, "registered '" + module + "'\n", ""}));
    }
    // By now the working folder is back to what it was, so this succeeds only if the registered
    // path does not depend on it.
    EXPECT_TRUE(picture_is_creatable());
    EXPECT_EQ(vellum_run({"register", "--list"}),
        (CommandResult{0, picture_clsid + "\tVellumServer.vl_Picture\t" + module + "\n", ""}));
    EXPECT_EQ(vellum_run({"register", module}).status, 0) << "registering again changes nothing";
    // The whole listing is compared, so a second entry left by registering again would show.
    EXPECT_EQ(vellum_run({"register", "--list"}).out, picture_clsid + "\tVellumServer.vl_Picture\t" + module + "\n");

    EXPECT_EQ(vellum_run({"unregister", module}), (CommandResult{0, "unregistered '" + module + "'\n", ""}));
    EXPECT_FALSE(picture_is_creatable());
    EXPECT_EQ(vellum_run({"register", "--list"}), (CommandResult{0, "", ""}));
    EXPECT_EQ(vellum_run({"unregister", module}).status, 0) << "what is gone counts as removed";
}

// The registry starts with a valid registration, so a refused command that removed or rewrote
// anything would change the file's bytes.
TEST(RegistrationCommandsTest, BadModulesAndRegistryFilesFailInOneLineAndLeaveTheRegistry)
{
    const TemporaryRegistry registry;
    ASSERT_EQ(vellum_run({"register", module}).status, 0);
    const std::string registered = contents_of(registry.file());
    // This is longer than an ELF header, so the loader complains about the content and not about a
    // file that is too short.
    const std::string text_file = written_file("not-a-module.so", std::string(4096, 'x')).string();
    // Nothing creates this file; it lies in the registry's own folder, which does exist.
    const std::string missing = (fs::path(registry.folder()) / "missing.so").string();
    const std::string lock = registry.file() + ".lock";

    const struct Case {
        const char* name;
        std::vector<std::string> words;
        // What the registry file holds before the command and must still hold after it.
        std::string registry_text;
        bool lock_blocked;
        std::string message;
    } cases[] = {
        {"a file that is no shared library", {"register", text_file}, registered, false,
            "'" + text_file + "' is no server module: invalid ELF header"},
        {"a missing file", {"unregister", missing}, registered, false,
            "cannot read '" + missing + "': No such file or directory"},
        {"a library without the entry point", {"register", OTHER_LIBRARY}, registered, false,
            "'" OTHER_LIBRARY "' is no server module: it has no DllRegisterServer"},
        {"a registry file not in the format", {"register", module}, "[HKEY_CLASSES_ROOT\\CLSID]\n", false,
            "registering '" + module + "' failed: 0x800703F7 the registry file is not in the registry's format"},
        {"a registry file that cannot be listed", {"register", "--list"}, "VELLUM-REGISTRY 1\n[unclosed\n", false,
            "cannot read the registry: 0x800703F7 the registry file is not in the registry's format"},
        {"a registry file that cannot be written", {"unregister", module}, registered, true,
            "unregistering '" + module + "' failed: 0x800703F8 the registry file cannot be read or written"},
        {"a module with --list", {"register", module, "--list"}, registered, false,
            "register --list takes no MODULE; try 'vellum register --help'"},
        {"two modules", {"unregister", module, module}, registered, false,
            "unregister takes [MODULE]; try 'vellum unregister --help'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, since the file may hold the malformed text of the case
        // before.
        std::ofstream(registry.file(), std::ios::binary) << c.registry_text;
        // A lock file left by an earlier command would stand in the way of the folder made below.
        fs::remove(lock);
        if (c.lock_blocked) {
            // Root may write anywhere, so a folder where the lock file goes is what refuses the change.
            fs::create_directory(lock);
        }
        EXPECT_EQ(vellum_run(c.words), (CommandResult{2, "", "vellum: " + c.message + "\n"}));
        // Comparing bytes works for the malformed files too, which a listing could not read.
        EXPECT_EQ(contents_of(registry.file()), c.registry_text);
        // Takes away the folder or a plain lock file alike, so that the next case starts without
        // either.
        fs::remove_all(lock);
    }
}

} // namespace
} // namespace vellum::testing
