#!/usr/bin/env bash
# Checks formatting and that portable files stay portable.
# With --fix, reformats the files instead of reporting them.
set -uo pipefail
cd "$(dirname "$0")/.."

dirs=(library player launcher tools tests fuzz bench)
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- "${dirs[@]}" | grep -E '\.(h|cpp)$')
status=0

if [[ "${1:-}" == "--fix" ]]; then
  clang-format -i "${files[@]}"
  exit 0
fi

if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/kolvo-lint.$$; then
  grep -E '^[^ ].*: (error|warning):' /tmp/kolvo-lint.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  echo "run 'make format' to fix"
  status=1
fi
rm -f /tmp/kolvo-lint.$$

# Only files named after a technology may include its headers.
platform='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]('
platform+='SDL|SDL2/|libav|libsw|ft2build|freetype/|fontconfig/|jpeglib|cdio/|'
platform+='unistd\.h|fcntl\.h|sys/|dirent\.h|pthread\.h|iconv\.h|spawn\.h|dlfcn\.h|poll\.h|'
platform+='pwd\.h|fnmatch\.h|glob\.h|libgen\.h|langinfo\.h|termios\.h|signal\.h|mntent\.h)'
for f in "${files[@]}"; do
  case "$f" in tests/* | fuzz/* | bench/*) continue ;; esac
  base=$(basename "$f")
  if [[ "$base" =~ (Posix|SDL|FFmpeg|FreeType|Fontconfig|Iconv|JPEG|Libjpeg|Cdio) ]]; then
    continue
  fi
  if grep -nE "$platform" "$f" >/dev/null; then
    grep -nE "$platform" "$f" | sed "s|^|$f:|;s|\$|  (platform header in a portable file)|"
    status=1
  fi
done

# Portable code reaches the environment, files and processes through the
# runtime's own types.
fenced='\b(getenv|setenv|fopen|popen|system|exit)[[:space:]]*\('
for f in "${files[@]}"; do
  case "$f" in tests/* | fuzz/* | bench/* | tools/* | */main.cpp) continue ;; esac
  base=$(basename "$f")
  [[ "$base" =~ (Posix|SDL|FFmpeg|FreeType|Fontconfig|Iconv|JPEG|Libjpeg|Cdio) ]] && continue
  if grep -nE "$fenced" "$f" | grep -vE '^\s*[0-9]+:\s*//' >/dev/null; then
    grep -nE "$fenced" "$f" | grep -vE '^\s*[0-9]+:\s*//' | sed "s|^|$f:|;s|\$|  (C runtime call in a portable file)|"
    status=1
  fi
done

[[ $status -eq 0 ]] && echo "lint: clean"
exit $status
