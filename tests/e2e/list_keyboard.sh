#!/usr/bin/env bash
# The client list by keyboard alone: Escape closes it without a choice, and a search, Down
# into the grid, Down to the next row and Enter choose that row, which the document is
# then filed under.
. "$(dirname "$0")/lib.sh"

e2e_start_x 1366x768 40
e2e_sample

name="מכתב בחירה במקלדת"
source=$(e2e_source "$name.txt")
e2e_start_filer 1 "$source" "$name"
e2e_wait_window "$E2E_DIALOG_TITLE" >/dev/null

# The focus starts on the client button. Escape from the grid closes the list.
e2e_key space
list=$(e2e_wait_window "$E2E_CLIENT_LIST")
e2e_type "1003"
e2e_key Return Down Escape
e2e_poll 10 e2e_gone "$list" || e2e_fail "Escape did not close the client list"
e2e_check e2e_alive -- "the program ended with the list"
e2e_wait_window "$E2E_DIALOG_TITLE" >/dev/null

# The focus is back on the client button. "100" lists 1001 to 1009 by number: Down enters
# the grid on 1001, the next Down moves to 1002, Enter chooses it.
e2e_key space
list=$(e2e_wait_window "$E2E_CLIENT_LIST")
e2e_type "100"
e2e_key Return Down Down Return
e2e_poll 10 e2e_gone "$list" || e2e_fail "Enter in the grid did not close the client list"
e2e_wait_window "$E2E_DIALOG_TITLE" >/dev/null
e2e_key Return
e2e_answer_message
e2e_wait_exit
e2e_equal "$E2E_STATUS" 0 "exit status"
e2e_equal "$(e2e_docs_row "%$name.txt")" "1002|F|||\\DOCS\\DOC1002\\$name.txt" "the row filed"
e2e_pass
