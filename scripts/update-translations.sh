#!/usr/bin/env bash
# Refreshes the translation sources (resources/translations/*.ts) from the
# code and the forms with lupdate: new texts are added as unfinished, texts
# that no code uses any more are dropped, existing translations are kept.
# Translate the new entries (Qt Linguist, or by hand in the .ts files), then
# rebuild: the build compiles the .ts files with lrelease.
set -euo pipefail
cd "$(dirname "$0")/.."

bins="$(qtpaths6 --query QT_HOST_BINS 2>/dev/null || true)"
lupdate="${bins:+$bins/}lupdate"
if ! [ -x "$lupdate" ]; then lupdate="$(command -v lupdate)"; fi

suffixes=(ae cn da de du en fr gr it jp no pr ru sp sw tk)
# lupdate reads the language from the file; the suffixes are the program's
# own, so name each language.
declare -A language=(
  [ae]=ar [cn]=zh_CN [da]=da [de]=de [du]=nl [en]=en [fr]=fr [gr]=el
  [it]=it [jp]=ja [no]=nb [pr]=pt [ru]=ru [sp]=es [sw]=sv [tk]=tr
)

# The download window's form belongs to the updater's files, the other
# forms to the application's.
mapfile -t app_forms < <(ls forms/*.ui | grep -v '^forms/Downloader\.ui$')
app_sources=(app shell store library viewer imageformats "${app_forms[@]}" resources/translations/pending-texts.cpp)
updater_sources=(updater forms/Downloader.ui)

existing() { for p in "$@"; do [ -e "$p" ] && printf '%s\n' "$p"; done; }
mapfile -t app_inputs < <(existing "${app_sources[@]}")
mapfile -t updater_inputs < <(existing "${updater_sources[@]}")

for s in "${suffixes[@]}"; do
  "$lupdate" -silent -locations none -no-obsolete -extensions cpp,h,ui \
    -target-language "${language[$s]}" "${app_inputs[@]}" -ts "resources/translations/callowmere_$s.ts"
  "$lupdate" -silent -locations none -no-obsolete -extensions cpp,h,ui \
    -target-language "${language[$s]}" "${updater_inputs[@]}" -ts "resources/translations/update_$s.ts"
done
echo "Translation sources updated in resources/translations/"
