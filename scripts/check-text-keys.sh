#!/bin/sh
# Every text key the game names whole ("$key" in its code, layouts, level scripts and level
# table) has an English text, so no label shows "Not_Found:". Keys the code builds from a stem and
# a number are checked by the unit tests of the code that builds them.
root=$(cd "$(dirname "$0")/.." && pwd)
table="$root/store/strings/English.txt"
known=$(mktemp)
named=$(mktemp)
trap 'rm -f "$known" "$named"' EXIT
grep -v '^#' "$table" | grep '=' | cut -d= -f1 | sort -u >"$known"
{
    grep -rhE 'u?"\$[A-Za-z0-9_]+"' "$root/game" "$root/tesk/src" | grep -vE '^\s*//' |
        grep -oE 'u?"\$[A-Za-z0-9_]+"' | sed -E 's/^u?"\$//; s/"$//'
    grep -rhoE '\$[A-Za-z0-9_]+' "$root/store/gui" --include='*.ui' | sed 's/^\$//'
    grep -rhoE '"\$[A-Za-z0-9_]+"' "$root/store/scripts" | sed -E 's/^"\$//; s/"$//'
    # The level list is written from the campaign table, whose level lines name the text keys.
    sed -n -E 's/^level [0-9]+ [^ ]+ \$([A-Za-z0-9_]+).*/\1/p' "$root/store/campaign.levels"
} | grep -v '_$' | sort -u >"$named"
missing=$(comm -23 "$named" "$known")
if [ -n "$missing" ]; then
    echo "Text keys without an English text in store/strings/English.txt:"
    echo "$missing"
    exit 1
fi
echo "$(wc -l <"$named") text keys, each with an English text"
