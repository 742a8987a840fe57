#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds what is missing and starts the program. Arguments go to the program (a project file).
set -euo pipefail
cd "$(dirname "$0")"
tools/InstallDependencies.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target trobix
exec build/gui/trobix "$@"
