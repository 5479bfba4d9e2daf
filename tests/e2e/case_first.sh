#!/usr/bin/env bash
# A case chosen first, through the search of all names, with the keyboard alone: the
# document lands in the case's new folder with the case in its row.
. "$(dirname "$0")/lib.sh"

e2e_start
e2e_open_dialog 1 "פרוטוקול.txt" "פרוטוקול"
# From the client button to the search of all names.
e2e_key Tab Tab space
e2e_choose_in_list "$E2E_NAMES_LIST" "6112233" # a case of 1005, by its telephone
e2e_confirm
[ -f "$E2E_DATA/DOCS/DOC1005/W/3/פרוטוקול.txt" ] || e2e_fail "not in the case's folder"
e2e_equal "$(e2e_docs_row '%פרוטוקול.txt')" '1005|W|3|1005-3|\DOCS\DOC1005\W\3\פרוטוקול.txt' \
    "the row"
e2e_equal "$(ls "$E2E_DATA/DOCS/MAILIN")" "" "the mail folder"
e2e_pass
