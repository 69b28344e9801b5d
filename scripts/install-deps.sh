#!/usr/bin/env bash
# Installs every Debian package that building, testing and benchmarking need.
set -euo pipefail

packages=(
    build-essential cmake pkg-config git
    clang                                   # the JUCE 8 suite's compiler
    juce-modules-source juce-tools          # JUCE 7 modules and CMake package
    fst-dev                                 # VST 2 interface headers
    libcurl4-openssl-dev                    # update check
    catch2 libbenchmark-dev                 # tests and benchmark
    xvfb xauth xdotool x11-apps imagemagick # editor tests in real windows, screenshots
    locales                                 # a test builds a display language of its own
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
