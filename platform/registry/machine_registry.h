#pragma once

// The machine-wide registry: a second registry file, which every user's
// lookups read after their own (the user's keys and values win), and which
// only root changes, for servers registered for every user of the machine
// (`vellum register --system`, which the packages' maintainer scripts
// run). It is $VELLUM_MACHINE_REGISTRY_FILE when set (ignored in a
// set-user-ID program), else /var/lib/vellum/registry.txt; root writes it
// readable by all.

#include <string>

#include "vellum/platform/registry/registry_key.h"

namespace vellum::platform {

std::string machine_registry_file_path();

// Whether this process's registry changes go to the machine-wide file
// rather than the user's (vellum::com::use_machine_registry).
bool changes_machine_registry() noexcept;

// Adds to top (the user's tree) the keys and values of machine that it
// lacks, so that lookups see both with the user's winning.
void add_machine_keys(RegistryKey& top, const RegistryKey& machine);

// Whether top holds nothing but its roots, without values: a registry that
// unregistering has emptied, whose file, lock file and (when left empty)
// folder go.
bool holds_nothing(const RegistryKey& top);

// Removes the registry file at path, its lock file and, when nothing else
// is in it, its folder. The caller holds the registry's lock.
void remove_registry_files(const std::string& path);

} // namespace vellum::platform
