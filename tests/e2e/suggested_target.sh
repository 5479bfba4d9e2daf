#!/usr/bin/env bash
# A mail filed with --batch, then the dialog on its reply: the case it went to shows above the
# client buttons once the dialog is up, Ctrl+1 takes it and Enter files the reply there. The
# desktop has two layouts, us and il, and the Hebrew one is active when Ctrl+1 is pressed, 1 on
# its physical key. Then the dialog left while its search is still reading.
. "$(dirname "$0")/lib.sh"

e2e_start
setxkbmap -layout us,il

# A mail as a mail program saves it; $2 is the mail it answers.
mail() {
    local path=$E2E_INBOX/$1.eml
    {
        printf 'Message-ID: <%s@client.example>\r\n' "$1"
        if [ -n "${2:-}" ]; then
            printf 'In-Reply-To: <%s@client.example>\r\nReferences: <%s@client.example>\r\n' "$2" "$2"
        fi
        printf 'From: israel@client.example\r\nTo: office@firm.example\r\n'
        printf 'Subject: =?UTF-8?B?%s?=\r\n' "$(printf 'חוזה שכירות' | base64 -w0)"
        printf 'Date: Thu, 03 Dec 2026 09:00:00 +0000\r\nMIME-Version: 1.0\r\n'
        printf 'Content-Type: text/plain; charset=utf-8\r\n\r\nשלום\r\n'
    } >"$path"
    printf '%s\n' "$path"
}

first=$(mail first)
"$ZV_FILER" --batch --client 1001 --case 2 "2¥$first¥חוזה" >>"$E2E_WORK/filer.log" 2>&1 ||
    e2e_fail "the first mail was not filed (see $E2E_WORK/filer.log)"
e2e_equal "$(e2e_docs_row '%חוזה%' | cut -d'|' -f1-4)" '1001|W|2|1001-2' "the first mail"

reply=$(mail reply first)
e2e_start_filer 2 "$reply" "תשובה"
dialog=$(e2e_wait_window "$E2E_DIALOG_TITLE")
read -r _ _ w h <<<"$(e2e_geometry "$dialog")"
e2e_log "dialog $w x $h"
# The row comes after the dialog; until it is taken the dialog has no client.
sleep 1
if [ -n "${E2E_SHOTS:-}" ]; then
    e2e_screenshot "$E2E_SHOTS/suggested-target.png"
fi
read -r _ y _ h <<<"$(e2e_geometry "$dialog")"
[ $((y + h)) -le $((768 - 40)) ] || e2e_fail "the dialog with its row goes below the task bar"
[ "$(e2e_group)" = 1 ] || e2e_group 1 >/dev/null
e2e_equal "$(e2e_group)" 1 "the Hebrew layout before Ctrl+1"
# xdotool would lock the group of the symbol it types around the key; Ctrl is on every group.
xdotool keydown Control_L
"$ZV_PHYSICAL_KEYS" 1
xdotool keyup Control_L
e2e_equal "$(e2e_group)" 1 "the Hebrew layout at Ctrl+1"
if [ -n "${E2E_SHOTS:-}" ]; then
    sleep 0.3  # the labels painted
    e2e_screenshot "$E2E_SHOTS/suggested-target-taken.png"
fi
e2e_confirm
row=$(e2e_docs_row '%תשובה%')
e2e_equal "$(cut -d'|' -f1-4 <<<"$row")" '1001|W|2|1001-2' "Ctrl+1"
fullname=$(cut -d'|' -f5 <<<"$row")
[ -f "$E2E_DATA${fullname//\\//}" ] || e2e_fail "no file $fullname in the archive"

# The dialog left while its search still reads a slow memory: a view in place of ZVF_MAIL_REF
# that takes minutes to read. Ending the application closed the search's connection under it
# (a crash, status 139); the program now ends at once with the dialog's status.
e2e_sql MDOCS "ALTER TABLE ZVF_MAIL_REF RENAME TO ZVF_MAIL_REF_KEPT;
    CREATE VIEW ZVF_MAIL_REF AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n
    WHERE i < 2000000000) SELECT MAIL_ID, REF FROM ZVF_MAIL_REF_KEPT, n WHERE i = 0;"
slow=$(mail slow)
e2e_start_filer 2 "$slow" "איטי"
e2e_wait_window "$E2E_DIALOG_TITLE" >/dev/null
e2e_key Escape
e2e_wait_exit 5
e2e_equal "$E2E_STATUS" 0 "exit status after Escape during the search"
[ -f "$slow" ] || e2e_fail "Escape moved the mail"
! grep -q 'Sanitizer' "$E2E_WORK/filer.log" || e2e_fail "a sanitizer report (see $E2E_WORK/filer.log)"
e2e_pass
