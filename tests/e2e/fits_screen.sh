#!/usr/bin/env bash
# The dialog fits a laptop's screen above a 40-pixel task bar, with room for a title bar,
# and "אשר נתונים" is where it belongs, at the bottom left, and confirms with a click; a
# tall screen gives the dialog (its folder tree) more height. E2E_SHOTS=folder keeps a
# screenshot of each screen.
. "$(dirname "$0")/lib.sh"
TITLE_BAR=40

for screen in 1366x768 1280x720 1920x1200; do
    width=${screen%x*} height=${screen#*x}
    e2e_start "$screen"
    e2e_open_dialog 1 "מכתב.txt" "מכתב"
    e2e_choose_client 1006
    read -r x y w h <<<"$(e2e_geometry "$E2E_DIALOG")"
    e2e_log "$screen: dialog at $x,$y, $w x $h"
    if [ -n "${E2E_SHOTS:-}" ]; then
        e2e_screenshot "$E2E_SHOTS/dialog-$screen.png"
    fi
    [ "$x" -ge 0 ] && [ $((x + w)) -le "$width" ] || e2e_fail "$screen: wider than the screen"
    [ "$y" -ge 0 ] && [ $((y + h)) -le $((height - 40)) ] || e2e_fail "$screen: below the task bar"
    [ "$h" -le $((height - 40 - TITLE_BAR)) ] || e2e_fail "$screen: no room for a title bar"
    if [ "$height" -gt 900 ]; then
        [ "$h" -ge $((height * 2 / 3)) ] || e2e_fail "$screen: the dialog does not use the height"
    fi
    e2e_click "$E2E_DIALOG" 50 $((h - 22))
    e2e_finish 0 "$screen"
    [ -f "$E2E_DATA/DOCS/DOC1006/מכתב.txt" ] || e2e_fail "$screen: the click did not confirm"
    kill "$E2E_XVFB"
    wait "$E2E_XVFB" 2>/dev/null || true
    E2E_XVFB=
    rm -rf "$E2E_DATA" "$E2E_WORK/home"
done
e2e_pass
