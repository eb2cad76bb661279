#!/usr/bin/env bash
# Installs the Debian packages a command needs when any is missing: with apt-get
# as root, else it says what to install. Usage: scripts/deps.sh play|test|bench
# (bench: the tests' packages and the games the latency benchmark runs beside ours)
set -euo pipefail

# libboost-dev and libssl-dev: the game server (Boost.Beast, and SHA-256 for the links' hashes).
play_packages=(build-essential cmake ninja-build pkg-config zlib1g-dev libncurses-dev libsdl2-dev libpng-dev unifont help2man libboost-dev libssl-dev)
# chromium and python3: the web page's tests drive a real browser through its DevTools pipe.
# git: the format check lists the sources it checks.
test_packages=("${play_packages[@]}" git libgtest-dev libgmock-dev libbenchmark-dev tmux xvfb xdotool clang libclang-rt-dev clang-format chromium python3)

case "${1:-}" in
  play) wanted=("${play_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  bench) wanted=("${test_packages[@]}" nethack-console crawl moria) ;;
  *) echo "usage: $0 play|test|bench" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
elif command -v sudo >/dev/null 2>&1; then
  echo "Installing with sudo: ${missing[*]}"
  sudo apt-get update -q
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "Please install these Debian packages first: ${missing[*]}" >&2
  exit 1
fi
