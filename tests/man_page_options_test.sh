#!/usr/bin/env bash
# The manual page's OPTIONS name the options `portrait --help` lists, no more
# and no fewer.
#
#   man_page_options_test.sh PORTRAIT MANUAL_PAGE
set -euo pipefail
portrait=$1
page=$2

option_names() { grep -oE -- '(^|[ "])-{1,2}[a-z][a-z-]*' | tr -d ' "' | sort -u; }

# --help: the names at the start of each option's line, before its text.
help_options=$("$portrait" --help | grep -oE -- '^ +(-[a-z], )?--[a-z-]+' | option_names)
# The manual page: the tag line after each .TP of OPTIONS (its nested lists
# tag values, which are no options).
page_options=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page" | sed -n '/^\.TP/{n;p}' |
  sed 's/\\-/-/g' | option_names)

if [ -z "$help_options" ]; then
  echo "FAIL: found no option in '$portrait --help'"
  exit 1
fi
if [ "$help_options" != "$page_options" ]; then
  echo "FAIL: the options differ (< --help only, > manual page only):"
  diff <(echo "$help_options") <(echo "$page_options") | grep '^[<>]'
  exit 1
fi
echo "the manual page names the $(echo "$help_options" | wc -l) options --help lists"
