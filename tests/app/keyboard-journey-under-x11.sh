#!/bin/sh
# The keyboard-only journey under a virtual X server, with xdotool's keys and no mouse at all:
# a new application, a field of part A, a task's type and periods, a budget item, a schedule tick,
# the verification, an error followed with Enter and mended, the verification again, a test print
# into a PDF file and saving. A screenshot of the screen is left after each step.
# Usage: keyboard-journey-under-x11.sh <program> <wzt tool> <folder for the screenshots and files>
# Without a window manager, the window gets the keyboard through xdotool's windowfocus; when
# openbox is installed, it runs as one.
set -eu
program=$1
tool=$2
mkdir -p "$3"
out=$(cd "$3" && pwd)
exec xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
  set -eu
  program=$1
  tool=$2
  out=$3
  export HOME="$out/home" LANG=C.UTF-8
  mkdir -p "$HOME"
  if command -v openbox >/dev/null; then openbox & sleep 1; fi
  cd "$out"
  "$program" &
  pid=$!
  trap "kill $pid 2>/dev/null" EXIT
  window=$(timeout 60 xdotool search --sync --name "^DORVA" | head -n 1)
  sleep 2
  # Keys go to the window in front: a dialog of the program when one is open, else the main window.
  front() {
    top=$window
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [ "$w" = "$window" ] || [ "$(xdotool getwindowname "$w")" = "" ] || top=$w
    done
    xdotool windowfocus --sync "$top" 2>/dev/null || true
  }
  keys() { front; xdotool key --delay 120 "$@"; }
  text() { front; xdotool type --delay 60 "$1"; }
  shot() { sleep 1; import -window root "$out/$1.png"; }
  # The navigator: F6, the first letters of the node typed (the tree finds it), its short delay.
  go() { keys F6; text "$1"; sleep 1; }

  keys alt+l n;                                       shot x11-01-new
  go "Nazwa i"; keys Tab; text "Fundacja Krok";       shot x11-02-part-a
  go "Zadanie 1"; keys Right Down; sleep 1
  keys Tab Down Down
  keys Tab Tab Tab Tab Tab Tab Tab Tab Down Down;     shot x11-03-task
  go "Zadanie 1: B"; keys Tab
  for i in $(seq 16); do keys Tab; done; text "Trener"; shot x11-04-budget-name
  keys Tab Tab Tab Tab Tab; text "1000"; keys Return; shot x11-04-budget
  go "Harm"; keys Tab; text "Szkolenie"; keys Return Tab space; shot x11-05-schedule
  go "Wer"; keys Tab Return; sleep 2;                 shot x11-06-verified
  keys Tab Tab Down Return;                           shot x11-07-followed
  text "Poznan";                                      shot x11-08-fixed
  go "Wer"; keys Tab Return; sleep 2;                 shot x11-09-verified-again
  keys alt+l; sleep 1;                                shot x11-10-menu
  keys Down Down Down Down Down Down Return; sleep 2; shot x11-11-print-dialog
  keys Return; sleep 8;                               shot x11-12-printed
  keys ctrl+s; sleep 2;                               shot x11-13-save-dialog
  keys ctrl+a; text "$out/klawiatura.wzt"; keys Return; sleep 2
  shot x11-14-saved
  keys Return; sleep 1
  # What the keys did, read back from the saved file and the printed one.
  test -s "$HOME/Wniosek WZT.pdf" || { echo "no test print in $HOME"; exit 1; }
  values=$("$tool" wypisz "$out/klawiatura.wzt")
  for expected in "A1_PelnaNazwa	Fundacja Krok" "A1_Miejscowosc	Poznan" "B1_1_IleLat	4 okresy"; do
    printf "%s\n" "$values" | grep -q "^$expected" || { echo "not saved: $expected"; exit 1; }
  done
  echo "the keyboard-only journey went through"
' journey "$program" "$tool" "$out"
