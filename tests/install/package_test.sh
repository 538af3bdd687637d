#!/usr/bin/env bash
# The Debian package CPack builds, checked as a distribution and a school's IT would: it holds the
# program, the desktop entry, the icons, the man page, the AppStream description, the copyright file
# and the changelog; lintian reports no error and no warning; the AppStream file is valid even by
# the pedantic checks, the desktop entry without hints, and the man page renders without warnings.
# As root it also installs with dpkg, the program starts from the installed path and ends with
# status 0, and it removes cleanly.
# Usage: package_test.sh BUILD_FOLDER PICTURE_TOOL
source "$(dirname "$0")/../window/lib.sh"
build=$1 picture_tool=$2

(cd "$build" && cpack -G DEB -B "$WORK/package" >/dev/null) || fail "cpack failed"
deb=$(ls "$WORK"/package/*.deb)
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/schallausbreitung ./usr/share/applications/org.example.schallausbreitung.desktop \
            ./usr/share/icons/hicolor/{64x64,128x128,256x256}/apps/schallausbreitung.png \
            ./usr/share/man/man1/schallausbreitung.1.gz ./usr/share/metainfo/org.example.schallausbreitung.metainfo.xml \
            ./usr/share/doc/schallausbreitung/copyright ./usr/share/doc/schallausbreitung/changelog.gz; do
  echo "$contents" | grep -q " $path\$" || fail "the package lacks $path"
done
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the package does not depend on SDL2: $(dpkg-deb -f "$deb" Depends)"
version=$(dpkg-deb -f "$deb" Version)

lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$WORK/lintian" 2>&1 || { cat "$WORK/lintian"; fail "lintian failed"; }
grep -qE '^[EW]: ' "$WORK/lintian" && { cat "$WORK/lintian"; fail "lintian reports errors or warnings"; }

dpkg-deb -x "$deb" "$WORK/root"
share=$WORK/root/usr/share
hints=$(desktop-file-validate "$share/applications/org.example.schallausbreitung.desktop" 2>&1) || fail "the desktop entry is not valid: $hints"
[ -z "$hints" ] || fail "the desktop entry draws remarks: $hints"
appstreamcli validate --pedantic --no-net "$share/metainfo/org.example.schallausbreitung.metainfo.xml" >"$WORK/appstream" 2>&1 ||
  { cat "$WORK/appstream"; fail "the AppStream file is not valid"; }
grep -qE '^[EWP]: ' "$WORK/appstream" && { cat "$WORK/appstream"; fail "the AppStream file draws remarks"; }
grep -q "release version=\"$version\"" "$share/metainfo/org.example.schallausbreitung.metainfo.xml" ||
  fail "the AppStream file does not name version $version"
manual=$(MANWIDTH=80 man --warnings -l "$share/man/man1/schallausbreitung.1.gz" 2>"$WORK/man-warnings") || fail "man cannot render the page"
[ -s "$WORK/man-warnings" ] && { cat "$WORK/man-warnings"; fail "the man page renders with warnings"; }
echo "$manual" | grep -q "schallausbreitung $version" || fail "the man page does not name version $version"
zcat "$share/doc/schallausbreitung/changelog.gz" | head -n 1 | grep -q "($version)" || fail "the changelog does not name version $version"
for size in 64 128 256; do
  "$picture_tool" size "$share/icons/hicolor/${size}x${size}/apps/schallausbreitung.png" | grep -qx "$size $size" ||
    fail "the ${size}x${size} icon has another size"
done

if [ "$(id -u)" -ne 0 ]; then
  echo "PASS (not root: the package was not installed)"
  exit 0
fi
dpkg -s schallausbreitung >/dev/null 2>&1 && fail "schallausbreitung is installed already; remove it first"
trap 'dpkg -r schallausbreitung >/dev/null 2>&1 || true; cleanup' EXIT
dpkg -i "$deb" >/dev/null || fail "dpkg could not install the package"
start_display 1024x768
start_program /usr/bin/schallausbreitung
capture "$win" "$WORK/installed.xwd"
"$picture_tool" compare "$WORK/installed.xwd" "$(dirname "$0")/../golden/rest-none.png" || fail "the installed program shows another picture"
xdotool type e
wait_exit $app
[ "$exit_status" = 0 ] || fail "exit status $exit_status"
dpkg -r schallausbreitung >/dev/null || fail "dpkg could not remove the package"
[ ! -e /usr/bin/schallausbreitung ] || fail "the program is still there after the removal"
echo "PASS"
