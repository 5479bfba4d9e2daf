#!/usr/bin/env bash
# F4 on the received date at 1280x720 above a 40-pixel task bar: the calendar opens inside the
# work area (above the box when there is no room below), and a date picked in it is stored.
. "$(dirname "$0")/lib.sh"

e2e_start_x 1280x720 40
e2e_sample
bottom=$(($(xprop -root _NET_WORKAREA | sed 's/.*= //' | cut -d, -f4)))

source=$(e2e_source "scan.txt")
e2e_start_filer 1 "$source" "scan"
dialog=$(e2e_wait_window "$E2E_DIALOG_TITLE")
e2e_key space
e2e_choose_in_list "$E2E_CLIENT_LIST" "1006"
e2e_wait_window "$E2E_DIALOG_TITLE" >/dev/null
# From the name past the numbering button, the descriptions, the remark, the status, the
# handlers and the unlock button to the received date.
e2e_key Tab Tab Tab Tab Tab Tab Tab Tab
e2e_key F4
# The calendar is a popup without a title of its own: X names it after the program.
calendar_shown() {
    calendar=$(xdotool search --onlyvisible --pid "$E2E_PID" --name '^zorvane-filer$' 2>/dev/null |
        grep -vx "$dialog" | head -n1)
    [ -n "$calendar" ]
}
calendar=
e2e_poll 10 calendar_shown || e2e_fail "no calendar after F4"
read -r _ y _ h <<<"$(e2e_geometry "$calendar")"
e2e_log "calendar at y $y, height $h; work area bottom $bottom"
[ "$y" -ge 0 ] && [ $((y + h)) -le "$bottom" ] || e2e_fail "the calendar reaches below the work area"
# Enter picks the day shown (today), then Enter confirms the dialog.
e2e_key Return
e2e_poll 10 e2e_gone "$calendar" || e2e_fail "the calendar did not close"
e2e_key Return
e2e_answer_message
e2e_wait_exit
e2e_equal "$E2E_STATUS" 0 "exit status"
e2e_equal "$(e2e_sql MDOCS "SELECT substr(RecieveDate, 1, 10) FROM DOCS")" "$(date +%F)" \
    "the received date picked"
e2e_pass
