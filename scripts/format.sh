#!/usr/bin/env bash
# Formats the C++ sources by .clang-format, or with --check lists the files that are not formatted and fails.
# The format is that of clang-format 14 (Debian 12's); another version may lay some lines out differently.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
[ "${1:-}" = "--check" ] && check=1
command -v clang-format >/dev/null || { echo "clang-format is not installed (bash scripts/setup.sh installs it)"; exit 2; }
version=$(clang-format --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
[ "$version" = "14" ] || echo "note: clang-format $version; the committed format is clang-format 14's"

mapfile -t files < <(git ls-files '*.h' '*.cpp')
if [ $check -eq 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 32 clang-format -i
  exit 0
fi
# Forty files to a clang-format run, one run to a core; each file that differs is named in its messages.
status=0
report=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 40 clang-format --dry-run --Werror 2>&1) || status=$?
mapfile -t unformatted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" | sort -u)
if [ ${#unformatted[@]} -eq 0 ] && [ $status -ne 0 ]; then
  printf '%s\n' "$report" | tail -20
  echo "format: clang-format failed"
  exit 2
fi
if [ ${#unformatted[@]} -gt 0 ]; then
  printf 'not formatted: %s\n' "${unformatted[@]}"
  echo "${#unformatted[@]} file(s) differ from .clang-format; bash scripts/format.sh formats them"
  exit 1
fi
echo "format: ${#files[@]} files follow .clang-format"
