#!/usr/bin/env bash
# Installs what is missing, builds, and makes the Debian package
# build/ssqwheel_<version>_<arch>.deb (or in $BUILD_DIR), then runs lintian on it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$here/build}
"$here/scripts/setup.sh"
[[ -f "$build_dir/build.ninja" ]] || cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" --parallel "$(nproc)" --target deb
deb=$(ls -t "$build_dir"/ssqwheel_*.deb | head -n 1)
lintian --fail-on error "$deb"
echo "$deb"
