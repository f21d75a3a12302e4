/*
 * Keeps the lines of a yarn or pearl element and turns them into stitches and into a recreation
 * record. Edits replace the shared state with a changed copy, so holders of the old one are not
 * disturbed. Stitches and record are both made from the lines mapped to design coordinates, while
 * the state keeps local points plus a transform. The finished design is cached in the state; code
 * that changes the lines has to drop or rebuild it. Loading a record replaces the whole state, so
 * notes, group and selection must be set afterwards.
 */
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"

#include "EmbroideryEditing/DesignElements/EmbellishmentGeometry.h"
#include "Qh4/Emb/EmbellishmentThread.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"
#include "Qh4/Emb/RecreationParams/PearlLinesCollisions.h"
#include "Qh4/Emb/RecreationParams/PearlStitchReplacement.h"
#include "Qh4/Emb/RecreationParams/PearlStitches.h"
#include "Qh4/Emb/RecreationParams/YarnStitches.h"
#include "Qh4/IO/Qh4Exception.h"

#include <exception>

namespace QorSoftware::EmbroideryEditing {

using Maths::AffineTransform;
using Qh4::RecreationParams::CEmbPearlParam;
using Qh4::RecreationParams::CEmbYarnParam;
using Qh4::RecreationParams::EPearlStitchesErrorCalculation;
using EmbellishmentGeometry::WriteTexts;
using Qh4::RecreationParams::YarnOrPearlObject;

namespace {

// The pearl size whose beads are 2 mm; every other size is sewn as 4 mm beads.
constexpr uint16_t kSmallPearlSize = 20;

// A static list, so that GetLines can return a reference even when the state holds no line list.
const std::vector<YarnOrPearlObject>& NoLines()
{
    static const std::vector<YarnOrPearlObject> none;
    return none;
}

// Both the stitches and GetColour choose their thread through this, so the listed colours agree
// with the sewn ones.
Qh4::EmbellishmentThreadType ThreadKindOf(bool yarn, const YarnOrPearlObject& line)
{
    if (yarn)
        return Qh4::EmbellishmentThreadType::Yarn;
    return line.size == kSmallPearlSize ? Qh4::EmbellishmentThreadType::Beads2mm
                                        : Qh4::EmbellishmentThreadType::Beads4mm;
}

// A colour change is added together with the thread, since the stitch alone does not carry it.
// Other stitches are moved out, so the caller's vector is spent afterwards.
void AppendStitches(std::vector<Qh4::CEmbStitch>& stitches, const Qh4::CEmbThread& thread, Qh4::IEmbSubDesign& design)
{
    for (auto& s : stitches) {
        if (s.stitchType == Qh4::EmbStitchType::ColourChange)
            design.AddColourStitch(thread, s.pt);
        else
            design.AddStitch(std::move(s));
    }
}

// The lines of a record of the wanted kind; nothing for another kind, a record without
// lines or one whose line data does not decode.
template <class Record>
optional<std::vector<YarnOrPearlObject>> LinesOf(const libQh4::RecreationParameters* record)
{
    // The cast gives null for a null record as well as for one of the other kind.
    const auto* typed = dynamic_cast<const Record*>(record);
    if (!typed)
        return {};
    // A decoding failure becomes an empty result, which lets SetRecreationParameters refuse the
    // record before it touches the element.
    try {
        return typed->yarnPearl.GetObjects();
    } catch (const std::exception&) {
        return {};
    } catch (const libQh4::Qh4Exception&) {
        return {};
    }
}

} // namespace

// The state exists from the start; most methods use it without a null check.
CYarnPearlElementBase::CYarnPearlElementBase() : state(std::make_shared<const State>()) {}

bool CYarnPearlElementBase::IsYarn() const { return !delegate || delegate->IsYarnNotPearl(); }

const CYarnPearlElementBase::Lines& CYarnPearlElementBase::GetLines() const
{
    return state->lines ? *state->lines : NoLines();
}

// Each call installs a new copy, so a reference from an earlier call refers to a state the element
// no longer holds, and writes through it are lost. Take it again after calling anything that
// changes the element. The lines are shared with the old state, not copied.
CYarnPearlElementBase::State& CYarnPearlElementBase::MutatedState()
{
    auto copy = std::make_shared<State>(*state);
    state = copy;
    return *copy;
}

std::pair<std::shared_ptr<CYarnPearlElementBase::State>, std::shared_ptr<CYarnPearlElementBase::Lines>>
CYarnPearlElementBase::MutatedStateWithEditableObjects()
{
    // A missing line list becomes an empty one, so the returned lines are never null. The cached
    // finished design is carried over; a caller that changes the lines must reset it, as Merge
    // does.
    auto copy = std::make_shared<State>(*state);
    auto lines = copy->lines ? std::make_shared<Lines>(*copy->lines) : std::make_shared<Lines>();
    copy->lines = lines;
    state = copy;
    return {copy, lines};
}

std::unique_ptr<IBaseElement> CYarnPearlElementBase::Clone(bool deep) const
{
    if (!delegate)
        return nullptr;
    // The copy goes through the kind part so that the clone has the full class and its delegate
    // points to itself, not to this element. Giving it a new id then makes it a state of its own,
    // and this element keeps its id.
    auto clone = delegate->CloneInParent(deep);
    clone->MutatedState().uniqueId = GenerateUniqueID();
    return clone;
}

void CYarnPearlElementBase::SetSelected(bool value)
{
    // The second call copies the state made by the first, so both changes survive. The element
    // becomes enabled for either value.
    MutatedState().selected = value;
    MutatedState().enabled = true;
    ResetRotationPoint(false);
}

// ---- finished design -----------------------------------------------------------------

CYarnPearlElementBase::Lines CYarnPearlElementBase::LinesInDesignCoordinates() const
{
    // Works on a copy, so the stored lines stay local. Only positions change; sizes remain right
    // because the element transform is a rotation and a move without scaling.
    Lines lines = GetLines();
    const AffineTransform m = GetTransform();
    for (auto& line : lines)
        for (auto& p : line.points) {
            const CommonTypes::PointF q = m.Apply(CommonTypes::PointF{p.x, p.y});
            p.x = q.x;
            p.y = q.y;
        }
    return lines;
}

std::shared_ptr<Qh4::IEmbSubDesign> CYarnPearlElementBase::GetTemporaryFinishedDesignC(bool stopOnPearlProblem) const
{
    const Lines lines = LinesInDesignCoordinates();
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    const bool yarn = IsYarn();
    // The empty design returned here is the signal by which CreateFinishedElement turns to the
    // relaxed form.
    if (!yarn && stopOnPearlProblem && Qh4::RecreationParams::FindPearlLinesCollisions(lines))
        return design;
    for (const auto& line : lines) {
        const Qh4::CEmbThread thread =
            Qh4::MakeEmbellishmentThread(ThreadKindOf(yarn, line), line.red, line.green, line.blue);
        if (yarn) {
            auto stitches = Qh4::RecreationParams::YarnStitches(line);
            AppendStitches(stitches, thread, *design);
            continue;
        }
        auto result = Qh4::RecreationParams::PearlStitches(line, EPearlStitchesErrorCalculation::StopAtFirstError);
        if (result.success) {
            AppendStitches(result.stitches, thread, *design);
            continue;
        }
        if (stopOnPearlProblem)
            return design;
        // The marker replaces whatever the design it is drawn into holds, so it is drawn
        // apart and appended: the lines before it keep their stitches.
        Qh4::CEmbSubDesign marker;
        Qh4::RecreationParams::ReplaceEmbSubDesignStitchesFromPearlForFailCase(result, marker);
        Qh4::StitchAlgorithms::MergeDesign(*design, marker, false);
    }
    // The early returns above leave before this, so their designs carry neither group nor texts.
    design->SetGroupId(state->groupId);
    WriteTexts(*design, state->notes, state->settings);
    return design;
}

std::shared_ptr<Qh4::IEmbSubDesign> CYarnPearlElementBase::GetSourceDesign()
{
    // Built on first use and then kept until something resets or replaces it. Unlike the design
    // from CreateFinishedElement, this one gets no recreation record.
    if (!state->finishedDesign)
        MutatedState().finishedDesign = GetTemporaryFinishedDesign();
    return state->finishedDesign;
}

CreateFinishedElementWarnings CYarnPearlElementBase::CreateFinishedElement()
{
    CreateFinishedElementWarnings warnings;
    auto design = GetTemporaryFinishedDesignC(true);
    // No stitches means that the strict form failed or that there are no lines; both end with the
    // warning.
    if (design->GetStitchCount() == 0) {
        design = GetTemporaryFinishedDesignC(false);
        warnings.Add(ECreateFinishedElementWarning::LinesNotInNormalForm);
    }
    // Made from the same mapped lines as the stitches, so the two agree. It is null for an element
    // without lines.
    design->SetRecreationParams(GetRecreationParameters());
    MutatedState().finishedDesign = std::move(design);
    return warnings;
}

void CYarnPearlElementBase::CreateNotesForSaving()
{
    State& s = MutatedState();
    if (!s.finishedDesign)
        return;
    // Clones of this element may share the cached design, so the texts are written into a copy
    // that then takes its place.
    std::shared_ptr<Qh4::IEmbSubDesign> copy = s.finishedDesign->Clone();
    WriteTexts(*copy, s.notes, s.settings);
    s.finishedDesign = std::move(copy);
}

// ---- recreation record ----------------------------------------------------------------

std::shared_ptr<const libQh4::RecreationParameters> CYarnPearlElementBase::GetRecreationParameters() const
{
    if (GetLines().empty())
        return nullptr;
    // The placement is worked into the points: a point at 50 in an element moved by 100 is
    // recorded at 150. Loading it gives a local point at 150 with no move, so the placement is not
    // applied twice.
    const Lines lines = LinesInDesignCoordinates();
    if (IsYarn()) {
        auto record = std::make_shared<CEmbYarnParam>();
        record->yarnPearl.SetObjects(lines);
        return record;
    }
    auto record = std::make_shared<CEmbPearlParam>();
    record->yarnPearl.SetObjects(lines);
    return record;
}

bool CYarnPearlElementBase::SetRecreationParameters(std::shared_ptr<const libQh4::RecreationParameters> record)
{
    auto lines = IsYarn() ? LinesOf<CEmbYarnParam>(record.get()) : LinesOf<CEmbPearlParam>(record.get());
    if (!lines || lines->empty())
        return false;
    // A fresh state instead of a copy: rotation, move, texts, selection, cached design and id of
    // the old one are dropped. Refused records have returned above and leave the element as it
    // was.
    auto fresh = std::make_shared<State>();
    fresh->lines = std::make_shared<const Lines>(std::move(*lines));
    state = std::move(fresh);
    return true;
}

bool CYarnPearlElementBase::Merge(const CYarnPearlElementBase* other, bool mergeNotes)
{
    if (!other || other->GetLines().empty())
        return false;
    // Taken as a copy before this element's state is replaced.
    Lines appended = other->LinesInDesignCoordinates();
    auto [s, lines] = MutatedStateWithEditableObjects();
    lines->insert(lines->end(), std::make_move_iterator(appended.begin()), std::make_move_iterator(appended.end()));
    // The cached stitches no longer match the lines.
    s->finishedDesign.reset();
    if (mergeNotes) {
        // Only the texts of the merged designs are wanted, so they are merged alone.
        Qh4::CEmbSubDesign mine, theirs;
        WriteTexts(mine, s->notes, s->settings);
        WriteTexts(theirs, other->state->notes, other->state->settings);
        Qh4::StitchAlgorithms::MergeDesign(mine, theirs, true);
        // Only the notes are read back; the settings stay as they were. This call installs yet
        // another state, so writes through s after it would not reach the element.
        SetDesignNotes(EmbellishmentGeometry::ReadNotes(mine));
    }
    return true;
}

// ---- design information and menu ------------------------------------------------------

uint64_t CYarnPearlElementBase::GetStitchCount()
{
    uint64_t count = 0;
    const bool yarn = IsYarn();
    for (const auto& line : GetLines()) {
        if (yarn) {
            count += Qh4::RecreationParams::YarnStitches(line).size();
            continue;
        }
        // Stitches are generated afresh on each call and the cached design is not used. A pearl
        // line that cannot be placed adds nothing to the count.
        const auto result = Qh4::RecreationParams::PearlStitches(line, EPearlStitchesErrorCalculation::StopAtFirstError);
        if (result.success)
            count += result.stitches.size();
    }
    return count;
}

Qh4::CEmbThread CYarnPearlElementBase::GetColour(unsigned long index)
{
    const Lines& lines = GetLines();
    // Colours are numbered by line, one each even when two lines share a colour. An index past the
    // end gives a default thread.
    if (index >= lines.size())
        return Qh4::CEmbThread{};
    const auto& line = lines[index];
    return Qh4::MakeEmbellishmentThread(ThreadKindOf(IsYarn(), line), line.red, line.green, line.blue);
}

bool CYarnPearlElementBase::BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected)
{
    return EmbellishmentGeometry::BuildCombineOrPropertiesMenu(builder, severalSelected);
}

} // namespace QorSoftware::EmbroideryEditing
