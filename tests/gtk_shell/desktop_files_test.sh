#!/usr/bin/env bash
# The editor's desktop files as a desktop meets them: installed by cmake
# --install into a scratch prefix, each passed by its validator, the MIME
# type given to a .vlp file, the icon drawn, and the thumbnailer's command
# run on a sample picture.
#   desktop_files_test.sh BUILD_DIR SAMPLE.vlp
set -euo pipefail
build=$1
sample=$2

for tool in desktop-file-validate appstreamcli update-mime-database rsvg-convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: scripts/install-deps.sh installs it" >&2
    exit 1
  fi
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share

desktop-file-validate "$share/applications/org.vellum.Edit.desktop"
appstreamcli validate --no-net --strict "$share/metainfo/org.vellum.Edit.metainfo.xml"

# The MIME database built from our package file alone names .vlp files.
update-mime-database "$share/mime"
grep -qx '50:application/x-vellum-picture:\*\.vlp' "$share/mime/globs2" || {
  echo "no glob for *.vlp in the MIME database:" >&2
  cat "$share/mime/globs2" >&2
  exit 1
}
# The desktop entry opens that type, and the thumbnailer takes it.
grep -qx 'MimeType=application/x-vellum-picture;' "$share/applications/org.vellum.Edit.desktop"
grep -qx 'MimeType=application/x-vellum-picture;' "$share/thumbnailers/vellum.thumbnailer"

rsvg-convert --width 64 --height 64 "$share/icons/hicolor/scalable/apps/org.vellum.Edit.svg" >"$prefix/icon.png"

# The thumbnailer's own command, with the installed vellum first on the path.
exec_line=$(sed -n 's/^Exec=//p' "$share/thumbnailers/vellum.thumbnailer")
thumbnail=$prefix/thumbnail.png
command_line=${exec_line//%i/$sample}
command_line=${command_line//%o/$thumbnail}
command_line=${command_line//%s/128}
# shellcheck disable=SC2086 # the entry's words, as a thumbnailer splits them
PATH="$prefix/bin:$PATH" $command_line
if [ "$(head -c 8 "$thumbnail" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
  echo "the thumbnailer wrote no PNG file" >&2
  exit 1
fi
echo "desktop files: valid, installed and working"
