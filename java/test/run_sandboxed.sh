#!/bin/sh
# run_sandboxed.sh COMMAND...: runs COMMAND in a private mount namespace whose
# root is a view of this machine's root with an empty, private /sdcard, so a
# test may write there and leave nothing behind. BREVANT_SANDBOX=1 tells the
# test it runs inside. Where no namespace can be made, COMMAND runs as it is
# and the test skips itself.
set -eu
if [ "${1:-}" != "--inside" ]; then
  if unshare --mount --propagation private true 2>/dev/null && [ -d /mnt ]; then
    exec unshare --mount --propagation private /bin/sh "$0" --inside "$PWD" "$@"
  fi
  echo "run_sandboxed: no private mount namespace here" >&2
  exec "$@"
fi
shift
cwd="$1"
shift
# The new root lives on a tmpfs over /mnt, visible only in this namespace.
root=/mnt
# unsandboxed REASON COMMAND...: gives up on the private root.
unsandboxed() {
  echo "run_sandboxed: $1; running without a private /sdcard" >&2
  shift
  cd "$cwd" && exec "$@"
}
mount -t tmpfs brevant-root "$root" || unsandboxed "cannot mount a tmpfs" "$@"
for entry in /* /.[!.]*; do
  [ -e "$entry" ] || [ -L "$entry" ] || continue
  name="${entry#/}"
  case "$name" in sdcard | mnt) continue ;; esac
  if [ -L "$entry" ]; then
    cp -P "$entry" "$root/$name"
  elif [ -d "$entry" ]; then
    mkdir "$root/$name"
    mount --rbind "$entry" "$root/$name" || unsandboxed "cannot bind $entry" "$@"
  elif [ -f "$entry" ]; then
    : >"$root/$name"
    mount --bind "$entry" "$root/$name" || unsandboxed "cannot bind $entry" "$@"
  fi
done
mkdir "$root/sdcard" "$root/mnt"
exec chroot "$root" /usr/bin/env BREVANT_SANDBOX=1 /bin/sh -c 'cd "$1" && shift && exec "$@"' sh "$cwd" "$@"
