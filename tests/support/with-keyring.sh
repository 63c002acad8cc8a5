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
"$@"
