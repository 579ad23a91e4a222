#!/bin/sh
# Checks the habits the tests cannot see: every tracked C/C++ file is laid out
# as .clang-format says, no file includes another deliverable's headers
# (scripts/check-includes.sh), and every commit subject after the first
# checked one is at most 72 characters long.
# Usage: scripts/check-style.sh        (exit 0 when both hold)
#        scripts/check-style.sh --fix  (formats the tracked files in place)
set -e
cd "$(dirname "$0")/.."

# Commits up to this one were written before the check ran in the tests.
FIRST_CHECKED_PARENT=2756df39d0
# Merged before the commit-msg hook (scripts/commit-msg) was installed; a
# published commit is not rewritten.
KNOWN_LONG_SUBJECTS="c20ddb5"

if ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "check-style: not a git checkout; nothing to check." >&2
  exit 0
fi

files="$(git ls-files '*.c' '*.cpp' '*.h' '*.hpp')"
if [ "$1" = "--fix" ]; then
  echo "$files" | xargs clang-format -i
  exit 0
fi

status=0
if ! echo "$files" | xargs clang-format --dry-run -Werror 2>/tmp/nvx-format.$$; then
  echo "check-style: these files differ from .clang-format (scripts/check-style.sh --fix formats them):" >&2
  grep -o '^[^:]*:[0-9]*:[0-9]*: error' /tmp/nvx-format.$$ | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
  status=1
fi
rm -f /tmp/nvx-format.$$

if git cat-file -e "$FIRST_CHECKED_PARENT^{commit}" 2>/dev/null; then
  long="$(git log --format='%h %s' --abbrev=7 "$FIRST_CHECKED_PARENT..HEAD" |
    awk -v known="$KNOWN_LONG_SUBJECTS" 'BEGIN { split(known, k, " "); for (i in k) skip[k[i]] = 1 }
      !(substr($1, 1, 7) in skip) && length($0) - index($0, " ") > 72')"
  if [ -n "$long" ]; then
    echo "check-style: commit subjects longer than 72 characters:" >&2
    echo "$long" | sed 's/^/  /' >&2
    status=1
  fi
fi
if ! scripts/check-includes.sh; then
  status=1
fi
exit $status
