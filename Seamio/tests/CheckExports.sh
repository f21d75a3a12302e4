#!/bin/sh
# The dynamic symbols libSeamio.so defines are its six entry points and its
# exported globals, nothing else.
set -eu
lib="$1"
defined=$(nm -D --defined-only "$lib" | awk '{print $3}' | sed 's/@.*//' | sort -u)
unexpected=$(printf '%s\n' "$defined" | grep -Ev '^(QorSpxLoad|QorSpxSave|LoadSpxInVp3|QorSpxDeletePoints|InitializeSDLibrary|TearDownSDLibrary|SDF_BrandLock|SDF_EmbeddedShapeAllowed|SDF_SPX_CLASS_ID_.*|SDF_SPX_VERSION_.*|SDF_E_[0-9]+)$' | grep -v '^$' || true)
if [ -n "$unexpected" ]; then
    echo "exported beyond the entry points and globals:"
    printf '%s\n' "$unexpected" | head -20
    exit 1
fi
for name in QorSpxLoad QorSpxSave LoadSpxInVp3 QorSpxDeletePoints InitializeSDLibrary TearDownSDLibrary SDF_BrandLock; do
    printf '%s\n' "$defined" | grep -qx "$name" || { echo "missing: $name"; exit 1; }
done
echo "exports: $(printf '%s\n' "$defined" | wc -l) symbols"
