#!/bin/sh
# usage: demarrage_designer.sh <Generator> <windows file>
# Starts the designer on a virtual display of its own (no window manager) and waits until its
# start-up has ended: either a dialog box has come up, or the main window is shown and the
# splash has gone. A box shown during start-up holds it (it is modal, and the splash closes only
# once the main window has loaded), so the splash gone means no box came. Then writes the
# program's top-level windows to the windows file, one a line: <map state> <window type> "<title>".
programme=$1
sortie=$2

# Xvfb takes a free display itself and writes its number once it serves it, so no other
# server started at the same moment can take the display between the choice and the start.
tube=$sortie.display
rm -f "$tube"
mkfifo "$tube" || exit 1
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tube" 2>/dev/null &
x=$!
read -r numero < "$tube"
rm -f "$tube"
if [ -z "$numero" ]; then
  echo "Xvfb did not start" >&2
  exit 1
fi
DISPLAY=:$numero
export DISPLAY
unset QT_QPA_PLATFORM

# Windows are told apart by what they are (their type as the window system knows it), never by
# their title: the splash and the message boxes all carry the program's title.
fenetres() {
  xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-fA-F]*\) \(".*"\): (.*/\1 \2/p' |
    while read -r w titre; do
      etat=$(xwininfo -id "$w" 2>/dev/null | sed -n 's/^ *Map State: *//p')
      type=$(xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null |
        sed -n 's/.*= _NET_WM_WINDOW_TYPE_\([A-Z_]*\).*/\1/p')
      echo "${etat:-gone} ${type:-NONE} $titre"
    done
}

"$programme" &
p=$!
# The limit only bounds a start-up that never ends; the loop leaves on the event.
fin=$(($(date +%s) + 120))
while :; do
  fenetres > "$sortie.tmp"
  mv "$sortie.tmp" "$sortie"
  grep -q '^IsViewable DIALOG ' "$sortie" && break
  grep -q '^IsViewable NORMAL "Menu Creation' "$sortie" && ! grep -q '^IsViewable SPLASH ' "$sortie" && break
  kill -0 "$p" 2>/dev/null || break
  [ "$(date +%s)" -lt "$fin" ] || break
  sleep 0.1
done
kill "$p" 2>/dev/null
wait "$p"
kill "$x"
wait "$x"
exit 0
