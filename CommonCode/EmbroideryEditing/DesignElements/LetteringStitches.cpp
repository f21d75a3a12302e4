// A lettering's font or design set found by resource UUID, the font database opened
// and shared through the process-wide tracker, and the stitches made by the engine.
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/MyObject.h"
#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignElements/LetterTrackers.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "FontDataManager/FontDatabaseTracker.h"
#include "FontDataManager/FontLookup.h"
#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/QorResources/SuperDesignProperties.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Fundamentals/TextEncodings.h"
#include "Platform/Foundation/Log.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchAlgorithms/ColourSort/ColourSortQh4.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;

namespace {

// Pairs the resource type to look for with the settings keys of the folders that are searched for
// it.
struct ResourceRoots {
    QorResources::KnownTypes type;
    std::vector<const char*> keys;
};

// The order of the keys is the order of the search, so for super designs the first folder wins if
// both hold the same UUID.
ResourceRoots RootsOf(CLettering::shapeTypeContained type)
{
    switch (type) {
    case CLettering::FontLettering:
        // Found by FontDataManager::FindFontItem.
        break;
    case CLettering::SuperDesign:
        return {QorResources::SuperDesign, {"SysSuperDesignsRootFolder", "SysProjITH_SuperDesignsRootFolder"}};
    case CLettering::Frame:
        return {QorResources::Frame, {"SysFramesRootFolder"}};
    case CLettering::Flourish:
        return {QorResources::Flourish, {"SysFlourishesRootFolder"}};
    }
    // Without keys no folder is searched, and the lookup finds nothing.
    return {QorResources::Unknown, {}};
}

} // namespace

// Picks the file entry that belongs to the kind of item. True means the kind is supported, not
// that there is a file: the path can still be empty, which SetUUID tests separately. A null item
// or another kind gives false.
bool GetFontPathByQorRes(const QorResources::IItem* item, std::wstring& path)
{
    if (item == nullptr)
        return false;
    const char* key = nullptr;
    switch (item->GetKnownType()) {
    case QorResources::Frame:
    case QorResources::Flourish:
        key = "file";
        break;
    case QorResources::SuperDesign:
        key = "superDesignFile";
        break;
    case QorResources::Font:
        path = FontDataManager::GetFontFilePath(*item);
        return true;
    default:
        return false;
    }
    try {
        path = item->GetAssociatedFilePath(key);
    } catch (const QorResources::IItem::NotFoundException&) {
        // The lookup only finds items whose files are present; a missing key is no path.
        path.clear();
    }
    return true;
}

namespace {

// The style names in number order; empty when a listed style number lies outside 1 to
// the style count (or beyond the most styles a set has), which would name no slot of
// the list.
std::optional<std::vector<std::wstring>> StyleNamesOf(const QorResources::SuperDesignProperties& properties)
{
    std::vector<std::wstring> names;
    // No listed styles is a valid state, returned as an empty list and distinct from the nullopt
    // for a bad number.
    if (properties.styleNames.empty())
        return names;
    // A negative style count is raised to 0, so any listed number is then out of range.
    const uint64_t count = uint64_t(std::clamp(properties.styleCount, 0, QorResources::kMaxSuperDesignStyles));
    for (const auto& [number, name] : properties.styleNames)
        if (number < 1 || number > count)
            return std::nullopt;
    // Every number is listed once, so the list is no longer than the listed styles
    // need; the highest number sizes it.
    names.resize(std::size_t(properties.styleNames.rbegin()->first));
    // Numbers start at 1 and slots at 0. Names for styles 1 and 3 give three slots, the middle one
    // left empty.
    for (const auto& [number, name] : properties.styleNames)
        names[number - 1] = Utf8ToUtf16(name);
    return names;
}

} // namespace

// Fonts are found by their own lookup; the other kinds are searched for folder by folder, and the
// first match is returned. The caller owns the item, which is null if nothing matched.
std::unique_ptr<QorResources::IItem> GetQorResItemByUUID(std::wstring uuid, CLettering::shapeTypeContained type)
{
    if (type == CLettering::FontLettering)
        return FontDataManager::FindFontItem(Utf16ToUtf8(uuid.c_str()));
    const ResourceRoots roots = RootsOf(type);
    std::vector<std::wstring> folders;
    {
        // The paths are copied while the settings are locked, so the lock is already released when
        // the slower search through the folders begins. A key without a path is skipped.
        SettingsProvider::Singleton::Lock lock;
        for (const char* key : roots.keys)
            if (const wchar_t* path = lock.get()->GetSystemFilePathW(key))
                folders.emplace_back(path);
    }
    const std::string utf8 = Utf16ToUtf8(uuid.c_str());
    for (const std::wstring& folder : folders)
        if (auto item = QorResources::FindItemWithUUIDInAnySpelling(folder, utf8, roots.type))
            return item;
    return {};
}

// Points the element at a resource: finds it, takes over its styles and colour sorting, and hands
// its file to SetFont. shapeType and styleNames change even when this returns false, while the
// font path and resourceUUID change on success alone.
bool CLettering::SetUUID(std::wstring uuid, shapeTypeContained type)
{
    styleNames.clear();
    shapeType = type;
    const auto item = GetQorResItemByUUID(uuid, type);
    if (!item)
        return false;
    std::wstring path;
    if (!GetFontPathByQorRes(item.get(), path))
        return false;
    // Decided by the kind the found item reports, not by the type asked for.
    switch (item->GetKnownType()) {
    case QorResources::Frame:
    case QorResources::Flourish:
        colourSort = true;
        break;
    case QorResources::SuperDesign: {
        QorResources::SuperDesignProperties properties;
        bool read = false;
        try {
            read = QorResources::ExtractSuperDesignProperties(*item, "en", properties);
        } catch (const std::exception&) {
            // A malformed number in the descriptor: the set is read as having no styles.
        }
        colourSort = true;
        // If the descriptor could not be read, the set is still usable and simply offers no
        // styles. One that was read but has a style number out of range is refused.
        if (read) {
            auto names = StyleNamesOf(properties);
            if (!names) {
                QorPlatform::Foundation::Log("Super design %s names a style outside its style count\n",
                                             Utf16ToUtf8(uuid.c_str()).c_str());
                return false;
            }
            styleNames = std::move(*names);
        }
        break;
    }
    case QorResources::Font:
        colourSort = false;
        break;
    default:
        return false;
    }
    if (path.empty())
        return false;
    SetFont(path);
    resourceUUID = std::move(uuid);
    return true;
}

// An unchanged path keeps the database that is already open. A new one drops it, and OpenFont
// opens the other file when it is next needed.
void CLettering::SetFont(std::wstring path)
{
    if (path == fontFilePath)
        return;
    fontFilePath = std::move(path);
    letterParameters->font.reset();
}

// Makes sure letterParameters holds a usable font database. One that is already held is reused
// unless the tracker shared by all letterings has marked it invalid, in which case the file is
// opened again. False means it could not be opened.
bool CLettering::OpenFont()
{
    LetterLib::LetterParameters& p = *letterParameters;
    if (p.font) {
        // Other letterings can change the entries, so the lookup and the validity test happen
        // under one lock, which ends with this block.
        std::lock_guard<std::mutex> lock(fontDbTracker->mutex);
        const auto it = fontDbTracker->entries.find(p.font);
        if (it != fontDbTracker->entries.end() && it->second == EFontValidity::Invalid)
            p.font.reset();
    }
    if (!p.font) {
        std::shared_ptr<CFontDatabase> font = FontDataManager::TryOpenUnencryptedFontDatabase(fontFilePath, true);
        if (!font)
            return false;
        p.font = font;
        // Registering the database lets InvalidateFontDatabase, called on any lettering that
        // shares it, reach this one too.
        fontDbTracker->Add(font);
    }
    return true;
}

// Gives the size the letters have at scale 1, centred on the origin. It works on a copy of the
// parameters, so the element's own scale is kept, and whatever lands in scratch is of no further
// use. If the engine fails, the box is all zeros.
RectI CLettering::ReferenceBox(LetterLib::CLetterLib& engine, Qh4::IEmbSubDesign& scratch)
{
    LetterLib::LetterParameters reference = *letterParameters;
    reference.letterHeight = 1.0;
    reference.letterWidth = 1.0;
    if (!engine.CreateLetters(&reference, PointI{0, 0}, scratch, *stitchProperties))
        return RectI{0, 0, 0, 0};
    // The engine reports the box of the letters it has just made, so this has to follow the call
    // above directly.
    const RectI b = engine.GetCanBoundBox(true);
    const int32_t cx = int32_t((int64_t(b.left) + b.right) / 2);
    const int32_t cy = int32_t((int64_t(b.top) + b.bottom) / 2);
    // Moves the centre to the origin: edges at 10 and 50 have their centre at 30 and become -20
    // and 20.
    return RectI{b.left - cx, b.top - cy, b.right - cx, b.bottom - cy};
}

// Opens the font, fits the tracker to the wanted scale if that is asked for, and has the engine
// shape the letters along the tracker. The stitches already held are replaced once both engine
// calls have succeeded, so a failure keeps the old ones.
bool CLettering::MakeStitches()
{
    LetterLib::CLetterLib engine;
    // Read now because stitches is replaced further down; it decides whether the colour overrides
    // still apply.
    const std::size_t colourCountBefore = stitches ? stitches->GetColourCount() : 0;
    auto result = std::make_shared<Qh4::CEmbSubDesign>();
    LetterLib::LetterParameters& p = *letterParameters;

    if (!OpenFont())
        return false;

    RectI box{0, 0, 0, 0};
    // Measured before the real letters are made, as it runs the same engine at scale 1; the call
    // below then leaves the engine with the actual parameters.
    if (refitTracker)
        box = ReferenceBox(engine, *result);
    if (!engine.CreateLetters(&p, PointI{0, 0}, *result, *stitchProperties))
        return false;
    finishedDesign.reset();

    if (refitTracker) {
        // Cleared so that later rebuilds keep the tracker as the user has shaped it since.
        refitTracker = false;
        if (auto* base = dynamic_cast<LetterLib::LLBaseTracker*>(p.tracker.get())) {
            if (!(base->GetOriginalBounds() == box))
                base->InitializeTrackerBounds(box);
            float sx = 1, sy = 1;
            base->GetScale(&sx, &sy);
            const PointF centre = GetRotatePoint();
            // ScaleOperation takes a factor relative to the present scale, hence the division: for
            // a wanted width of 3 on a tracker already at 1.5, the factor is 2.
            base->ScaleOperation(centre, float(p.letterWidth / sx), float(p.letterHeight / sy));
            base->ScaleOperationEnd();
            ResetRotationPoint(false);
        }
    }

    // The first call has already put its letters into result, so the final shape starts from an
    // empty design.
    result = std::make_shared<Qh4::CEmbSubDesign>();
    if (!engine.CreateLettersToShape(&p, PointI{0, 0}, false, *result, *stitchProperties, {}))
        return false;
    stitches = result;

    // Frames are centred by their stitches: first moved to the origin, then to the middle of the
    // tracker's rectangle. With left 10 and width 40 that middle is x = 30. Without a rotate
    // tracker the frame stays at the origin.
    if (shapeType == Frame) {
        const RectI b = Qh4::GetBounds(*stitches, Qh4::EGetBounds::Stitches);
        Qh4::StitchAlgorithms::Transform(
            *stitches, Maths::AffineTransform{1, 0, 0, 1, -float((int64_t(b.left) + b.right) / 2),
                                              -float((int64_t(b.top) + b.bottom) / 2)});
        PointI centre{0, 0};
        if (auto* rotate = dynamic_cast<LetterLib::LLRotateTracker*>(p.tracker.get())) {
            const CommonTypes::RectF r = dynamic_cast<LetterLib::LLBaseTracker*>(rotate)->GetTrackerRect();
            centre = LetterLib::RoundTrackerPoint(PointF{r.left + r.width * 0.5f, r.top + r.height * 0.5f});
        }
        Qh4::StitchAlgorithms::Transform(*stitches, Maths::AffineTransform{1, 0, 0, 1, float(centre.x), float(centre.y)});
    }

    SetDesignSettings(AddToSettings());
    StitchAlgorithms::HideIrrelevantLongStitches(*stitches);
    if (colourSort)
        StitchAlgorithms::ColourSortDesign(*stitches, nullptr);
    // Overrides are keyed by colour index, so with a different number of colours they could
    // recolour the wrong ones. A count of 0, as on the first build, leaves them alone, which
    // preserves overrides just restored from a record.
    if (colourCountBefore > 0 && colourCountBefore != stitches->GetColourCount())
        colourOverrides.clear();
    stitches->SetHoopSide(GetHoopSide());
    return true;
}

// Marks the database invalid for every lettering that shares it; each of them drops it at its next
// OpenFont. Its own reference is released last because the search compares against it.
void CLettering::InvalidateFontDatabase()
{
    LetterLib::LetterParameters& p = *letterParameters;
    if (p.font) {
        const auto tracker = theFontDbTracker(nullptr);
        std::lock_guard<std::mutex> lock(tracker->mutex);
        // An entry whose database is already gone locks to null and cannot match, since p.font is
        // not null here.
        for (auto& [weak, validity] : tracker->entries)
            if (weak.lock() == p.font)
                validity = EFontValidity::Invalid;
    }
    p.font.reset();
}

// Returns the vertical middle of the stitch bounds of newly made letters: top 20 and bottom 60
// give 40. The element's stitches are not touched, and 0 is returned if the engine fails.
long CLettering::GetBaseLine()
{
    LetterLib::CLetterLib engine;
    Qh4::CEmbSubDesign design;
    if (!engine.CreateLetters(letterParameters.get(), nullopt, design, *stitchProperties))
        return 0;
    const RectI b = Qh4::GetBounds(design, Qh4::EGetBounds::Stitches);
    return long((int64_t(b.top) + b.bottom) / 2);
}

// Besides looking up the smallest size, this lets the font fill in properties for the glyph and
// then applies the user's appliqué settings to them. The result is -1 if the font can't be opened
// and nullopt if it states no minimum, so callers have to tell the two apart.
optional<int> CLettering::GetMinLetterSize(std::wstring path, ShapeListObjects::CShapeList& properties,
                                           unsigned int glyph)
{
    std::shared_ptr<CFontDatabase> font = FontDataManager::TryOpenUnencryptedFontDatabase(path, true);
    if (!font)
        return -1;
    optional<int32_t> minimum, maximum;
    if (LetterLib::GetFontExtraInfo(font, minimum, maximum, properties, glyph))
        if (const auto settings = ConfigureSettings::get())
            for (const auto& entry : properties.entries()) {
                // The cast alone would also accept types derived from SAppliqueDrawing; the
                // subtype test narrows it to the exact kind.
                auto* drawing = entry ? dynamic_cast<ShapeListObjects::SAppliqueDrawing*>(entry->object.get()) : nullptr;
                if (drawing == nullptr || ShapeListObjects::ObjectType(*drawing, ShapeListObjects::EObjectType::SubType) !=
                                              ShapeListObjects::ObjectTypes::AppliqueDrawing)
                    continue;
                // Each value from the font is replaced when its override is switched on. The
                // placement line option can turn matching on but does not turn it off.
                if (settings->appliqueOverridePieceMargin())
                    drawing->pieceMargin = settings->appliquePieceMarginSize();
                if (settings->appliqueOverrideMatchPlacementLine())
                    drawing->matchPlacementLine = true;
            }
    if (minimum)
        return int(*minimum);
    return nullopt;
}

// Replaces the properties with copies of the given list's objects; null just empties them. The
// list must not be this element's own stitchProperties, because that is cleared before the copying
// starts.
void CLettering::SetShapeListProperties(const ShapeListObjects::CShapeList* list)
{
    stitchProperties->clear();
    if (list != nullptr)
        list->CloneTo(*stitchProperties, ShapeListObjects::CShapeList::ECloneToMode::ObjectsOnly);
}

// Sets the centre and the two radius points of a circle tracker. With any other tracker the call
// has no effect.
void CLettering::SetCircleTextAroundDesign(PointI centre, PointI radiusPoint0, PointI radiusPoint1)
{
    if (auto* circle = dynamic_cast<CCircleTracker*>(letterParameters->tracker.get())) {
        circle->SetCentrePoint(PointF{float(centre.x), float(centre.y)});
        circle->SetRadiusPoint(0, PointF{float(radiusPoint0.x), float(radiusPoint0.y)});
        circle->SetRadiusPoint(1, PointF{float(radiusPoint1.x), float(radiusPoint1.y)});
    }
}

} // namespace QorSoftware::EmbroideryEditing
