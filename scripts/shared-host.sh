#!/usr/bin/env bash
# Sets up Seneschal on a shared host, as root (docs/playing.md, "A game on a
# shared host"):
#   scripts/shared-host.sh install GROUP [PREFIX]       the programs, seneschal-host
#                                                      setgid GROUP, the games directory
#   scripts/shared-host.sh game NAME GROUP [PREFIX] -- NEW-OPTIONS...
#                                                      a new game played by house
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" = 0 ] || { echo "shared-host.sh: run it as root" >&2; exit 1; }
what=${1:-}
case "$what" in
  install)
    group=${2:?the games group}
    prefix=${3:-/usr/local}
    getent group "$group" >/dev/null || groupadd --system "$group"
    "$here/scripts/deps.sh" play
    (cd "$here" && cmake --preset play >/dev/null && cmake --build --preset play >/dev/null)
    cmake --install "$here/build/play" --prefix "$prefix" >/dev/null
    chown root:"$group" "$prefix/bin/seneschal-host"
    chmod 2755 "$prefix/bin/seneschal-host"
    install -d -o root -g root -m 0755 "$prefix/var/games/seneschal"
    echo "seneschal-host is installed setgid $group in $prefix/bin; games go in"
    echo "$prefix/var/games/seneschal (make one with: $0 game NAME $group $prefix -- ...)." ;;
  game)
    name=${2:?the game's name}
    group=${3:?the games group}
    prefix=${4:-/usr/local}
    shift 4 || shift $#
    [ "${1:-}" = "--" ] && shift
    dir="$prefix/var/games/seneschal/$name"
    install -d -o root -g "$group" -m 2770 "$dir"
    "$prefix/bin/seneschal-state" new --by-house "$@" -o "$dir/game.state"
    chown root:"$group" "$dir/game.state"
    chmod 0660 "$dir/game.state"
    [ -e "$dir/game.state.admin" ] || install -o root -g root -m 0644 /dev/null "$dir/game.state.admin"
    echo "Now bind each player house to a user in $dir/game.state.admin:"
    echo "    player 1 alice"
    echo "    player 2 bob" ;;
  *) echo "usage: $0 install GROUP [PREFIX] | game NAME GROUP [PREFIX] -- NEW-OPTIONS..." >&2
     exit 2 ;;
esac
