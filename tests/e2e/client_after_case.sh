#!/usr/bin/env bash
# A case chosen through the search of all names, then a client's own row in the same search:
# the labels belong to the client alone, and the document is filed and recorded without the
# earlier case's number.
. "$(dirname "$0")/lib.sh"

e2e_start
e2e_open_dialog 1 "minutes.txt" "minutes"
# From the client button to the search of all names.
e2e_key Tab Tab space
e2e_choose_in_list "$E2E_NAMES_LIST" "6112233" # case W/3 of 1005, by its telephone
# From the name back to the search of all names; the client row of 1006 comes first.
e2e_key shift+Tab space
e2e_choose_in_list "$E2E_NAMES_LIST" "050-1234567"
e2e_screenshot "$E2E_WORK/client-after-case.png"
e2e_confirm
[ -f "$E2E_DATA/DOCS/DOC1006/minutes.txt" ] || e2e_fail "not in the client's folder"
e2e_equal "$(e2e_docs_row '%minutes.txt')" '1006|F||1006|\DOCS\DOC1006\minutes.txt' "the row"
e2e_pass
