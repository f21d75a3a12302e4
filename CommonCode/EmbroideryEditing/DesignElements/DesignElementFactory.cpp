// Sub-designs into elements: the element kind that can edit each one again, and whole
// designs entering the list with fresh group ids and ids.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"

#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/DesignElements/MonogramElement.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/DesignElements/VodElement.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "Fundamentals/TextEncodings.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/RecreationParams/EmbLetteringParam.h"
#include "Qh4/Emb/RecreationParams/EmbMonogramParam.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/Emb/RecreationParams/EmbSuperDesignParam.h"
#include "Qh4/Emb/RecreationParams/EmbTransformationParam.h"
#include "Qh4/Emb/RecreationParams/EmbVodSubDesignParam.h"
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"

#include <map>

namespace QorSoftware::EmbroideryEditing {

using Maths::AffineTransform;
using RecordPtr = std::shared_ptr<const libQh4::RecreationParameters>;

namespace {

namespace RP = Qh4::RecreationParams;

// A plain element made from a sub-design whose record no element class took (a font
// that is not installed, a damaged bead record, a kind this program does not edit). It
// saves the record it came with, moved along when the element was only moved, so that
// the design can still be rebuilt where the record is understood. Any other edit makes
// the stitches differ from what the record rebuilds, and the element saves its edits as
// a plain element does.
class CEmbroideryKeepingRecord final : public CEmbroidery {
public:
    explicit CEmbroideryKeepingRecord(RecordPtr record) : keptRecord(std::move(record)) {}

    // The placement the record describes: the one the element has now.
    void RecordPlacement() { recordPlacement = CurrentPlacement(); }

    std::unique_ptr<IBaseElement> Clone(bool deep) const override
    {
        auto c = std::make_unique<CEmbroideryKeepingRecord>(keptRecord);
        CopyStateInto(*c, deep);
        c->recordPlacement = recordPlacement;
        return c;
    }

    RecordPtr GetRecreationParameters() const override
    {
        if (auto kept = KeptRecordAsPlaced())
            return kept;
        return CEmbroidery::GetRecreationParameters();
    }

    CreateFinishedElementWarnings CreateFinishedElement() override
    {
        // The record as placed goes with the finished stitches, which stand where the
        // element stood; finishing asks for the record once the placement is taken.
        keptRecord = KeptRecordAsPlaced();
        RecordPlacement();
        auto warnings = CEmbroidery::CreateFinishedElement();
        RecordPlacement();
        return warnings;
    }

private:
    struct Placement {
        AffineTransform translation, rotation, scale;
        bool flipLeftRight = false;
        bool flipTopBottom = false;
    };

    Placement CurrentPlacement() const
    {
        return Placement{translationTransform, rotationTransform, scaleTransform, flipLeftRight, flipTopBottom};
    }

    static bool Same(const AffineTransform& a, const AffineTransform& b)
    {
        return a.m0 == b.m0 && a.m1 == b.m1 && a.m2 == b.m2 && a.m3 == b.m3 && a.m4 == b.m4 && a.m5 == b.m5;
    }

    // The kept record, moved by the distance the element was moved; empty when there is
    // none or the element was edited otherwise.
    RecordPtr KeptRecordAsPlaced() const
    {
        if (!keptRecord || !threadReplacements.empty())
            return nullptr;
        const Placement now = CurrentPlacement();
        if (!Same(now.rotation, recordPlacement.rotation) || !Same(now.scale, recordPlacement.scale) ||
            now.flipLeftRight != recordPlacement.flipLeftRight || now.flipTopBottom != recordPlacement.flipTopBottom)
            return nullptr;
        const float dx = now.translation.m4 - recordPlacement.translation.m4;
        const float dy = now.translation.m5 - recordPlacement.translation.m5;
        if (dx == 0.0f && dy == 0.0f)
            return keptRecord;
        std::shared_ptr<libQh4::RecreationParameters> moved = keptRecord->Clone();
        auto* movable = dynamic_cast<RP::CEmbRecreationParameters*>(moved.get());
        if (!movable)
            return nullptr;
        movable->Transform(AffineTransform{1, 0, 0, 1, dx, dy});
        return moved;
    }

    RecordPtr keptRecord;
    Placement recordPlacement;
};

// An empty element of the kind that edits the record; null for a kind without one.
std::unique_ptr<IBaseElement> ElementForRecord(const libQh4::RecreationParameters& record)
{
    if (dynamic_cast<const RP::CEmbTransformationParam*>(&record))
        return std::make_unique<CEmbroidery>();
    if (dynamic_cast<const RP::CEmbVodSubDesignParam*>(&record))
        return std::make_unique<CVodElement>();
    if (dynamic_cast<const RP::CEmbLetteringParam*>(&record) || dynamic_cast<const RP::CEmbSuperDesignParam*>(&record))
        return CLettering::CreateElement();
    if (dynamic_cast<const RP::CEmbBeadParam*>(&record))
        return CBeads::CreateElement();
    if (dynamic_cast<const RP::CEmbRibbonParam*>(&record))
        return CRibbonElement::CreateElement();
    if (dynamic_cast<const RP::CEmbMonogramParam*>(&record))
        return std::make_unique<CMonogramElement>();
    if (dynamic_cast<const RP::CEmbYarnParam*>(&record))
        return std::make_unique<CYarnElement>();
    if (dynamic_cast<const RP::CEmbPearlParam*>(&record))
        return std::make_unique<CPearlElement>();
    return nullptr;
}

std::wstring TextOf(const Qh4::IEmbSubDesign& design, Qh4::EmbTextType type)
{
    if (!design.HasTextType(type))
        return {};
    return Utf8ToUtf16(design.GetDesignText(type, std::wstring(1, L'\u2028')));
}

} // namespace

std::unique_ptr<IBaseElement> CDesignElementList::CreateDesignElement(std::shared_ptr<Qh4::IEmbSubDesign> design)
{
    if (!design)
        return nullptr;
    const Qh4::EmbSubDesignType type = design->GetType();
    const RecordPtr record = design->GetRecreationParams();
    std::unique_ptr<IBaseElement> element;
    if (record && type != Qh4::EmbSubDesignType::AlignmentFirst && type != Qh4::EmbSubDesignType::AlignmentLast) {
        element = ElementForRecord(*record);
        auto* designElement = dynamic_cast<IDesignElement*>(element.get());
        if (!designElement || !designElement->SetRecreationParameters(record)) {
            auto keeping = std::make_unique<CEmbroideryKeepingRecord>(record);
            keeping->SetSourceDesign(design);
            keeping->RecordPlacement();
            element = std::move(keeping);
        }
    }
    if (!element) {
        auto plain = std::make_unique<CEmbroidery>();
        plain->SetSourceDesign(design);
        element = std::move(plain);
    }
    if (auto* texts = dynamic_cast<IEmbTextElement*>(element.get())) {
        texts->SetDesignNotes(TextOf(*design, Qh4::EmbTextType::Notes));
        texts->SetDesignSettings(TextOf(*design, Qh4::EmbTextType::Settings));
    }
    element->SetGroupID(design->GetGroupId());
    element->SetHoopSide(design->GetHoopSide());
    return element;
}

void CDesignElementList::RecalculateGroupIds(std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs)
{
    std::map<std::string, std::string> renamed;
    for (const auto& design : designs) {
        if (!design)
            continue;
        const std::string old = design->GetGroupId();
        if (old.empty())
            continue;
        auto [it, added] = renamed.emplace(old, std::string());
        if (added)
            it->second = NewGroupID();
        design->SetGroupId(it->second);
    }
}

std::shared_ptr<IBaseElement> CDesignElementList::Add(Qh4::IEmbSubDesign* design, CommonTypes::PointI offset)
{
    std::shared_ptr<IBaseElement> element(CreateDesignElement(std::shared_ptr<Qh4::IEmbSubDesign>(design)));
    if (!element)
        return nullptr;
    element->SetSelected(true);
    if (auto* movable = dynamic_cast<IMovableDesignElement*>(element.get()))
        movable->Offset(float(offset.x), float(offset.y), false);
    if (auto* rotatable = dynamic_cast<IRotatableDesignElement*>(element.get()))
        rotatable->ResetRotationPoint(true);
    return Add(std::move(element));
}

void CDesignElementList::AddDesigns(std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                                    CommonTypes::PointI offset, bool includeAlignmentDesigns, bool asOneGroup)
{
    SetAllDesignsSelected(false);
    if (asOneGroup) {
        const std::string id = NewGroupID();
        for (const auto& design : designs)
            if (design)
                design->SetGroupId(id);
    } else {
        RecalculateGroupIds(designs);
    }
    // One look-up table of groups and ids for the whole design: a loaded design may hold
    // very many sub-designs.
    GroupIndex groups;
    for (const auto& entry : m_elements)
        if (dynamic_cast<CGroupElement*>(entry.get()))
            groups.emplace(entry->GroupID(), entry);
    LiveIDs live = CollectLiveIDs();
    for (const auto& design : designs) {
        if (!design)
            continue;
        const Qh4::EmbSubDesignType type = design->GetType();
        if (!includeAlignmentDesigns &&
            (type == Qh4::EmbSubDesignType::AlignmentFirst || type == Qh4::EmbSubDesignType::AlignmentLast))
            continue;
        std::shared_ptr<IBaseElement> element(CreateDesignElement(design));
        if (!element)
            continue;
        if (auto* movable = dynamic_cast<IMovableDesignElement*>(element.get()))
            movable->Offset(float(offset.x), float(offset.y), false);
        if (auto* rotatable = dynamic_cast<IRotatableDesignElement*>(element.get()))
            rotatable->ResetRotationPoint(true);
        GiveUnusedIDs(*element, live);
        if (auto entry = AddEntry(std::move(element), &groups))
            entry->SetSelected(true);
    }
    // Once for the whole design: each element only comes after those added before it.
    UpdateAlignmentDesignsTypes();
    DeleteEmptyGroups();
    UpdateAllElements();
}

namespace {

void CollectIDs(const CElementsContainer& container, std::unordered_map<uint64_t, const IBaseElement*>& live)
{
    container.EnumerateElements(false, CElementsContainer::ConstElementFn([&live](const std::shared_ptr<IBaseElement>& e) {
                                    if (e) {
                                        live.emplace(e->UniqueID(), e.get());
                                        if (const auto* sub = AsContainer(e))
                                            CollectIDs(*sub, live);
                                    }
                                    return true;
                                }));
}

void RenewTakenID(IBaseElement& element, std::unordered_map<uint64_t, const IBaseElement*>& live)
{
    auto found = live.find(element.UniqueID());
    if (found != live.end() && found->second != &element)
        element.RenewUniqueID();
    live[element.UniqueID()] = &element;
}

} // namespace

CDesignElementList::LiveIDs CDesignElementList::CollectLiveIDs() const
{
    LiveIDs live;
    CollectIDs(*this, live);
    return live;
}

void CDesignElementList::GiveUnusedIDs(IBaseElement& element, LiveIDs& live)
{
    RenewTakenID(element, live);
    if (auto* container = dynamic_cast<CElementsContainer*>(&element))
        container->EnumerateElementsIncludingGroups([&live](std::shared_ptr<IBaseElement>& e) {
            if (e)
                RenewTakenID(*e, live);
        });
}

} // namespace QorSoftware::EmbroideryEditing
