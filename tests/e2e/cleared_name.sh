#!/usr/bin/env bash
# The name cleared before the client is chosen. Clearing it shows nothing, so what is typed
# next is the new name; confirming without a name is refused (a mail gets its suggested name
# back). The document lands in the client's folder, not in the mail folder the dialog opened
# on.
. "$(dirname "$0")/lib.sh"

e2e_start

# mode, source, suggested name, client, what is typed at once after clearing, what is typed
# after the refusal, the file filed, and the controls between the client button and the
# name: the case buttons, then the recent list once something was filed
flows=(
    "1|חוזה.txt|חוזה|1007|Minutes||Minutes.txt|2"
    "1|מכתב.txt|מכתב|1008||agreement|agreement.txt|3"
    "2|m.msg|נושא הפגישה|1009|||נושא הפגישה.msg|3"
)
for flow in "${flows[@]}"; do
    IFS='|' read -r mode file suggested client atOnce typed filed between <<<"$flow"
    forward=(Tab) back=(shift+Tab)
    for ((i = 0; i < between; i++)); do
        forward+=(Tab) back+=(shift+Tab)
    done
    e2e_open_dialog "$mode" "$file" "$suggested"
    # Tab to the name selects it, Backspace clears it.
    e2e_key "${forward[@]}" BackSpace
    if [ -n "$atOnce" ]; then
        e2e_type "$atOnce"
    fi
    e2e_key "${back[@]}" space
    e2e_choose_in_list "$E2E_CLIENT_LIST" "$client"
    e2e_key Return
    if [ -z "$atOnce" ]; then
        e2e_answer_message # refused: no name
        e2e_wait_window "$E2E_DIALOG_TITLE" >/dev/null
        if [ -n "$typed" ]; then
            e2e_type "$typed"
        fi
        e2e_key Return
    fi
    e2e_finish 0 "mode $mode"
    [ -f "$E2E_DATA/DOCS/DOC$client/$filed" ] ||
        e2e_fail "mode $mode: not filed as DOC$client/$filed; MAILIN: $(ls "$E2E_DATA/DOCS/MAILIN")"
    e2e_equal "$(e2e_docs_row "%\\$filed")" "$client|F|||\\DOCS\\DOC$client\\$filed" "row, mode $mode"
done
e2e_equal "$(ls -A "$E2E_DATA/DOCS/MAILIN")" "" "the mail folder"
e2e_pass
