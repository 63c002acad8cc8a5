#!/bin/sh
# Runs a command with a keyring of its own: on the private session bus the
# caller made (dbus-run-session), gnome-keyring's Secret Service with a new,
# unlocked login keyring in a throw-away home. Exit 77 (skipped) without it.
set -eu
command -v gnome-keyring-daemon >/dev/null 2>&1 || { echo "gnome-keyring-daemon is not installed"; exit 77; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
printf 'pelicore-test' | gnome-keyring-daemon --unlock --components=secrets >/dev/null
# The daemon registers on the bus after it returns; under load the test could
# otherwise ask before anyone answers and meet the fallback instead.
if command -v dbus-send >/dev/null 2>&1; then
    i=0
    while [ $i -lt 100 ]; do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true' && break
        i=$((i + 1))
        sleep 0.1
    done
fi
"$@"
