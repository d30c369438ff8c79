#!/usr/bin/env bash
# Installs, from Debian's archive, every system package the project needs to build and test.
# Idempotent: only what is missing is installed. Works as root or through sudo.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libpugixml-dev zlib1g-dev libxlsxwriter-dev libminizip-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-qpa-plugins fonts-dejavu-core fonts-liberation2
  # Qt's view of the system locale, so that its own dialogs write Polish dates (src/app/PolishSystemLocale).
  qt6-base-private-dev
  # Qt's own Polish texts for standard dialogs and buttons; toolbar pictures by standard names.
  qt6-translations-l10n tango-icon-theme
  # The window's title as the X window system shows it is tested under a virtual X server.
  xvfb xdotool
  # The tool's JSON output and its register are read back by Python in the tests.
  python3
  # A real spreadsheet engine recalculates the exported budget in the tests; poppler draws its
  # printed page as a picture.
  libreoffice-calc-nogui poppler-utils
  # The Debian package: built with dpkg-dev, its entries checked, its icons rendered from drawings.
  dpkg-dev desktop-file-utils libxml2-utils librsvg2-bin shared-mime-info
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "Brakuje pakietów (${missing[*]}), a do ich instalacji potrzebne są uprawnienia administratora (root lub sudo)." >&2
  exit 1
fi

echo "Instalowanie brakujących pakietów: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
