#!/bin/bash
# Cross-builds the third-party libraries for x86_64-w64-mingw32 (posix threads), static only,
# from Debian bookworm's source packages, into $PREFIX (outside the checkout). Called by setup.sh
# once per recipe: the prefix name carries a hash of this file and of the toolchain file.
#
# zlib is Debian's libz-mingw-w64-dev (static libz.a in the mingw sysroot; link it by path, since
# -lz prefers the import library).
#
# AngelScript is also built natively, from the same patched source, into $PREFIX/native for the
# native (sanitizer) build of the tests: both builds must be the same library.
set -euo pipefail
source "$(dirname "$0")/env.sh"
TC=$WEXEL_ROOT/cmake/toolchain-mingw64.cmake
WORKDIR=$WEXEL_CACHE/work-$WEXEL_DEPS_KEY
SRC=$WORKDIR/src B=$WORKDIR/build LOGS=$WORKDIR/logs
mkdir -p "$SRC" "$B" "$LOGS" "$PREFIX/include" "$PREFIX/lib"
export CC=$HOST-gcc-posix CXX=$HOST-g++-posix
CMAKE_COMMON=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$TC" -DCMAKE_BUILD_TYPE=Release
              -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF)

step() {  # step <name> <function>: run once (a stamp marks it done), logged and timed
    local name=$1 t0=$SECONDS
    [ -e "$WORKDIR/$name.done" ] && return 0
    echo ">> $name"
    # Not in a condition: inside the condition of an if, or beside && or ||, bash ignores set -e
    # (in the subshell too), and a failed command would leave the step done.
    local status
    set +e
    ( set -euo pipefail; "$2" ) > "$LOGS/$name.log" 2>&1
    status=$?
    set -e
    if [ $status != 0 ]; then
        echo "FAILED: $name -- last lines of $LOGS/$name.log:"; tail -40 "$LOGS/$name.log"; exit 1
    fi
    touch "$WORKDIR/$name.done"
    echo "   $name: $((SECONDS - t0)) s"
}

source_tree() {  # source_tree <package> <folder>: Debian's patched tree, or the bare upstream tarball
    # One package per command: apt-get source aborts the whole batch when one file fails. Some
    # Debian diffs are missing on the mirror (pixman, libpng's security update); the .orig
    # tarball, which is all we need from those, still downloads.
    if ! apt-get source "$1"; then
        apt-get source --download-only "$1" || true
        local orig
        orig=$(ls "$SRC"/*.orig.tar.* | grep "/$1_\|/${1%1.6}_" | head -n1)
        rm -rf "$2"
        mkdir -p "$2"
        tar xf "$orig" -C "$2" --strip-components=1
    fi
}

fetch_sources() {
    rm -rf "$SRC"
    mkdir -p "$SRC"
    cd "$SRC"
    source_tree libpng1.6 libpng1.6-1.6.39
    source_tree pixman pixman-0.42.2
    source_tree cairo cairo-1.16.0
    source_tree tinyxml2 tinyxml2-9.0.0+dfsg
    source_tree xerces-c xerces-c-3.2.4+debian
    source_tree angelscript angelscript-2.35.1+ds
    # Patches of a library's source live in scripts/patches, beside this recipe: they are part of
    # it (env.sh hashes them with it, so a changed patch builds a new prefix). AngelScript's patch
    # gives it a deadline that stops a skin's compile, and its destructors, when its run's time is
    # up, whatever the shape of its text; linear walks where it grew with the square of a text's
    # types or of its objects; value objects aligned in script frames; no object that a destructor
    # resurrects left behind (the patch's header says what the skin engine may rely on).
    patch -d angelscript-2.35.1+ds -p1 --forward --batch < "$WEXEL_ROOT/scripts/patches/angelscript-compile-deadline.patch"
    source_tree libantlr3c libantlr3c-3.4+dfsg
    source_tree glew glew-2.2.0
}

build_libpng() {
    mkdir -p "$B/libpng"
    cd "$B/libpng"
    "$SRC"/libpng1.6-1.6.39/configure --host=$HOST --prefix="$PREFIX" --enable-static --disable-shared
    make -j"$JOBS"
    make install
}

build_pixman() {
    mkdir -p "$B/pixman"
    cd "$B/pixman"
    "$SRC"/pixman-0.42.2/configure --host=$HOST --prefix="$PREFIX" --enable-static --disable-shared \
        --disable-gtk --disable-libpng --disable-openmp
    make -j"$JOBS"
    make install
}

build_cairo() {
    # Debian's patches touch configure.ac/Makefile.am: keep make from re-running automake
    (cd "$SRC/cairo-1.16.0" && find . \( -name Makefile.in -o -name configure -o -name aclocal.m4 \
        -o -name config.h.in \) -exec touch {} +)
    mkdir -p "$B/cairo"
    cd "$B/cairo"
    # CAIRO_WIN32_STATIC_BUILD: no DllMain of cairo's own inside our DLLs
    # -U_FORTIFY_SOURCE: cairo's fortify flags need libssp on mingw
    "$SRC"/cairo-1.16.0/configure --host=$HOST --prefix="$PREFIX" --enable-static --disable-shared \
        CPPFLAGS="-DCAIRO_WIN32_STATIC_BUILD=1" CFLAGS="-O2 -Wp,-U_FORTIFY_SOURCE" \
        --enable-win32=yes --enable-win32-font=yes --enable-png=yes \
        --disable-xlib --disable-xlib-xrender --disable-xcb --disable-xlib-xcb --disable-xcb-shm \
        --disable-ft --disable-fc --disable-gobject --disable-trace --disable-interpreter \
        --disable-symbol-lookup --disable-valgrind --disable-gtk-doc
    make -j"$JOBS" -C src
    make -C src install
}

build_tinyxml2() {
    cmake -S "$SRC/tinyxml2-9.0.0+dfsg" -B "$B/tinyxml2" "${CMAKE_COMMON[@]}" -Dtinyxml2_BUILD_TESTING=OFF
    cmake --build "$B/tinyxml2" -j"$JOBS"
    cmake --install "$B/tinyxml2"
}

build_xerces() {
    local S="$SRC/xerces-c-3.2.4+debian"
    mkdir -p "$S/doc/html"   # dropped by Debian's repack, still listed by install()
    cmake -S "$S" -B "$B/xerces" "${CMAKE_COMMON[@]}" -Dnetwork=OFF -Dtranscoder=windows \
        -Dmessage-loader=inmemory -Dmutex-manager=windows -Dxmlch-type=char16_t
    # the library only: the tests include <Windows.h>, which a case-sensitive file system misses
    cmake --build "$B/xerces" -j"$JOBS" --target xerces-c
    cmake --install "$B/xerces" --component development
    cmake --install "$B/xerces/src"
}

build_angelscript() {
    # upstream defines ANGELSCRIPT_EXPORT, which would re-export the whole API from our DLLs
    cmake -S "$SRC/angelscript-2.35.1+ds/angelscript/projects/cmake" -B "$B/angelscript" \
        "${CMAKE_COMMON[@]}" -DCMAKE_CXX_FLAGS="-UANGELSCRIPT_EXPORT"
    cmake --build "$B/angelscript" -j"$JOBS"
    cmake --install "$B/angelscript"
}

# add_ons <prefix> <compiler> <archiver> <flags>: the add-ons, which upstream's CMake does not build
add_ons() {
    local P=$1 CXX_=$2 AR_=$3 FLAGS=$4 AS="$SRC/angelscript-2.35.1+ds" OUT="$B/angelscript-addons-$(basename "$1")"
    local ADDONS="scriptbuilder scriptstdstring scriptarray scriptdictionary scriptany scriptmath scriptfile scripthandle scripthelper"
    rm -rf "$OUT"
    mkdir -p "$OUT"
    for a in $ADDONS; do ls "$AS"/add_on/$a/*.cpp; done | xargs -P "$JOBS" -I{} sh -c \
        '"$3" $4 -std=c++17 -I"$0/include" -c "$1" -o "$2/$(basename "$1" .cpp).o"' \
        "$P" {} "$OUT" "$CXX_" "$FLAGS"
    rm -f "$P/lib/libangelscript_addons.a"
    $AR_ rcs "$P/lib/libangelscript_addons.a" "$OUT"/*.o
    for a in $ADDONS autowrapper; do
        mkdir -p "$P/include/angelscript/add_on/$a"
        cp "$AS"/add_on/$a/*.h "$P/include/angelscript/add_on/$a/"
    done
}

build_angelscript_addons() {
    sed -i 's/<Windows.h>/<windows.h>/' "$SRC/angelscript-2.35.1+ds/add_on/scriptfile/scriptfilesystem.cpp"
    add_ons "$PREFIX" "$CXX" "$HOST-ar" "-O2"
}

build_angelscript_native() {
    # Built as Debian builds its package (-O2 -g, the library's assertions kept), position
    # independent for the tests' executables.
    mkdir -p "$PREFIX/native/include" "$PREFIX/native/lib"
    CC=gcc CXX=g++ cmake -S "$SRC/angelscript-2.35.1+ds/angelscript/projects/cmake" -B "$B/angelscript-native" \
        -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="-O2 -g" -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
        -DCMAKE_INSTALL_PREFIX="$PREFIX/native" -DBUILD_SHARED_LIBS=OFF
    cmake --build "$B/angelscript-native" -j"$JOBS"
    cmake --install "$B/angelscript-native"
    add_ons "$PREFIX/native" g++ ar "-O2 -g -fPIC"
}

build_antlr3c() {
    local S="$SRC/libantlr3c-3.4+dfsg"
    cd "$S"
    rm -f antlr3config.h   # stale header generated on Linux
    # a static runtime: neither it nor the generated parsers are dllexport
    sed -i 's/^#define\tANTLR3_API      __declspec(dllexport)/#define\tANTLR3_API/' include/antlr3defs.h
    autoreconf -fi         # Debian's patch swaps a C file for a C++ one in Makefile.am
    mkdir -p "$B/antlr3c"
    cd "$B/antlr3c"
    ln -sfn "$S/include" include
    # antlr3defs.h ignores antlr3config.h on Windows: say no debugger (no winsock) ourselves
    "$S/configure" --host=$HOST --prefix="$PREFIX" --enable-static --disable-shared \
        --enable-64bit --disable-antlrdebug CPPFLAGS="-DANTLR3_NODEBUGGER"
    make -j"$JOBS"
    make install
}

build_glew() {
    cmake -S "$SRC/glew-2.2.0/build/cmake" -B "$B/glew" "${CMAKE_COMMON[@]}" -DBUILD_UTILS=OFF
    cmake --build "$B/glew" -j"$JOBS" --target glew_s
    cmake --install "$B/glew"
    sed -i -e 's/^Cflags: -I${includedir} *$/Cflags: -I${includedir} -DGLEW_STATIC/' \
           -e 's/^Libs: -L${libdir} -lglew32 *$/Libs: -L${libdir} -lglew32 -lopengl32/' \
           -e '/^Requires: glu/d' "$PREFIX/lib/pkgconfig/glew.pc"
}

package_path() {  # package_path <package> <pattern>: the first of the package's files that matches
    # grep reads the whole list: a reader that stopped at the first match (-m1) could end dpkg with
    # SIGPIPE, which pipefail makes the step's failure
    local paths
    paths=$(dpkg -L "$1" | grep "$2")
    echo "${paths%%$'\n'*}"
}

build_googletest() {
    local GTEST_SRC
    GTEST_SRC=$(package_path googletest '/src/googletest$')
    cmake -S "$GTEST_SRC" -B "$B/googletest" "${CMAKE_COMMON[@]}" -DBUILD_GMOCK=ON
    cmake --build "$B/googletest" -j"$JOBS"
    cmake --install "$B/googletest"
}

setup_boost() {
    # only boost/ itself: the host's include folder must never reach the mingw include path
    local BOOST
    BOOST=$(package_path libboost1.74-dev '/include/boost$')
    ln -sfn "$BOOST" "$PREFIX/include/boost"
}

# Two chains at a time, each with JOBS compile jobs: cairo's (libpng, pixman, cairo, whose configure
# scripts and links leave cores idle) beside all the others, which depend on none of them.
T0=$SECONDS
step fetch-sources      fetch_sources
(
    step libpng         build_libpng
    step pixman         build_pixman
    step cairo          build_cairo
) &
cairo_chain=$!
trap 'kill "$cairo_chain" 2>/dev/null || true' EXIT
step tinyxml2           build_tinyxml2
step xerces-c           build_xerces
step angelscript        build_angelscript
step angelscript-addons build_angelscript_addons
step angelscript-native build_angelscript_native
step libantlr3c         build_antlr3c
step glew               build_glew
step googletest         build_googletest
step boost              setup_boost
wait "$cairo_chain"
trap - EXIT
touch "$PREFIX/.complete"
rm -rf "$SRC" "$B"
echo "libraries ready in $PREFIX ($((SECONDS - T0)) s)"
