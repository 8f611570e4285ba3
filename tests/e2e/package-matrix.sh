#!/usr/bin/env bash
# package-matrix.sh BOT PACKAGE all|sample [JOBS]
# Damages the package one file at a time and plays the screens that read it. Each file is, in turn,
# cut to half its length, deleted, and replaced by as many random bytes; each run starts the game on
# a copy of the package with that one damage and a fresh storage folder, then opens the menu, the
# level that shows the file's scene (or level 1) with its 3D view, the round screens, the table and
# its game, and the prize screen. Allowed outcomes: a normal run or a logged fallback (status 0), or
# the crash page whose error names the damaged file. An abort, a sanitizer report, a hang (180 s per
# run by default; MATRIX_RUN_LIMIT) or a crash page that does not name the file fails the matrix.
# "sample" takes one file of every kind (folder and extension; a sheet's description counts as its own
# kind), "all" every file of the package.
set -u
bot=$(realpath "$1"); package=$(realpath "$2"); mode=$3; jobs=${4:-4}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

mapfile -t files < <(cd "$package" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [ "$mode" = sample ]; then
  declare -A kind_seen=()
  picked=()
  for f in "${files[@]}"; do
    dir=$(dirname "$f"); ext=${f##*.}; base=$(basename "$f")
    # Scene files come in three kinds: the picture, its atlas and its depth map.
    case "$base" in *map.png) ext=map.png ;; esac
    # A sheet's description (beside its picture) is read by other code than a font's or a table's.
    [ "$ext" = xml ] && [ -f "$package/${f%.xml}.png" ] && ext=sheet.xml
    key="$dir|$ext"
    [ -n "${kind_seen[$key]:-}" ] && continue
    kind_seen[$key]=1; picked+=("$f")
  done
  files=("${picked[@]}")
fi

run_one() {
  local file=$1 damage=$2 bot=$3 package=$4 work=$5
  local id; id=$(printf '%s-%s' "$file" "$damage" | tr '/.' '__')
  local dir="$work/$id"; mkdir -p "$dir/storage" "$dir/package"
  cp -rs "$package/." "$dir/package/" || return 1
  local target="$dir/package/$file"
  rm -f "$target"
  case "$damage" in
    cut) head -c $(( $(stat -c %s "$package/$file") / 2 )) "$package/$file" > "$target" ;;
    deleted) ;;
    random) head -c "$(stat -c %s "$package/$file")" /dev/urandom > "$target" ;;
  esac
  # The level whose scene the file belongs to, so that its pictures are read.
  local level=1
  case "$file" in art/scenes/[0-9]*) level=$(basename "$file" | grep -o '^[0-9]*') ;; esac
  cat > "$dir/script.txt" <<SCRIPT
advance 2
goto menu
advance 1
set-level $level
goto game
advance 3
threedee $level
advance 3
goto roundselect
advance 2
goto progress 0
advance 2
goto pachinko
advance 3
tap 600 400
advance 6
goto prizes
advance 3
dump
SCRIPT
  local status
  ASAN_OPTIONS="detect_leaks=0:abort_on_error=0" timeout "${MATRIX_RUN_LIMIT:-180}" "$bot" --package "$dir/package" --storage "$dir/storage" \
    "$dir/script.txt" > "$dir/out" 2> "$dir/err"
  status=$?
  local name; name=$(basename "$file")
  local verdict=""
  if grep -q 'ERROR: AddressSanitizer\|runtime error:\|ERROR: LeakSanitizer' "$dir/err"; then verdict="sanitizer report"
  elif [ "$status" -eq 124 ]; then verdict="hang (over ${MATRIX_RUN_LIMIT:-180} s)"
  elif [ "$status" -eq 0 ]; then verdict=""
  elif [ "$status" -eq 3 ] || [ "$status" -eq 2 ]; then
    # Ended on the crash page (2: it came up at the start, so the rest of the script could not run).
    if ! grep -q '"ev":"error"' "$dir/out"; then verdict="status $status without a crash page"
    elif ! grep '"ev":"error"' "$dir/out" | grep -qF -- "$name"; then
      verdict="crash page that does not name $file: $(grep -m1 -o '"ev":"error","message":"[^"]*' "$dir/out" | cut -c28-200)"
    fi
  else verdict="status $status"
  fi
  if [ -n "$verdict" ]; then
    echo "FAIL $file $damage: $verdict"
    grep -m3 -E 'ERROR|runtime error|#[0-9] ' "$dir/err" | cut -c1-200
    return 1
  fi
  echo "ok   $file $damage (status $status)"
  rm -rf "$dir"
}
export -f run_one

start=$(date +%s)
for f in "${files[@]}"; do for d in cut deleted random; do printf '%s\0%s\0' "$f" "$d"; done; done |
  xargs -0 -n 2 -P "$jobs" bash -c 'run_one "$4" "$5" "$1" "$2" "$3"' _ "$bot" "$package" "$work" 2>&1 |
  tee "$work/results" >/dev/null
end=$(date +%s)
fails=$(grep -c '^FAIL' "$work/results")
runs=$(grep -c '^\(FAIL\|ok  \)' "$work/results")
grep '^FAIL' -A3 "$work/results"
# How the runs ended: 0 normal or fallback, 3 crash page later on, 2 crash page at the start.
grep -o '^ok .*(status [0-9]*)' "$work/results" | grep -o 'status [0-9]*' | sort | uniq -c | sed 's/^/package-matrix: /'
echo "package-matrix: $runs runs over ${#files[@]} files, $fails failed, $((end - start)) s"
[ "$fails" -eq 0 ] && [ "$runs" -eq $(( ${#files[@]} * 3 )) ]
