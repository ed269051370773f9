#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
# As root it runs apt-get; otherwise it prints the exact command and fails.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  qt6-base-dev
  libgtest-dev googletest libgmock-dev libbenchmark-dev libeigen3-dev
  libsoxr-dev libdragonbox-dev
  fonts-wine fonts-noto-cjk
  python3-numpy
  pybind11-dev python3-pytest nlohmann-json3-dev
  poppler-utils
  qt6-translations-l10n
  xvfb xauth
  clang-tidy
  nlohmann-json3-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

cmd="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with:  sudo apt-get update && sudo $cmd" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
$cmd
