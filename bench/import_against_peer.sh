#!/usr/bin/env bash
# The vault's import (bench_import) against a shell pipeline of Debian tools
# doing the same work on the same photos in the same run: a 120-pixel
# thumbnail of each photo with vipsthumbnail (libvips-tools), then each
# photo and each thumbnail encrypted with age -r to a fresh recipient,
# batched as xargs -P 8 -n 25. Both run on every core, then both pinned to
# one core with taskset; each prints photos/s and peak memory, and the
# ratios ours/peer and ours(all cores)/ours(one core) close the report.
# With several rounds the four runs are interleaved round by round and the
# medians reported, so that a busy machine weighs on both sides alike.
# BASELINE=<an earlier build's bench/bench_import> adds that import to every
# round (all cores and one core) and the ratios against it: keep a build of
# the commit before a change to measure the change in one run.
#
# Run by hand, never from CI:
#   bench/import_against_peer.sh [build folder=build] [count=200] [photo folder] [rounds=3]
# The photos (JPEG, 4000 x 3000) are made once by bench_import and kept in
# the photo folder (default $TMPDIR/bench-import-photos); everything the
# two sides write goes to a temporary folder that is removed at the end.
set -euo pipefail

build=${1:-build}
count=${2:-200}
tmp=${TMPDIR:-/tmp}
photos=${3:-$tmp/bench-import-photos}
rounds=${4:-3}
bench=$build/bench/bench_import

baseline=${BASELINE:-}
for tool in "$bench" ${baseline:+"$baseline"} vipsthumbnail age age-keygen taskset xargs; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "missing: $tool (build bench_import; scripts/deps.sh installs libvips-tools and age)" >&2
    exit 2
  fi
done

work=$(mktemp -d "$tmp/bench-peer-XXXXXX")
trap 'rm -rf "$work"' EXIT
age-keygen -o "$work/key.txt" 2>/dev/null
recipient=$(age-keygen -y "$work/key.txt")

"$bench" --prepare-only "$count" "$photos" >/dev/null
mapfile -t files < <(find "$photos" -maxdepth 1 -name 'photo_*.jpg' | sort | head -n "$count")
if [ "${#files[@]}" -ne "$count" ]; then
  echo "expected $count photos in $photos, found ${#files[@]}" >&2
  exit 1
fi

now() { date +%s.%N; }

# ours CPUS [BINARY]: photos/s and peak MiB of one import of the photos.
ours() {
  local line
  line=$(taskset -c "$1" "${2:-$bench}" --import-only "$count" "$photos" | grep '^RESULT ')
  sed -E 's/.*photos_per_s=([0-9.]+) peak_rss_MiB=([0-9]+).*/\1 \2/' <<<"$line"
}

# peer CPUS: photos/s and the largest resident size of any one process.
peer() {
  local out=$work/peer start end peak
  rm -rf "$out"
  mkdir -p "$out"
  start=$(now)
  peak=$(printf '%s\0' "${files[@]}" |
    OUT=$out R=$recipient /usr/bin/time -f '%M' taskset -c "$1" xargs -0 -P 8 -n 25 sh -c '
      vipsthumbnail -s 120 -o "$OUT/%s.png" "$@" || exit 255
      for f in "$@"; do
        b=${f##*/}
        b=${b%.*}
        age -r "$R" -o "$OUT/$b.jpg.age" "$f" || exit 255
        age -r "$R" -o "$OUT/$b.png.age" "$OUT/$b.png" || exit 255
      done' sh 2>&1 >/dev/null | tail -n 1)
  end=$(now)
  local made
  made=$(find "$out" -name '*.png.age' | wc -l)
  if [ "$made" -ne "$count" ]; then
    echo "the peer made $made of $count thumbnails" >&2
    exit 1
  fi
  awk -v s="$start" -v e="$end" -v n="$count" -v kb="$peak" 'BEGIN { printf "%.3f %.0f\n", n / (e - s), kb / 1024 }'
}

# Before each timed run: the peer's files are dropped and whatever is still
# unwritten goes to the disk, untimed. The peer never syncs, so otherwise the
# next run would pay for writing its output (our import ends with a sync).
settle() {
  rm -rf "$work/peer"
  sync
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

all=0-$(($(nproc) - 1))
echo "photos: $count of 4000x3000 in $photos; cores: $(nproc); rounds: $rounds; load: $(cut -d" " -f1-3 /proc/loadavg)"
declare -a oa oam pa pam oo oom po pom ba bam bo bom
for ((r = 0; r < rounds; ++r)); do
  if [ -n "$baseline" ]; then
    settle; read -r v m < <(ours "$all" "$baseline"); ba+=("$v"); bam+=("$m")
    settle; read -r v m < <(ours 0 "$baseline"); bo+=("$v"); bom+=("$m")
    echo "round $((r + 1)): baseline ${ba[r]} photos/s on all cores, ${bo[r]} on one"
  fi
  settle; read -r v m < <(ours "$all"); oa+=("$v"); oam+=("$m")
  settle; read -r v m < <(peer "$all"); pa+=("$v"); pam+=("$m")
  settle; read -r v m < <(ours 0); oo+=("$v"); oom+=("$m")
  settle; read -r v m < <(peer 0); po+=("$v"); pom+=("$m")
  echo "round $((r + 1)): ours ${oa[r]} / peer ${pa[r]} photos/s on all cores, ours ${oo[r]} / peer ${po[r]} on one; load $(cut -d" " -f1 /proc/loadavg)"
done
ours_all=$(median "${oa[@]}"); peer_all=$(median "${pa[@]}")
ours_one=$(median "${oo[@]}"); peer_one=$(median "${po[@]}")

# Medians; the peer's memory is that of its largest single process.
printf '%-18s %10s %10s\n' "" "photos/s" "peak MiB"
printf '%-18s %10.2f %10s\n' "ours, all cores" "$ours_all" "$(median "${oam[@]}")"
printf '%-18s %10.2f %10s\n' "peer, all cores" "$peer_all" "$(median "${pam[@]}")"
printf '%-18s %10.2f %10s\n' "ours, one core" "$ours_one" "$(median "${oom[@]}")"
printf '%-18s %10.2f %10s\n' "peer, one core" "$peer_one" "$(median "${pom[@]}")"
awk -v a="$ours_all" -v b="$peer_all" -v c="$ours_one" -v d="$peer_one" 'BEGIN {
  printf "ours/peer, all cores: %.2f\n", a / b
  printf "ours/peer, one core:  %.2f\n", c / d
  printf "ours, all cores / one core: %.2f\n", a / c
}'
if [ -n "$baseline" ]; then
  awk -v a="$ours_all" -v b="$(median "${ba[@]}")" -v c="$ours_one" -v d="$(median "${bo[@]}")" \
    -v bm="$(median "${bam[@]}")" -v bom="$(median "${bom[@]}")" 'BEGIN {
    printf "baseline: %.2f photos/s on all cores, %.2f on one core\n", b, d
    printf "baseline peak MiB: %s on all cores, %s on one core\n", bm, bom
    printf "ours/baseline, all cores: %.2f\n", a / b
    printf "ours/baseline, one core:  %.2f\n", c / d
  }'
fi
