#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building and testing Trobix need, when any is missing.
set -euo pipefail
packages=(cmake g++ clang libclang-rt-14-dev make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libcli11-dev qt6-base-dev qt6-svg-dev libqcustomplot-dev qt6-translations-l10n libxcb1-dev
          qt6-tools-dev qt6-l10n-tools fonts-liberation fonts-dejavu-core dpkg-dev file man-db appstream
          desktop-file-utils xvfb openbox x11-utils nlohmann-json3-dev libfontconfig-dev libfreetype-dev
          libharfbuzz-dev zlib1g-dev poppler-utils locales)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The tests of the system's messages in the user's language need a Russian locale, in UTF-8 and in the
# Windows code page; they are skipped without them. locale -a lists ru_RU.UTF-8 as ru_RU.utf8.
for name in ru_RU.UTF-8 ru_RU.CP1251; do
    listed=$(echo "$name" | tr 'A-Z' 'a-z' | tr -d '-')
    if ! locale -a | tr 'A-Z' 'a-z' | grep -qx "$listed"; then
        sudo_cmd=()
        [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
        # localedef exits non-zero on mere warnings; a locale it cannot make only skips those tests.
        "${sudo_cmd[@]}" localedef -i ru_RU -f "${name#*.}" "$name" ||
            echo "Could not make the locale $name; the tests that need it are skipped."
    fi
done
