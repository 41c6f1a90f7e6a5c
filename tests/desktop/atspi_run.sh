#!/bin/sh
# Runs inside a private D-Bus session (dbus-run-session): the accessibility bus, the program in
# PROGRAM_FOLDER with its own data and settings folders, then the probe with the remaining
# arguments. Exits with the probe's status (77: no accessibility bus).
# Usage: atspi_run.sh PROGRAM_FOLDER PROBE ARGS...
folder=$1
probe=$2
shift 2
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "no $launcher (at-spi2-core)" >&2; exit 77; }
"$launcher" --launch-immediately >/dev/null 2>&1 &
bus=$!
sleep 1
XDG_DATA_HOME="$folder/data" XDG_CONFIG_HOME="$folder/config" KORVAND_PRODUCER_URL=http://127.0.0.1:1 \
  "$folder/Korvand" >"$folder/korvand.log" 2>&1 &
program=$!
/usr/bin/python3 "$probe" Korvand "$@"
status=$?
kill "$program" "$bus" 2>/dev/null
wait "$program" 2>/dev/null
exit $status
