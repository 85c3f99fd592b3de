// vellum register [--system] [MODULE], vellum unregister [--system] [MODULE]:
// what regsvr32 is on Windows, for the platform's registry, the user's or
// (as root) the machine's; and vellum register --list.

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <vector>

#include "vellum/cli/command.h"
#include "vellum/cli/module_classes.h"
#include "vellum/cli/registered_classes.h"
#include "vellum/cli/server_module.h"
#include "vellum/cli/usage_error.h"
#include "vellum/com/scoped_apartment.h"
#include "vellum/conversions/text.h"

namespace vellum::cli {

namespace {

// None of these takes a value, so a word after one of them is still read as the MODULE operand.
constexpr OptionRule register_options[] = {
    {"list", false},
    {"system", false},
    {"force", false},
};

// There is no "list" here, so the parser refuses "unregister --list" as an unknown option.
constexpr OptionRule unregister_options[] = {
    {"system", false},
    {"force", false},
};

// With --system, this process's registry is the machine's, which only root changes.
void choose_registry(const ParsedArguments& arguments)
{
    // The switch is tried only when the option is given, and it has to come before any registry
    // access, since the calls that follow don't say which registry they mean.
    if (arguments.has("system") && com::use_machine_registry() != ERROR_SUCCESS) {
        throw UsageError("--system changes the registry of every user of the machine, which only root may do");
    }
}

// A module named by the user is returned without checking that it exists; only the installed
// default is checked here, because its message can suggest naming another.
std::filesystem::path module_of(const ParsedArguments& arguments)
{
    if (!arguments.operands().empty()) {
        return arguments.operands()[0];
    }
    const std::filesystem::path module = installed_module();
    std::error_code ignored;
    // With the error code passed in, a path that can't be examined counts as missing instead of
    // throwing a filesystem error.
    if (!std::filesystem::exists(module, ignored)) {
        throw UsageError("no server module installed at '" + module.string() + "'; name the module to use");
    }
    return module;
}

// Makes the path absolute and tidies it as text only, without following links: in the folder /srv,
// "lib/../x.so" becomes "/srv/x.so". registered_elsewhere compares this text with the registry's,
// so the same module spelled in another way would look like a different one.
std::filesystem::path absolute_module(const ParsedArguments& arguments)
{
    return std::filesystem::absolute(module_of(arguments)).lexically_normal();
}

// Calls the module's entry point and says in one line what came of it;
// with --force, even where another user could have replaced the module.
int run_entry_point(const std::filesystem::path& module, const ParsedArguments& arguments, std::ostream& out,
    const char* entry_point, std::string_view done, std::string_view doing)
{
    // Filled by call_entry_point with the reason, which ends the message, as in "unregistering
    // '/srv/x.so' failed: ..."; the success line is printed only after the call has succeeded.
    std::string failure;
    if (FAILED(call_entry_point(module, entry_point, arguments.has("force"), failure))) {
        throw UsageError(std::string(doing) + " '" + module.string() + "' failed: " + failure);
    }
    out << done << " '" << module.string() << "'\n";
    return 0;
}

int list_classes(const ParsedArguments& arguments, std::ostream& out)
{
    // A module would have no effect on the listing, so it is refused rather than silently ignored.
    if (!arguments.operands().empty()) {
        throw UsageError("register --list takes no MODULE; try 'vellum register --help'");
    }
    for (const RegisteredClass& entry : registered_classes()) {
        // The dash keeps the middle column from being empty, so that tools which merge
        // neighbouring tabs still find three fields. An empty registry prints no lines and still
        // succeeds.
        out << utf8_from_utf16(entry.clsid) << '\t' << utf8_from_utf16(entry.progid.empty() ? u"-" : entry.progid)
            << '\t' << utf8_from_utf16(entry.module) << '\n';
    }
    return 0;
}

int run_register(const ParsedArguments& arguments, std::ostream& out, std::ostream&)
{
    // Comes first so that --system applies to the listing as well as to the registration.
    choose_registry(arguments);
    // Decided before a module is looked for, so that listing works where no server is installed.
    if (arguments.has("list")) {
        return list_classes(arguments, out);
    }
    return run_entry_point(absolute_module(arguments), arguments, out, "DllRegisterServer", "registered",
        "registering");
}

// The module's classes that the registry gives to another module, as with
// two installations of the server, of which each unregisters only its own.
std::vector<RegisteredClass> registered_elsewhere(const std::filesystem::path& module)
{
    // Declared before the type library is read, so that the COM objects used for it are released
    // while the apartment still exists.
    const com::ScopedApartment apartment;
    // A module without a type library gives an empty list here, so nothing can match and
    // unregistering goes ahead.
    const std::vector<std::u16string> own = module_classes(module);
    std::vector<RegisteredClass> others;
    // The returned list lives until the loop ends and nobody else holds it, so its entries can be
    // moved out.
    for (RegisteredClass& entry : registered_classes()) {
        // Both tests compare exact text. If the module /a/s.so describes classes P and Q, and the
        // registry gives P to /b/s.so and Q to /a/s.so, only P is collected. A class that isn't
        // registered at all never appears in the loop, so it doesn't hold back unregistering.
        if (std::find(own.begin(), own.end(), entry.clsid) != own.end() && entry.module != module.u16string()) {
            others.push_back(std::move(entry));
        }
    }
    return others;
}

// Looks before it acts: the registry is chosen, the module's path settled and the classes held by
// other modules collected, and only then may the entry point run.
int run_unregister(const ParsedArguments& arguments, std::ostream& out, std::ostream&)
{
    choose_registry(arguments);
    const std::filesystem::path module = absolute_module(arguments);
    const std::vector<RegisteredClass> others = registered_elsewhere(module);
    // One class held by another module is enough to skip the entry point, even if the rest still
    // belong to this one: the entry point works on the module as a whole and can't be told to
    // spare a class.
    if (others.empty()) {
        return run_entry_point(module, arguments, out, "DllUnregisterServer", "unregistered", "unregistering");
    }
    // Names each class by its program identifier where it has one, or else by its class
    // identifier, so that the line is never without a name.
    for (const RegisteredClass& entry : others) {
        out << "left " << utf8_from_utf16(entry.progid.empty() ? entry.clsid : entry.progid) << ", registered to '"
            << utf8_from_utf16(entry.module) << "'\n";
    }
    out << "unregistered nothing of '" << module.string() << "'\n";
    // Leaving another installation's classes alone counts as success, so only the printed lines
    // tell this outcome from a real removal.
    return 0;
}

} // namespace

// The handler itself returns only 0; the failures listed under status 2 leave it as exceptions.
// The help describes the options in register_options, so a change to that table needs one here
// too.
const Command register_command = {
    "register",
    "[MODULE]",
    "Registers a server module's classes, or lists the registered classes",
    "Loads MODULE, the installed server module libVellumServer.so unless given, and\n"
    "calls its DllRegisterServer, which writes its classes, their program identifiers\n"
    "and its type library into the registry; then clients create its classes by\n"
    "program identifier (VellumServer.vl_Picture) or class identifier. Prints one line.\n"
    "\n"
    "The registry is the user's, which clients read before the machine-wide one.\n"
    "\n"
    "MODULE, every folder it lies in or under, and every link on the way to it must\n"
    "be root's or this user's and writable by nobody else (a folder with the sticky\n"
    "bit may be), since another user could otherwise put their code in it, which\n"
    "would run as this user; clients refuse to load a module that others can write.\n"
    "The registry file, its folder and its lock must be root's or this user's and\n"
    "writable by nobody else; a lock that another process holds is waited for a\n"
    "few seconds.\n"
    "\n"
    "options:\n"
    "  --list    prints each registered class with an in-process server, one a line:\n"
    "            its class identifier, program identifier (- when it has none) and\n"
    "            module, separated by tabs, the user's and the machine's together;\n"
    "            registers nothing\n"
    "  --system  registers in (or with --list, lists) the machine-wide registry\n"
    "            instead, for every user of the machine; only root may\n"
    "  --force   loads MODULE even where another user could have replaced it\n"
    "\n"
    "exit status:\n"
    "  0  registered, or listed\n"
    "  2  a file that is no server module, or one without DllRegisterServer; a\n"
    "     module that another user could have replaced; or registration failed,\n"
    "     reported with the failure's number and description (a registry file that\n"
    "     is not in the registry's format, cannot be written, is not trusted or\n"
    "     stays locked); the registry is left as it was; or --system without root\n",
    register_options,
    run_register,
};

// Status 0 covers both outcomes of run_unregister, the removal and the refusal to touch another
// module's classes, and the help has to keep saying so for scripts that rely on the status.
const Command unregister_command = {
    "unregister",
    "[MODULE]",
    "Removes what registering a server module wrote",
    "Loads MODULE, the installed server module libVellumServer.so unless given, and\n"
    "calls its DllUnregisterServer, which removes every registry entry that its\n"
    "registration wrote, and the keys and registry file that leaves empty; what is\n"
    "already gone counts as removed. Prints one line. When the registry gives\n"
    "MODULE's classes to another module (that of another installation, registered\n"
    "after it), it removes nothing and names each class it left and its module.\n"
    "MODULE is refused where another user could have replaced it, as by register.\n"
    "\n"
    "options:\n"
    "  --system  unregisters from the machine-wide registry instead of the user's;\n"
    "            only root may\n"
    "  --force   loads MODULE even where another user could have replaced it\n"
    "\n"
    "exit status:\n"
    "  0  unregistered, or left to another module\n"
    "  2  a file that is no server module, or one without DllUnregisterServer; a\n"
    "     module that another user could have replaced; or unregistration failed,\n"
    "     reported with the failure's number and description; or --system without\n"
    "     root\n",
    unregister_options,
    run_unregister,
};

} // namespace vellum::cli
