#!/usr/bin/env bash
# Installs every Debian package the client, the launcher, the tests, the benchmarks and the fuzzers need.
# Idempotent: packages already present are not touched, and nothing is done when all are there.
set -euo pipefail

PACKAGES=(
  # toolchain
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  # tests, benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # window, input, rendering (Mesa, headless through EGL)
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl1-mesa-dev
  # audio
  libopenal-dev libmpg123-dev
  # formatting and logging
  libfmt-dev libspdlog-dev
  # images, archives, compression
  libjpeg-dev zlib1g-dev libzip-dev libstb-dev
  # fonts
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-liberation2 fonts-nanum
  # file mapping
  libboost-dev
  # ciphers and hashes
  nettle-dev
  # launcher: downloads and painting
  libcurl4-openssl-dev libcairo2-dev
  # tests only: LZF reference, MP3 fixtures, HTTP(S) and FTP servers and certificates for launcher tests
  liblzf-dev lame python3 python3-pyftpdlib openssl ca-certificates
  # program tests: a virtual X server, its core fonts (message boxes draw with them), an input driver
  # and Xlib for the close request
  xvfb xfonts-base xdotool libx11-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
