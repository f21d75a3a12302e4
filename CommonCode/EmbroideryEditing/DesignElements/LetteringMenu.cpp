// The lettering's context menu and the entries it carries out itself.
#include "CanFileManager/MyObject.h"
#include "CanFileManager/ObjectTypes.h"
#include "EmbroideryEditing/DesignElements/LetterTrackers.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "EmbroideryEditing/LocalizedString.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace QorSoftware::EmbroideryEditing {

using Localization::StringID;

namespace {

// Objects of this type take their menu name from the localised strings instead of from the
// builder.
constexpr unsigned kAppliqueFabricType = 43;
// Designs are numbered from 0 in runs of nine, one run per style: number 13 is place 4 in style 1,
// as 13 / 9 is 1 and 13 % 9 is 4.
constexpr int32_t kDesignsPerStyle = 9;

// The type is erased here, and LaunchCommand casts the pointer back to LetterCommandData without a
// check, so user data for this element's entries has to be made through this function.
std::shared_ptr<void> Data(LetterCommandData data) { return std::make_shared<LetterCommandData>(std::move(data)); }

} // namespace

// Adds the general entries, then one entry per object in the stitch properties, grouped by type,
// then the styles of a super design. The object and style entries share one index range that
// LaunchCommand takes apart again.
bool CLettering::BuildContextMenu(CContextMenuBuilder& builder, bool grouped)
{
    std::vector<std::pair<unsigned, uint32_t>> objects; // (type, position)
    std::map<unsigned, int> perType;
    uint32_t position = 0;
    for (const auto& entry : stitchProperties->entries()) {
        if (entry && entry->object) {
            const unsigned type = unsigned(ShapeListObjects::ObjectType(*entry->object, ShapeListObjects::EObjectType::SubType));
            objects.emplace_back(type, position);
            ++perType[type];
        }
        // Entries without an object are counted too, so the position can be used directly as an
        // index into entries().
        ++position;
    }
    // Sorting brings equal types together, which the grouping below depends on, with higher type
    // numbers first. The stable sort keeps list order inside a type, so the numbered names follow
    // the list.
    std::stable_sort(objects.begin(), objects.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    // For a grouped element the menu ends after these two entries; properties, handles, objects
    // and styles are left out.
    if (grouped) {
        builder.AddTopMostMenuItem(ContextMenuCommand::CombineSelected, GetLocalizedString(StringID::CombineSelected),
                                   nullptr, nullptr, nullptr);
        builder.AddTopMostMenuItem(ContextMenuCommand::FixAsStitches, GetLocalizedString(StringID::FixAsStitches),
                                   nullptr, nullptr, nullptr);
        return true;
    }
    builder.AddSeparator(true);
    builder.AddTopMostMenuItem(ContextMenuCommand::ShowProperties,
                               GetLocalizedString(shapeType == FontLettering ? StringID::EditLettering : StringID::Properties),
                               nullptr, nullptr, nullptr);
    builder.AddTopMostMenuItem(ContextMenuCommand::FixAsStitches, GetLocalizedString(StringID::FixAsStitches), nullptr,
                               nullptr, nullptr);
    if (shapeType == FontLettering && builder.StartSubmenu(GetLocalizedString(StringID::Handles))) {
        BuildHandlesContextMenu(builder);
        builder.EndSubmenu();
    }
    builder.AddSeparator(false);

    bool open = false;
    int number = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto [type, index] = objects[i];
        const std::wstring name = type == kAppliqueFabricType ? GetLocalizedString(StringID::AppliqueFabric)
                                                              : builder.GetNameForMyObjectType(type);
        // A new type starts here. The submenu of the previous type is closed first, and a submenu
        // is opened if this type has at least two objects. Types 43, 43 and 7 give a submenu with
        // two numbered entries, followed by a plain entry without a number.
        if (i == 0 || objects[i - 1].first != type) {
            if (open)
                builder.EndSubmenu();
            open = false;
            number = 0;
            if (perType[type] >= 2) {
                builder.StartSubmenu(name);
                open = true;
                number = 1;
            }
        }
        std::wstring text = name;
        // Zero means the type has a single object, whose name needs no number.
        if (number > 0)
            text += L" " + std::to_wstring(number++);
        builder.AddMenuItem(text, this, Data({index, {}}), false, true);
    }
    // Inside the loop a submenu is closed when the next type begins, so one belonging to the last
    // type is still open here.
    if (open)
        builder.EndSubmenu();

    if (shapeType == SuperDesign && !styleNames.empty()) {
        builder.AddSeparator(false);
        if (builder.StartSubmenu(GetLocalizedString(StringID::Style))) {
            // A refChar of 78 gives 13, and 13 / 9 marks style 1 as the current one.
            const int32_t style = (letterParameters->refChar - 65) / kDesignsPerStyle;
            // Style entries are numbered on from the end of the object entries: with 5 stitch
            // property entries, style 2 is sent as index 7.
            for (std::size_t i = 0; i < styleNames.size(); ++i)
                builder.AddMenuItem(styleNames[i], this,
                                    Data({uint32_t(stitchProperties->size() + i), {}}), style == int32_t(i), true);
            builder.EndSubmenu();
        }
    }
    return true;
}

// Walks the tracker's flat list of operations and turns it into menu calls one by one. Submenus
// are opened and closed just as the list says, so its starts and ends must pair up. The result
// tells whether there was any operation.
bool CLettering::BuildHandlesContextMenu(CContextMenuBuilder& builder)
{
    const std::vector<LetterTracker::Operation> operations = GetTrackerOperations();
    for (const auto& op : operations) {
        switch (op.type) {
        case LetterTracker::Operation::Item: {
            // The string number is computed from op.kind, so a kind outside the known range gets
            // an empty text instead of an unrelated string.
            const std::wstring text =
                op.kind < LetterTracker::Operation::kKindCount
                    ? GetLocalizedString(StringID(LetterTracker::Operation::kFirstStringId + int(op.kind)))
                    : std::wstring();
            // The entry carries the whole operation and no item index, which is how LaunchCommand
            // tells it from an object or style entry.
            builder.AddMenuItem(text, this, Data({{}, op}), op.checked, op.enabled);
            break;
        }
        case LetterTracker::Operation::Separator:
            builder.AddSeparator(false);
            break;
        case LetterTracker::Operation::SubmenuStart: {
            std::wstring text;
            if (op.side == LetterTracker::Operation::TopLine)
                text = GetLocalizedString(StringID::TopLineType);
            else if (op.side == LetterTracker::Operation::BottomLine)
                text = GetLocalizedString(StringID::BottomLineType);
            else if (op.side == LetterTracker::Operation::WholeTracker)
                text = GetLocalizedString(StringID::Constraints);
            builder.StartSubmenu(text);
            break;
        }
        case LetterTracker::Operation::SubmenuEnd:
            builder.EndSubmenu();
            break;
        default:
            break;
        }
    }
    return !operations.empty();
}

// Carries out an entry according to its data: a handle operation goes to the block tracker, an
// index below the stitch property count opens the property sheet, and a higher one selects a
// style. True for a style means the element was changed here; an object entry returns false even
// when its sheet was opened.
bool CLettering::LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand>, std::shared_ptr<void> userData)
{
    const auto* data = static_cast<const LetterCommandData*>(userData.get());
    if (data == nullptr)
        return false;
    if (data->handleOperation) {
        // The local copy holds the tracker for the length of the command, even if the operation
        // makes letterParameters take another one.
        const auto tracker = letterParameters->tracker;
        auto* block = dynamic_cast<CBlockTracker*>(tracker.get());
        if (block == nullptr)
            return false;
        return LaunchCommand_FontMenuHandleInfo(*block, *data->handleOperation, [this] { UpdateElement(); });
    }
    if (!data->itemIndex)
        return false;
    // An object entry: its stitch properties are edited in the window's sheet, which
    // makes the change itself.
    if (*data->itemIndex < stitchProperties->size())
        if (auto* design = dynamic_cast<CEmbroideryView*>(view)) {
            const auto& entry = *std::next(stitchProperties->entries().begin(), ptrdiff_t(*data->itemIndex));
            if (entry && entry->object)
                design->UI_EditLetteringStitchProperties(this, entry->object, nullptr);
        }
    if (shapeType != SuperDesign || styleNames.empty())
        return false;
    // Undoes the offset added in BuildContextMenu. The subtraction is signed, so an object index
    // comes out negative and is turned away below: with 5 entries, index 7 is style 2 and index 3
    // is -2.
    const int64_t s = int64_t(*data->itemIndex) - int64_t(stitchProperties->size());
    if (s < 0 || s >= int64_t(styleNames.size()))
        return false;
    // Keeps the design's place within its style and changes the style. From refChar 78, place 4,
    // choosing style 2 gives 4 + 18 = 22, and the letter becomes character 87.
    const int32_t d = ((letterParameters->refChar - 65) % kDesignsPerStyle) + int32_t(s) * kDesignsPerStyle;
    letterParameters->letters = std::wstring(1, wchar_t(65 + d));
    // Takes the number counted from 0, whereas the letter above needs the 65 added.
    SetRefChar(d);
    // Called for what it does to stitchProperties; the returned size is not used. It has to follow
    // SetRefChar because the glyph is read from refChar.
    if (const auto item = GetQorResItemByUUID(resourceUUID, shapeType)) {
        std::wstring path;
        if (GetFontPathByQorRes(item.get(), path))
            GetMinLetterSize(path, *stitchProperties, unsigned(letterParameters->refChar));
    }
    // The new design can have a different box, so the next MakeStitches has to measure it and fit
    // the tracker again.
    refitTracker = true;
    UpdateElement();
    return true;
}

} // namespace QorSoftware::EmbroideryEditing
