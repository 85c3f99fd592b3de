#!/bin/sh
# exported_symbols.sh LIBRARY LIST: fails, printing the difference, unless
# the dynamic symbols that LIBRARY defines (demangled, one a line, sorted)
# are those of LIST. With --write first, writes LIST from LIBRARY instead.
set -eu
write=false
if [ "$1" = --write ]; then
  write=true
  shift
fi
library=$1 list=$2
exported() {
  nm --dynamic --defined-only --demangle "$library" | cut -d' ' -f3- | LC_ALL=C sort -u
}
if $write; then
  exported > "$list"
  exit 0
fi
symbols=$(exported) || { echo "exported_symbols: nm failed on $library" >&2; exit 1; }
if ! printf '%s\n' "$symbols" | diff -u "$list" -; then
  echo "exported_symbols: $library exports another set than $list (above);" \
    "after a deliberate change of the ABI: cmake --build BUILD --target update_symbol_lists" >&2
  exit 1
fi
