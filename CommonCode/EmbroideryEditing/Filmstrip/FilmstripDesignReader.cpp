/*
 * Flattens the nested design list into numbered rows in a single walk, then completes the group
 * rows once their runs are fully known. Each leaf takes the next number and either joins the open
 * run, starts a new one or ends it, with at most one run open at a time. Closed runs keep the
 * groups needed for their drawing, and finished designs wait in a map under their number for the
 * second pass. The record's class decides a design row's kind, while the look table and the trace
 * text share no state with the walk.
 */
#include "EmbroideryEditing/Filmstrip/FilmstripDesignReader.h"

#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/ElementDrawing.h"
#include "EmbroideryEditing/DesignElements/ElementGeometry.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "Platform/Foundation/Log.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/RecreationParams/EmbLetteringParam.h"
#include "Qh4/Emb/RecreationParams/EmbMonogramParam.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/Emb/RecreationParams/EmbSuperDesignParam.h"
#include "Qh4/Emb/RecreationParams/EmbTransformationParam.h"
#include "Qh4/Emb/RecreationParams/EmbVodSubDesignParam.h"
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"

#include <algorithm>
#include <map>
#include <utility>

namespace QorSoftware::EmbroideryEditing {

namespace {

using Item = IFilmstripDesignReader::Item;
using Entry = std::shared_ptr<IBaseElement>;

// A group row under construction: the groups that hold its run, outermost first, in
// the order their designs come.
struct OpenRun {
    // A position rather than a pointer, because the row vector reallocates as it grows.
    size_t row = 0;
    std::string id;
    std::vector<Entry> groups;
};

class FilmstripDesignReader final : public IFilmstripDesignReader {
public:
    explicit FilmstripDesignReader(const CDesignElementList* list) : m_list(list) {}

    // The steps depend on each other: the walk fills the rows, closing hands over the last run,
    // and only then are the groups of every run complete enough to build drawings and selection
    // states.
    std::vector<Item> ReadSubdesignsAndGroups(IDrawContext& context) override
    {
        std::vector<Item> rows;
        if (!m_list)
            return rows;
        Walk walk{rows, context};
        std::vector<Entry> ancestors;
        walk.Visit(*m_list, ancestors);
        // A list that ends inside a group leaves its run open. Without this call that run would be
        // missing from `runs` and its row would have no drawing.
        walk.Close();
        for (OpenRun& run : walk.runs)
            rows[run.row].drawing = DrawingOfGroups(run.groups, context);
        FinishGroupRows(rows, walk.finished);
        return rows;
    }

private:
    // Lives for one read only and writes straight into the caller's rows through the reference.
    struct Walk {
        Walk(std::vector<Item>& rows, IDrawContext& context) : rows(rows), context(context) {}

        std::vector<Item>& rows;
        IDrawContext& context;
        // Counts designs, not rows, and is raised before use, so the first design is 1 and group
        // rows take no number of their own.
        std::int32_t index = 0;
        optional<OpenRun> open;
        std::vector<OpenRun> runs;
        // The finished designs under their design index, for the group rows.
        std::map<std::int32_t, std::shared_ptr<const Qh4::IEmbSubDesign>> finished;

        // Leaves in sewing order, as a walk with descent visits them, with the groups
        // above each one.
        void Visit(const CElementsContainer& container, std::vector<Entry>& ancestors)
        {
            container.EnumerateElements(false, CElementsContainer::ConstElementFn([&](const Entry& entry) {
                                            if (!entry)
                                                return true;
                                            if (const auto* sub = AsContainer(entry)) {
                                                // Push and pop must stay paired around the
                                                // recursion, so that Leaf sees exactly the
                                                // containers above its element, outermost first.
                                                ancestors.push_back(entry);
                                                Visit(*sub, ancestors);
                                                ancestors.pop_back();
                                            } else {
                                                Leaf(entry, ancestors);
                                            }
                                            return true;
                                        }));
        }

        // Runs follow neighbouring ids, not the nesting. Ids A, A, none, A give a group row for 1
        // to 2, designs 1 and 2, design 3 alone, then a second group row for 4 to 4 and design 4.
        void Leaf(const Entry& element, const std::vector<Entry>& ancestors)
        {
            ++index;
            const std::string id = element->GroupID();
            if (id.empty()) {
                Close();
            } else {
                if (!open || open->id != id)
                    Open(id);
                // Extends the run design by design, so the group row's range is right whenever the
                // run happens to end.
                rows[open->row].lastIndex = index;
                // The run's own group: the outermost one above the design that carries
                // its id. Counting group rows against the groups of the whole list
                // would hand later rows another group's picture when a group is split
                // into two runs or holds a group of its own.
                const auto own = std::find_if(ancestors.begin(), ancestors.end(),
                                              [&id](const Entry& g) { return g->GroupID() == id; });
                // Each design of a run usually finds the same group again, so it is added only
                // once. If no container above carries the id, the list stays empty and the group
                // row gets no drawing.
                if (own != ancestors.end() &&
                    std::find(open->groups.begin(), open->groups.end(), *own) == open->groups.end())
                    open->groups.push_back(*own);
            }
            // Comes after Open, which puts the group row in front of its first design.
            AddDesign(element, id);
        }

        // Closes the previous run first, since two groups can follow each other with no ungrouped
        // design between them.
        void Open(const std::string& id)
        {
            Close();
            Item group;
            group.type = kFilmstripGroupItem;
            group.groupId = id;
            group.index = index;
            group.lastIndex = index;
            // The size is taken before the push, so it is the position the group row is about to
            // get.
            open = OpenRun{rows.size(), id, {}};
            rows.push_back(std::move(group));
        }

        void Close()
        {
            if (open)
                runs.push_back(std::move(*open));
            // Moving from the contents leaves the optional engaged, so without the reset the next
            // design could join an emptied run.
            open.reset();
        }

        // Adds the row for the design just counted by Leaf, relying on `index` already being
        // raised.
        void AddDesign(const Entry& element, const std::string& id)
        {
            Item row;
            row.type = kFilmstripEmbroideryItem;
            if (!id.empty())
                row.groupId = id;
            row.index = index;
            row.selected = element->IsSelected(AnySelected);
            // An element that is not a design still gets a row, as plain embroidery without a
            // drawing. It adds nothing to `finished`, so a run containing it does not count as
            // selected.
            if (auto* design = dynamic_cast<IDesignElement*>(element.get())) {
                const auto record = design->GetRecreationParameters();
                row.type = DetectEmbroiderySubdesignType(record.get(), design->GetSpecialEmbroiderySubDesignType())
                               .value_or(kFilmstripEmbroideryItem);
                if (std::shared_ptr<const Qh4::IEmbSubDesign> sub = design->GetTemporaryFinishedDesign()) {
                    // The row takes a copy of the pointer before the map takes it by move; the
                    // other order would put a null pointer in the row.
                    row.subDesigns.push_back(sub);
                    finished[index] = std::move(sub);
                }
                row.drawing = design->MakeDrawDesignFn(context);
            }
            rows.push_back(std::move(row));
        }
    };

    // One group's drawing, or the groups' drawings in turn when the run spans several
    // groups of its id; empty when no group holds it.
    static BaseElementDrawFunction DrawingOfGroups(const std::vector<Entry>& groups, IDrawContext& context)
    {
        if (groups.empty())
            return {};
        if (groups.size() == 1)
            return groups.front()->MakeDrawDesignFn(context);
        std::vector<BaseElementDrawFunction> steps;
        CommonTypes::RectI covered{};
        bool any = false;
        for (const Entry& group : groups) {
            steps.push_back(group->MakeDrawDesignFn(context));
            // A group without a draw function stays among the steps but must not stretch the
            // rectangle, and the first drawable one sets it, so the zero rectangle is not merged
            // in.
            if (!steps.back().draw)
                continue;
            covered = any ? ElementGeometry::Merged(covered, steps.back().rectangle) : steps.back().rectangle;
            any = true;
        }
        return MakeSequenceDrawFn(std::move(steps), covered);
    }

    // A run counts as selected when each of its designs is selected and has a
    // finished design.
    static void FinishGroupRows(std::vector<Item>& rows,
                                const std::map<std::int32_t, std::shared_ptr<const Qh4::IEmbSubDesign>>& finished)
    {
        // Group rows are left out because they share the number of their first design and would
        // overwrite its state.
        std::map<std::int32_t, bool> selectedAt;
        for (const Item& row : rows)
            if (!row.IsGroup())
                selectedAt[row.index] = row.selected;
        for (Item& row : rows) {
            if (!row.IsGroup() || !row.lastIndex)
                continue;
            std::int32_t count = 0;
            // The map is ordered by number, so this visits just the run's finished designs, in
            // sewing order. For a run of 4 to 6 it starts at the first key not below 4 and stops
            // after 6.
            for (auto it = finished.lower_bound(row.index); it != finished.end() && it->first <= *row.lastIndex; ++it) {
                row.subDesigns.push_back(it->second);
                if (selectedAt[it->first])
                    ++count;
            }
            // Compares with the length of the range, not with the number of finished designs. A
            // run of 4 to 6 needs 3, so if design 5 has no finished design the count reaches at
            // most 2 and the row is unselected.
            row.selected = count == *row.lastIndex - row.index + 1;
        }
    }

    const CDesignElementList* m_list;
};

} // namespace

std::unique_ptr<IFilmstripDesignReader> MakeFilmstripDesignReader(const CDesignElementList* list)
{
    return std::make_unique<FilmstripDesignReader>(list);
}

// The tests run from first to last and the first match wins, so a class derived from another
// tested class has to come before it.
optional<FilmstripItemType> DetectEmbroiderySubdesignType(const libQh4::RecreationParameters* record,
                                                          optional<Qh4::EmbSubDesignType> special)
{
    using namespace Qh4::RecreationParams;
    // Placed ahead of the null check so that alignment stitches are recognised even without a
    // record, and take precedence over whatever a record says.
    if (special && (*special == Qh4::EmbSubDesignType::AlignmentFirst || *special == Qh4::EmbSubDesignType::AlignmentLast))
        return kFilmstripAlignmentStitchesItem;
    if (!record)
        return {};
    if (dynamic_cast<const CEmbBeadParam*>(record))
        return kFilmstripDecorationItem;
    // Before lettering: a monogram is lettering of a kind.
    if (dynamic_cast<const CEmbMonogramParam*>(record))
        return kFilmstripMonogramItem;
    if (dynamic_cast<const CEmbLetteringParam*>(record))
        return kFilmstripLetteringItem;
    // Types 1 and 2 have kinds of their own; any other number is a general super design.
    if (const auto* super = dynamic_cast<const CEmbSuperDesignParam*>(record))
        return super->Type == 1 ? kFilmstripFrameItem : super->Type == 2 ? kFilmstripFlourishItem
                                                                         : kFilmstripSuperDesignItem;
    if (dynamic_cast<const CEmbVodSubDesignParam*>(record))
        return kFilmstripDesignObjectItem;
    if (dynamic_cast<const CEmbRibbonParam*>(record))
        return kFilmstripRibbonItem;
    if (const auto* transformation = dynamic_cast<const CEmbTransformationParam*>(record))
        return transformation->IsResize ? kFilmstripEmbroideryWithResizeItem : kFilmstripEmbroideryItem;
    if (dynamic_cast<const CEmbYarnParam*>(record))
        return kFilmstripYarnItem;
    if (dynamic_cast<const CEmbPearlParam*>(record))
        return kFilmstripStringOfBeadsItem;
    // The caller decides what an unknown record means; the reader's AddDesign falls back to plain
    // embroidery.
    return {};
}

FilmstripItemLook FilmstripItemLookOf(FilmstripItemType type)
{
    struct Row {
        FilmstripItemType type;
        const char* icon;
        const char* tooltip;
    };
    // Looked up by the type field, so the order of the rows is free. A kind added without a row
    // here gets an empty icon name and tooltip.
    static const Row kLooks[] = {
        {kFilmstripGroupItem, "PanelFilmstripTypeGroupTemplate", "Group"},
        {kFilmstripEmbroideryItem, "PanelFilmstripTypeEmbroideryTemplate", "Embroidery"},
        {kFilmstripEmbroideryWithResizeItem, "PanelFilmstripTypeEmbroideryWithResizeTemplate", "Embroidery with Resize"},
        {kFilmstripLetteringItem, "PanelFilmstripTypeLetteringTemplate", "Lettering"},
        {kFilmstripMonogramItem, "PanelFilmstripTypeMonogramTemplate", "Monogram"},
        {kFilmstripSuperDesignItem, "PanelFilmstripTypeSuperDesignTemplate", "SuperDesign"},
        {kFilmstripDesignObjectItem, "PanelFilmstripTypeDesignObjectTemplate", "Design Object"},
        {kFilmstripCrossStitchItem, "PanelFilmstripTypeCrossStitchTemplate", "Cross Stitch"},
        {kFilmstripFrameItem, "PanelFilmstripTypeFrameTemplate", "Frame"},
        {kFilmstripFlourishItem, "PanelFilmstripTypeFlourishTemplate", "Flourish"},
        {kFilmstripDecorationItem, "PanelFilmstripTypeDecorationTemplate", "Decoration"},
        {kFilmstripAlignmentStitchesItem, "PanelFilmstripTypeAlignmentStitchesTemplate", "Alignment Stitches"},
        {kFilmstripRibbonItem, "PanelFilmstripTypeRibbonTemplate", "Ribbon"},
        {kFilmstripLibraryItem, "PanelFilmstripTypeLibraryTemplate", "Library"},
        {kFilmstripLibraryWithResizeItem, "PanelFilmstripTypeLibraryWithResizeTemplate", "Library with Resize"},
        {kFilmstripLibraryRibbonItem, "PanelFilmstripTypeLibraryRibbonTemplate", "Library Ribbon"},
        {kFilmstripYarnItem, "PanelFilmstripTypeYarnTemplate", "Yarn"},
        {kFilmstripLibraryYarnItem, "PanelFilmstripTypeLibraryYarnTemplate", "Library Yarn"},
        {kFilmstripStringOfBeadsItem, "PanelFilmstripTypeStringBeadsTemplate", "String of Beads"},
        {kFilmstripLibraryStringOfBeadsItem, "PanelFilmstripTypeLibraryStringBeadsTemplate", "Library String of Beads"},
    };
    for (const Row& row : kLooks)
        if (row.type == type)
            return {row.icon, row.tooltip};
    return {};
}

// A selected group row for designs 4 to 6 with id "abcd" reads "ix {4,6}; gid abc; sel=1; grp=1"
// after a tab. A design row has a single number in the braces, and a row without a group leaves
// out the gid part.
std::string FilmstripItemsTraceText(const std::vector<IFilmstripDesignReader::Item>& rows, const std::string& title)
{
    std::string text = "Filmstrip items";
    if (!title.empty())
        text += " (" + title + ")";
    text += ":\n";
    for (const Item& row : rows) {
        text += "\tix {" + std::to_string(row.index);
        if (row.lastIndex)
            text += "," + std::to_string(*row.lastIndex);
        text += "}; ";
        // Three characters keep the lines short, and substr from 0 accepts shorter ids, but ids
        // with the same beginning look alike in the trace.
        if (row.groupId)
            text += "gid " + row.groupId->substr(0, 3) + "; ";
        text += std::string("sel=") + (row.selected ? "1" : "0") + "; ";
        text += std::string("grp=") + (row.IsGroup() ? "1" : "0") + "\n";
    }
    return text;
}

void TraceFilmstripItems(const std::vector<IFilmstripDesignReader::Item>& rows, const std::string& title)
{
    // The text goes in as an argument, not as the format, so a percent sign in a title or group id
    // is printed as it is.
    QorPlatform::Foundation::Log("%s", FilmstripItemsTraceText(rows, title).c_str());
}

} // namespace QorSoftware::EmbroideryEditing
