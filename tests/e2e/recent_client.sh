#!/usr/bin/env bash
# A recent client and a recent case chosen with the keyboard: Alt+1 takes the newest, the
# list opens with Alt+Down; each files where the list windows' choice of the same client or
# case would, with the same row.
. "$(dirname "$0")/lib.sh"

e2e_start_x 1366x768 40
e2e_sample
user="דנה כהן"
e2e_sql MDOCS "INSERT INTO DOCS (FULLNAME, LastModificationUser, LastModificationTime, CLIENT_NUM, SUG, TIK, NUM)
    VALUES ('\\DOCS\\a.txt', '$user', '2026-01-01 09:00:00', '1002', 'F', '', ''),
           ('\\DOCS\\b.txt', '$user', '2026-01-02 09:00:00', '1001', 'W', '2', '1001-2'),
           ('\\DOCS\\c.txt', 'יוסי לוי', '2026-01-03 09:00:00', '1004', 'F', '', '')"

source=$(e2e_source "סיכום.txt")
e2e_start_filer 1 "$source" "סיכום"
e2e_wait_window "$E2E_DIALOG_TITLE" >/dev/null
e2e_key alt+1 Return
e2e_answer_message
e2e_wait_exit
e2e_equal "$E2E_STATUS" 0 "exit status"
e2e_equal "$(e2e_docs_row '%סיכום.txt')" '1001|W|2|1001-2|\DOCS\DOC1001\W\2\סיכום.txt' "Alt+1"

# The list now starts with that case, then the client 1002; the other user's client is not
# there. From the client button past the case buttons to the list.
source=$(e2e_source "מכתב.txt")
e2e_start_filer 1 "$source" "מכתב"
e2e_wait_window "$E2E_DIALOG_TITLE" >/dev/null
e2e_key Tab Tab Tab alt+Down
if [ -n "${E2E_SHOTS:-}" ]; then
    sleep 0.5
    e2e_screenshot "$E2E_SHOTS/recent-list.png"
fi
e2e_key Down Return Return
e2e_answer_message
e2e_wait_exit
e2e_equal "$E2E_STATUS" 0 "exit status"
e2e_equal "$(e2e_docs_row '%מכתב.txt')" '1002|F|||\DOCS\DOC1002\מכתב.txt' "the list"
e2e_pass
