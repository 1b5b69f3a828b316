# Sourced by the scripts that build: a run as root (sudo, su) builds and starts the programs as
# the owner of the source tree, so the build folders stay the user's. Needs $here (the tree).
tree_owner=$(stat -c %U "$here")
# The words that start a program as that user: empty when no change is needed. A program started
# in the background through them is itself the background process ($! is its own ID).
as_user_prefix=()
if [ "$(id -u)" -eq 0 ] && [ "$tree_owner" != root ]; then
  # The caller's environment (display, RAVLIN_* variables) goes along; HOME is the user's.
  as_user_prefix=(setpriv --reuid="$tree_owner" --regid="$(id -g "$tree_owner")" --init-groups
    env HOME="$(getent passwd "$tree_owner" | cut -d: -f6)" USER="$tree_owner" LOGNAME="$tree_owner")
fi
as_user() {
  "${as_user_prefix[@]}" "$@"
}
