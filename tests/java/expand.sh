#!/bin/sh
# Makes the level class Etap<n>.java from the level template the way the
# converter does: leading characters up to and including the blank (codes 0..32)
# are dropped from every line, so blank lines vanish; "etap0" and then "Etap0"
# become "etap<n>" and "Etap<n>"; then one line per event action, each between
# the lines "try{" and "}catch(Throwable e){eventFailed(R,1,e);}" (R counts the
# actions from 1, each taken as a row of its own), and "}}".
#
# usage: expand.sh TEMPLATE N EVENTS OUT
# EVENTS holds one action per line, tab-separated: condition references,
# condition, action references, action; references are comma-separated
# group numbers. Lines starting with "#" are skipped.
set -eu
[ $# -eq 4 ] || { echo "usage: expand.sh TEMPLATE N EVENTS OUT" >&2; exit 2; }
template=$1 n=$2 events=$3 out=$4

{
  LC_ALL=C awk -v n="$n" '
    { sub(/\r$/, "")
      while (length($0) > 0 && substr($0, 1, 1) <= " ") $0 = substr($0, 2)
      if (length($0) == 0) next
      gsub(/etap0/, "etap" n); gsub(/Etap0/, "Etap" n)
      printf "%s\r\n", $0 }' "$template"
  LC_ALL=C awk -F '\t' '
    /^#/ || NF == 0 { next }
    NF != 4 { printf "%s:%d: expected 4 tab-separated fields\n", FILENAME, FNR > "/dev/stderr"; exit 1 }
    { line = ""; close_ = ""
      nc = split($1, cref, ","); na = split($3, aref, ",")
      for (j = 1; j <= nc; j++) { line = line loop(cref[j]); close_ = close_ "}" }
      for (j = 1; j <= na; j++) {
        shared = 0
        for (k = 1; k <= nc; k++) if (aref[j] == cref[k]) shared = 1
        if (!shared) { line = line loop(aref[j]); close_ = close_ "}" }
      }
      row++
      printf "try{\r\n%sif(%s){%s};%s\r\n}catch(Throwable e){eventFailed(%d,1,e);}\r\n", line, $2, $4, close_, row }
    function loop(r) { return "for(int kr" r "=0;kr" r "<=kol_obj[" r "]-1;kr" r "++){" }' "$events"
  printf '}}\r\n'
} > "$out"
