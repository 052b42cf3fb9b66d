#!/bin/bash
# A CTest entry: the set-up's recipe (scripts/build-deps.sh) over stand-ins for Debian's sources and
# for the patch of a library: a step whose command fails (a hunk of the patch that does not apply)
# stops the set-up there, and is not marked done; and env.sh's library prefix is the recipe's, not
# one that the environment gave.
# usage: SetupSteps.sh <checkout>
set -uo pipefail
checkout=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# A checkout of the recipe alone, whose patch has a hunk that applies and one that does not.
tree=$work/checkout
mkdir -p "$tree/scripts/patches" "$tree/cmake" "$work/bin"
cp "$checkout/scripts/build-deps.sh" "$checkout/scripts/env.sh" "$tree/scripts/"
cp "$checkout/cmake/toolchain-mingw64.cmake" "$tree/cmake/"
cat >"$tree/scripts/patches/angelscript-compile-deadline.patch" <<'EOF'
--- a/angelscript/source/as_stand_in.cpp
+++ b/angelscript/source/as_stand_in.cpp
@@ -1,3 +1,3 @@
 first
-second
+second, patched
 third
@@ -5,3 +5,3 @@
 fifth
-not in the source
+patched
 seventh
EOF

# apt-get's stand-in: "apt-get source <package>" unpacks a small tree of the package's name.
cat >"$work/bin/apt-get" <<EOF
#!/bin/bash
echo "\$*" >>"$work/apt-get.calls"
case \$2 in
angelscript)
    mkdir -p angelscript-2.35.1+ds/angelscript/source
    printf '%s\n' first second third fourth fifth sixth seventh >angelscript-2.35.1+ds/angelscript/source/as_stand_in.cpp ;;
*) mkdir -p "\$2" ;;
esac
EOF
chmod +x "$work/bin/apt-get"

cache=$work/cache
output=$(PATH=$work/bin:$PATH WEXEL_CACHE=$cache JOBS=1 bash "$tree/scripts/build-deps.sh" 2>&1)
status=$?
key=$(cd "$tree" && WEXEL_CACHE=$cache PREFIX=/elsewhere bash -c 'source scripts/env.sh && echo "$WEXEL_DEPS_KEY"')
[ $status != 0 ] || fail "the set-up went on past a patch that does not apply"
grep -qx "FAILED: fetch-sources -- last lines of .*" <<<"$output" ||
    fail "the set-up did not stop at the step that patches the sources:" "$output"
grep -q "1 out of 2 hunks FAILED" <<<"$output" || fail "the step's log does not show the failed hunk:" "$output"
[ ! -e "$cache/work-$key/fetch-sources.done" ] || fail "the failed step is marked done"
grep -q "source libantlr3c" "$work/apt-get.calls" && fail "the step went on after the failed patch"
[ ! -e "$cache/work-$key/libpng.done" ] || fail "a later step ran"

# The prefix of the checkout's recipe, whatever PREFIX the environment gives.
prefix=$(cd "$tree" && WEXEL_CACHE=$cache PREFIX=/elsewhere bash -c 'source scripts/env.sh && echo "$PREFIX"')
[ "$prefix" = "$cache/deps-$key" ] || fail "env.sh kept an inherited prefix: $prefix, not $cache/deps-$key"

[ $failures = 0 ] && echo "set-up steps: all checks passed"
exit $((failures > 0))
