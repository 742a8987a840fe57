#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of the build tree BUILD_DIR in a folder of its own, checks its control
# fields and its files, unpacks it into a scratch root and runs trobix-cli from there.
#   CheckPackage.sh BUILD_DIR SOURCE_DIR VERSION PRIVATE_LIBDIR
set -euo pipefail
build_dir=$1
source_dir=$2
version=$3
private_libdir=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/trobix-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$work/out/trobix_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$work/out")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = trobix ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
# The dependencies come from the programs' libraries, the Qt ones of the window among them.
depends=$(field Depends)
# The PDF module's libraries are in it though no program links them: dpkg-shlibdeps reads the module too.
for library in libc6 libstdc++6 libqt6widgets6 libfontconfig1 libfreetype6 libharfbuzz-subset0 zlib1g; do
    [[ "$depends" == *"$library "* ]] || fail "Depends lacks $library: $depends"
done
# The printed report's font, which the PDF writer looks up when it writes.
[[ "$depends" == *"fonts-dejavu-core"* ]] || fail "Depends lacks fonts-dejavu-core: $depends"

root=$work/root
dpkg -x "$deb" "$root"
lib=$root/usr/$private_libdir
for file in usr/bin/trobix usr/bin/trobix-cli "usr/$private_libdir/liblpgen.so.1" "usr/$private_libdir/trobix-pdf.so" \
    usr/share/applications/trobix.desktop usr/share/icons/hicolor/scalable/apps/trobix.svg \
    usr/share/mime/packages/trobix.xml usr/share/trobix/SchemslPt2_640.bmp usr/share/trobix/translations/trobix_en.qm \
    usr/share/metainfo/io.github.trobix.Trobix.metainfo.xml usr/share/doc/trobix/copyright \
    usr/share/doc/trobix/USER-GUIDE.md usr/share/doc/trobix/USER-GUIDE.en.md \
    usr/share/man/man1/trobix.1.gz usr/share/man/man1/trobix-cli.1.gz; do
    [ -f "$root/$file" ] || fail "the package lacks /$file"
done
# A private library: no link for building against it, nothing in the public library folders.
[ ! -e "$lib/liblpgen.so" ] || fail "the package holds the link liblpgen.so"
readelf -d "$lib/liblpgen.so.1" | grep -q 'Library soname: \[liblpgen.so.1\]' || fail "soname of liblpgen"

for program in trobix trobix-cli; do
    runpath=$(readelf -d "$root/usr/bin/$program" | sed -n 's/.*Library runpath: \[\(.*\)\]/\1/p')
    [ "$runpath" = "\$ORIGIN/../$private_libdir" ] || fail "RUNPATH of $program: '$runpath'"
    # Every library resolves, liblpgen from the scratch root and not from the build tree.
    resolved=$(env -u LD_LIBRARY_PATH ldd "$root/usr/bin/$program")
    [[ "$resolved" != *"not found"* ]] || fail "$program: $resolved"
    loaded=$(sed -n 's/^\s*liblpgen\.so\.1 => \(.*\) (0x.*/\1/p' <<<"$resolved")
    [ -n "$loaded" ] && [ "$(realpath "$loaded")" = "$(realpath "$lib/liblpgen.so.1")" ] ||
        fail "$program loads: $resolved"
done
# The batch command maps no font library until it writes a PDF: they come with the PDF module, whose
# libraries all resolve.
cli_libraries=$(env -u LD_LIBRARY_PATH ldd "$root/usr/bin/trobix-cli")
for library in libfontconfig libfreetype libharfbuzz libz.so; do
    [[ "$cli_libraries" != *"$library"* ]] || fail "trobix-cli links $library: $cli_libraries"
done
module_libraries=$(env -u LD_LIBRARY_PATH ldd "$lib/trobix-pdf.so")
[[ "$module_libraries" != *"not found"* ]] || fail "trobix-pdf.so: $module_libraries"
[ "$(nm -D --defined-only "$lib/trobix-pdf.so" | awk '{print $3}')" = TrobixPdfModuleTable ] ||
    fail "trobix-pdf.so exports more than its table: $(nm -D --defined-only "$lib/trobix-pdf.so")"
# The About window reads the program's version block, which must survive the package's stripping.
readelf --string-dump=.trobix_version "$root/usr/bin/trobix" | grep -q "$version" ||
    fail "trobix lost its version block"

appstreamcli validate-tree --no-net "$root" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "appstreamcli validate-tree"; }

cli=$root/usr/bin/trobix-cli
"$cli" --version >"$work/version.txt"
[ "$(head -n 1 "$work/version.txt")" = "trobix-cli $version" ] || fail "--version: $(cat "$work/version.txt")"
grep -q "GPLv3+" "$work/version.txt" || fail "--version names no licence: $(cat "$work/version.txt")"

# A tiny run gives the report of the build tree's golden file.
(cd "$source_dir" && env -u LD_LIBRARY_PATH LC_ALL=C.UTF-8 "$cli" run examples/Scheme1StartValues.trbx --quiet \
    >"$work/report.txt" 2>"$work/status.txt") || fail "trobix-cli run: $(cat "$work/status.txt")"
cmp "$work/report.txt" "$source_dir/tests/golden/Scheme1StartValues.stdout" || fail "the installed run's report differs"
cmp "$work/status.txt" "$source_dir/tests/golden/Scheme1StartValues.stderr" || fail "the installed run's status differs"
# Its PDF embeds the font it was written with: the installed program found its PDF module.
(cd "$source_dir" && env -u LD_LIBRARY_PATH "$cli" run examples/Scheme1StartValues.trbx --quiet --format pdf \
    --report "$work/report.pdf" 2>"$work/status.txt") || fail "trobix-cli run --format pdf: $(cat "$work/status.txt")"
pdffonts "$work/report.pdf" | grep -q '+DejaVuSansMono .* yes yes yes' ||
    fail "the installed run's PDF embeds no font: $(pdffonts "$work/report.pdf")"
echo "trobix_${version}_amd64.deb: $(stat -c %s "$deb") bytes; Depends: $depends"
