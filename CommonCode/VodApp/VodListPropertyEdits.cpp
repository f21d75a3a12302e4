/*
 * Every edit of object settings here builds a new object for each matching visible entry and swaps
 * it into the list. The public functions check the template, choose what counts as the same kind
 * and supply the change, and a shared walk does the cloning, the checkpoint and the notification.
 * The modify block works apart from that walk. Init measures the selection or the whole design,
 * and Apply then builds one affine transform from the stored rectangle and flag. Init must
 * therefore run again after the list or the selection changes, or Apply works from old values.
 */
#include "VodApp/VodListPropertyEdits.h"

#include "VodApp/VodListIterate.h"
#include "VodApp/VodListObjectEdits.h"
#include "VodApp/VodListSelection.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <cmath>
#include <stdexcept>

namespace QorSoftware::VodApp {

using ShapeListObjects::EObjectType;
using ShapeListObjects::ObjectTypes;

namespace {

using ObjectMutation = std::function<void(MyObject&, uint32_t colourIndex)>;
// The replacement object for an entry, or null to leave it.
using EntryReplacement = std::function<std::shared_ptr<MyObject>(const VodListObj&)>;
using EntryPredicate = std::function<bool(const VodListObj&)>;

// The walk every property edit shares: one checkpoint before the first change, the
// old objects never changed, one ObjectsChanged after.
bool AdjustorFn2(CVodList& list, const ObjectMutation& mutateObject, const EntryReplacement& replaceEntry,
                 const EntryPredicate& predicate)
{
    bool changed = false;
    Iterate2(list, [&](VodListObj* entry, const IndexQuery& index, const IndexQuery& colour, const VisibleQuery& visible,
                       ItContinue&) {
        if (!visible() || !predicate(VodListObj(*entry)))
            return;
        std::shared_ptr<MyObject> replacement;
        // A replacement function takes precedence over a mutation, and an empty std::function
        // tests false, so callers pass {} for the one they do not use.
        if (replaceEntry) {
            replacement = replaceEntry(*entry);
        } else if (mutateObject && entry->object) {
            // The mutation works on a clone, so an object shared with another holder keeps its old
            // state.
            std::unique_ptr<MyObject> clone = entry->object->Clone();
            mutateObject(*clone, colour());
            replacement = std::shared_ptr<MyObject>(std::move(clone));
        }
        // Leaving here before the checkpoint means that a walk which replaces nothing records no
        // undo step and sends no notification.
        if (!replacement)
            return;
        if (!changed)
            list.CallCheckpointer(true);
        changed = true;
        const uint32_t i = index();
        if (i >= list.items.size())
            throw std::out_of_range("AdjustorFn2: index out of range");
        list.items[i].object = std::move(replacement);
    });
    if (changed)
        list.NotifyChanged(ObjectsChanged);
    return changed;
}

EntryPredicate EditModePredicate(EditMode mode, const std::function<bool(const MyObject&)>& sameKind)
{
    return [mode, sameKind](const VodListObj& e) {
        if (!e.object)
            return false;
        const bool selected = (e.flags & SelectedBit) != 0;
        switch (mode) {
        // The kind is not consulted in this mode, so the callbacks can meet selected objects of
        // other kinds and have to test for them.
        case EditMode::Selected: return selected;
        case EditMode::SelectedOfSameKind: return selected && sameKind(*e.object);
        case EditMode::AllOfSameKind: return sameKind(*e.object);
        default: return false;
        }
    };
}

// The kind is the template's object name together with expectedSubType. The sub type comes
// separately because the template may already carry the new one, while the objects in the list
// still have the old.
bool AdjustorFn(CVodList& list, const MyObject& templ, EditMode mode, uint32_t expectedSubType,
                const ObjectMutation& mutateObject)
{
    const ObjectTypes name = templ.ObjectName();
    const auto sameKind = [name, expectedSubType](const MyObject& o) {
        return o.ObjectName() == name && uint32_t(ObjectType(o, EObjectType::SubType)) == expectedSubType;
    };
    return AdjustorFn2(list, mutateObject, {}, EditModePredicate(mode, sameKind));
}

} // namespace

bool AdjustSatinLikeObjectsToProperty(CVodList& list, const MyObject& templ, uint32_t originalSubType, EditMode mode)
{
    if (templ.ObjectName() != ObjectTypes::ContinuousSatinLike)
        return false;
    const unsigned innerType = unsigned(ObjectType(templ, EObjectType::SubType));
    return AdjustorFn(list, templ, mode, originalSubType, [&templ, innerType](MyObject& o, uint32_t) {
        // Conversion comes first, so the properties are copied onto an object that already has the
        // template's inner type. A selected object of another kind gives null here and only
        // receives the properties.
        if (auto* satinLike = o.GetAsContinuousSatinLike())
            satinLike->ConvertInternalSatin(innerType, 0);
        o.CopyProperties(&templ);
        o.SetDirty(true);
    });
}

bool AdjustAreasToProperty(CVodList& list, const MyObject& templ, uint32_t originalSubType, EditMode mode)
{
    if (templ.ObjectName() != ObjectTypes::Area)
        return false;
    return AdjustorFn(list, templ, mode, originalSubType, [&templ](MyObject& o, uint32_t) {
        auto* area = dynamic_cast<ShapeListObjects::SArea*>(&o);
        if (!area)
            return;
        area->MakeSameCompositeTypes(&templ, true, true);
        area->CopyProperties(&templ);
        area->SetDirty(true);
    });
}

bool AdjustObjectToProperty(CVodList& list, const MyObject& templ, EditMode mode)
{
    // The object name is also passed as the sub type, so the two same-kind modes match only
    // objects whose sub type value equals their object name value.
    return AdjustorFn(list, templ, mode, uint32_t(templ.ObjectName()), [&templ](MyObject& o, uint32_t) {
        o.CopyProperties(&templ);
        o.SetDirty(true);
    });
}

bool AdjustSelectedColours(CVodList& list, const Qh4::CEmbThread& thread, EditMode mode)
{
    // The thread is wrapped in a colour stitch so that this edit can go through the same template
    // and CopyProperties path as the others.
    const ShapeListObjects::SColourStitch templ(ShapeListObjects::PointI{0, 0}, thread);
    return AdjustorFn(list, templ, mode, uint32_t(ObjectTypes::ColourStitch), [&list, &templ](MyObject& o, uint32_t colour) {
        o.CopyProperties(&templ);
        DirtyColourBlockWithColourIndex(list, colour);
    });
}

bool ConvertContinuousSatinToSatinArea(CVodList& list, EditMode mode, const MyObject& areaTemplate)
{
    if (areaTemplate.ObjectName() != ObjectTypes::Area ||
        ObjectType(areaTemplate, EObjectType::SubType) != ObjectTypes::SatinArea)
        return false;
    const auto isColumn = [](const MyObject& o) { return ObjectType(o, EObjectType::SubType) == ObjectTypes::ContinuousSatin; };
    // Converted before anything is recorded, so a column that gives nothing costs no undo step.
    const EntryReplacement convert = [&areaTemplate](const VodListObj& e) -> std::shared_ptr<MyObject> {
        // The predicate has already ruled out a null object. In Selected mode any kind of object
        // arrives here, and one whose conversion yields no MyObjectWithHoles is left as it was.
        std::unique_ptr<MyObject> converted = e.object->ConvertObject(unsigned(ObjectTypes::SatinArea), 0);
        auto* fill = dynamic_cast<ShapeListObjects::MyObjectWithHoles*>(converted.get());
        if (!fill)
            return nullptr;
        std::unique_ptr<MyObject> clone = areaTemplate.Clone();
        auto* area = dynamic_cast<ShapeListObjects::SArea*>(clone.get());
        if (!area)
            return nullptr;
        // fill points at the object that converted owns. Ownership has to be given up before the
        // next line wraps the same pointer, or it would be deleted twice.
        converted.release();
        area->SetFillPart(std::unique_ptr<ShapeListObjects::MyObjectWithHoles>(fill));
        area->CopyProperties(&areaTemplate);
        return std::shared_ptr<MyObject>(std::move(clone));
    };
    return AdjustorFn2(list, {}, convert, EditModePredicate(mode, isColumn));
}

CModifyBlock::CModifyBlock(CVodList* list, DesignMaker makeDesign) : m_list(list), m_makeDesign(std::move(makeDesign)) {}

void CModifyBlock::Init()
{
    if (!m_list)
        return;
    m_hasSelection = false;
    for (const VodListObj& e : m_list->items)
        m_hasSelection |= (e.flags & SelectedBit) != 0;
    std::unique_ptr<Qh4::CEmbSubDesign> design = m_makeDesign ? m_makeDesign(*m_list) : nullptr;

    // The rectangle starts inside out, so the first point replaces all four sides. If nothing is
    // measured, right stays below left and the test after the loop rejects it.
    CommonTypes::RectI bounds{1073741823, 1073741823, -1073741824, -1073741824};
    if (m_hasSelection) {
        constexpr uint32_t kMaxCopied = 0x40000000;
        for (const VodListObj& e : m_list->items) {
            if (!(e.flags & SelectedBit) || !e.object)
                continue;
            std::vector<Qh4::CEmbStitch> stitches;
            {
                // The inner braces release the buffer handle as soon as the stitches are copied,
                // before they are measured.
                ShapeListObjects::StitchBufferHandle buffer = e.object->GetStitchBuffer();
                if (!buffer.get())
                    continue;
                // The call with a null destination only supplies the size. The second call fills
                // the vector, and its result trims the vector to what was really delivered.
                stitches.resize(buffer->GetStitches(nullptr, kMaxCopied));
                stitches.resize(buffer->GetStitches(stitches.data(), uint32_t(stitches.size())));
            }
            for (const Qh4::CEmbStitch& s : stitches) {
                // Types ordered before Applique count with their own point. An applique stitch
                // counts with the bounds of its attached data, and types after it are ignored.
                if (uint8_t(s.stitchType) < uint8_t(Qh4::EmbStitchType::Applique)) {
                    bounds.left = std::min(bounds.left, s.pt.x);
                    bounds.right = std::max(bounds.right, s.pt.x);
                    bounds.top = std::min(bounds.top, s.pt.y);
                    bounds.bottom = std::max(bounds.bottom, s.pt.y);
                } else if (s.stitchType == Qh4::EmbStitchType::Applique) {
                    if (const auto* applique = dynamic_cast<const Qh4::AppliqueData*>(s.GetEmbStitchData()))
                        applique->UpdateBounds(bounds);
                }
            }
        }
    }
    // A selection without measurable stitches falls through to the made design, yet m_hasSelection
    // stays true and Apply still transforms only the selection.
    if (m_hasSelection && bounds.right >= bounds.left && bounds.bottom >= bounds.top) {
        m_designRect = bounds;
    } else {
        const CommonTypes::RectI made =
            design ? Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches) : CommonTypes::RectI{0, 0, -1, -1};
        m_designRect = (made.right < made.left || made.bottom < made.top) ? CommonTypes::RectI{-5, -5, 5, 5} : made;
    }
}

int32_t CModifyBlock::Apply(QorSoftware::optional<std::pair<float, float>> scale, QorSoftware::optional<float> angleDegrees)
{
    if (!m_list || (!scale && !angleDegrees))
        return 0;
    // The fixed point is the rectangle's centre when there is a selection and (0, 0) otherwise.
    float mx = 0, my = 0;
    if (m_hasSelection) {
        mx = float(m_designRect.left + m_designRect.right) / 2;
        my = float(m_designRect.top + m_designRect.bottom) / 2;
    }
    const float sx = scale ? scale->first : 1.0f, sy = scale ? scale->second : 1.0f;
    float cosine = 1, sine = 0;
    if (angleDegrees) {
        const double theta = double(*angleDegrees) * kModifyBlockDegreesToRadians;
        cosine = float(std::cos(theta));
        sine = float(std::sin(theta));
    }
    // The matrix scales along the axes first and then turns. m4 and m5 keep (mx, my) in place:
    // with centre (10, 0), scale 2 and no angle, m0 is 2 and m4 is 10 - 20 = -10, so x = 10 stays
    // at 10 and x = 11 goes to 12.
    Maths::AffineTransform t;
    t.m0 = sx * cosine;
    t.m1 = sx * sine;
    t.m2 = -sy * sine;
    t.m3 = sy * cosine;
    t.m4 = mx - (t.m0 * mx + t.m2 * my);
    t.m5 = my - (t.m1 * mx + t.m3 * my);
    if (m_hasSelection) {
        Selection::TransformSelectedPoints(*m_list, t, true);
        return 2;
    }
    TransformPoints(*m_list, t, {}, ETransformPointsInfo::GeometryOnly);
    return 1;
}

std::unique_ptr<IModifyBlock> MakeModifyBlock(CVodList& list, DesignMaker makeDesign)
{
    // Init runs before the block is handed out, so the rectangle and the selection flag are
    // already valid for the first caller.
    auto block = std::make_unique<CModifyBlock>(&list, std::move(makeDesign));
    block->Init();
    return block;
}

} // namespace QorSoftware::VodApp
