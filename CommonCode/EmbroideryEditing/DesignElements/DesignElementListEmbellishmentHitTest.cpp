// Which embellishment line lies under a click, and the selection of single lines
// across every embellishment kind of the list.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/EmbellishmentHitTest.h"
#include "EmbroideryEditing/DesignElements/EmbellishmentLineSelection.h"

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointI;

namespace {

using Entry = std::shared_ptr<IBaseElement>;

// An index outside the lines, -1 included, reads as not selected. The sign is tested before the
// cast, since a negative int would become a huge size_t.
bool YarnLineSelected(const CYarnPearlElementBase& element, int line)
{
    const auto& lines = element.GetLines();
    return line >= 0 && size_t(line) < lines.size() && lines[size_t(line)].selected;
}

bool RibbonLineSelected(const CRibbonElement& element, int line)
{
    const auto& lines = element.Ribbons().ribbons;
    // A lineFlag other than zero counts as selected; SetLine writes 1 or 0.
    return line >= 0 && size_t(line) < lines.size() && lines[size_t(line)].lineFlag != 0;
}

// An empty result means another kind of element, no line under the point, or an unselected line
// when selectedOnly is set. Otherwise the hit carries the line, the handle and the line's
// selection state. A handle of -1 means that the line was hit but none of its handles. The ribbon
// and yarn or pearl testers follow the same pattern.
optional<EmbellishmentHitIndex> TestBeads(const Entry& e, const EmbellishmentHitTest& test)
{
    auto* beads = dynamic_cast<CBeads*>(e.get());
    if (!beads)
        return {};
    int line = -1, handle = -1;
    PrepareBeadLines(*beads);
    const auto hit = beads->BeadsLineHitTest(test.point, line, handle, test.zoom);
    if (!hit)
        return {};
    const bool selected = hit->IsSelected();
    if (test.selectedOnly && !selected)
        return {};
    return EmbellishmentHitIndex{line, handle, selected};
}

optional<EmbellishmentHitIndex> TestRibbons(const Entry& e, const EmbellishmentHitTest& test)
{
    auto* ribbon = dynamic_cast<CRibbonElement*>(e.get());
    if (!ribbon)
        return {};
    int line = -1, handle = -1;
    if (!ribbon->RibbonsLineHitTest(test.point, line, handle, test.zoom))
        return {};
    const bool selected = RibbonLineSelected(*ribbon, line);
    if (test.selectedOnly && !selected)
        return {};
    return EmbellishmentHitIndex{line, handle, selected};
}

optional<EmbellishmentHitIndex> TestYarnPearl(const Entry& e, const EmbellishmentHitTest& test, bool yarn)
{
    // Yarns and pearls share this tester; an element of the other kind gives null here and so no
    // hit.
    const auto* element = YarnPearlOfKind(e, yarn);
    if (!element)
        return {};
    int line = -1, handle = -1;
    if (!element->LineHitTest(test.point, line, handle, test.zoom))
        return {};
    const bool selected = YarnLineSelected(*element, line);
    if (test.selectedOnly && !selected)
        return {};
    return EmbellishmentHitIndex{line, handle, selected};
}

// Sets every line but the one at index kept. Counting starts at 0, so the default of -1 matches no
// line and all of them are set.
void SetBeadLinesSelected(CBeads& beads, bool value, int kept = -1)
{
    int i = 0;
    beads.EnumerateBeadLines([&](const CBeads::LinePtr& line) {
        // The counter moves on for the kept line too, otherwise the indices of the lines after it
        // would be off by one.
        if (i++ != kept)
            line->SetSelected(value);
    });
}

// The deselect step of single-line selection: every line of the element but kept.
void DeselectLines(const Entry& e, int kept)
{
    if (auto* ribbon = dynamic_cast<CRibbonElement*>(e.get()))
        SetRibbonLinesSelected(*ribbon, false, kept, true);
    else if (auto* beads = dynamic_cast<CBeads*>(e.get()))
        SetBeadLinesSelected(*beads, false, kept);
    else if (auto* yarn = dynamic_cast<CYarnPearlElementBase*>(e.get()))
        SetYarnPearlLinesToSelected(*yarn, false, kept, true);
}

// The set step: selected, or inverted with multiple.
void SetLine(const Entry& e, int line, bool multiple)
{
    // With multiple a selected line becomes unselected and the reverse; without it the result is
    // true whatever the old state was. For a ribbon flag of 1 and multiple, next(true) gives false
    // and 0 is stored.
    const auto next = [multiple](bool old) { return multiple ? !old : true; };
    if (auto* ribbon = dynamic_cast<CRibbonElement*>(e.get())) {
        auto record = ribbon->MutateRibbonData();
        if (line >= 0 && size_t(line) < record->ribbons.size()) {
            auto& flag = record->ribbons[size_t(line)].lineFlag;
            flag = next(flag != 0) ? 1 : 0;
        }
    } else if (auto* beads = dynamic_cast<CBeads*>(e.get())) {
        int i = 0;
        // Bead lines are reached by counting, so an index out of range changes nothing, just as
        // the bounds tests do for the other kinds.
        beads->EnumerateBeadLines([&](const CBeads::LinePtr& l) {
            if (i++ == line)
                l->SetSelected(next(l->IsSelected()));
        });
    } else if (auto* yarn = dynamic_cast<CYarnPearlElementBase*>(e.get())) {
        auto edit = yarn->MutatedStateWithEditableObjects();
        if (line >= 0 && size_t(line) < edit.second->size()) {
            auto& selected = (*edit.second)[size_t(line)].selected;
            selected = next(selected);
        }
    }
}

} // namespace

// Walks the leaves from last to first, up to twice. The first pass accepts only a handle of a
// selected line, the second accepts whatever hit comes first. A selected line's handle therefore
// wins over a line of a later element covering it. If the last leaf reports an unselected line and
// an earlier one reports handle 2 of a selected line, the first pass skips the former and takes
// the latter.
bool EmbellishmentHitTest::HitTest(EmbellishmentHitTestInput& input, EmbellishmentHitTestOutput& output) const
{
    if (!UsableHitTestZoom(zoom))
        return false;
    struct Kind {
        EmbellishmentTester* tester;
        EmbellishmentReceiver* receiver;
    };
    // Testers are tried in this order for each element. The pointers refer to the caller's
    // function objects, so an empty tester switches its kind off.
    const Kind kinds[] = {{&input.yarns, &output.yarns},
                          {&input.pearls, &output.pearls},
                          {&input.beads, &output.beads},
                          {&input.ribbons, &output.ribbons}};
    bool found = false;
    for (const bool handlesOfSelectedLines : {true, false}) {
        list.EnumerateLeafNodesReverse([&](Entry e) {
            for (const Kind& kind : kinds) {
                if (!*kind.tester)
                    continue;
                const auto hit = (*kind.tester)(e, *this);
                if (!hit)
                    continue;
                // The first tester with a hit speaks for the element.
                if (handlesOfSelectedLines && !(hit->lineSelected && hit->pointIndex >= 0))
                    return true;
                // A missing receiver does not undo the hit: the search still ends and the result
                // is still true.
                if (*kind.receiver)
                    (*kind.receiver)(e, *hit);
                found = true;
                return false;
            }
            return true;
        });
        if (found)
            break;
    }
    return found;
}

// Supplies one tester and one receiver for each kind and lets the hit test pick. The search ends
// at the first accepted hit, so at most one slot of the result is filled: 0 beads, 1 ribbon, 2
// yarn, 3 pearls. The index arguments are written by the receivers alone, so after a miss they
// keep the caller's values.
EmbellishmentLineHit CDesignElementList::EmbellishmentLineHitTest(bool selectedOnly, PointI point, int& lineIndex,
                                                                  int& pointIndex, float zoom)
{
    EmbellishmentLineHit result;
    const EmbellishmentHitTest test{*this, selectedOnly, point, zoom};
    EmbellishmentHitTestInput input;
    input.beads = TestBeads;
    input.ribbons = TestRibbons;
    input.yarns = [](const Entry& e, const EmbellishmentHitTest& t) { return TestYarnPearl(e, t, true); };
    input.pearls = [](const Entry& e, const EmbellishmentHitTest& t) { return TestYarnPearl(e, t, false); };

    const auto write = [&](const EmbellishmentHitIndex& hit) {
        lineIndex = hit.lineIndex;
        pointIndex = hit.pointIndex;
    };
    EmbellishmentHitTestOutput output;
    output.beads = [&](const Entry& e, const EmbellishmentHitIndex& hit) {
        write(hit);
        auto beads = std::dynamic_pointer_cast<CBeads>(e);
        std::shared_ptr<CBeadsLine> line;
        int i = 0;
        // The hit carries only an index, so the line object is found again by counting in
        // enumeration order.
        beads->EnumerateBeadLines([&](const CBeads::LinePtr& l) {
            if (i++ == hit.lineIndex)
                line = l;
        });
        std::get<0>(result).emplace(std::move(line), std::move(beads));
    };
    output.ribbons = [&](const Entry& e, const EmbellishmentHitIndex& hit) {
        auto ribbon = std::dynamic_pointer_cast<CRibbonElement>(e);
        // The proxy is made before the element is moved into the result, because the pointer is
        // empty after the move.
        auto proxy = ribbon->MakeLineProxy(uint32_t(hit.lineIndex));
        std::get<1>(result).emplace(std::move(proxy), std::move(ribbon));
        write(hit);
    };
    output.yarns = [&](const Entry& e, const EmbellishmentHitIndex& hit) {
        write(hit);
        std::get<2>(result).emplace(e, YarnLineSelected(*YarnPearlOfKind(e, true), hit.lineIndex));
    };
    output.pearls = [&](const Entry& e, const EmbellishmentHitIndex& hit) {
        write(hit);
        std::get<3>(result).emplace(e, YarnLineSelected(*YarnPearlOfKind(e, false), hit.lineIndex));
    };
    test.HitTest(input, output);
    return result;
}

// Clears the line selection in elements of every kind but the given one, so that lines of one kind
// at most stay selected.
void CDesignElementList::UnselectedAllEmbellishmentLinesExcept(EEmbellishmentTypes kind)
{
    EnumerateElements(true, ElementFn([kind](Entry& e) {
        if (auto* ribbon = dynamic_cast<CRibbonElement*>(e.get())) {
            if (kind != EEmbellishmentTypes::Ribbon)
                SetRibbonLinesSelected(*ribbon, false);
        } else if (auto* beads = dynamic_cast<CBeads*>(e.get())) {
            if (kind != EEmbellishmentTypes::Beads)
                beads->SetAllBeadsSelected(false);
        } else if (auto* yarn = dynamic_cast<CYarnPearlElementBase*>(e.get())) {
            // Yarns and pearls have a common base class, so the cast alone cannot tell which of
            // the two kinds this is.
            const EEmbellishmentTypes own = yarn->IsYarn() ? EEmbellishmentTypes::Yarn : EEmbellishmentTypes::Pearls;
            if (own != kind)
                SetYarnPearlLinesToSelected(*yarn, false);
        }
        return true;
    }));
}

void CDesignElementList::SelectLineInEmbellishment(IBaseElement* element, int lineIndex, bool multiple)
{
    EnumerateLeafNodes([&](Entry e) {
        if (e.get() != element) {
            if (!multiple)
                DeselectLines(e, -1);
            return true;
        }
        if (!multiple)
            DeselectLines(e, lineIndex);
        SetLine(e, lineIndex, multiple);
        return true;
    });
}

} // namespace QorSoftware::EmbroideryEditing
