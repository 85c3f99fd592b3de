// vellum register [MODULE], vellum unregister [MODULE]: what regsvr32 is on
// Windows, for the platform's registry; and vellum register --list.

#include <filesystem>
#include <ostream>

#include "cli/command.h"
#include "cli/registered_classes.h"
#include "cli/server_module.h"
#include "cli/usage_error.h"
#include "conversions/text.h"

namespace vellum::cli {

namespace {

constexpr OptionRule register_options[] = {
    {"list", false},
    {"force", false},
};

constexpr OptionRule unregister_options[] = {
    {"force", false},
};

std::filesystem::path module_of(const ParsedArguments& arguments)
{
    if (!arguments.operands().empty()) {
        return arguments.operands()[0];
    }
    const std::filesystem::path module = installed_module();
    std::error_code ignored;
    if (!std::filesystem::exists(module, ignored)) {
        throw UsageError("no server module installed at '" + module.string() + "'; name the module to use");
    }
    return module;
}

// Calls the module's entry point and says in one line what came of it.
int run_entry_point(const ParsedArguments& arguments, std::ostream& out, const char* entry_point, std::string_view done,
    std::string_view doing)
{
    const std::filesystem::path module = std::filesystem::absolute(module_of(arguments)).lexically_normal();
    std::string failure;
    if (FAILED(call_entry_point(module, entry_point, arguments.has("force"), failure))) {
        throw UsageError(std::string(doing) + " '" + module.string() + "' failed: " + failure);
    }
    out << done << " '" << module.string() << "'\n";
    return 0;
}

int list_classes(const ParsedArguments& arguments, std::ostream& out)
{
    if (!arguments.operands().empty()) {
        throw UsageError("register --list takes no MODULE; try 'vellum register --help'");
    }
    for (const RegisteredClass& entry : registered_classes()) {
        out << utf8_from_utf16(entry.clsid) << '\t' << utf8_from_utf16(entry.progid.empty() ? u"-" : entry.progid)
            << '\t' << utf8_from_utf16(entry.module) << '\n';
    }
    return 0;
}

int run_register(const ParsedArguments& arguments, std::ostream& out, std::ostream&)
{
    if (arguments.has("list")) {
        return list_classes(arguments, out);
    }
    return run_entry_point(arguments, out, "DllRegisterServer", "registered", "registering");
}

int run_unregister(const ParsedArguments& arguments, std::ostream& out, std::ostream&)
{
    return run_entry_point(arguments, out, "DllUnregisterServer", "unregistered", "unregistering");
}

} // namespace

const Command register_command = {
    "register",
    "[MODULE]",
    "Registers a server module's classes, or lists the registered classes",
    "Loads MODULE, the installed server module libVellumServer.so unless given, and\n"
    "calls its DllRegisterServer, which writes its classes, their program identifiers\n"
    "and its type library into the registry; then clients create its classes by\n"
    "program identifier (VellumServer.vl_Picture) or class identifier. Prints one line.\n"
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
    "  --list   prints each registered class with an in-process server, one a line:\n"
    "           its class identifier, program identifier (- when it has none) and\n"
    "           module, separated by tabs; registers nothing\n"
    "  --force  loads MODULE even where another user could have replaced it\n"
    "\n"
    "exit status:\n"
    "  0  registered, or listed\n"
    "  2  a file that is no server module, or one without DllRegisterServer; a\n"
    "     module that another user could have replaced; or registration failed,\n"
    "     reported with the failure's number and description (a registry file that\n"
    "     is not in the registry's format, cannot be written, is not trusted or\n"
    "     stays locked); the registry is left as it was\n",
    register_options,
    run_register,
};

const Command unregister_command = {
    "unregister",
    "[MODULE]",
    "Removes what registering a server module wrote",
    "Loads MODULE, the installed server module libVellumServer.so unless given, and\n"
    "calls its DllUnregisterServer, which removes every registry entry that its\n"
    "registration wrote; what is already gone counts as removed. Prints one line.\n"
    "MODULE is refused where another user could have replaced it, as by register.\n"
    "\n"
    "options:\n"
    "  --force  loads MODULE even where another user could have replaced it\n"
    "\n"
    "exit status:\n"
    "  0  unregistered\n"
    "  2  a file that is no server module, or one without DllUnregisterServer; a\n"
    "     module that another user could have replaced; or unregistration failed,\n"
    "     reported with the failure's number and description\n",
    unregister_options,
    run_unregister,
};

} // namespace vellum::cli
