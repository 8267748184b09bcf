#!/usr/bin/env bash
# Registers TERVO-P with the desktop for this user (under XDG_DATA_HOME): a desktop entry and
# the MIME types of the recorder files, so that opening such a file in a file manager starts
# TERVO-P with it (or hands it to the copy that runs). Usage: install-desktop.sh <TERVO-P binary>
set -euo pipefail

# Everything is checked before anything changes: a registration that cannot be made whole says in
# one line what stands in its way and leaves every file and folder as it was. (A desktop tool that
# fails after the checks have passed leaves TERVO-P's two files written, and says so.)
refuse() {
  printf 'TERVO-P was not registered with the desktop (nothing was changed): %s\n' "$1" >&2
  exit 1
}
# Another program's file that cannot be read, or a folder of its that cannot be listed: the
# desktop's tools leave it out of their caches with a warning and make them of the rest, so the
# registration goes on and names it at its end.
warnings=()
warn() { warnings+=("$1"); } # <what is left out>

exe=$(realpath "${1:?path of the TERVO-P binary}")
# The folders default to ones in the home folder: a home folder that is not there is named as
# such, not as the first folder above it that cannot be written.
if [ -z "${XDG_DATA_HOME:-}" ] || [ -z "${XDG_CONFIG_HOME:-}" ]; then
  [ -n "${HOME:-}" ] || refuse "HOME is not set, and the data and settings folders are in it"
  [ -e "$HOME" ] || [ -L "$HOME" ] || refuse "the home folder HOME=$HOME does not exist"
  [ -d "$HOME" ] || refuse "the home folder HOME=$HOME is not a folder"
fi
data=${XDG_DATA_HOME:-$HOME/.local/share}
config=${XDG_CONFIG_HOME:-$HOME/.config}
list="$config/mimeapps.list"

# The tools that make the desktop's caches of the files written here: without them the files
# would be read by nothing.
command -v update-mime-database >/dev/null || refuse "update-mime-database (package shared-mime-info) is \
not installed; without it the desktop would not know .ztf, .wjf, .t5w, .dnd, .zta and .vdb files"
command -v update-desktop-database >/dev/null || refuse "update-desktop-database (package \
desktop-file-utils) is not installed; without it TERVO-P would not be listed among the programs that \
open recorder files"

# The write and read bits count, not only the right to write or read, which the administrator
# always has; a link counts by what it leads to.
writable() { [ -w "$1" ] && [ -n "$(find -H "$1" -maxdepth 0 -perm /222 2>/dev/null)" ]; }
readable() { [ -r "$1" ] && [ -n "$(find -H "$1" -maxdepth 0 -perm /444 2>/dev/null)" ]; }
# A folder whose entries can be listed and opened.
listable() { readable "$1" && [ -x "$1" ] && [ -n "$(find -H "$1" -maxdepth 0 -perm /111 2>/dev/null)" ]; }
# A folder that is there, or that can be made: its nearest existing part is a folder that can be
# written.
check_folder() {
  local d=$1
  while [ ! -e "$d" ] && [ ! -L "$d" ]; do d=$(dirname "$d"); done
  [ -d "$d" ] || refuse "$d is not a folder"
  writable "$d" || refuse "the folder $d is read-only"
}
# A file written in place (where a link leads): a file that can be written, or none yet in a
# folder that is there and can be written. A folder that a link leads into is never made.
check_file() {
  local f
  f=$(realpath -m "$1")
  if [ -e "$f" ]; then
    [ -f "$f" ] || refuse "$f is not a file"
    writable "$f" || refuse "$f is read-only"
  fi
  if [ "$f" != "$(realpath -m "$(dirname "$1")")/$(basename "$1")" ] || [ -d "$(dirname "$f")" ]; then
    [ -d "$(dirname "$f")" ] || refuse "the folder $(dirname "$f") of $1 does not exist"
    writable "$(dirname "$f")" || refuse "the folder $(dirname "$f") is read-only"
  fi
}
# Every file and folder the tools that rebuild the desktop's caches read, and every one they
# write. The folder itself and TERVO-P's own file in it must be readable. Another program's that
# the tools, run by this user, cannot read they leave out: it is named.
check_cache_folder() { # <folder> <files it reads (a find name pattern)> <TERVO-P's file there> [flat]
  # flat: the tool reads only the files of the folder itself, none of its subfolders.
  local d=$1 path
  local what=(\( -type d -o -name "$2" \))
  [ "${4:-}" = flat ] && what=(-maxdepth 1 -name "$2")
  [ -d "$d" ] || return 0
  listable "$d" || refuse "the folder $d cannot be read"
  while IFS= read -r -d '' path; do
    if [ "$path" = "$d/$3" ]; then
      readable "$path" || refuse "$path cannot be read"
    elif [ -d "$path" ]; then
      [ -r "$path" ] && [ -x "$path" ] || warn "another program's folder $path, which cannot be read"
    elif [ ! -r "$path" ]; then
      warn "another program's file $path, which cannot be read"
    fi
  done < <(find -H "$d" -mindepth 1 "${what[@]}" -print0 2>/dev/null)
}
# A file the tools write beside the old one and rename over it: anything but a folder gives way.
check_replaced() { [ ! -d "$1" ] || [ -L "$1" ] || refuse "$1 is not a file"; }

check_folder "$data/applications"
check_folder "$data/mime/packages"
check_file "$data/applications/tervo-p.desktop"
check_file "$data/mime/packages/tervo-p.xml"
# The MIME update reads every package and writes its files into the mime folder and into a folder
# of each media type, where it also removes the files of types no package holds now.
check_folder "$data/mime"
check_folder "$data/mime/application"
check_cache_folder "$data/mime/packages" '*.xml' tervo-p.xml flat
if [ -d "$data/mime" ]; then
  for d in "$data/mime"/*/; do
    d=${d%/}
    [ "$d" = "$data/mime/packages" ] && continue
    [ -d "$d" ] || continue
    writable "$d" || refuse "the folder $d is read-only"
    listable "$d" || refuse "the folder $d cannot be read"
  done
fi
for f in XMLnamespaces aliases generic-icons globs globs2 icons magic mime.cache subclasses \
         treemagic types version; do
  check_replaced "$data/mime/$f"
done
for t in ztf wjf t5w dnd zta vdb; do check_replaced "$data/mime/application/x-tervo-$t.xml"; done
# The desktop database update reads every entry under the applications folder and writes its
# cache there.
check_cache_folder "$data/applications" '*.desktop' tervo-p.desktop
check_replaced "$data/applications/mimeinfo.cache"
check_folder "$config"
check_file "$list"
[ ! -e "$list" ] || readable "$(realpath -m "$list")" || refuse "$(realpath -m "$list") cannot be read"

mkdir -p "$data/applications" "$data/mime/packages"

types=()
mime_xml='<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">'
add_type() { # <extension> <comment>
  local type="application/x-tervo-$1"
  types+=("$type")
  mime_xml+="
  <mime-type type=\"$type\">
    <comment>$2</comment>
    <glob pattern=\"*.$1\"/>
  </mime-type>"
}
add_type ztf "Recorder data file"
add_type wjf "Recorder data file (WJF)"
add_type t5w "Recorder data file (T5W)"
add_type dnd "Recorder data file (DND)"
add_type zta "Recorder audit file"
add_type vdb "TERVO-P saved view"
mime_xml+='
</mime-info>'
printf '%s\n' "$mime_xml" > "$data/mime/packages/tervo-p.xml"

# Exec quotes the path (it may hold blanks); the file manager passes the files as %F.
python3 - "$exe" "$data/applications/tervo-p.desktop" "${types[@]}" <<'PY'
import sys
exe, path, types = sys.argv[1], sys.argv[2], sys.argv[3:]
# Quoting rules of desktop entries: \ " ` $ are escaped inside quotes, then every backslash
# of the value is doubled.
arg = ''.join('\\' + c if c in '\\"`$' else c for c in exe).replace('\\', '\\\\')
with open(path, 'w', encoding='utf-8') as f:
    f.write('[Desktop Entry]\nType=Application\nName=TERVO-P\n'
            'Comment=Trends, audit trails and reports of chart recorder files\n'
            f'Exec="{arg}" %F\nTerminal=false\nCategories=Science;DataVisualization;Qt;\n'
            f'MimeType={";".join(types)};\n')
PY

# The caches and the default application. What the tools say is passed on where they fail, with
# what was written by then. Where they do not fail, what they print is of other programs' files
# (one they cannot read, which the checks above named, or a package they cannot parse, which they
# pass over as they do an unreadable one) and is not repeated.
run_tool() {
  local said
  if ! said=$("$@" 2>&1); then
    printf '%s\n' "$said" >&2
    printf 'TERVO-P was registered with the desktop only in part: %s failed after %s and %s were written, and the files of its types may not open with it until that tool has run again\n' \
      "$1" "$data/mime/packages/tervo-p.xml" "$data/applications/tervo-p.desktop" >&2
    exit 1
  fi
}
run_tool update-mime-database "$data/mime"
run_tool update-desktop-database "$data/applications"
mkdir -p "$config"
touch "$list"
# Only the lines of our types change: the user's comments, other keys (even written twice) and
# other sections stay as they are.
python3 - "$list" "${types[@]}" <<'PY'
import os, sys, tempfile
# A list kept elsewhere and linked here (a folder of the user's settings under version control)
# is written where the link leads: the link stays, its target takes the new lines.
path, types = os.path.realpath(sys.argv[1]), sys.argv[2:]
value = 'tervo-p.desktop'
with open(path, encoding='utf-8', errors='surrogateescape') as f:
    lines = f.read().splitlines()
out, section, seen, end_of_defaults = [], None, set(), None
for line in lines:
    text = line.strip()
    if text.startswith('['):
        if section == 'Default Applications' and end_of_defaults is None:
            end_of_defaults = len(out)
        section = text[1:text.find(']')] if ']' in text else text[1:]
    elif section == 'Default Applications' and end_of_defaults is None and '=' in text \
            and not text.startswith('#') and text.split('=', 1)[0].strip() in types:
        key = text.split('=', 1)[0].strip()
        line = f'{key}={value}'
        seen.add(key)
    out.append(line)
if section == 'Default Applications' and end_of_defaults is None:
    end_of_defaults = len(out)
missing = [f'{t}={value}' for t in types if t not in seen]
if end_of_defaults is None:
    if out and out[-1].strip():
        out.append('')
    out += ['[Default Applications]'] + missing
else:
    at = end_of_defaults
    while at > 0 and not out[at - 1].strip():
        at -= 1
    out[at:at] = missing
fd, tmp = tempfile.mkstemp(dir=os.path.dirname(os.path.abspath(path)), prefix='.mimeapps.')
with os.fdopen(fd, 'w', encoding='utf-8', errors='surrogateescape') as f:
    f.write('\n'.join(out) + '\n')
    f.flush()
    os.fsync(f.fileno())
os.chmod(tmp, os.stat(path).st_mode & 0o7777)
os.replace(tmp, path)
PY
for w in "${warnings[@]}"; do
  printf 'TERVO-P was registered with the desktop; warning: the desktop leaves out %s\n' "$w" >&2
done
