#!/usr/bin/env bash
# The source taken away while the dialog is open: confirming tells the user (one message),
# files nothing, and the program ends as a request that was not filed.
. "$(dirname "$0")/lib.sh"

e2e_start_x 1366x768 40
e2e_sample

source=$(e2e_source "letter.txt")
e2e_start_filer 1 "$source" "letter"
e2e_wait_window "$E2E_DIALOG_TITLE" >/dev/null
e2e_key space
e2e_choose_in_list "$E2E_CLIENT_LIST" 1001
e2e_wait_window "$E2E_DIALOG_TITLE" >/dev/null
rm "$source"
e2e_key Return
e2e_answer_message
e2e_wait_exit
e2e_equal "$E2E_STATUS" 1 "exit status"
e2e_equal "$(e2e_sql MDOCS "SELECT COUNT(*) FROM DOCS")" 0 "rows"
e2e_equal "$(ls -A "$E2E_DATA/DOCS/DOC1001" 2>/dev/null)" "" "the client's folder"
e2e_pass
