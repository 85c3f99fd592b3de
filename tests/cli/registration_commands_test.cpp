// vellum register and unregister as regsvr32 is used: the built server
// module registered in a registry of the test's own, its class then
// created by program identifier, listed and unregistered, leaving no file;
// registered for the whole machine by root alone and found by every user;
// a module that another installation's holds left alone; and bad modules
// and registry files refused in one line with the registry left as it was.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"
#include "tests/support/temporary_registry.h"
#include "vellum/com/com_ptr.h"
#include "vellum/com/scoped_apartment.h"
#include "vellum/com/system.h"

namespace vellum::testing {
namespace {

namespace fs = std::filesystem;

// Compared as it stands with what the commands print, so the build has to define it as a whole
// path.
const std::string module = SERVER_MODULE;
const std::string picture_clsid = "{B5720696-F233-4428-B299-029B6C84B7E5}";

// Looks the class up afresh on each call, so it follows every change of the registry. A missing
// program identifier and a failed creation both give false. The apartment is declared before the
// pointer, so the picture is released while the apartment still exists.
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
    // The member is initialised before the body runs, so it holds the folder that was current
    // before the change.
    explicit WorkingFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
    // A copy would change the working folder back a second time, at the end of its own life.
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    ~WorkingFolder() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

// Follows one module through its whole life: an empty listing, registration, creation, a second
// registration, removal and a second removal. Each step relies on the registry that the step
// before it left.
TEST(RegistrationCommandsTest, RegisteredModuleIsListedCreatableAndGoneOnceUnregistered)
{
    const TemporaryRegistry registry;
    EXPECT_EQ(vellum_run({"register", "--list"}), (CommandResult{0, "", ""})) << "an empty registry lists nothing";

    {
        // Named relative to the working folder, without a slash: the
        // registry still gets the whole path, for clients started anywhere.
        const WorkingFolder working(fs::path(module).parent_path());
        // The command gets the bare file name, yet the expected output holds the whole path.
        EXPECT_EQ(vellum_run({"register", fs::path(module).filename().string()}),
            (CommandResult{0, "registered '" + module + "'\n", ""}));
    }
    EXPECT_TRUE(picture_is_creatable());
    // One line for each class: its CLSID, its program identifier and the module's path, with tabs
    // between them.
    EXPECT_EQ(vellum_run({"register", "--list"}),
        (CommandResult{0, picture_clsid + "\tVellumServer.vl_Picture\t" + module + "\n", ""}));
    EXPECT_EQ(vellum_run({"register", module}).status, 0) << "registering again changes nothing";
    EXPECT_EQ(vellum_run({"register", "--list"}).out, picture_clsid + "\tVellumServer.vl_Picture\t" + module + "\n");

    EXPECT_EQ(vellum_run({"unregister", module}), (CommandResult{0, "unregistered '" + module + "'\n", ""}));
    EXPECT_FALSE(picture_is_creatable());
    EXPECT_EQ(vellum_run({"register", "--list"}), (CommandResult{0, "", ""}));
    EXPECT_FALSE(fs::exists(registry.file())) << "an emptied registry leaves no file";
    EXPECT_FALSE(fs::exists(registry.file() + ".lock"));
    EXPECT_EQ(vellum_run({"unregister", module}).status, 0) << "what is gone counts as removed";
}

// The command as a process of its own, as --system switches the whole
// process over to the machine's registry.
CommandResult vellum_process(const std::vector<std::string>& words) { return process_run(VELLUM_COMMAND, words); }

// The command in a child process switched to a user other than root
// (nobody), or as this process's user when that is not root already. The
// child runs the command's code itself rather than the program, whose run
// path into the build folder another user may not be allowed to follow.
CommandResult vellum_process_as_a_user(const std::vector<std::string>& words)
{
    // Only root can switch to another user, and a process that is not root already is the user
    // wanted.
    if (::geteuid() != 0) {
        return vellum_process(words);
    }
    // The child's output returns through this pipe, as strings filled in the child's memory never
    // reach the parent.
    int ends[2];
    if (::pipe(ends) != 0) {
        return {-1, "", "no pipe"};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        constexpr uid_t nobody = 65534;
        // The groups go first: once the user is changed, the process has no right left to change
        // them. Setting the real, effective and saved ids together leaves no way back to root.
        // Status 126 marks a failed switch, apart from the 0 to 2 that the tests expect of the
        // command.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
            ::setresuid(nobody, nobody, nobody) != 0) {
            ::_exit(126);
        }
        const CommandResult result = vellum_run(words);
        // Its output, then its error text; the exit status carries the status.
        const std::string sent = result.out + '\0' + result.err;
        // A short write would lose part of the output, so it is turned into status 125 and not
        // passed off as the command's result.
        const bool whole = ::write(ends[1], sent.data(), sent.size()) == static_cast<ssize_t>(sent.size());
        ::_exit(whole ? result.status : 125);
    }
    ::close(ends[1]);
    // The parent has closed its own write end by now. While that stayed open, the loop below would
    // never see the end of the data.
    std::string received;
    char piece[4096];
    // Reads to the end before waiting for the child. The other order could hang both, with the
    // child blocked on a full pipe and the parent blocked in waitpid.
    for (ssize_t n = 0; (n = ::read(ends[0], piece, sizeof piece)) > 0;) {
        received.append(piece, static_cast<size_t>(n));
    }
    ::close(ends[0]);
    int status = 0;
    // A failed fork is noticed only here, which is harmless for the loop above: with no child
    // holding the write end, the first read returns 0.
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        return {-1, "", "no child"};
    }
    // The first zero byte parts the two texts. A child that ended before sending has none, so
    // split is npos: the output is then all that was received and the error text is empty.
    const size_t split = received.find('\0');
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, received.substr(0, split),
        split == std::string::npos ? std::string() : received.substr(split + 1)};
}

// Takes a machine-wide registration from the refusal for other users to its removal. Commands with
// --system run in processes of their own, while lookups and plain listings run in this one.
TEST(RegistrationCommandsTest, MachineRegistrationServesEveryUserWithTheUsersKeysFirstAndLeavesNothing)
{
    const TemporaryRegistry registry;
    ASSERT_EQ(::geteuid(), 0u) << "registering for the machine takes root, as the test command runs";
    const std::string refusal =
        "vellum: --system changes the registry of every user of the machine, which only root may do\n";
    // The refusal has to come before any write, so the next line expects no machine file at all.
    EXPECT_EQ(vellum_process_as_a_user({"register", "--system", module}), (CommandResult{2, "", refusal}));
    EXPECT_FALSE(fs::exists(registry.machine_file()));

    EXPECT_EQ(vellum_process({"register", "--system", module}),
        (CommandResult{0, "registered '" + module + "'\n", ""}));
    // The keyword is needed because a function is named stat too.
    struct stat status {};
    ASSERT_EQ(::stat(registry.machine_file().c_str(), &status), 0);
    // The mask drops the file type and keeps the permission, set-id and sticky bits, so a stray
    // special bit fails the comparison as well.
    EXPECT_EQ(status.st_mode & 07777, 0644u) << "readable by every user, written by root alone";
    EXPECT_FALSE(fs::exists(registry.file())) << "the user's registry is not touched";
    EXPECT_TRUE(picture_is_creatable()) << "a user with no registration of their own finds the machine's";
    const std::string listed = picture_clsid + "\tVellumServer.vl_Picture\t" + module + "\n";
    EXPECT_EQ(vellum_run({"register", "--list"}), (CommandResult{0, listed, ""}));
    EXPECT_EQ(vellum_process({"register", "--list", "--system"}), (CommandResult{0, listed, ""}));

    {
        // The user's own value for the program identifier wins over the machine's.
        const com::ScopedApartment apartment;
        // Opened without --system, so the value written here goes to the user's keys and not to
        // the machine's.
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"VellumServer.vl_Picture\\CLSID", 0, nullptr, 0, KEY_WRITE,
                      nullptr, &key, nullptr),
            ERROR_SUCCESS);
        const std::u16string other = u"{00000000-0000-0000-0000-000000000001}";
        // The size is in bytes and includes the terminating zero: 38 characters and the zero make
        // 39 units, or 78 bytes.
        ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(other.c_str()),
                      static_cast<DWORD>((other.size() + 1) * sizeof(char16_t))),
            ERROR_SUCCESS);
        RegCloseKey(key);
        CLSID clsid{};
        ASSERT_EQ(CLSIDFromProgID(u"VellumServer.vl_Picture", &clsid), S_OK);
        // The last byte of the CLSID tells the two apart: 1 in the user's value, 0xE5 in the
        // picture's.
        EXPECT_EQ(clsid.Data4[7], 1) << "the user's CLSID, not the machine's";
        // Removes the key together with its CLSID subkey. Once no user's value hides it, the
        // machine's entry is found again.
        ASSERT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, u"VellumServer.vl_Picture"), ERROR_SUCCESS);
        EXPECT_TRUE(picture_is_creatable()) << "the machine's again";
    }

    // Removal is refused to another user with the same text as registration.
    EXPECT_EQ(vellum_process_as_a_user({"unregister", "--system", module}), (CommandResult{2, "", refusal}));
    EXPECT_EQ(vellum_process({"unregister", "--system", module}),
        (CommandResult{0, "unregistered '" + module + "'\n", ""}));
    EXPECT_FALSE(picture_is_creatable());
    // Checking the parent folder covers the registry file, its lock file and the folder itself at
    // once.
    EXPECT_FALSE(fs::exists(fs::path(registry.machine_file()).parent_path()))
        << "no registry file, lock file or folder is left";
}

TEST(RegistrationCommandsTest, UnregisterLeavesTheClassesThatAnotherInstallationsModuleHolds)
{
    const TemporaryRegistry registry;
    ScratchFolder other_prefix("other-prefix");
    const std::string other = other_prefix.path_of("libVellumServer.so").string();
    // The copy has the same classes as the first module and differs only in its path, so the
    // registered path alone can tell which installation holds them.
    fs::copy_file(module, other);
    ASSERT_EQ(vellum_run({"register", module}).status, 0);
    ASSERT_EQ(vellum_run({"register", other}).status, 0) << "the other installation registered last";

    // The class now names the other path, so nothing is removed and the entry stays. The command
    // says so on its output and still returns 0, as leaving it is no failure.
    EXPECT_EQ(vellum_run({"unregister", module}),
        (CommandResult{0,
            "left VellumServer.vl_Picture, registered to '" + other + "'\nunregistered nothing of '" + module + "'\n",
            ""}));
    EXPECT_EQ(vellum_run({"register", "--list"}).out, picture_clsid + "\tVellumServer.vl_Picture\t" + other + "\n");
    // The module that holds the class can remove it.
    EXPECT_EQ(vellum_run({"unregister", other}), (CommandResult{0, "unregistered '" + other + "'\n", ""}));
    EXPECT_EQ(vellum_run({"register", "--list"}), (CommandResult{0, "", ""}));
}

TEST(RegistrationCommandsTest, BadModulesAndRegistryFilesFailInOneLineAndLeaveTheRegistry)
{
    const TemporaryRegistry registry;
    ASSERT_EQ(vellum_run({"register", module}).status, 0);
    // The exact bytes of a valid registry, used both as the starting state of most cases and as
    // what must remain after them.
    const std::string registered = contents_of(registry.file());
    // Long enough to hold an ELF header, so the loader objects to the contents and not to the
    // length.
    const std::string text_file = written_file("not-a-module.so", std::string(4096, 'x')).string();
    const std::string missing = (fs::path(registry.folder()) / "missing.so").string();
    const std::string lock = registry.file() + ".lock";

    // registry_text is put in place before the command and expected unchanged after it. message is
    // the error text without the leading program name and the closing line break, which the
    // comparison adds.
    const struct Case {
        const char* name;
        std::vector<std::string> words;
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
        // Written anew for each case, so no case depends on what an earlier one left.
        std::ofstream(registry.file(), std::ios::binary) << c.registry_text;
        fs::remove(lock);
        if (c.lock_blocked) {
            // Root may write anywhere, so a folder where the lock file goes is what refuses the change.
            fs::create_directory(lock);
        }
        EXPECT_EQ(vellum_run(c.words), (CommandResult{2, "", "vellum: " + c.message + "\n"}));
        EXPECT_EQ(contents_of(registry.file()), c.registry_text);
        // Removes the blocking folder as well as a plain lock file, so the next case starts with
        // the name free.
        fs::remove_all(lock);
    }
}

// Builds one module path for each kind of ownership or permission that matters, then runs the
// commands on each. Changing owners takes root, and the copies belong to the user running the test
// until their owner is changed.
TEST(RegistrationCommandsTest, ModuleThatAnotherUserCouldReplaceIsRefusedUnlessForced)
{
    const TemporaryRegistry registry;
    const fs::path folder = fs::path(registry.folder()) / "modules";
    fs::create_directory(folder);
    // Creates the folders on the way and returns the path as text, ready for a command line.
    const auto copy_in = [&](const fs::path& place) {
        fs::create_directories(place.parent_path());
        fs::copy_file(module, place, fs::copy_options::overwrite_existing);
        return place.string();
    };
    const auto refusal = [](const std::string& path, const std::string& reason) {
        return "vellum: '" + path + "' is not loaded: " + reason +
               ", so another user may have put their code there; --force loads it anyway\n";
    };

    const std::string shared = copy_in(folder / "shared" / "libVellumServer.so");
    // Replaces the mode with full access for everyone, which lets others swap the file even though
    // the file itself is not theirs.
    fs::permissions(folder / "shared", fs::perms::all);
    const std::string below_shared = copy_in(folder / "group" / "deeper" / "libVellumServer.so");
    // The added bit is on the folder two levels above the module, so looking at the nearest folder
    // alone would miss it.
    fs::permissions(folder / "group", fs::perms::group_write, fs::perm_options::add);
    const std::string foreign = copy_in(folder / "foreign.so");
    // Here the folder is in order and the file's owner is the only reason to refuse.
    ASSERT_EQ(::chown(foreign.c_str(), 1234, 1234), 0);
    const std::string linked = (folder / "linked.so").string();
    fs::create_symlink(module, linked);
    // lchown changes the link itself. Plain chown would follow it and give the built module away
    // to the other user.
    ASSERT_EQ(::lchown(linked.c_str(), 1234, 1234), 0);
    // Others may add to a sticky folder but not replace what is not theirs.
    const std::string under_sticky = copy_in(folder / "sticky" / "mine" / "libVellumServer.so");
    // The folder mine below it keeps its ordinary mode, so the sticky folder is the only one on
    // the copied path that others may write to.
    fs::permissions(folder / "sticky", fs::perms::all | fs::perms::sticky_bit);

    // An empty err stands for a module that is accepted; otherwise it is the whole error output.
    const struct Case {
        const char* what;
        std::string path;
        std::string err;
    } cases[] = {
        {"a folder that others may write", shared,
            refusal(shared, "'" + (folder / "shared").string() + "' is writable by group or others")},
        {"a folder above it that its group may write", below_shared,
            refusal(below_shared, "'" + (folder / "group").string() + "' is writable by group or others")},
        {"a module of another user", foreign,
            refusal(foreign, "'" + foreign + "' is owned by another user (uid 1234)")},
        {"a link of another user", linked,
            refusal(linked, "'" + linked + "' is a link owned by another user (uid 1234)")},
        {"a module under a sticky folder", under_sticky, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a registry that holds its heading alone, so a refused command that changed
        // anything shows in the last comparison.
        std::ofstream(registry.file(), std::ios::binary) << "VELLUM-REGISTRY 1\n";
        if (c.err.empty()) {
            EXPECT_EQ(vellum_run({"register", c.path}), (CommandResult{0, "registered '" + c.path + "'\n", ""}));
            continue;
        }
        EXPECT_EQ(vellum_run({"register", c.path}), (CommandResult{2, "", c.err}));
        // Unregistering is held to the same check as registering and gives the same text.
        EXPECT_EQ(vellum_run({"unregister", c.path}), (CommandResult{2, "", c.err}));
        EXPECT_EQ(contents_of(registry.file()), "VELLUM-REGISTRY 1\n");
    }
    // Forced, the module in the shared folder registers; clients load it
    // while the file itself is still only root's to write.
    EXPECT_EQ(vellum_run({"register", "--force", shared}), (CommandResult{0, "registered '" + shared + "'\n", ""}));
    EXPECT_TRUE(picture_is_creatable());
    // The folder is still open to others, so removal needs --force as well.
    EXPECT_EQ(vellum_run({"unregister", "--force", shared}).status, 0);
}

TEST(RegistrationCommandsTest, LockThatAnotherProcessKeepsFailsAfterAFewSecondsNamingIt)
{
    const TemporaryRegistry registry;
    const std::string lock = registry.file() + ".lock";
    // The holder reports through this pipe, so the command below does not start before the lock is
    // taken.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_NE(holder, -1);
    if (holder == 0) {
        // Takes the lock, then becomes another user, who keeps it.
        const int descriptor = ::open(lock.c_str(), O_RDWR | O_CREAT, 0600);
        // The lock belongs to the open descriptor and not to the user, so it survives the change
        // of user and lasts until the holder dies.
        const bool held = descriptor >= 0 && ::flock(descriptor, LOCK_EX) == 0 && ::setresuid(1234, 1234, 1234) == 0;
        const char answer = held ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1 || !held) {
            ::_exit(1);
        }
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    // Blocks until the holder has answered. Without this the command could get in first and find
    // the lock free.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    // Kept in a variable so that the holder is killed and reaped before the result is judged.
    const CommandResult result = vellum_run({"register", module});
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(result, (CommandResult{2, "",
                          "vellum: registering '" + module + "' failed: 0x800705B4 the registry's lock '" + lock +
                              "' is held by another process; gave up after 3 seconds\n"}));
    // A command that never got the lock must not have written the registry.
    EXPECT_FALSE(fs::exists(registry.file()));
}

// vellum register --list run as a program whose real user is another but
// which runs as root: it takes no registry that its environment names.
TEST(RegistrationCommandsTest, ProgramRunningWithMoreRightsThanItsUserTakesNoRegistryItsEnvironmentNames)
{
    const TemporaryRegistry registry;
    // Puts the module where a run that followed the environment would list it, so that its absence
    // below means something.
    ASSERT_EQ(vellum_run({"register", module}).status, 0);
    // Both files are made before the fork, as the child opens them without O_CREAT.
    const fs::path out = written_file("out", "");
    const fs::path err = written_file("err", "");
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const int out_descriptor = ::open(out.c_str(), O_WRONLY | O_TRUNC);
        const int err_descriptor = ::open(err.c_str(), O_WRONLY | O_TRUNC);
        // The descriptors are moved first, as they stay in place across execl. Then the real user
        // becomes 1234 while the effective and saved ids stay 0, which the program can see as
        // rights beyond its user's. Status 100 stands for a failed preparation and 101 for a
        // failed start.
        if (out_descriptor < 0 || err_descriptor < 0 || ::dup2(out_descriptor, 1) < 0 ||
            ::dup2(err_descriptor, 2) < 0 || ::setresuid(1234, 0, 0) != 0) {
            ::_exit(100);
        }
        ::execl(VELLUM_COMMAND, "vellum", "register", "--list", static_cast<char*>(nullptr));
        ::_exit(101);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Without the user's registry, whose name it took from none of the
    // variables, it lists what the machine-wide one holds alone.
    EXPECT_EQ(WEXITSTATUS(status), 0) << contents_of(err);
    // Only the module's absence is expected, not an empty output, since the machine's own registry
    // may hold other classes.
    EXPECT_EQ(contents_of(out).find(module), std::string::npos) << contents_of(out);
}

} // namespace
} // namespace vellum::testing
