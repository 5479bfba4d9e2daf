#!/usr/bin/env bash
# The source taken away while the dialog is open: confirming tells the user (one message),
# files nothing, and the program ends as a request that was not filed.
. "$(dirname "$0")/lib.sh"

e2e_start
e2e_open_dialog 1 "letter.txt" "letter"
e2e_choose_client 1001
rm "$E2E_SOURCE"
e2e_confirm 1
e2e_equal "$(e2e_sql MDOCS "SELECT COUNT(*) FROM DOCS")" 0 "rows"
e2e_equal "$(ls -A "$E2E_DATA/DOCS/DOC1001" 2>/dev/null)" "" "the client's folder"
e2e_pass
