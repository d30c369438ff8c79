#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it into a scratch root and checks what it
# installs: the desktop entry and the type of application files validate, every file they name is
# in the package, the dependencies were computed, and both programs run from the scratch root.
# Usage: package-installs.sh CPACK BUILD_FOLDER
set -euo pipefail
cpack=$1
build=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "BŁĄD: $*" >&2; exit 1; }

(cd "$build" && "$cpack" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; fail "cpack"; }
debs=("$scratch"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one package, found: ${debs[*]}"
deb=${debs[0]}
root=$scratch/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share

desktop=$share/applications/wzt-generator.desktop
mime=$share/mime/packages/wzt-generator.xml
desktop-file-validate "$desktop"
xmllint --noout "$mime"

grep -qx 'Name=Generator Wniosków WZT' "$desktop" || fail "the entry's name"
grep -qx 'Categories=Office;' "$desktop" || fail "the entry's category"
grep -qx 'MimeType=application/x-wzt;' "$desktop" || fail "the entry handles no application files"
program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[[ -x $root/usr/bin/$program ]] || fail "the entry starts $program, which the package does not hold"
grep -q 'type="application/x-wzt"' "$mime" && grep -q 'pattern="\*.wzt"' "$mime" || fail "the file type"
grep -q 'localName="wniosek"' "$mime" || fail "the file type does not know the application's root"
for icon in icons/hicolor/scalable/apps/wzt-generator.svg icons/hicolor/scalable/mimetypes/application-x-wzt.svg \
            icons/hicolor/48x48/apps/wzt-generator.png icons/hicolor/16x16/mimetypes/application-x-wzt.png; do
  [[ -s $share/$icon ]] || fail "missing $icon"
done
xmllint --noout "$share/icons/hicolor/scalable/apps/wzt-generator.svg"

# Computed by dpkg-shlibdeps from what the programs link (pugixml is linked in statically).
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 zlib1g libc6 libhunspell hunspell-pl; do
  grep -qi "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done

# The type database recognises a saved application by its name and, renamed, by its content.
# (update-mime-database builds the database the desktop reads; the files it writes show the rules.)
cp -r "$share/mime" "$scratch/mime"
update-mime-database "$scratch/mime"
grep -q 'application/x-wzt' "$scratch/mime/globs2" || fail "the glob did not reach the database"
grep -q 'application/x-wzt' "$scratch/mime/XMLnamespaces" || fail "the XML root did not reach the database"
[[ -s $scratch/mime/application/x-wzt.xml ]] || fail "the type did not reach the database"

"$root/usr/bin/wzt" --help >"$scratch/help.txt" || fail "wzt --help ended with an error"
grep -q '^Użycie: wzt POLECENIE' "$scratch/help.txt" || fail "wzt --help: $(head -3 "$scratch/help.txt")"
"$root/usr/bin/wzt" nowy "$scratch/nowy.wzt" >/dev/null
"$root/usr/bin/wzt" sprawdz "$scratch/nowy.wzt" >/dev/null || fail "the installed tool does not read its own file"
head -c 256 "$scratch/nowy.wzt" | grep -q '<wniosek>' || fail "a saved application does not start as the magic rule expects"

# The window program starts from the scratch root and ends at its first paint.
XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config QT_QPA_PLATFORM=offscreen WZT_QUIT_AFTER_FIRST_PAINT=1 \
  timeout 60 "$root/usr/bin/wzt-generator" || fail "the window program did not start"
echo "Pakiet $(basename "$deb") zainstalowany w katalogu tymczasowym i sprawdzony."
