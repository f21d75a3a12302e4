// Fixing lettering, monogram and object-file elements as plain stitches, and combining
// the embroidery and bead elements of the list.
#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/DesignElementListLeaves.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/DesignElements/MonogramElement.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/DesignElements/VodElement.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchAlgorithms/RemoveOverlapStitches/RemoveOverlapStitchesQh4.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;

namespace {

// A lettering without a rotation point reports one beyond this.
constexpr float kUnplacedRotationPoint = 1000000.0f;

using Replacements = std::vector<std::shared_ptr<IBaseElement>>;

bool HasStitches(const std::shared_ptr<Qh4::IEmbSubDesign>& design) { return design && design->GetStitchCount() > 0; }

std::shared_ptr<CEmbroidery> NewMergedEmbroidery()
{
    // The element starts on an empty sub-design of its own, so the merged stitches do not land in
    // the design of one of the sources.
    auto merged = std::make_shared<CEmbroidery>();
    merged->SetSourceDesign(std::make_shared<Qh4::CEmbSubDesign>());
    return merged;
}

std::shared_ptr<CBeads> NewMergedBeads()
{
    std::shared_ptr<CBeads> merged = CBeads::CreateElement();
    auto record = std::make_shared<Qh4::RecreationParams::CEmbBeadParam>();
    record->thread = Qh4::MakeSoldierBlue();
    // Refused for holding no beads, yet taken: the merge fills it.
    merged->SetRecreationParameters(record);
    return merged;
}

// Builds a plain embroidery with the lettering's stitches, group, state and rotation point.
// Returns true only when a replacement was added; on false the caller keeps the lettering in the
// list.
bool ConvertLettering(CLettering& lettering, Replacements& replacements)
{
    // Finishing resets the lettering's placement; one with nothing to fix stays as it is.
    if (lettering.GetStitchCount() == 0)
        return false;
    // This finishes the list's own lettering, not a copy. Stitches counted before finishing do not
    // guarantee a finished design, hence the second test.
    lettering.CreateFinishedLettering();
    const auto finished = lettering.GetSourceDesign();
    if (!HasStitches(finished))
        return false;
    auto element = std::make_shared<CEmbroidery>();
    element->SetGroupID(lettering.GroupID());
    // One flip method serves both axes: true mirrors left to right, false top to bottom.
    if (lettering.IsFlipLeftRight())
        element->FlipLeftToRight(true);
    if (lettering.IsFlipTopBottom())
        element->FlipLeftToRight(false);
    element->SetInHoop(lettering.IsInHoop());
    element->SetSelected(lettering.IsSelected(AnySelected));
    element->SetEnabled(lettering.IsEnabled());
    element->SetDesignNotes(lettering.GetDesignNotes());
    element->SetDesignSettings(lettering.GetDesignSettings());
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    // The stitches are copied so that the new element does not share its sub-design with the
    // lettering. Dropping the recreation parameters afterwards is what makes them plain stitches.
    Qh4::StitchAlgorithms::Copy(*finished, *design, true);
    design->SetRecreationParams(nullptr);
    // Resets the element's transforms and places it on its design.
    element->SetSourceDesign(design);
    // Set only now, because SetSourceDesign has just placed the element anew and would have undone
    // an earlier value. Only x is tested: at 1000001 the point counts as unplaced and the element
    // works out its own, at 1000000 it is still taken over.
    const PointF centre = lettering.GetRotatePoint();
    if (centre.x > kUnplacedRotationPoint) {
        element->ResetRotationPoint(true);
    } else {
        element->SetRotatePoint(centre);
    }
    replacements.push_back(std::move(element));
    return true;
}

} // namespace

// Conversion.

void CDesignElementList::CovertToDesigns(const ElementConverter& converter)
{
    // The replacements are collected first and the list is changed afterwards, so the enumeration
    // does not run over a list that is being altered. The shared pointers held here also keep the
    // replaced leaves alive to the end.
    std::vector<std::pair<std::shared_ptr<IBaseElement>, Replacements>> found;
    EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> leaf) {
        Replacements replacements;
        // The converter's return value is not looked at; a leaf is replaced exactly when the
        // converter put something into replacements.
        converter(leaf, replacements);
        if (!replacements.empty())
            found.emplace_back(std::move(leaf), std::move(replacements));
        return true;
    });
    // Every replacement is in before any leaf goes, so no group empties on the way.
    std::set<const IBaseElement*> replaced;
    for (auto& [leaf, replacements] : found) {
        for (auto& replacement : replacements) {
            // The leaf's selection wins over whatever the converter set, so a later pass for
            // selected elements still finds the replacements.
            replacement->SetSelected(leaf->IsSelected(AnySelected));
            // Adding each one directly before the leaf keeps their order: A and B for leaf X give
            // A, B, X, and after the deletion A, B in the old sewing position.
            AddBefore(replacement, leaf);
        }
        replaced.insert(leaf.get());
    }
    if (!replaced.empty())
        DeleteElements(true, [&replaced](std::shared_ptr<IBaseElement>& e) { return replaced.count(e.get()) != 0; });
    UpdateSelectedElements();
}

bool CDesignElementList::CovertToDesigns(bool selectedOnly)
{
    bool converted = false;
    CovertToDesigns([&](const std::shared_ptr<IBaseElement>& leaf, Replacements& replacements) {
        if (selectedOnly && !leaf->IsSelected(AnySelected))
            return false;
        // The |= evaluates its right side every time; with a short-circuiting || the leaves after
        // the first success would not be converted.
        converted |= ConvertToDesign(leaf, replacements);
        return true;
    });
    return converted;
}

bool CDesignElementList::CovertToDesigns(const std::vector<std::shared_ptr<IBaseElement>>& elements)
{
    bool converted = false;
    CovertToDesigns([&](const std::shared_ptr<IBaseElement>& leaf, Replacements& replacements) {
        // Elements are matched by identity and only leaves are visited, so a group passed in
        // matches nothing; its members have to be listed themselves.
        if (std::find(elements.begin(), elements.end(), leaf) == elements.end())
            return false;
        converted |= ConvertToDesign(leaf, replacements);
        return true;
    });
    return converted;
}

// Tries lettering, monogram and object-file element in turn. False with replacements left empty
// means the element stays, which is also the answer for null, for kinds that need no conversion
// and for those that yield no stitches or pieces.
bool CDesignElementList::ConvertToDesign(const std::shared_ptr<IBaseElement>& element, Replacements& replacements)
{
    if (!element)
        return false;
    if (auto* lettering = dynamic_cast<CLettering*>(element.get()))
        return ConvertLettering(*lettering, replacements);
    if (auto* monogram = dynamic_cast<CMonogramElement*>(element.get())) {
        std::string groupId = monogram->GroupID();
        // Pieces are gathered before anything is put into replacements, so a monogram that yields
        // none leaves the output untouched.
        Replacements pieces;
        for (const auto& piece : monogram->GetMonogramSubDesigns()) {
            std::shared_ptr<IBaseElement> made = CreateDesignElement(piece);
            if (!made)
                continue;
            if (auto* embroidery = dynamic_cast<CEmbroidery*>(made.get()))
                embroidery->SetSizeMode(monogram->GetSizeMode());
            pieces.push_back(std::move(made));
        }
        // Without a piece the monogram would vanish: it stays.
        if (pieces.empty())
            return false;
        std::shared_ptr<CGroupElement> group;
        // A monogram already in a group hands its pieces over one by one under that id; otherwise
        // a new group holds them together. Three pieces thus give three replacements in the first
        // case and a single group of three in the second.
        if (groupId.empty()) {
            groupId = NewGroupID();
            group = std::make_shared<CGroupElement>(groupId, m_settings);
        }
        for (auto& piece : pieces) {
            piece->SetGroupID(groupId);
            if (group)
                group->Add(std::move(piece));
            else
                replacements.push_back(std::move(piece));
        }
        if (group)
            replacements.push_back(std::move(group));
        return true;
    }
    if (auto* vod = dynamic_cast<CVodElement*>(element.get())) {
        // The object-file element is not altered in its place in the list; it is replaced only if
        // the fixed embroidery has stitches.
        std::shared_ptr<CEmbroidery> fixed = vod->CreateFixedEmbroideryElement();
        if (!fixed || !HasStitches(fixed->GetSourceDesign()))
            return false;
        replacements.push_back(std::move(fixed));
        return true;
    }
    return false;
}

void CDesignElementList::FixMonogramDesignsAsStitches(const std::shared_ptr<IBaseElement>& element)
{
    // Takes a monogram itself or a container holding some. They are only collected here, since the
    // conversion rearranges the list and finds them again by identity.
    std::vector<std::shared_ptr<IBaseElement>> monograms;
    if (std::dynamic_pointer_cast<CMonogramElement>(element)) {
        monograms.push_back(element);
    } else if (auto* container = AsContainer(element)) {
        container->EnumerateElements(true, ConstElementFn([&](const std::shared_ptr<IBaseElement>& leaf) {
                                         if (std::dynamic_pointer_cast<CMonogramElement>(leaf))
                                             monograms.push_back(leaf);
                                         return true;
                                     }));
    }
    if (!monograms.empty())
        CovertToDesigns(monograms);
}

void CDesignElementList::FlipDesignAt(int32_t index, bool leftToRight)
{
    const auto entry = GetAt(static_cast<uint32_t>(index));
    // The cast gives null for a missing entry as well as for one that cannot be resized, and both
    // are passed over silently.
    if (auto* resizable = dynamic_cast<IResizableDesignElement*>(entry.get()))
        resizable->FlipLeftToRight(leftToRight);
}

void CDesignElementList::CreateFinishedDesigns(bool selectedOnly)
{
    // Works on the list's own elements; callers that must not change them, such as
    // MergeEmbroideryDesigns, run it on a clone.
    EnumerateLeafNodes([selectedOnly](std::shared_ptr<IBaseElement> leaf) {
        auto* design = dynamic_cast<IDesignElement*>(leaf.get());
        if (design && (!selectedOnly || leaf->IsSelected(AnySelected)))
            design->CreateFinishedElement();
        return true;
    });
}

// Merging.

bool CDesignElementList::MergeDesigns(bool selectedOnly, bool mergeTexts)
{
    // Each result is created when its first source turns up, so a null pointer after the
    // enumeration means there was nothing of that kind to merge.
    std::shared_ptr<CEmbroidery> embroidery;
    std::shared_ptr<CBeads> beads;
    std::set<const IBaseElement*> merged;
    // Ribbons, yarns and pearls, which are merged on their own.
    std::vector<std::shared_ptr<IBaseElement>> ribbons;
    EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> leaf) {
        if (!selectedOnly || leaf->IsSelected(AnySelected)) {
            if (auto* design = dynamic_cast<CEmbroidery*>(leaf.get())) {
                if (!embroidery)
                    embroidery = NewMergedEmbroidery();
                // Leaves arrive in sewing order, and the merged design receives them in that
                // order.
                embroidery->MergeInDesign(*design, mergeTexts);
                merged.insert(leaf.get());
            } else if (auto* bead = dynamic_cast<CBeads*>(leaf.get())) {
                if (!beads)
                    beads = NewMergedBeads();
                beads->MergeInBeads(bead, mergeTexts);
                merged.insert(leaf.get());
            }
        }
        // This test stands outside the selection check, so even with selectedOnly the unselected
        // ribbons, yarns and pearls are taken along.
        if (dynamic_cast<CRibbonElement*>(leaf.get()) || dynamic_cast<CYarnPearlElementBase*>(leaf.get())) {
            // Deselected so that they stay out of the selection GroupSelectedDesigns works on at
            // the end.
            leaf->SetSelected(false);
            ribbons.push_back(std::move(leaf));
        }
        return true;
    });
    if (!embroidery && !beads)
        return false;

    // Only what went into the results leaves the list; elements of other kinds stay.
    DeleteElements(true, [&merged](std::shared_ptr<IBaseElement>& e) { return merged.count(e.get()) != 0; });
    // Runs while the ribbons are still in their groups, so a group holding one does not count as
    // empty here and can take it back below.
    DeleteEmptyGroups();
    if (embroidery) {
        // The results are selected for the grouping at the end. Embroidery is added before beads,
        // which puts it first in sewing order.
        embroidery->SetSelected(true);
        embroidery->ResetRotationPoint(true);
        Add(std::shared_ptr<IBaseElement>(embroidery));
    }
    if (beads) {
        beads->SetSelected(true);
        beads->ResetRotationPoint(true);
        Add(std::shared_ptr<IBaseElement>(beads));
    }
    // Behind the results, or back into the group of their id where it still stands.
    std::set<const IBaseElement*> moved;
    for (const auto& ribbon : ribbons)
        moved.insert(ribbon.get());
    // The ribbons vector still owns these elements, so taking them out of the list does not
    // destroy them before they are added again.
    DeleteElements(true, [&moved](std::shared_ptr<IBaseElement>& e) { return moved.count(e.get()) != 0; });
    for (auto& ribbon : ribbons)
        Add(std::move(ribbon));
    GroupSelectedDesigns();
    return true;
}

// Returns the merged element without adding it, and leaves the replacing of the sources to the
// caller. Null means that fewer than two embroideries were found.
std::shared_ptr<CEmbroidery> CDesignElementList::MergeEmbroideryDesigns(bool selectedOnly, bool removeOverlaps)
{
    const std::unique_ptr<CDesignElementList> clone = CloneDesigns(true, selectedOnly);
    // Cloned groups have fresh ids; the result is to carry the ids of this list.
    std::map<std::string, std::string> listIds;
    {
        // Repeats the selection made for the clone over the top-level entries, so that index i
        // names the same entry in both lists. The pairing depends on the clone keeping that order,
        // and has to be done before the conversion below changes the clone.
        std::vector<std::shared_ptr<IBaseElement>> copied;
        for (const auto& entry : m_elements)
            if (entry && (!selectedOnly || entry->IsSelected(AnySelected)))
                copied.push_back(entry);
        for (size_t i = 0; i < copied.size() && i < clone->GetCount(); ++i) {
            const auto cloned = clone->GetAt(i);
            if (AsContainer(cloned) && AsContainer(copied[i]))
                listIds[cloned->GroupID()] = copied[i]->GroupID();
        }
    }
    // Lettering, monograms and object-file elements have to become embroideries before the leaves
    // of that class are collected. Replacements inherit the selection, so selectedOnly still finds
    // them, and one monogram that turns into three embroideries is enough for a merge.
    clone->CovertToDesigns(selectedOnly);
    clone->CreateFinishedDesigns(selectedOnly);
    const auto designs = LeavesOfKind<CEmbroidery>(*clone, selectedOnly);
    if (designs.size() < 2)
        return nullptr;
    if (removeOverlaps) {
        // These raw pointers are borrowed; the elements in designs keep the sub-designs alive
        // during the call.
        std::vector<Qh4::IEmbSubDesign*> sources;
        for (const auto& design : designs)
            if (const auto source = design->GetSourceDesign())
                sources.push_back(source.get());
        // Has to come before the merge, while the designs are still separate and can be compared
        // with each other.
        StitchAlgorithmsQh4::RemoveOverlapStitches(sources, true, false, 5, nullptr);
    }
    auto merged = NewMergedEmbroidery();
    // If list group "A" was cloned as "B", the designs share "B", the map gives "A" and the result
    // carries "A". Without a common id the text is empty. An id that is not in the map, which
    // covers top-level groups only, is used as it stands.
    const std::string groupId = CommonGroupID(designs);
    const auto it = listIds.find(groupId);
    merged->SetGroupID(it == listIds.end() ? groupId : it->second);
    for (const auto& design : designs)
        merged->MergeInDesign(*design, true);
    merged->SetSelected(true);
    return merged;
}

std::shared_ptr<CBeads> CDesignElementList::MergeDecorationDesigns(bool selectedOnly)
{
    // Reads the beads of this list directly, without the clone that MergeEmbroideryDesigns needs
    // for its conversion. The result is returned, not added, and fewer than two sources give null.
    const auto beads = LeavesOfKind<CBeads>(*this, selectedOnly);
    if (beads.size() < 2)
        return nullptr;
    auto merged = NewMergedBeads();
    merged->SetGroupID(CommonGroupID(beads));
    for (const auto& bead : beads)
        merged->MergeInBeads(bead.get(), true);
    merged->SetSelected(true);
    return merged;
}

} // namespace QorSoftware::EmbroideryEditing
