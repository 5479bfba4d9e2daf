# End-to-end harness: the built program under a private Xvfb, driven from outside with
# xdotool, the outcome read from the disk and with the sqlite3 shell. Source it from a test
# script; everything it starts is stopped when the script exits.
#
# Environment (set by CTest, see CMakeLists.txt here):
#   ZV_FILER            the built zorvane-filer
#   ZV_SAMPLE_INSTALL   the built zorvane-sample-install
#   ZV_PHYSICAL_KEYS    the built zv-physical-keys: keys pressed as on a keyboard
#   E2E_KEEP=1          keep the work folder (its path is printed) for a look afterwards
#
# Every wait polls with a timeout (seconds, fractions allowed) and fails the test when it
# runs out; nothing sleeps a fixed long time.
#
# Set-up
#   e2e_start [WIDTHxHEIGHT] [TASKBAR]  starts Xvfb on a free display (default 1366x768) and
#                                    exports DISPLAY; TASKBAR pixels (default 40) at the bottom
#                                    are taken out of the work area (_NET_WORKAREA), as a panel
#                                    would. Without a window manager windows have no frame.
#                                    With E2E_WM=openbox (CTest's *_openbox runs) openbox and
#                                    the tint2 task bar run instead, and they set the work area.
#                                    Then makes a fresh sample installation in $E2E_DATA with
#                                    its own settings store (XDG_CONFIG_HOME, LOCALAPPDATA).
#   e2e_source NAME.EXT [TEXT]       writes a source document to the inbox, prints its path
#   e2e_start_filer MODE PATH NAME   starts the program on the request; sets E2E_PID
# Windows
#   e2e_wait_window TITLE [TIMEOUT]  waits for a visible window of the program whose title
#                                    is TITLE exactly, focuses it and prints its id
#   e2e_wait_no_window TITLE [TIMEOUT]  waits until no such window is visible
#   e2e_focus WID                    gives WID the keyboard focus
#   e2e_key KEY...                   key presses (xdotool names: Tab, space, Return, alt+Down)
#   e2e_type TEXT                    types TEXT, ASCII only (see there)
#   e2e_click WID X Y                clicks at X,Y inside WID
#   e2e_geometry WID                 prints "x y width height" of WID on the screen
#   e2e_screenshot FILE              saves the whole screen as PNG
#   e2e_answer_message [KEY]         waits for a message box, answers it (default Return)
#   e2e_group [GROUP]                prints the keyboard group the X server has locked; given
#                                    GROUP, the user's layout switch to it first
# Outcome
#   e2e_wait_exit [TIMEOUT]          waits for the program to end; its exit status in E2E_STATUS
#   e2e_sql DATABASE SQL             runs SQL on $E2E_DATA/DATABASE.MDB, prints rows
#   e2e_equal ACTUAL EXPECTED MESSAGE
#   e2e_fail MESSAGE                 ends the test as failed (screenshot kept in the work folder)
#   e2e_pass                         ends the test as passed

set -euo pipefail

E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/zv-e2e.XXXXXX")
E2E_DATA=$E2E_WORK/data
E2E_INBOX=$E2E_WORK/inbox
E2E_PID=
E2E_XVFB=
E2E_DESKTOP=()
E2E_MESSAGE_TITLE="תוסף תיוק לזורבן"
E2E_DIALOG_TITLE="פרטים למסמך החדש"
export LC_ALL=C.UTF-8

e2e_log() {
    printf '%s e2e: %s\n' "$(date +%T.%3N)" "$*" >&2
}

e2e_cleanup() {
    local status=$?
    if [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; then
        kill "$E2E_PID" 2>/dev/null || true
        wait "$E2E_PID" 2>/dev/null || true
    fi
    local pid
    for pid in "${E2E_DESKTOP[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ -n "$E2E_XVFB" ]; then
        kill "$E2E_XVFB" 2>/dev/null || true
        wait "$E2E_XVFB" 2>/dev/null || true
    fi
    if [ "$status" -ne 0 ] || [ "${E2E_KEEP:-}" = "1" ]; then
        e2e_log "work folder kept: $E2E_WORK"
    else
        rm -rf "$E2E_WORK"
    fi
}
trap e2e_cleanup EXIT

e2e_fail() {
    e2e_log "FAIL: $*"
    if [ -n "${DISPLAY:-}" ] && [ -n "$E2E_XVFB" ]; then
        import -window root "$E2E_WORK/failure.png" 2>/dev/null || true
    fi
    exit 1
}

e2e_pass() {
    e2e_log "passed"
    exit 0
}

e2e_require() {
    local tool
    local tools=(Xvfb xdpyinfo xdotool xprop import sqlite3)
    [ "${E2E_WM:-}" = openbox ] && tools+=(openbox tint2)
    for tool in "${tools[@]}"; do
        if ! command -v "$tool" >/dev/null; then
            if [ "${CI:-}" = "true" ]; then
                e2e_fail "$tool is missing (scripts/install-deps installs it)"
            fi
            e2e_log "skipped: $tool is missing (scripts/install-deps installs it)"
            exit 77
        fi
    done
    [ -x "${ZV_FILER:-}" ] || e2e_fail "ZV_FILER does not name the built program"
    [ -x "${ZV_SAMPLE_INSTALL:-}" ] || e2e_fail "ZV_SAMPLE_INSTALL does not name the sample tool"
}

# Polls every 50 ms until the command succeeds; false after the timeout.
e2e_poll() {
    local timeout=$1
    shift
    local deadline
    deadline=$(($(date +%s%N) + ${timeout%.*} * 1000000000))
    while :; do
        if "$@"; then
            return 0
        fi
        [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# Polls until the command prints EXPECTED; the command runs again on every round.
e2e_poll_output() {
    local timeout=$1 expected=$2
    shift 2
    e2e_poll "$timeout" e2e_prints "$expected" "$@"
}

e2e_prints() {
    local expected=$1
    shift
    [ "$("$@" 2>/dev/null)" = "$expected" ]
}

e2e_equal() {
    [ "$1" = "$2" ] || e2e_fail "$3: got [$1], expected [$2]"
}

e2e_start() {
    local size=${1:-1366x768} taskbar=${2:-40}
    e2e_require
    local fdfile=$E2E_WORK/display
    : >"$fdfile"
    Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${size}x24" 3>"$fdfile" \
        >"$E2E_WORK/xvfb.log" 2>&1 &
    E2E_XVFB=$!
    e2e_poll 10 test -s "$fdfile" || e2e_fail "Xvfb did not start (see $E2E_WORK/xvfb.log)"
    export DISPLAY=":$(head -n1 "$fdfile")"
    e2e_poll 10 xdpyinfo >/dev/null 2>&1 || e2e_fail "display $DISPLAY does not answer"
    local w=${size%x*} h=${size#*x}
    if [ "${E2E_WM:-}" = openbox ]; then
        openbox --sm-disable >"$E2E_WORK/openbox.log" 2>&1 &
        E2E_DESKTOP+=($!)
        e2e_poll 10 xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 ||
            e2e_fail "openbox did not start (see $E2E_WORK/openbox.log)"
        tint2 >"$E2E_WORK/tint2.log" 2>&1 &
        E2E_DESKTOP+=($!)
        # The task bar takes its strip of the work area once it shows.
        e2e_poll 10 e2e_work_area_below "$h" ||
            e2e_fail "the task bar did not show (see $E2E_WORK/tint2.log)"
        e2e_log "Xvfb on $DISPLAY, $size, openbox and tint2: $(xprop -root _NET_WORKAREA)"
    else
        xprop -root -format _NET_WORKAREA 32c -set _NET_WORKAREA "0,0,$w,$((h - taskbar))"
        e2e_log "Xvfb on $DISPLAY, $size, work area height $((h - taskbar))"
    fi
    export XDG_CONFIG_HOME=$E2E_WORK/home/config LOCALAPPDATA=$E2E_WORK/home/localappdata
    unset ZORVANE_DEVELOPMENT_RUN
    mkdir -p "$XDG_CONFIG_HOME" "$LOCALAPPDATA" "$E2E_INBOX"
    # The store is this test's own, so the sample may be its default.
    "$ZV_SAMPLE_INSTALL" "$E2E_DATA" --make-default >"$E2E_WORK/sample.log" 2>&1 ||
        e2e_fail "the sample installation failed (see $E2E_WORK/sample.log)"
}

# Whether the work area is lower than the screen's height (a panel took its strip).
e2e_work_area_below() {
    local area below
    area=$(xprop -root _NET_WORKAREA 2>/dev/null) || return 1
    area=${area#*= }
    IFS=', ' read -r _ _ _ below _ <<<"$area"
    [ -n "$below" ] && [ "$below" -lt "$1" ]
}

e2e_source() {
    local path=$E2E_INBOX/$1
    printf '%s\n' "${2:-מסמך לתיוק $1}" >"$path"
    printf '%s\n' "$path"
}

e2e_start_filer() {
    "$ZV_FILER" "$1¥$2¥$3" >>"$E2E_WORK/filer.log" 2>&1 &
    E2E_PID=$!
    e2e_log "filer started, pid $E2E_PID"
}

# Visible windows of the program with exactly this title.
e2e_windows() {
    local wid
    for wid in $(xdotool search --onlyvisible --pid "$E2E_PID" --name '.' 2>/dev/null); do
        if [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "$1" ]; then
            echo "$wid"
        fi
    done
}

e2e_has_window() {
    [ -n "$(e2e_windows "$1")" ]
}

e2e_no_window() {
    [ -z "$(e2e_windows "$1")" ]
}

e2e_alive() {
    kill -0 "$E2E_PID" 2>/dev/null
}

e2e_wait_window() {
    local title=$1 timeout=${2:-20}
    e2e_poll "$timeout" e2e_has_window "$title" ||
        e2e_fail "no window \"$title\" after ${timeout}s"
    local wid
    wid=$(e2e_windows "$title" | tail -n1)
    e2e_focus "$wid"
    echo "$wid"
}

e2e_wait_no_window() {
    local title=$1 timeout=${2:-20}
    e2e_poll "$timeout" e2e_no_window "$title" ||
        e2e_fail "window \"$title\" still open after ${timeout}s"
}

e2e_focus() {
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    # Qt takes the focus on the next round of its event loop.
    e2e_poll_output 5 "$1" xdotool getwindowfocus || true
}

e2e_key() {
    xdotool key --delay 60 "$@"
    sleep 0.1
}

e2e_type() {
    # Characters outside the keyboard map (Hebrew) are typed by remapping a key for each one,
    # and a busy program reads some of them with the next mapping: tests type ASCII only.
    if LC_ALL=C grep -q '[^ -~]' <<<"$1"; then
        e2e_fail "e2e_type takes ASCII only: $1"
    fi
    xdotool type --delay 40 -- "$1"
    sleep 0.1
}

e2e_click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.1
}

e2e_geometry() {
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$X $Y $WIDTH $HEIGHT"
}

e2e_screenshot() {
    mkdir -p "$(dirname "$1")"
    import -window root "$1"
}

e2e_visible() {
    xdotool search --onlyvisible --pid "$E2E_PID" --name '.' 2>/dev/null | grep -qx "$1"
}

e2e_gone() {
    ! e2e_visible "$1"
}

e2e_answer_message() {
    local wid
    wid=$(e2e_wait_window "$E2E_MESSAGE_TITLE" 20)
    e2e_log "message box $wid answered"
    e2e_key "${1:-Return}"
    e2e_poll 10 e2e_gone "$wid" || e2e_fail "the message box did not close"
}

e2e_group() {
    "$ZV_XKB_GROUP" "$@"
}

e2e_exited() {
    ! kill -0 "$E2E_PID" 2>/dev/null
}

e2e_wait_exit() {
    local timeout=${1:-20}
    e2e_poll "$timeout" e2e_exited || e2e_fail "the program did not end after ${timeout}s"
    # In this shell, not in a $(...) subshell: only the program's parent can wait for it.
    E2E_STATUS=0
    wait "$E2E_PID" || E2E_STATUS=$?
    E2E_PID=
}

e2e_sql() {
    sqlite3 -batch -separator '|' "$E2E_DATA/$1.MDB" "$2"
}

# Flows of the filing dialog, by keyboard alone
#   e2e_open_dialog MODE FILE NAME [TEXT]  e2e_source FILE (its path in E2E_SOURCE), the
#                                    program started on it; waits for the filing dialog, whose
#                                    id is then in E2E_DIALOG
#   e2e_choose_in_list TITLE SEARCH  in the list window TITLE (opened by the caller): searches
#                                    SEARCH (empty: the whole list), chooses the first row and
#                                    waits for the filing dialog again
#   e2e_choose_client SEARCH         the same in the client list, opened from the client button
#                                    where the focus starts
#   e2e_finish [STATUS] [WHAT]       answers the message, waits for the program's end and
#                                    checks its exit status (default 0); WHAT names the case
#   e2e_confirm [STATUS] [WHAT]      Enter on the dialog, then e2e_finish
#   e2e_docs_row FULLNAME-LIKE       prints "CLIENT_NUM|SUG|TIK|NUM|FULLNAME" of the DOCS rows
#                                    whose FULLNAME matches the LIKE pattern

E2E_CLIENT_LIST="חיפוש לקוח"
E2E_NAMES_LIST="קביעת לקוח / תיק לתיוק"

e2e_open_dialog() {
    E2E_SOURCE=$(e2e_source "$2" "${4:-}")
    e2e_start_filer "$1" "$E2E_SOURCE" "$3"
    E2E_DIALOG=$(e2e_wait_window "$E2E_DIALOG_TITLE")
}

e2e_choose_in_list() {
    local title=$1 search=$2 list
    list=$(e2e_wait_window "$title")
    e2e_type "$search"
    e2e_key Return
    # Down goes from the search box into the grid on the first row found; Enter chooses it.
    e2e_key Down Return
    e2e_poll 10 e2e_gone "$list" || e2e_fail "the list window \"$title\" did not close"
    e2e_wait_window "$E2E_DIALOG_TITLE" >/dev/null
}

e2e_choose_client() {
    e2e_key space
    e2e_choose_in_list "$E2E_CLIENT_LIST" "$1"
}

e2e_confirm() {
    e2e_key Return
    e2e_finish "$@"
}

e2e_finish() {
    e2e_answer_message
    e2e_wait_exit
    e2e_equal "$E2E_STATUS" "${1:-0}" "exit status${2:+, $2}"
}

e2e_docs_row() {
    e2e_sql MDOCS "SELECT CLIENT_NUM, SUG, TIK, NUM, FULLNAME FROM DOCS WHERE FULLNAME LIKE '$1'"
}
