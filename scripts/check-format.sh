#!/usr/bin/env bash
# Checks that every tracked C++ source and header is formatted as .clang-format
# says; lists the files that are not and fails. Format a file with
# `clang-format -i FILE`.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
if ! command -v clang-format >/dev/null; then
    echo "check-format: clang-format is not installed (scripts/setup.sh installs it)" >&2
    exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find src tools tests bench -name '*.cpp' -o -name '*.h' | sort)
fi
if ((${#files[@]} == 0)); then
    echo "check-format: no C++ files found" >&2
    exit 1
fi
# One run over every file; the files it names are the ones to format.
output=$(clang-format --dry-run -Werror "${files[@]}" 2>&1) && status=0 || status=$?
mapfile -t bad < <(printf '%s\n' "$output" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*clang-format.*/\1/p' | sort -u)
if ((status != 0 && ${#bad[@]} == 0)); then
    printf '%s\n' "$output" >&2
    echo "check-format: clang-format failed" >&2
    exit 1
fi
if ((${#bad[@]})); then
    echo "check-format: not formatted as .clang-format says (run clang-format -i on them):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files formatted"
