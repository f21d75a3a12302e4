/*
 * Turns a cursor type number of the embroidery view into a platform cursor and puts it on screen.
 * A constant table gives the picture name and hot spot for a type, and a cursor is built from them
 * unless the type uses a system cursor. The cache builds a cursor on first request and returns
 * that same object afterwards, which the test for the shown cursor relies on. A type without a
 * cursor yields null, and showing it changes nothing.
 */
#include "EmbroideryEditing/Window/EditingCursors.h"

#include "Graphics/QorResources/CursorPictures.h"
#include "Platform/Graphics/Image.h"

#include <array>

namespace QorSoftware::EmbroideryEditing {

namespace AppKit = QorPlatform::AppKit;

namespace {

// The position in the table is the cursor type, so entries must keep their order, and a new type
// needs its entry at the matching index. Type 9, for example, gives "Cursor_Rotate_(1-8)" with hot
// spot 1, 8.
struct CursorEntry {
    const char* name; // null: a system cursor or nothing
    int hotSpotX, hotSpotY;
};

// Indexed by cursor type.
constexpr std::array<CursorEntry, CEmbroideryViewBase::kLastCursorType + 1> kCursors{{
    {nullptr, 0, 0}, // system arrow
    {"Cursor_AppliqueSelect", 0, 0},
    {"Cursor_SelectEmbellishment", 0, 0},
    {"Cursor_SelectDecoration", 0, 0},
    {"Cursor_SelectRibbon", 0, 0},
    {"Cursor_SelectYarn", 0, 0},
    {"Cursor_SelectStringBeads", 0, 0},
    {"Cursor_Zoom_(3-3)", 3, 3},
    {"Cursor_Move_(8-8)", 8, 8},
    {"Cursor_Rotate_(1-8)", 1, 8},
    {nullptr, 0, 0}, // system crosshair
    {"Cursor_Insert", 0, 0},
    {"Cursor_Remove", 0, 0},
    {"Cursor_BoxSelect", 1, 1},
    {"Cursor_BoxSelectAdd", 1, 1},
    {"Cursor_BoxSelectSubtract", 1, 1},
    {"Cursor_FreehandSelect", 1, 1},
    {"Cursor_FreehandSelectAdd", 1, 1},
    {"Cursor_FreehandSelectSubtract", 1, 1},
    {"Cursor_PointSelect", 1, 1},
    {"Cursor_PointSelectAdd", 1, 1},
    {"Cursor_PointSelectSubtract", 1, 1},
    {"Cursor_Left2Right_(9-4)", 9, 4},
    {"Cursor_Top2Bottom_(4-9)", 4, 9},
    {"Cursor_TopLeft2BottomRight_(6-6)", 6, 6},
    {"Cursor_TopRight2BottomLeft_(7-6)", 7, 6},
    {"Cursor_TopLeft2BottomRight_(6-6)", 6, 6},
    {"Cursor_TopRight2BottomLeft_(7-6)", 7, 6},
    {"Cursor_CircleSize_(13-6)", 13, 6},
    {"Cursor_Top2Bottom_(4-9)", 4, 9},
    {"Cursor_Top2Bottom_(4-9)", 4, 9},
    {"Cursor_CornerHandle", 1, 1},
    {"Cursor_CurveHandle", 1, 1},
    {"Cursor_CornerHandle", 0, 0},
    {"Cursor_CurveHandle", 0, 0},
    {"Cursor_MovePoint", 0, 0},
    {nullptr, 0, 0}, // leaves the cursor as it is
    {"Cursor_Close", 0, 0},
    {"Cursor_Measure", 1, 1},
    {"Cursor_AddColourCommand", 0, 0},
    {"Cursor_AddStopCommand", 0, 0},
    {"Cursor_InsertTrim", 0, 0},
    {"Cursor_InsertTie", 0, 0},
    {"Cursor_InsertTie", 0, 0},
    {nullptr, 0, 0}, // system arrow
    {"Cursor_Insert", 0, 0},
    {"Cursor_StitchPointSelect", 1, 1},
    {"Cursor_StitchPointAddSelect", 1, 1},
    {"Cursor_StitchPointRangeSelect", 1, 1},
    {"Cursor_Pen", 0, 0},
}};

} // namespace

EditingCursorPicture EditingCursorPictureOf(int type)
{
    // The range test must come first, since a negative type cast to size_t would index far outside
    // the table.
    if (type < 0 || type > CEmbroideryViewBase::kLastCursorType || !kCursors[size_t(type)].name)
        return {};
    const CursorEntry& e = kCursors[size_t(type)];
    return {e.name, e.hotSpotX, e.hotSpotY};
}

std::shared_ptr<AppKit::Cursor> MakeEditingCursor(int type)
{
    // The system cursors have no name in the table, so they must be picked here or they would end
    // as null below.
    switch (type) {
    case CEmbroideryViewBase::eCursorArrow:
    case CEmbroideryViewBase::eCursorStitchArrow:
        return AppKit::Cursor::Arrow();
    case CEmbroideryViewBase::eCursorCrosshair:
        return AppKit::Cursor::Crosshair();
    default:
        break;
    }
    const EditingCursorPicture picture = EditingCursorPictureOf(type);
    if (picture.name.empty())
        return nullptr;
    return std::make_shared<AppKit::Cursor>(picture.name, QorResources::MakeCursorPicture(picture.name),
                                            QorPlatform::Foundation::Point{double(picture.hotSpotX),
                                                                           double(picture.hotSpotY)});
}

std::shared_ptr<AppKit::Cursor> EditingCursorCache::Get(int type)
{
    if (type < 0 || type > CEmbroideryViewBase::kLastCursorType)
        return nullptr;
    auto found = m_cursors.find(type);
    if (found != m_cursors.end())
        return found->second;
    auto cursor = MakeEditingCursor(type);
    // A null result is stored too, so a type without a cursor is not looked up in the table again.
    m_cursors.emplace(type, cursor);
    return cursor;
}

void EditingCursorCache::Show(int type)
{
    if (auto cursor = Get(type))
        cursor->Set();
}

bool EditingCursorCache::IsShown(int type)
{
    auto cursor = Get(type);
    // This compares objects, not pictures: types 24 and 26 share a picture but get separate
    // cursors, so showing one does not count as showing the other.
    return cursor && AppKit::Cursor::Current() == cursor;
}

} // namespace QorSoftware::EmbroideryEditing
