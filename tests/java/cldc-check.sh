#!/bin/sh
# Fails when compiled game classes refer to a Java class or member outside the
# allowed list (CLDC 1.1 as a phone offers it) or to javax.microedition classes
# that exist only in the headless API. Prints every offending reference.
#
# usage: cldc-check.sh ALLOWED CLASSES_DIR
set -eu
[ $# -eq 2 ] || { echo "usage: cldc-check.sh ALLOWED CLASSES_DIR" >&2; exit 2; }
allowed=$1 dir=$2
set -- "$dir"/*.class
[ -e "$1" ] || { echo "cldc-check: no classes in $dir" >&2; exit 2; }

javap -v -p "$@" | LC_ALL=C awk -v allowed="$allowed" '
  BEGIN {
    while ((getline line < allowed) > 0) {
      if (line ~ /^#/ || line == "") continue
      ok[line] = 1
      split(line, p, "[.:]"); okclass[p[1]] = 1
    }
  }
  function classok(c) {
    sub(/^\[+/, "", c)
    if (c ~ /^L.*;$/) c = substr(c, 2, length(c) - 2)
    if (c !~ /\//) return 1                     # the game itself, or a primitive array
    if (c == "javax/microedition/lcdui/HeadlessDevice") return 0
    if (c ~ /^javax\/microedition\//) return 1
    return (c in okclass)
  }
  function report(what) { if (!(what in seen)) { seen[what] = 1; print "not in CLDC 1.1 / MIDP 2.0: " what; bad = 1 } }
  # Class and member references of the constant pool.
  /^ *#[0-9]+ = (Class|Fieldref|Methodref|InterfaceMethodref) / {
    ref = $0; sub(/.*\/\/ */, "", ref); gsub(/"/, "", ref)
    if ($3 == "Class") { if (!classok(ref)) report(ref); next }
    dot = index(ref, ".")
    colon = index(ref, ":")
    if (dot == 0 || dot > colon) next           # a member of the class itself
    cls = substr(ref, 1, dot - 1)
    name = substr(ref, 1, colon - 1)
    if (cls !~ /\// || cls ~ /^javax\/microedition\//) { if (!classok(cls)) report(ref); next }
    if (!(name in ok) && !(ref in ok)) report(ref)
  }
  # Types named in any descriptor or signature.
  { s = $0
    while (match(s, /L[a-z][a-z0-9_]*\/[A-Za-z0-9_\/$]+;/)) {
      t = substr(s, RSTART + 1, RLENGTH - 2); s = substr(s, RSTART + RLENGTH)
      if (!classok(t)) report(t)
    } }
  END { exit bad }'
