#!/usr/bin/env bash
# A new client's first document, chosen through the client list with the keyboard alone,
# lands in the client's new folder with its row; several clients in a row, since whether
# the folder's listing had arrived when the choice was made is a matter of timing.
. "$(dirname "$0")/lib.sh"

e2e_start

for client in 1002 1003 1005 1006 1007 1009 1010 1011; do
    name="מכתב ללקוח $client"
    [ ! -e "$E2E_DATA/DOCS/DOC$client" ] || e2e_fail "the folder of $client exists already"
    e2e_open_dialog 1 "$name.txt" "$name"
    e2e_choose_client "$client"
    # The focus is on the document name now: Enter confirms.
    e2e_confirm 0 "$client"
    [ -f "$E2E_DATA/DOCS/DOC$client/$name.txt" ] ||
        e2e_fail "client $client: not in its folder; MAILIN holds: $(ls "$E2E_DATA/DOCS/MAILIN")"
    [ ! -e "$E2E_SOURCE" ] || e2e_fail "client $client: the source is still in the inbox"
    e2e_equal "$(e2e_docs_row "%$name.txt")" "$client|F|||\\DOCS\\DOC$client\\$name.txt" \
        "the row of $client"
done
e2e_pass
