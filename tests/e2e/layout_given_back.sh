#!/usr/bin/env bash
# A desktop with two layouts, us and il, typed on its physical keys. The
# name box switches to Hebrew and leaving it gives the English layout back; a date typed on
# the Hebrew layout (where the period key gives a letter) is read as typed; and the program
# leaves the desktop in the layout the user had, after filing and after Escape.
. "$(dirname "$0")/lib.sh"

e2e_start
setxkbmap -layout us,il
e2e_equal "$(e2e_group)" 0 "the layout before the program"

e2e_open_dialog 1 "scan.txt" "scan"
e2e_choose_client "1001"
# The focus is on the name: Hebrew there.
e2e_poll_output 5 1 e2e_group || e2e_fail "the name box is not on the Hebrew layout"
e2e_key Tab
e2e_poll_output 5 0 e2e_group || e2e_fail "leaving the name box kept the Hebrew layout"
# The user switches to Hebrew by hand and types the date on the keys of "5.12.26": the
# period key gives final tsadi there. From the numbering button past the descriptions, the
# remark, the status, the handlers and the unlock button to the received date.
e2e_key Tab Tab Tab Tab Tab Tab Tab
e2e_equal "$(e2e_group 1)" 1 "the user's switch to Hebrew"
e2e_key 5 period 1 2 period 2 6
e2e_confirm
e2e_equal "$(e2e_sql MDOCS "SELECT substr(RecieveDate, 1, 10) FROM DOCS")" "2026-12-05" \
    "the received date typed on the Hebrew layout"
# The user's layout when the program first switched was the English one.
e2e_equal "$(e2e_group)" 0 "the layout after filing"

# Escape from the client list's search box, then from the dialog.
e2e_open_dialog 1 "other.txt" "other"
e2e_key space
e2e_wait_window "$E2E_CLIENT_LIST" >/dev/null
e2e_poll_output 5 1 e2e_group || e2e_fail "the search box is not on the Hebrew layout"
e2e_key Escape
e2e_wait_window "$E2E_DIALOG_TITLE" >/dev/null
e2e_key Escape
e2e_wait_exit
e2e_equal "$(e2e_group)" 0 "the layout after Escape"
e2e_pass
