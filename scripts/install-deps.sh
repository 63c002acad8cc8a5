#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# but only those that are missing. `install-deps.sh fuzz` adds clang and its
# libFuzzer runtime for `make fuzz`; the ordinary build never needs them.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-declarative-dev libqt6opengl6-dev libqt6sql6-sqlite
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtquick-shapes
  qml6-module-qt5compat-graphicaleffects qml6-module-qttest qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  # the file chooser of the playlist form, and the folder list it is drawn with
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
  qcoro-qt6-dev libssl-dev zlib1g-dev libbenchmark-dev
  # libmpv: the headers to build; the library is opened at run time (libmpv.so.2)
  libmpv-dev libmpv2
  ffmpeg mpv xvfb xauth xdotool imagemagick ccache
  # the recording flow sends the window manager's close through xcb
  libxcb1-dev
  # the demo server draws channel names with this face
  fonts-dejavu-core
  # SIMD JSON parser for the big catalogue lists
  libsimdjson-dev
  # desktop integration: the keyring (and a keyring daemon for its test), the
  # translation tools, checks of the installed entry and metainfo
  qtkeychain-qt6-dev gnome-keyring libsecret-tools qt6-tools-dev qt6-l10n-tools
  desktop-file-utils appstream dbus
)

if [ "${1:-}" = fuzz ]; then
  PACKAGES+=(clang-14 libclang-rt-14-dev)
fi

# `install-deps.sh bench` adds what `make bench` runs its references with:
# node (JSON.parse and the npm parsers), npm, python3 (the summary table) and
# perf (profiles). A node that brings its own npm keeps it.
if [ "${1:-}" = bench ]; then
  PACKAGES+=(nodejs python3 linux-perf)
  command -v npm > /dev/null 2>&1 || PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO=sudo; else
    echo "Root rights are needed to install: ${missing[*]}" >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
