#!/usr/bin/env bash
# A desktop with two layouts, us and il, whose user types Hebrew on the physical keys at once,
# without waiting for the box to switch: "כהן" right after the keys that bring the focus back
# to the client list's search box, and the description "חוזה" right after the Tab into it.
# The program is held (SIGSTOP) while those keys are pressed, as a busy program is, so every
# one of them is on its way before the box takes the focus and switches to Hebrew; they count
# as Hebrew all the same.
. "$(dirname "$0")/lib.sh"
# Presses the keys while the program is held: the first argument the xdotool keys that move
# the focus, the others the physical keys of the text. The program goes on in any case, so
# that it can be ended.
held() {
    local moves=$1 pressed=0
    shift
    kill -STOP "$E2E_PID"
    # shellcheck disable=SC2086
    if xdotool key --delay 60 $moves && "$ZV_PHYSICAL_KEYS" "$@"; then
        pressed=1
    fi
    kill -CONT "$E2E_PID"
    [ "$pressed" = 1 ] || e2e_fail "keys not pressed: $moves $*"
    sleep 0.1
}

e2e_start
setxkbmap -layout us,il -option grp:alt_shift_toggle

e2e_open_dialog 1 "scan.txt" "scan"
e2e_key space
list=$(e2e_wait_window "$E2E_CLIENT_LIST")
e2e_poll_output 5 1 e2e_group || e2e_fail "the search box is not on the Hebrew layout"
# Down into the grid gives the English layout back; two Shift+Tab lead back to the search
# box, and "כהן" on the keys f v i follows at once.
e2e_key Down
e2e_poll_output 5 0 e2e_group || e2e_fail "the grid kept the Hebrew layout"
held "shift+Tab shift+Tab" f v i
# Only 1006 is named כהן: Enter searches, Down and Enter choose it.
e2e_key Return Down Return
e2e_poll 10 e2e_gone "$list" || e2e_fail "the client list did not close"
# A chosen client's folder is made at once.
e2e_poll 5 test -d "$E2E_DATA/DOCS/DOC1006" || e2e_fail "the search did not find כהן"
e2e_wait_window "$E2E_DIALOG_TITLE" >/dev/null
# From the name past the numbering button into the description: "חוזה" on j u z v.
e2e_key Tab
e2e_poll_output 5 0 e2e_group || e2e_fail "the numbering button kept the Hebrew layout"
held Tab j u z v
e2e_confirm
e2e_equal "$(e2e_sql MDOCS "SELECT CLIENT_NUM, Teur FROM DOCS")" "1006|חוזה" \
    "the client found and the description"
e2e_pass
