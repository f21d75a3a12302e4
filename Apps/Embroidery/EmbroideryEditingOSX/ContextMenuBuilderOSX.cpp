/*
 * Looks up the name of a stitch object type and widens it from UTF-8, giving an empty string when
 * there is none.
 */
#include "Apps/Embroidery/EmbroideryEditingOSX/ContextMenuBuilderOSX.h"

#include "Fundamentals/TextEncodings.h"
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"

namespace QorSoftware::Studio {

std::wstring CContextMenuBuilderOSX::GetNameForMyObjectType(unsigned objectType)
{
    const auto name = NameOfCanObjectByType(objectType, true);
    return name ? Utf8ToUtf16(*name) : std::wstring();
}

} // namespace QorSoftware::Studio
