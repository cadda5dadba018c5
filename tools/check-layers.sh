#!/usr/bin/env bash
# Fails when a source includes a layer above its own. Includes name their folder
# from the project root, so the folder of every project header is in its name.
#   tools/check-layers.sh [root]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# The folders (and single headers) each layer may include, its own included.
allowed() {
  case "$1" in
    platform) echo "platform" ;;
    foundation) echo "platform foundation" ;;
    engine/number) echo "platform foundation engine/number" ;;
    engine) echo "platform foundation engine documents/LibINI.h" ;;
    documents) echo "platform foundation documents" ;;
    addin) echo "platform foundation engine documents addin" ;;
    forms) echo "platform foundation forms" ;;
    editor/core) echo "platform foundation engine documents/LibINI.h editor/core" ;;
    editor/main) echo "platform foundation engine documents forms editor" ;;
    # The pane, the dialogs and printing serve the main window and never
    # reach back into it.
    editor) echo "platform foundation engine documents forms editor/core editor/pane editor/dialogs editor/printing" ;;
    setup) echo "platform foundation forms setup" ;;
    *) echo "*" ;;
  esac
}

status=0
while IFS= read -r file; do
  layer=${file%%/*}
  # The engine's number room is a layer of its own below the rest of it.
  [[ "$file" == engine/number/* ]] && layer=engine/number
  # The editor's core is the Qt-free layer below its windows; the main
  # window's room is the one above the other rooms of the editor.
  [[ "$file" == editor/core/* ]] && layer=editor/core
  [[ "$file" == editor/main/* ]] && layer=editor/main
  rules=$(allowed "$layer")
  [ "$rules" = "*" ] && continue
  while IFS= read -r inc; do
    ok=0
    for rule in $rules; do
      if [[ "$inc" == "$rule" || "$inc" == "$rule"/* ]]; then ok=1; break; fi
    done
    if [ $ok -eq 0 ]; then
      echo "$file: includes \"$inc\", a layer above or beside $layer" >&2
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(for d in platform foundation engine documents addin forms editor setup; do
  [ -d "$d" ] && find "$d" \( -name '*.h' -o -name '*.cpp' \)
done | sort)

# The editor's core stays without Qt.
if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' -r --include='*.h' --include='*.cpp' editor/core >&2; then
  echo "editor/core must not include Qt" >&2
  status=1
fi

# A project header named without its folder would dodge the rule above.
dirs=()
for d in platform foundation engine documents addin forms editor setup tests bench; do
  [ -d "$d" ] && dirs+=("$d")
done
if grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+"' "${dirs[@]}" \
    | grep -vE '\.(inc|moc)"|"moc_|"ui_' >&2; then
  echo "includes must name their folder from the project root" >&2
  status=1
fi
exit $status
