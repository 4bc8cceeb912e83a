#!/bin/sh
# Turns every condition and action of the events catalogue into event lines for
# expand.sh, for the level numbered LEVEL (from 1), with simple values in place
# of what the designer chooses: objects 1 and 2, radii 50 and 10, 1000 ms, the
# comparison ==1, the value 1, and every key of the keypad for the two key
# conditions. Each line is prefixed by a tab-separated mark:
#   ok       the fragment as the editor writes it
#   written  as the editor writes it, but it is not valid Java
#   fixed    the smallest change that makes the "written" line before it valid:
#            the soft keys take the codes -6 (L) and -7 (R), and the double
#            press of '*' and '#' names the keys star and pound
# Conditions get the action {control=true;}; actions and value words get the
# condition (obtime>0); each value word is also compared with itself.
#
# usage: catalogue-events.sh CATALOGUE LEVEL
set -eu
[ $# -eq 2 ] || { echo "usage: catalogue-events.sh CATALOGUE LEVEL" >&2; exit 2; }

# keypad: name, code as the key chooser gives it (empty for the soft keys), code a phone reports
keys='ls::-6 rs::-7 vu:-1:-1 vl:-3:-3 venter:-5:-5 vr:-4:-4 vd:-2:-2 1:49:49 2:50:50 3:51:51
4:52:52 5:53:53 6:54:54 7:55:55 8:56:56 9:57:57 *:42:42 0:48:48 #:35:35'

LC_ALL=C awk -F '\t' -v level="$2" -v keys="$keys" '
  function fill(s, refs,   r) {
    gsub(/\{N\}/, "1", s); gsub(/\{M\}/, "2", s); gsub(/\{P\}/, "1", s); gsub(/\{Q\}/, "2", s)
    gsub(/\{R\}/, "50", s); gsub(/\{S\}/, "10", s); gsub(/\{T\}/, "1000", s)
    gsub(/\{partCode\}/, "==1", s); gsub(/\{comparison\}/, "1==1", s); gsub(/\{valueCode\}/, "1", s)
    gsub(/\{currentLevel\}/, level, s)
    return s
  }
  function refs(r) { gsub(/N/, "1", r); gsub(/M/, "2", r); gsub(/P/, "1", r); gsub(/Q/, "2", r); return r }
  function out(mark, crefs, cond, arefs, act) { print mark "\t" crefs "\t" cond "\t" arefs "\t" act }
  BEGIN { nk = split(keys, key, /[ \n]+/) }
  /^#/ || NF == 0 { next }
  $1 == "condition" && $4 ~ /\{keyCode\}/ {
    for (i = 1; i <= nk; i++) {
      split(key[i], k, ":"); c = fill($4)
      w = c; sub(/\{keyCode\}/, k[2], w)
      if (k[2] == "") { out("written", "", w, "", "{control=true;}"); sub(/\{keyCode\}/, k[3], c); out("fixed", "", c, "", "{control=true;}") }
      else out("ok", "", w, "", "{control=true;}")
    }
    next
  }
  $1 == "condition" && $4 ~ /\{keyName\}/ {
    for (i = 1; i <= nk; i++) {
      split(key[i], k, ":"); c = fill($4)
      w = c; sub(/\{keyName\}/, k[1], w)
      if (k[1] == "*" || k[1] == "#") { out("written", "", w, "", "{control=true;}"); sub(/\{keyName\}/, k[1] == "*" ? "star" : "pound", c); out("fixed", "", c, "", "{control=true;}") }
      else out("ok", "", w, "", "{control=true;}")
    }
    next
  }
  $1 == "condition" { out("ok", refs($2), fill($4), "", "{control=true;}"); next }
  $1 == "action" { out("ok", "", "(obtime>0)", refs($2), fill($4)); next }
  $1 == "value" { out("ok", "", "(" $4 "==" $4 ")", "", "{life=" $4 ";}"); next }
  { printf "catalogue line %d: unknown sort %s\n", FNR, $1 > "/dev/stderr"; exit 1 }
' "$1"
