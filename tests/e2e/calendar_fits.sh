#!/usr/bin/env bash
# F4 on the received date at 1280x720 above a 40-pixel task bar: the calendar opens inside the
# work area (above the box when there is no room below), and a date picked in it is stored.
. "$(dirname "$0")/lib.sh"

e2e_start 1280x720
bottom=$(($(xprop -root _NET_WORKAREA | sed 's/.*= //' | cut -d, -f4)))

e2e_open_dialog 1 "scan.txt" "scan"
e2e_choose_client "1006"
# From the name past the numbering button, the descriptions, the remark, the status, the
# handlers and the unlock button to the received date.
e2e_key Tab Tab Tab Tab Tab Tab Tab Tab
e2e_key F4
# The calendar is a popup without a title of its own: X names it after the program.
calendar_shown() {
    calendar=$(xdotool search --onlyvisible --pid "$E2E_PID" --name '^zorvane-filer$' 2>/dev/null |
        grep -vx "$E2E_DIALOG" | head -n1)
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
e2e_confirm
e2e_equal "$(e2e_sql MDOCS "SELECT substr(RecieveDate, 1, 10) FROM DOCS")" "$(date +%F)" \
    "the received date picked"
e2e_pass
