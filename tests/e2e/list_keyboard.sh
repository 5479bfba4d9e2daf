#!/usr/bin/env bash
# The client list by keyboard alone: Escape closes it without a choice, and a search, Down
# into the grid, Down to the next row and Enter choose that row, which the document is
# then filed under.
. "$(dirname "$0")/lib.sh"

e2e_start
name="מכתב בחירה במקלדת"
e2e_open_dialog 1 "$name.txt" "$name"

# The focus starts on the client button. Escape from the grid closes the list.
e2e_key space
list=$(e2e_wait_window "$E2E_CLIENT_LIST")
e2e_type "1003"
e2e_key Return Down Escape
e2e_poll 10 e2e_gone "$list" || e2e_fail "Escape did not close the client list"
e2e_alive || e2e_fail "the program ended with the list"
e2e_wait_window "$E2E_DIALOG_TITLE" >/dev/null

# The focus is back on the client button. "100" lists 1001 to 1009 by number: Down enters
# the grid on 1001, the next Down moves to 1002, Enter chooses it.
e2e_key space
list=$(e2e_wait_window "$E2E_CLIENT_LIST")
e2e_type "100"
e2e_key Return Down Down Return
e2e_poll 10 e2e_gone "$list" || e2e_fail "Enter in the grid did not close the client list"
e2e_wait_window "$E2E_DIALOG_TITLE" >/dev/null
e2e_confirm
e2e_equal "$(e2e_docs_row "%$name.txt")" "1002|F|||\\DOCS\\DOC1002\\$name.txt" "the row filed"
e2e_pass
