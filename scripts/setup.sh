#!/usr/bin/env bash
# Installs the Debian packages the build, the program, the tests and the
# Debian package (scripts/package.sh) need, when any of them is missing.
# Debian 12 (bookworm).
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang-format git
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libqt6sql6-sqlite libqt6sql6-odbc qt6-translations-l10n
    unixodbc unixodbc-dev odbcinst libsqliteodbc tdsodbc
    fonts-noto-cjk fonts-dejavu-core
    dpkg-dev fakeroot file lintian appstream
    # The seed tool's exact searches run these solvers as separate programs; the program and its
    # package never need them, their tests skip without them.
    cadical coinor-cbc
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [[ $(id -u) -ne 0 ]]; then
        sudo_cmd=(sudo)
    fi
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
