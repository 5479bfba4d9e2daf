# Helpers of the benchmark scripts, sourced by them: times, their median and range, a row of
# the report, and the sqlite3 shell's insert of a DOCS row.

# Flushes the page cache and gives the disk a second to write it, before a step that is timed:
# large sources just written would otherwise still be going to the disk during the step. The
# files named leave the page cache too: where a memory limit counts it (a container's), a
# large write right after another waits for the first one's pages to be reclaimed, and
# whichever step came second was up to twice as slow.
settle() {
  sync
  local f
  for f in "$@"; do
    [ -f "$f" ] && dd if="$f" iflag=nocache count=0 status=none
  done
  sleep 1
}

# Milliseconds since an earlier $EPOCHREALTIME.
since() { echo "($EPOCHREALTIME - $1) * 1000" | bc -l; }
median() { sort -g | awk '{v[NR]=$1} END {printf "%.1f", v[int((NR+1)/2)]}'; }
# The figures of a file as "median (lowest-highest)".
spread() {
  sort -g "$1" | awk '{v[NR]=$1} END {printf "%.1f (%.1f-%.1f)", v[int((NR+1)/2)], v[1], v[NR]}'
}

# One row of the report: what, file of its figures, baseline, file of the baseline's figures,
# target ratio of the medians (or "none").
row() {
  local r verdict=none
  r=$(echo "$(median <"$2") / $(median <"$4")" | bc -l | xargs printf '%.2f')
  if [ "$5" != none ]; then
    verdict="$5x met"
    (($(echo "$r > $5" | bc -l))) && verdict="$5x missed"
  fi
  printf '| %s | %s ms | %s | %s ms | %sx | %s |\n' "$1" "$(spread "$2")" "$3" "$(spread "$4")" \
    "$r" "$verdict"
}
header() {
  echo "| measured | median (range) | baseline, the same work | median (range) | ratio | target |"
  echo "|---|---|---|---|---|---|"
}

# The DOCS row of a filed document, as one sqlite3 shell run writes it (its own journal and
# flushes, as the filer's commit): database, folder as DOCS stores it ("\DOCS\DOC1001\"), name.
insert_row() {
  sqlite3 "$1" "INSERT INTO DOCS (ID, FULLNAME, ShortName, DirPath, Metapel, RecieveDate,
    LastModificationTime, Source, CLIENT_NUM, SUG)
    VALUES ((SELECT IFNULL(MAX(ID), 0) + 1 FROM DOCS), '$2$3', '$3', '$2', 'x',
    datetime('now'), datetime('now'), 9, '1001', 'F')"
}
