#!/bin/sh
# Checks who includes whom. A source file includes headers of its own
# deliverable, or of a library meant for sharing: platform/, shared/,
# formats/, testing/, and in a floor of several modules its common part
# (devices/common/ and devices/input/ for the devices, tools/common/ for
# the tools). platform/, shared/ and formats/ include only one another
# (their tests also testing/); testing/ may reach into what it stands for
# in its sources, while its headers show only the shared libraries. A deliverable is a top folder, or one folder
# of devices/, demos/ or tools/. examples/ is built against the installed
# SDK and includes only it.
# Usage: scripts/check-includes.sh  (exit 0 when every include keeps the rule)
set -e
cd "$(dirname "$0")/.."

# Includes kept on purpose, as "<including folder prefix> <included header prefix>":
# - the tools run the kernel's services in their own process: its start,
#   table and file system (KernelServices.h) and, for the module checker,
#   the loader's own failure text, which no table gives (ModuleLoader.h);
# - benchmarks measure the inner parts of what they time, as that
#   folder's own tests would.
ALLOWED="
tools/ nvx/core/KernelServices.h
tools/nvx-module/ nvx/core/ModuleLoader.h
bench/ *
"

if ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "check-includes: not a git checkout; nothing to check." >&2
  exit 0
fi

tops="$(git ls-files | cut -d/ -f1 | sort -u | tr '\n' ' ')"
git ls-files '*.c' '*.cpp' '*.h' '*.hpp' | grep -v '^examples/' |
  xargs grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' | awk -v tops="$tops" -v allowed="$ALLOWED" '
  BEGIN {
    n = split(tops, list, " ")
    for (i = 1; i <= n; i++) top[list[i]] = 1
    m = split(allowed, lines, "\n")
    for (i = 1; i <= m; i++) {
      if (split(lines[i], pair, " ") == 2) { allowFrom[++allows] = pair[1]; allowTo[allows] = pair[2] }
    }
    shared["platform"] = shared["shared"] = shared["formats"] = shared["testing"] = 1
    common["devices/common"] = common["devices/input"] = common["tools/common"] = 1
  }
  function unit(path,   parts, count) {
    count = split(path, parts, "/")
    if ((parts[1] == "devices" || parts[1] == "demos" || parts[1] == "tools") && count > 2)
      return parts[1] "/" parts[2]
    return parts[1]
  }
  function allowedPair(file, header,   i) {
    for (i = 1; i <= allows; i++)
      if (index(file, allowFrom[i]) == 1 && (allowTo[i] == "*" || index(header, allowTo[i]) == 1)) return 1
    return 0
  }
  {
    file = $0; sub(/:.*/, "", file)
    line = $0; sub(/^[^:]*:/, "", line); sub(/:.*/, "", line)
    header = $0; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
    split(header, hp, "/"); split(file, fp, "/")
    if (!(hp[1] in top) || index(header, "/") == 0) next  # a header beside the file or a system one
    lower = (hp[1] == "platform" || hp[1] == "shared" || hp[1] == "formats")
    if (fp[1] == "testing") {
      # Test support may reach into what it stands for, behind its headers.
      if (lower || hp[1] == "testing" || file !~ /\.h$/) next
      bad = 1; print "  " file ":" line ": " header " (a header of testing/ shows only shared libraries)"
      next
    }
    if (fp[1] in shared) {
      if (lower || (hp[1] == "testing" && file ~ /\/(tests|fuzz)\//)) next
      bad = 1; print "  " file ":" line ": " header " (a shared library includes only platform/, shared/, formats/)"
      next
    }
    if (hp[1] in shared) next
    if (unit(header) == unit(file)) next
    if ((unit(header) in common) && hp[1] == fp[1]) next
    if (allowedPair(file, header)) next
    bad = 1; print "  " file ":" line ": " header
  }
  END { exit bad ? 1 : 0 }
' >/tmp/nvx-includes.$$ && status=0 || status=1
if [ $status -ne 0 ]; then
  echo "check-includes: these includes reach into another deliverable's folder (move what both need into" >&2
  echo "shared/, formats/ or testing/, or go through a table):" >&2
  cat /tmp/nvx-includes.$$ >&2
fi
rm -f /tmp/nvx-includes.$$
exit $status
