#!/usr/bin/env bash
# The README's recipe for filing from the keyboard alone, step by step: the client searched
# and chosen in its list, a case of the client through Shift+Tab and the case list, the name
# typed over the proposal, a description, a remark and a date typed short, three Tabs on to
# the folder tree and up to the case kind's folder, Enter to confirm.
. "$(dirname "$0")/lib.sh"

e2e_start
e2e_open_dialog 1 "scan.txt" "scan"
# 1. The client by a part of its telephone; then its cases (the recent list is empty, so two
# Shift+Tab lead from the name back to the case button).
e2e_choose_client "050-1234"
e2e_key shift+Tab shift+Tab space
e2e_choose_in_list "$E2E_NAMES_LIST" ""
# 2. Typing replaces the proposed name.
e2e_type "Meeting summary"
# 3. Past the numbering button to the description, the second description and the remark;
# then past the status, the handlers and the unlock button (the origin and the creation date
# are locked) to the received date.
e2e_key Tab Tab
e2e_type "Contract"
e2e_key Tab Tab
e2e_type "by hand"
e2e_key Tab Tab Tab Tab
e2e_type "5.12.26"
# The folder tree, past the save option and the inner folders: Up leaves the case's folder
# for its parent.
e2e_key Tab Tab Tab Up
# 4. Enter confirms.
e2e_confirm
e2e_equal "$(e2e_docs_row '%Meeting summary.txt')" \
    '1006|N|1|1006-1|\DOCS\DOC1006\N\Meeting summary.txt' "the row"
e2e_equal "$(e2e_sql MDOCS "SELECT Teur, substr(RecieveDate, 1, 10), Body LIKE '% -- by hand'
    FROM DOCS")" "Contract|2026-12-05|1" "description, received date and remark"
e2e_pass
