#!/usr/bin/env bash
# A name clash: cancelling the save-as dialog brings the filing dialog back with what was
# typed; an empty name is refused in the save-as dialog; a new name files the document
# beside the file that was there, which stays as it was.
. "$(dirname "$0")/lib.sh"
SAVE_AS="שמירת קובץ בשם"

e2e_start
mkdir -p "$E2E_DATA/DOCS/DOC1003"
printf 'earlier\n' >"$E2E_DATA/DOCS/DOC1003/מכתב.txt"

e2e_open_dialog 1 "מכתב.txt" "מכתב"
e2e_choose_client 1003
# From the name past the numbering button and the two descriptions to the remark.
e2e_key Tab Tab Tab Tab
e2e_type "typed before the cancel"
e2e_key Return
e2e_wait_window "$SAVE_AS" >/dev/null
e2e_key Escape
e2e_wait_no_window "$SAVE_AS"
e2e_wait_window "$E2E_DIALOG_TITLE" >/dev/null
e2e_alive || e2e_fail "the request ended with the save-as dialog"
e2e_key Return
e2e_wait_window "$SAVE_AS" >/dev/null
e2e_key ctrl+a BackSpace Return
e2e_answer_message # refused: no name
e2e_wait_window "$SAVE_AS" >/dev/null
e2e_type "letter 2"
e2e_confirm
e2e_equal "$(cat "$E2E_DATA/DOCS/DOC1003/מכתב.txt")" "earlier" "the earlier file"
[ -f "$E2E_DATA/DOCS/DOC1003/letter 2.txt" ] || e2e_fail "not filed under the new name"
e2e_equal "$(e2e_sql MDOCS "SELECT COUNT(*) FROM DOCS WHERE Body LIKE '%typed before the cancel'")" \
    1 "the remark typed before the cancel"
e2e_pass
