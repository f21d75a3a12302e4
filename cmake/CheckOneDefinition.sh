#!/bin/bash
# CheckOneDefinition.sh <static library>...
# Fails when one strong symbol (code, data, read-only data, zero-filled data) is
# defined by two object files of the given libraries, or strongly in one library and
# weakly in another (a class whose tables one library emits from its key function and
# another from inline members): two classes or functions of one name that a program
# linking both would merge without a message. Weak and unique symbols alone (inline
# functions, templates, vague-linkage tables) may repeat.
set -o pipefail
[ "$#" -gt 0 ] || { echo "CheckOneDefinition: no libraries given" >&2; exit 2; }
twice=$(nm -A -g --defined-only -P "$@" | awk '
    function archive(where) { sub(/\[.*$/, "", where); return where }
    {
        where = $1; sub(/:$/, "", where)
        if ($3 ~ /^[TDBRGS]$/) {
            if ($2 in strong) { note($2, strong[$2], where) } else strong[$2] = where
            if ($2 in weak && archive(weak[$2]) != archive(where)) note($2, weak[$2], where)
        } else if ($3 ~ /^[WV]$/ && !($2 in weak)) {
            weak[$2] = where
            if ($2 in strong && archive(strong[$2]) != archive(where)) note($2, strong[$2], where)
        }
    }
    function note(symbol, one, other) {
        if (!(symbol in reported)) { reported[symbol] = 1; printf "%s\n  defined in %s\n", symbol, one }
        printf "  and in %s\n", other
    }') || { echo "CheckOneDefinition: nm failed" >&2; exit 2; }
if [ -n "$twice" ]; then
    echo "One definition: these symbols are defined more than once across the libraries:" >&2
    echo "$twice" | c++filt >&2
    exit 1
fi
