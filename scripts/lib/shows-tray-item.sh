#!/usr/bin/env bash
# shows-tray-item.sh PROGRAM: run inside scripts/with-desktop (with the fake
# StatusNotifierWatcher). Starts PROGRAM and succeeds once an item of its
# process is registered with the watcher; fails, with the program's log, when
# the program ends first or none comes within 30 seconds.
set -uo pipefail
program="$1"
log="$XDG_RUNTIME_DIR/program.log"
BRAMLO_LOG_STDERR=1 "$program" 2>"$log" &
pid=$!

# The processes that own the registered items' bus names (an item is a bus
# name, possibly followed by its object path).
owners() {
  gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems |
    grep -o "'[^']*'" | tr -d "'" | cut -d/ -f1 |
    while read -r service; do
      gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetConnectionUnixProcessID "$service" | grep -o '[0-9]\+' | tail -n 1
    done
}

for _ in $(seq 300); do
  kill -0 "$pid" 2>/dev/null || break
  if owners | grep -Fxq "$pid"; then
    kill -TERM "$pid"
    wait "$pid"
    exit 0
  fi
  sleep 0.1
done
echo "$program put no item in the tray; its log:" >&2
cat "$log" >&2
kill -TERM "$pid" 2>/dev/null
exit 1
