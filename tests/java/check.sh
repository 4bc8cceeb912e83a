#!/bin/sh
# Builds the headless MIDP 2.0 API, makes a two-level game from the templates
# and the sample data classes the way the converter does, checks that it uses
# only CLDC 1.1 / MIDP 2.0, plays it with GameRunner and checks what happens.
# Then compiles every condition and action of the events catalogue into level
# classes and plays them briefly.
#
# usage: check.sh [DRAFT_DIR]   (default: assets/draft of this repository)
set -eu
# Exit status 77 (a skipped test for CTest) when there is no JDK to check with.
for tool in javac java javap; do
    command -v "$tool" >/dev/null 2>&1 || { echo "check.sh: $tool is missing (install default-jdk-headless): skipped"; exit 77; }
done
here=$(cd "$(dirname "$0")" && pwd)
draft=${1:-$here/../../assets/draft}
player=$here/../../src/player
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

api=$work/api
res=$work/res
status=0

fail() {
    echo "FAIL: $*" >&2
    status=1
}

# javac for the game: the Java 8 class format, no notes about raw types (CLDC has no generics).
game_javac() {
    javac --release 8 -nowarn -XDsuppressNotes -encoding windows-1251 -cp "$api" "$@"
}

# Makes a game in $1 from the templates and events files $2 (level 1), $3 (level 2), ...
make_game() {
    dir=$1
    shift
    mkdir -p "$dir/src" "$dir/classes"
    n=0
    for events in "$@"; do
        "$here/expand.sh" "$draft/Etap0.java" "$n" "$events" "$dir/src/Etap$n.java"
        n=$((n + 1))
    done
    cp "$draft/qnmk.java" "$draft/MyGameCanvas.java" "$here/sample/Etap0data.java" \
       "$here/sample/Etap1data.java" "$dir/src/"
}

# play CLASSES COMMAND...: runs GameRunner on a compiled game.
play() {
    classes=$1
    shift
    java -Djava.awt.headless=true -cp "$api:$classes:$res" GameRunner "$@"
}

# expect LABEL LINE KEY=VALUE...: every KEY=VALUE is a field of LINE.
expect() {
    label=$1 line=$2
    shift 2
    for kv in "$@"; do
        case " $line " in
        *" $kv "*) ;;
        *) fail "$label: expected $kv in: $line" ;;
        esac
    done
}

echo "== headless API and runner"
javac -d "$api" -encoding UTF-8 $(find "$player/api" "$player/runner" -name '*.java') "$here/sample/Pictures.java"
java -Djava.awt.headless=true -cp "$api" Pictures "$res"

echo "== sample game"
make_game "$work/game" "$here/sample/events0.tsv" "$here/sample/events1.tsv"
game_javac -d "$work/game/classes" "$work/game/src"/*.java
"$here/cldc-check.sh" "$player/cldc11-midp20.txt" "$work/game/classes" || fail "the game uses more than CLDC 1.1 / MIDP 2.0"
# A private member of MyGameCanvas or Level used by the other class compiles to
# accessor methods (access$N) that only make the JAR bigger.
accessors=$(javap -p -cp "$work/game/classes" MyGameCanvas 'MyGameCanvas$Level' | grep 'access\$' || true)
[ -z "$accessors" ] || fail "accessor methods for private members used across MyGameCanvas and Level: $accessors"

# Level 1, 128 x 176 screen. The hero (40,60, 16 x 16) walks right at 2 pixels a
# frame (every fifth tick); the coin lies at x 120..128, the wall at x 200..216.
# The enemy (40,150) patrols at 2 pixels a frame. Level 2 starts with the hero at
# (100,100), the enemy at (20,20), an object without picture at (60,100) and an
# obstacle row of cells at y 112..128: filled at x 64..80, 96..112 and 112..128,
# so the hero starts on it.
out=$(play "$work/game/classes" \
    start run:1 \
    tap:-6 press:54 run:50 \
    tap:-7 run:50 pixel:65,65 pixel:3,168 pixel:52,168 \
    run:350 objects pixel:85,65 pixel:100,5 pixel:90,5 pixel:52,168 \
    release:54 run:10 \
    tap:55 run:10 tap:55 run:1 \
    tap:55 run:40 tap:55 run:1 \
    tap:42 run:10 tap:42 run:1 \
    tap:49 run:1 run:1 tap:53 run:1 pixel:45,105 \
    tap:57 run:49 objects \
    press:52 run:50 \
    release:52 press:54 tap:53 run:10 objects pixel:70,105 \
    tap:48 run:1 run:1 run:5 tap:56 tap:53 run:1)
echo "$out"
# at TICK WHAT: the line printed after TICK ticks that starts with WHAT
# (etap for the state line, object=I, pixel=X,Y).
at() {
    echo "$out" | grep "^tick=$1 $2" || echo "(no line tick=$1 $2)"
}
expect "level 1 starts" "$(at 1 etap)" level=1 life=3 speed=2 player=1 x=40 y=60 camx=0 camy=0 screen=play over=0
expect "the left soft key takes the control away" "$(at 51 etap)" x=40 y=60
expect "the right soft key gives it back: 10 frames x 2 pixels" "$(at 101 etap)" x=60 y=60
case "$(at 101 pixel=65,65)" in
*rgb=FF8000|*rgb=FFFF00) ;;
*) fail "a walking player shows its walking frames (orange, yellow): $(at 101 pixel=65,65)" ;;
esac
expect "three lives are drawn below the level (the lives picture is missing: red bars)" "$(at 101 pixel=3,168)" rgb=D00000
expect "no fourth life is drawn" "$(at 101 pixel=52,168)" rgb=000000
expect "the wall stops the player, the coin gave one life, the screen followed" "$(at 451 etap)" \
    x=184 y=60 life=4 camx=104 camy=0
expect "the patrol turned back at the wall (72 frames right, 1 turning, 18 left)" "$(at 451 object=2)" \
    x=148 y=150 visible=1
expect "the coin event hid the coin" "$(at 451 object=3)" visible=0
expect "a blocked player shows its standing frame (red)" "$(at 451 pixel=85,65)" rgb=E02020
expect "the fourth life is drawn" "$(at 451 pixel=52,168)" rgb=D00000
expect "the wall is drawn where the screen shows it" "$(at 451 pixel=100,5)" rgb=804020
expect "the floor is drawn beside the wall" "$(at 451 pixel=90,5)" rgb=20A020
expect "no movement after the key is released" "$(at 461 etap)" x=184 life=4
expect "a double press of 7 within 300 ms" "$(at 472 etap)" life=104
expect "two presses 400 ms apart are no double press" "$(at 513 etap)" life=104
expect "a double press of *" "$(at 524 etap)" life=1104
expect "key 1 ends the level: its last tick still runs" "$(at 525 etap)" level=1 life=1104
expect "the end of level 1 gave 10 lives once; level 2 starts" "$(at 526 etap)" \
    level=2 etap=1 life=1114 speed=2 obtime=0 x=100 y=100 screen=intro over=0
expect "a key leaves the level's banner" "$(at 527 etap)" level=2 obtime=10 screen=play
expect "an object without its picture is drawn as a placeholder" "$(at 527 pixel=45,105)" rgb=FF00FF
expect "the level start event raised the speed" "$(at 576 etap)" speed=3
expect "key 9 sent the enemy after the player (9 frames after the key)" "$(at 576 object=2)" \
    x=38 y=38 mode=2
expect "at the new speed the player leaves the obstacle it stood on, and the next one stops it" \
    "$(at 626 etap)" x=82 y=100
expect "key 5 killed the player, which stops although 6 is held" "$(at 636 etap)" x=85 y=100
expect "the dead player is in mode 5" "$(at 636 object=1)" mode=5
expect "the dead player shows its destruction frame (blue)" "$(at 636 pixel=70,105)" rgb=2040FF
expect "key 0 takes the lives; no level 3: the game's last tick" "$(at 637 etap)" level=2 life=0 over=0
expect "the end of the game gave 5 lives; past the last level the game is won" "$(at 638 etap)" \
    life=5 screen=won over=1 exited=0
expect "the game stays over" "$(at 643 etap)" life=5 screen=won over=1 exited=0
expect "Выход in its menu leaves the game" "$(at 644 etap)" over=1 exited=1

out=$(play "$work/game/classes" start etap:1 run:1 run:1)
expect "the runner's etap:1 ends level 1 like an event: one more tick" "$(at 1 etap)" level=1 life=3
expect "then level 2 starts" "$(at 2 etap)" level=2 life=13

echo "== catalogue"
for level in 1 2; do
    "$here/catalogue-events.sh" "$here/catalogue.tsv" "$level" > "$work/catalogue$level.tsv"
    grep -v '^written' "$work/catalogue$level.tsv" | cut -f2- > "$work/valid$level.tsv"
    grep '^written' "$work/catalogue$level.tsv" | cut -f2- > "$work/written$level.tsv"
done
make_game "$work/catalogue" "$work/valid1.tsv" "$work/valid2.tsv"
if game_javac -d "$work/catalogue/classes" "$work/catalogue/src"/*.java; then
    "$here/cldc-check.sh" "$player/cldc11-midp20.txt" "$work/catalogue/classes" || fail "catalogue: more than CLDC 1.1 / MIDP 2.0"
    play "$work/catalogue/classes" press:54 tap:49 tap:55 tap:55 run:3 release:54 tap:42 tap:42 run:300 objects \
        > "$work/catalogue.out" || fail "catalogue: the game failed while playing"
else
    fail "catalogue: the fragments (with the agreed changes) do not compile"
fi
# Each fragment that the editor writes as invalid Java must still be rejected,
# one compile error per line, so the list of needed changes stays true.
make_game "$work/written" "$work/written1.tsv"
expected=$(grep -c . "$work/written1.tsv")
errors=$(game_javac -d "$work/written/classes" "$work/written/src"/*.java 2>&1 \
    | grep -o 'Etap0\.java:[0-9]*: error' | sort -u | grep -c . || true)
[ "$errors" -eq "$expected" ] \
    || fail "catalogue: expected $expected fragments that do not compile as written, javac rejected $errors lines"
echo "not valid Java as written ($expected, each with its agreed change compiled above):"
cut -f2 "$work/written1.tsv"

if [ "$status" -eq 0 ]; then
    echo "check.sh: all checks passed"
fi
exit "$status"
