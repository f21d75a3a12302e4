/*
 * Looks a cursor up by name through the caller's function and sets it only when it differs from
 * the current one.
 */
#include "SkeinhubUI1/Core/SafeSetCursor.h"

namespace QorSoftware::ObjC {

void SafeSetCursorCP(const std::string& name, const NamedCursorLookup& namedCursor)
{
    if (!namedCursor)
        return;
    auto cursor = namedCursor(name);
    if (cursor && cursor != QorPlatform::AppKit::Cursor::Current())
        cursor->Set();
}

} // namespace QorSoftware::ObjC
