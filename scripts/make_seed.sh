#!/usr/bin/env bash
# The shipped formula library (Data/seed/formulas.txt) and its quality report.
#
#   scripts/make_seed.sh verify              re-verify every formula of the seed (also the 胆 formulas)
#   scripts/make_seed.sh bankers [opts]      search the shipped 胆 formulas again (Data/seed/bankers.txt),
#                                            keeping the smaller; opts go to "seedtool bankers"
#   scripts/make_seed.sh regenerate [opts]   search every library cell again, starting from the
#                                            formulas already there (keeps the smaller); opts go to
#                                            "seedtool make", e.g. --seconds 30, --fresh, --cells 14:5:5
#   scripts/make_seed.sh compose [opts]      join two smaller formulas into one wherever that is smaller
#                                            ("seedtool compose")
#   scripts/make_seed.sh exact [opts]        exact search with a SAT solver (cadical, offline only), e.g.
#                                            --cells 12:6:5 --seconds 600 ("seedtool exact")
#   scripts/make_seed.sh orbits [opts]       the best formula invariant under a group, from a MIP
#                                            solver (cbc, offline only), e.g. --cells 16:6:4
#                                            --group cyclic:15 --seconds 120 ("seedtool orbits")
#   scripts/make_seed.sh groups DEGREE       print the transitive groups of a degree for "orbits --groups"
#                                            (GAP with gap-transgrp, offline only)
#   scripts/make_seed.sh weighting [opts]    row weighting, a second local search, from the shipped formulas,
#                                            e.g. --cells 14:5:4 --seconds 300 ("seedtool weighting")
#   scripts/make_seed.sh bench               run the generator benchmark, keep its table for the report
#   scripts/make_seed.sh report              rewrite docs/wheel_quality.md
#
# regenerate, compose, exact, orbits, weighting and bench also rewrite the report. Searches use one core per cell;
# several may run side by side on the same files (each writes back only its own cells).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$here/build}
cd "$here"

build() {
    [[ -f "$build_dir/build.ninja" ]] || cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build_dir" --target "$@"
}

command=${1:-verify}
shift || true
case "$command" in
    verify)
        build seedtool
        "$build_dir/bin/seedtool" verify --seed-file Data/seed/formulas.txt
        "$build_dir/bin/seedtool" verify --seed-file Data/seed/bankers.txt
        ;;
    bankers)
        build seedtool
        "$build_dir/bin/seedtool" bankers "$@"
        "$build_dir/bin/seedtool" verify --seed-file Data/seed/bankers.txt
        ;;
    regenerate)
        build seedtool
        "$build_dir/bin/seedtool" make "$@"
        "$build_dir/bin/seedtool" verify
        "$build_dir/bin/seedtool" report
        ;;
    compose | exact | orbits | weighting)
        build seedtool
        "$build_dir/bin/seedtool" "$command" "$@"
        "$build_dir/bin/seedtool" verify
        "$build_dir/bin/seedtool" report
        ;;
    groups)
        [[ ${1:-} =~ ^[0-9]+$ ]] || { echo "usage: $0 groups DEGREE" >&2; exit 2; }
        echo "degree := $1;; Read(\"tools/seedtool/transitive_groups.g\");" | gap -q
        ;;
    bench)
        build seedtool bench_core_generator
        status=0
        "$build_dir/bench/bench_core_generator" --out docs/bench_generator.tsv "$@" || status=$?
        "$build_dir/bin/seedtool" report
        exit $status
        ;;
    report)
        build seedtool
        "$build_dir/bin/seedtool" report
        ;;
    *)
        echo "usage: $0 verify|regenerate|compose|exact|orbits|groups|weighting|bankers|bench|report" >&2
        exit 2
        ;;
esac
