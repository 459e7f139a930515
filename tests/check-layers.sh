#!/usr/bin/env bash
# Layers call downward only. The engine (opf, domain, schedule, store) and the import engine (exchange) run
# without a display: no widget headers there, and no engine header includes a layer above it. Inside the engine the generic framework
# (opf, with fb/) knows no program type, and domain and schedule do not reach the program's own mappers.
# The report engine (src/reports but dialogs/) is checked the same way: no display, no windows.
# Usage: check-layers.sh [src-folder]
set -u
cd "${1:-$(dirname "$0")/../src}"
found=0
refuse() { # refuse FOLDER REGEX WHY [SUBFOLDER-LEFT-OUT]
  local hits
  [ -d "$1" ] || return 0
  hits=$(grep -rnE ${4:+--exclude-dir="$4"} "$2" "$1")
  if [ -n "$hits" ]; then
    echo "$hits"
    echo "^ $3"
    found=1
  fi
}
for d in opf domain schedule store; do
  refuse "$d" '#include *<(QtWidgets/|QtGui/|Q(Widget|Application|Dialog|MainWindow|Label|ProgressBar|PushButton|LineEdit|TableView|TreeView|MessageBox|Painter|Pixmap|Color|Font|Clipboard|Wizard)\b)' \
    "the engine links no display library"
  refuse "$d" '#include *"(forms|views|shell|reports|exchange)/' "the engine includes no layer above it"
done
refuse forms '#include *"(views|shell|reports|exchange)/' "the windows framework includes no layer above it"
# The report engine (all of src/reports but its dialogs/ library) runs without a display, beside the views.
refuse reports '#include *<(QtWidgets/|QtGui/|Q(Widget|Application|Dialog|MainWindow|Label|ProgressBar|PushButton|LineEdit|TableView|TreeView|MessageBox|Painter|Pixmap|Color|Font|Clipboard|Wizard|DesktopServices)\b)' \
  "the report engine links no display library" dialogs
refuse reports '#include *"(forms|views|shell|exchange|reports/dialogs)/' "the report engine includes no windows and no layer beside or above it" dialogs
refuse reports/dialogs '#include *"(views|shell|exchange)/' "the report dialogs include no layer beside or above them"
# The exchange engine (importers, the payroll file) runs without a display, as a command-line import does; its
# windows may use the engine and the windows below them, never the reverse.
refuse exchange '#include *<(QtWidgets/|QtGui/|Q(Widget|Application|Dialog|MainWindow|Label|ProgressBar|PushButton|LineEdit|TableView|TreeView|MessageBox|Painter|Pixmap|Color|Font|Clipboard|Wizard|FileDialog)\b)' \
  "the exchange engine links no display library" windows
refuse exchange '#include *"(forms|views|shell|reports|exchange/windows)/' "the exchange engine includes no window" windows
refuse exchange/windows '#include *"(shell|reports)/' "the exchange windows include no layer above or beside them"
refuse views '#include *"(shell|reports|exchange)/' "the schedule views include no layer above or beside them"
refuse opf '#include *"(domain|schedule|store)/' "the generic framework knows no program type"
refuse domain '#include *"store/' "domain objects reach the mappers through the framework only"
refuse schedule '#include *"store/' "the schedule engine reaches the mappers through the framework only"
exit $found
