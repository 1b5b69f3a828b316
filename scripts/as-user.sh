# Sourced by the scripts that build: a run as root (sudo, su) builds and starts the programs as
# the owner of the source tree, so the build folders stay the user's. Needs $here (the tree).
tree_owner=$(stat -c %U "$here")
as_user() {
  if [ "$(id -u)" -eq 0 ] && [ "$tree_owner" != root ]; then
    local home
    home=$(getent passwd "$tree_owner" | cut -d: -f6)
    # The caller's environment (display, RAVLIN_* variables) goes along; HOME is the user's.
    setpriv --reuid="$tree_owner" --regid="$(id -g "$tree_owner")" --init-groups \
      env HOME="$home" USER="$tree_owner" LOGNAME="$tree_owner" "$@"
  else
    "$@"
  fi
}
