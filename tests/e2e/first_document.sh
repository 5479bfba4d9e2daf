#!/usr/bin/env bash
# A new client's first document, chosen through the client list with the keyboard alone,
# lands in the client's new folder with its row; several clients in a row, since whether
# the folder's listing had arrived when the choice was made is a matter of timing.
. "$(dirname "$0")/lib.sh"

e2e_start_x 1366x768 40
e2e_sample

for client in 1002 1003 1005 1006 1007 1009 1010 1011; do
    name="מכתב ללקוח $client"
    source=$(e2e_source "$name.txt")
    [ ! -e "$E2E_DATA/DOCS/DOC$client" ] || e2e_fail "the folder of $client exists already"
    e2e_start_filer 1 "$source" "$name"
    e2e_wait_window "$E2E_DIALOG_TITLE" >/dev/null
    # The focus starts on the client button.
    e2e_key space
    e2e_choose_in_list "$E2E_CLIENT_LIST" "$client"
    e2e_wait_window "$E2E_DIALOG_TITLE" >/dev/null
    # The focus is on the document name now: Enter confirms.
    e2e_key Return
    e2e_answer_message
    e2e_wait_exit
    status=$E2E_STATUS
    e2e_equal "$status" 0 "exit status for $client"
    [ -f "$E2E_DATA/DOCS/DOC$client/$name.txt" ] ||
        e2e_fail "client $client: not in its folder; MAILIN holds: $(ls "$E2E_DATA/DOCS/MAILIN")"
    [ ! -e "$source" ] || e2e_fail "client $client: the source is still in the inbox"
    e2e_equal "$(e2e_docs_row "%$name.txt")" "$client|F|||\\DOCS\\DOC$client\\$name.txt" \
        "the row of $client"
done
e2e_pass
