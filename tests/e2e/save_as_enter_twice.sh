#!/usr/bin/env bash
# A second document under the name of a recorded one, confirmed with Enter pressed twice in
# quick succession: the second Enter cannot replace the recorded document. Keeping the name
# takes a deliberate press of "אשר שמירה" and then a second yes naming the file; No is the
# default, and the recorded document, its row and the new source stay as they were.
. "$(dirname "$0")/lib.sh"
SAVE_AS="שמירת קובץ בשם"

e2e_start

# Files the inbox's letter.txt to client 1001 and leaves the dialog at the Enter that confirms.
file_letter() {
    e2e_open_dialog 1 "letter.txt" "letter" "$1"
    e2e_choose_client 1001
}

file_letter "the recorded letter"
e2e_confirm
archived=$E2E_DATA/DOCS/DOC1001/letter.txt
row=$(e2e_sql MDOCS "SELECT * FROM DOCS")

file_letter "another letter"
xdotool key --delay 150 Return Return
save_as=$(e2e_wait_window "$SAVE_AS")
# Whatever the second Enter did, it did within this time.
if e2e_poll 2 e2e_gone "$save_as"; then
    e2e_fail "the second Enter closed the save-as window"
fi
e2e_equal "$(cat "$archived")" "the recorded letter" "the recorded letter after Enter, Enter"
# Keeping the name: Tab past the extension to "אשר שמירה", Enter there, then the question.
e2e_key Tab Tab Return
e2e_wait_window "$E2E_MESSAGE_TITLE" >/dev/null
e2e_screenshot "$E2E_WORK/replace-question.png"
e2e_answer_message # Enter: the default, No
e2e_wait_window "$SAVE_AS" >/dev/null
e2e_key Escape
e2e_wait_window "$E2E_DIALOG_TITLE" >/dev/null
e2e_key Escape
e2e_wait_exit
e2e_equal "$(cat "$archived")" "the recorded letter" "the recorded letter"
e2e_equal "$(e2e_sql MDOCS "SELECT * FROM DOCS")" "$row" "the recorded letter's row"
e2e_equal "$(cat "$E2E_INBOX/letter.txt")" "another letter" "the new source"
e2e_pass
