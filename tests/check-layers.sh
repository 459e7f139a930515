#!/usr/bin/env bash
# The engine (opf, domain, schedule) runs without a display: no widget headers there, and no engine
# header includes a layer above it.
set -u
cd "$(dirname "$0")/../src"
engine=(opf domain schedule)
found=0
for d in "${engine[@]}"; do
  [ -d "$d" ] || continue
  if grep -rnE '#include *<(QtWidgets/|QtGui/|Q(Widget|Application|Dialog|MainWindow|Label|ProgressBar|PushButton|LineEdit|TableView|TreeView|MessageBox|Painter|Pixmap|Color|Font|Clipboard|Wizard)\b)' "$d"; then
    found=1
  fi
  if grep -rnE '#include *"(forms|views|shell|reports|exchange)/' "$d"; then
    found=1
  fi
done
exit $found
