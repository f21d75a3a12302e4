#pragma once
// The cursors the editing tools ask for, as the window shows them: a picture with a hot
// spot for each type, the system arrow and crosshair for a few, nothing for the type
// that leaves the cursor as it is and for unknown types.
#include "EmbroideryEditing/EmbroideryView.h"
#include "Platform/AppKit/Cursor.h"

#include <map>
#include <memory>
#include <string>

namespace QorSoftware::EmbroideryEditing {

struct EditingCursorPicture {
    // Empty for a system cursor or none.
    std::string name;
    int hotSpotX = 0;
    int hotSpotY = 0;
};

// What the type shows; empty for a system cursor, for the type that changes nothing and
// for a value past the table.
EditingCursorPicture EditingCursorPictureOf(int type);

// A new cursor for the type; null where nothing is to be shown.
std::shared_ptr<QorPlatform::AppKit::Cursor> MakeEditingCursor(int type);

// Each cursor made once, so that the one shown can be told by identity.
class EditingCursorCache {
public:
    std::shared_ptr<QorPlatform::AppKit::Cursor> Get(int type);
    // Sets the type's cursor; nothing for a type without one.
    void Show(int type);
    bool IsShown(int type);

private:
    std::map<int, std::shared_ptr<QorPlatform::AppKit::Cursor>> m_cursors;
};

} // namespace QorSoftware::EmbroideryEditing
