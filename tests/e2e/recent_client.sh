#!/usr/bin/env bash
# A recent client and a recent case chosen with the keyboard: Alt+1 takes the newest, the
# list opens with Alt+Down; each files where the list windows' choice of the same client or
# case would, with the same row.
. "$(dirname "$0")/lib.sh"

e2e_start
user="דנה כהן"
e2e_sql MDOCS "INSERT INTO DOCS (FULLNAME, LastModificationUser, LastModificationTime, CLIENT_NUM, SUG, TIK, NUM)
    VALUES ('\\DOCS\\a.txt', '$user', '2026-01-01 09:00:00', '1002', 'F', '', ''),
           ('\\DOCS\\b.txt', '$user', '2026-01-02 09:00:00', '1001', 'W', '2', '1001-2'),
           ('\\DOCS\\c.txt', 'יוסי לוי', '2026-01-03 09:00:00', '1004', 'F', '', '')"

e2e_open_dialog 1 "סיכום.txt" "סיכום"
e2e_key alt+1
e2e_confirm
e2e_equal "$(e2e_docs_row '%סיכום.txt')" '1001|W|2|1001-2|\DOCS\DOC1001\W\2\סיכום.txt' "Alt+1"

# The list now starts with that case, then the client 1002; the other user's client is not
# there. From the client button past the case buttons to the list.
e2e_open_dialog 1 "מכתב.txt" "מכתב"
e2e_key Tab Tab Tab alt+Down
if [ -n "${E2E_SHOTS:-}" ]; then
    sleep 0.5
    e2e_screenshot "$E2E_SHOTS/recent-list.png"
fi
e2e_key Down Return
e2e_confirm
e2e_equal "$(e2e_docs_row '%מכתב.txt')" '1002|F|||\DOCS\DOC1002\מכתב.txt' "the list"
e2e_pass
