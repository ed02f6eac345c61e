#!/usr/bin/env bash
# Builds the window benchmarks and runs them with the accessibility bridge off and on.
# The "on" run needs a display and the accessibility bus: this script starts its own
# virtual X server, a session bus and the accessibility bus (Debian: xvfb xauth dbus
# at-spi2-core), so it works the same on a desktop, over ssh and in CI.
#
#   scripts/bench.sh                 bench_forms_mainwindow and bench_forms_editor
#   scripts/bench.sh bench_forms_editor ...   only the ones named
#
# Exit 0 when every figure, bridge off and on, is within its target.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$here/build}
launcher=/usr/libexec/at-spi-bus-launcher

missing=()
command -v xvfb-run >/dev/null || missing+=(xvfb xauth)
command -v dbus-run-session >/dev/null || missing+=(dbus)
[[ -x $launcher ]] || missing+=(at-spi2-core)
if ((${#missing[@]})); then
    echo "bench.sh: install ${missing[*]} first (apt-get install ${missing[*]})" >&2
    exit 2
fi

benches=("$@")
((${#benches[@]})) || benches=(bench_forms_mainwindow bench_forms_editor)

[[ -f "$build_dir/build.ninja" ]] || cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" --target "${benches[@]}"

paths=()
for b in "${benches[@]}"; do paths+=("$build_dir/bench/$b"); done

# Inside: the bus launcher registers the accessibility bus on the session bus;
# each benchmark then runs itself twice (bridge off, bridge on).
xvfb-run -a -s '-screen 0 1600x1000x24' dbus-run-session -- bash -c '
    '"$launcher"' --launch-immediately >/dev/null 2>&1 &
    bus=$!
    sleep 1
    status=0
    for b in "$@"; do
        echo "== $(basename "$b")"
        "$b" || status=$?
    done
    kill $bus 2>/dev/null || true
    exit $status' _ "${paths[@]}" 2> >(grep -v -E "dbus-daemon|XDG_RUNTIME_DIR|SpiRegistry" >&2)
