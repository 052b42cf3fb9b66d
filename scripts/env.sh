# Cross environment for x86_64-w64-mingw32 (posix threads) and Wine. Source it; it sets nothing
# that is not needed, looks up Debian's locations instead of hard-coding them, and is safe to
# source more than once.
#
#   WEXEL_CACHE   where the cross-built libraries and the Wine prefix live (outside the checkout,
#                 shared by every clone on the machine): ${XDG_CACHE_HOME:-~/.cache}/wexel
#   PREFIX        the library prefix of the current recipe: $WEXEL_CACHE/deps-<recipe hash>
#   WINEPREFIX    the Wine prefix where scripts/run.sh registers this checkout's DLLs and
#                 scripts/host.sh runs the host: one per checkout, in its build folder, so that
#                 another clone's registration never takes this one's place (the tests have their own)

# No command substitution here holds another: an interrupt trap of a script that sources this file
# may run while the inner one is parsed, and fail there (scripts/host.sh).
case ${BASH_SOURCE[0]} in */*) WEXEL_ROOT=${BASH_SOURCE[0]%/*}/.. ;; *) WEXEL_ROOT=.. ;; esac
WEXEL_ROOT=$(cd "$WEXEL_ROOT" && pwd)
export WEXEL_ROOT
export WEXEL_CACHE=${WEXEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/wexel}
# Every clone and worktree on the machine shares one compiler cache: paths inside the checkout are
# hashed relative to it, and the build folder's own path is left out of the hash.
export CCACHE_DIR=${CCACHE_DIR:-$WEXEL_CACHE/ccache}
export CCACHE_BASEDIR=$WEXEL_ROOT
export CCACHE_NOHASHDIR=true
export HOST=x86_64-w64-mingw32
export JOBS=${JOBS:-$(nproc)}

# The prefix is keyed by the recipe (the patches of the libraries' sources among it), so a changed
# recipe builds into a new prefix. A PREFIX that the environment gives is not kept: the scripts
# source this file again in every checkout, whose recipe may differ from the caller's.
WEXEL_DEPS_KEY=$(cat "$WEXEL_ROOT/scripts/build-deps.sh" "$WEXEL_ROOT/cmake/toolchain-mingw64.cmake" \
                     "$WEXEL_ROOT"/scripts/patches/*.patch | sha256sum | cut -c1-12)
export WEXEL_DEPS_KEY
export PREFIX=$WEXEL_CACHE/deps-$WEXEL_DEPS_KEY

if command -v "$HOST-gcc-posix" >/dev/null 2>&1; then
    MINGW_SYSROOT=$("$HOST-gcc-posix" -print-file-name=libkernel32.a)
    MINGW_SYSROOT=$(realpath "${MINGW_SYSROOT%/*}/..")
    export MINGW_SYSROOT
fi
export PKG_CONFIG=$HOST-pkg-config
export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig${MINGW_SYSROOT:+:$MINGW_SYSROOT/lib/pkgconfig}
unset PKG_CONFIG_PATH

# WINE and WINESERVER that the environment gives are kept (a test's stand-in for Wine).
if dpkg -s wine64 >/dev/null 2>&1; then
    # grep reads the whole list: one that stopped at the first match could end dpkg with SIGPIPE,
    # a failure for a script that sources this file with pipefail
    [ -n "${WINE:-}" ] || { WINE=$(dpkg -L wine64 | grep '/wine64$'); WINE=${WINE%%$'\n'*}; }
    [ -n "${WINESERVER:-}" ] || { WINESERVER=$(dpkg -L wine64 | grep '/wineserver64$'); WINESERVER=${WINESERVER%%$'\n'*}; }
    export WINE WINESERVER
fi
export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-${WEXEL_BUILD:-$WEXEL_ROOT/build}/wineprefix-run}
export WINEDLLOVERRIDES="mscoree,mshtml="

# winpath <path>: the Windows name Wine gives a Unix path (the Unix root is drive Z:).
winpath() { echo "Z:${1//\//\\}"; }
