#!/usr/bin/env bash
# The Windows build under Wine (CTest label windows; scripts/build-windows.sh --test).
#   wine-tests.sh prefix      makes a throw-away Wine prefix (the other cases need it)
#   wine-tests.sh check       wheeltool.exe check prints what the Linux build prints
#   wine-tests.sh prize       wheeltool.exe prize likewise
#   wine-tests.sh folder      ssqwheel.exe starts from a copied folder, shows its
#                             window, closes with 0 and leaves the library as it was
#   wine-tests.sh installer   the setup program installs silently; the installed
#                             program fills the player's folder on first start; the
#                             uninstaller removes the program and keeps that folder
# Environment (set by CTest): WHEEL_DIST (the folder), WHEEL_SETUP (the setup
# program), WHEEL_HOST_BIN (a native build's bin/), WHEEL_SOURCE, WHEEL_WORK.
set -euo pipefail

: "${WHEEL_DIST:?}" "${WHEEL_HOST_BIN:?}" "${WHEEL_SOURCE:?}" "${WHEEL_WORK:?}"
export WINEPREFIX=$WHEEL_WORK/prefix
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko downloads: the programs need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
export QT_QPA_PLATFORM=offscreen
# Qt draws offscreen, but its event loop on Windows runs through a hidden
# window, and Wine makes no window without a display driver: the program would
# wait forever. Without a display, a virtual X server serves for the run.
if [[ -z ${DISPLAY:-} ]]; then
    n=90
    while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    # The Wine processes of this prefix go before the display they use.
    trap 'wineserver -k 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT
    export DISPLAY=":$n"
    for _ in $(seq 100); do
        [[ -e /tmp/.X11-unix/X$n ]] && break
        sleep 0.1
    done
fi
# The offscreen platform reads its fonts from one folder (fonts-dejavu-core).
if [[ -d /usr/share/fonts/truetype/dejavu ]]; then
    export QT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\dejavu'
fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

winpath() { wine winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# A formula shipped in Data/seed, by its title, as rows of positions.
shipped_formula() {
    awk -v title="$1" '
        /^formula / { on = (substr($0, index($0, $5)) == title); next }
        on && NF == 0 { exit }
        on { print }' "$WHEEL_SOURCE/Data/seed/formulas.txt"
}

# Runs a tool both ways and compares standard output, CRLF read as LF.
compare_tool() {
    local name=$1
    shift
    local dir="$WHEEL_WORK/$name 比较"
    rm -rf "$dir" && mkdir -p "$dir"
    local code_linux=0 code_windows=0
    "$WHEEL_HOST_BIN/wheeltool" "$@" >"$dir/linux.txt" 2>"$dir/linux.err" || code_linux=$?
    local args=() a
    for a in "$@"; do
        if [[ -e $a ]]; then args+=("$(winpath "$a")"); else args+=("$a"); fi
    done
    wine "$WHEEL_DIST/wheeltool.exe" "${args[@]}" >"$dir/windows.txt" 2>"$dir/windows.err" || code_windows=$?
    tr -d '\r' <"$dir/windows.txt" >"$dir/windows-lf.txt"
    [[ $code_linux == "$code_windows" ]] || fail "$name: exit $code_windows under Wine, $code_linux on Linux ($(cat "$dir/windows.err"))"
    [[ -s $dir/linux.txt ]] || fail "$name: the Linux build printed nothing"
    cmp "$dir/linux.txt" "$dir/windows-lf.txt" || {
        diff "$dir/linux.txt" "$dir/windows-lf.txt" | head -n 20 >&2
        fail "$name: the outputs differ"
    }
    echo "$name: the same $(wc -l <"$dir/linux.txt") lines on Linux and under Wine"
}

# Starts a program folder's ssqwheel.exe until its main window is up and has
# closed again, which the program reports into a file when asked.
start_program() {
    local exe=$1 report="$WHEEL_WORK/窗口 报告.txt"
    rm -f "$report"
    local code=0
    SSQWHEEL_SHOWN_REPORT=$(winpath "$report") timeout 300 wine "$exe" >"$WHEEL_WORK/program.out" 2>&1 || code=$?
    [[ $code == 0 ]] || fail "$exe ended with $code: $(tail -n 5 "$WHEEL_WORK/program.out")"
    [[ -s $report ]] || fail "$exe ended without showing its window"
    echo "window up: $(cat "$report")"
}

sha() { sha256sum "$1" | cut -d' ' -f1; }

appdata_dir() {
    local user
    user=$(wine cmd /c echo %USERNAME% 2>/dev/null | tr -d '\r')
    echo "$WINEPREFIX/drive_c/users/$user/AppData/Roaming/ssqwheel/Data"
}

case ${1:-} in
prefix)
    wineserver -k 2>/dev/null || true
    rm -rf "$WHEEL_WORK"
    mkdir -p "$WHEEL_WORK"
    wine wineboot --init >/dev/null 2>&1
    wineserver -w
    [[ -d $WINEPREFIX/drive_c/windows ]] || fail "wineboot made no prefix"
    echo "Wine prefix in $WINEPREFIX: $(wine --version)"
    ;;
check)
    formula="$WHEEL_WORK/公式 文件/选10 中6保5.txt"
    mkdir -p "$(dirname "$formula")"
    shipped_formula "选10 中6保5 (14注)" >"$formula"
    [[ -s $formula ]] || fail "the formula 选10 中6保5 is not in Data/seed/formulas.txt"
    compare_tool check check "$formula" --claim 6,5
    ;;
prize)
    formula="$WHEEL_WORK/公式 文件/选7 中5保5.txt"
    mkdir -p "$(dirname "$formula")"
    shipped_formula "选7 中5保5 (6注)" >"$formula"
    [[ -s $formula ]] || fail "the formula 选7 中5保5 is not in Data/seed/formulas.txt"
    compare_tool prize prize "$formula" --draw "03 08 12 17 21 30 + 07" \
        --favourites "3 8 12 17 21 26 30" --blues "7 9"
    ;;
folder)
    copy="$WHEEL_WORK/双色球 程序/ssqwheel"
    rm -rf "$(dirname "$copy")" && mkdir -p "$(dirname "$copy")"
    cp -r "$WHEEL_DIST" "$copy"
    before=$(sha "$copy/Data/Data.mdb")
    start_program "$copy/ssqwheel.exe"
    [[ $(sha "$copy/Data/Data.mdb") == "$before" ]] || fail "the library in Data/ changed"
    [[ ! -e $(appdata_dir) ]] || fail "a portable folder made a player's folder $(appdata_dir)"
    echo "portable folder: library untouched"
    ;;
installer)
    : "${WHEEL_SETUP:?}"
    target='C:\Program Files\双色球 旋转矩阵'
    # /D= must come last and unquoted, which only a command line typed into
    # cmd gives; the setup program is copied to a path without blanks for it.
    cp "$WHEEL_SETUP" "$WINEPREFIX/drive_c/ssqwheel-setup.exe"
    wine cmd /c "C:\ssqwheel-setup.exe /S /D=$target" || fail "the setup program failed"
    wineserver -w
    dir=$(wine winepath -u "$target" 2>/dev/null | tr -d '\r')
    for f in ssqwheel.exe wheeltool.exe scramble.exe uninstall.exe Qt6Core.dll platforms/qwindows.dll \
        styles/qwindowsvistastyle.dll sqldrivers/qsqlite.dll translations/qtbase_zh_CN.qm \
        share/ssqwheel/Data/Data.mdb share/ssqwheel/Data/Print.fr3 share/ssqwheel/Data/balls/red01.png; do
        [[ -f $dir/$f ]] || fail "not installed: $f"
    done
    [[ ! -e $dir/Data ]] || fail "the installation has a Data folder beside the program"
    menu=$(find "$WINEPREFIX/drive_c" -name '川木万能旋转矩阵-双色球版.lnk' | wc -l)
    ((menu == 2)) || fail "the Start-menu entry or the desktop icon is missing"
    wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ssqwheel' >/dev/null 2>&1 ||
        fail "the uninstaller is not registered"
    installed=$(sha "$dir/share/ssqwheel/Data/Data.mdb")
    start_program "$dir/ssqwheel.exe"
    appdata=$(appdata_dir)
    [[ -f $appdata/Data.mdb ]] || fail "the first start made no library in $appdata"
    [[ $(sha "$appdata/Data.mdb") == "$installed" ]] || fail "the player's library is not the installed copy"
    [[ -f $appdata/balls/red01.png ]] || fail "the ball pictures were not copied to $appdata"
    [[ $(sha "$dir/share/ssqwheel/Data/Data.mdb") == "$installed" ]] || fail "the installed library changed"
    echo "installed program: player's folder filled from the installed copy"
    # The uninstaller copies itself away and runs from there; wineserver -w
    # waits for that copy too.
    wine "$dir/uninstall.exe" /S || fail "the uninstaller failed"
    wineserver -w
    [[ ! -e $dir ]] || fail "the uninstaller left $(find "$dir" | head -n 3)"
    menu=$(find "$WINEPREFIX/drive_c" -name '川木万能旋转矩阵-双色球版.lnk' | wc -l)
    ((menu == 0)) || fail "the uninstaller left the shortcuts"
    [[ -f $appdata/Data.mdb ]] || fail "the uninstaller removed the player's library"
    echo "uninstalled; the player's folder stays"
    ;;
*)
    echo "usage: wine-tests.sh prefix|check|prize|folder|installer" >&2
    exit 2
    ;;
esac
