/*
 * Runs a batch export as a numbered phase machine: NextPhase either asks the delegate a question
 * or does the next piece of work, and the answer's continuation sets the following phase and fires
 * the delegate. Items flow through three lists: the full input, those that fit the hoop, and those
 * that got a distinct path. Phases that wait for an answer ignore further NextPhase calls. The
 * continuations hold the exporter by pointer and the delegate by reference, so both must outlive
 * any pending question.
 */
#include "EmbroideryEditing/NameChanger/NameChangerExport.h"

#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"
#include "Fundamentals/BoostPath.h"
#include "Fundamentals/TextEncodings.h"
#include "StitchFormatsExport/ExportDesigns.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace QorSoftware::EmbroideryEditing {

bool CaseInsensitivePathLess(const std::string& a, const std::string& b)
{
    // Both strings are folded as whole Unicode text, so "É.dst" and "é.dst" compare equal. The
    // result is a strict order, false for equal paths, as std::set and the sort in BuildPaths
    // require.
    const icu::UnicodeString ua = icu::UnicodeString::fromUTF8(a);
    const icu::UnicodeString ub = icu::UnicodeString::fromUTF8(b);
    return ua.caseCompare(ub, U_FOLD_CASE_DEFAULT) < 0;
}

namespace {

using Delegate = NameChangerExportDelegate;

// Characters that may not stand in a file name here, and NUL, which would cut the path short.
bool IsRemovedCharacter(char c)
{
    // Testing single bytes is enough for UTF-8: the bytes of a multi-byte character are all 0x80
    // or above and can't match these ASCII cases.
    switch (c) {
    case '/': case '\\': case ':': case '*': case '"': case '<': case '>': case '|': case '\t': case '\0':
        return true;
    default:
        return false;
    }
}

std::string WithoutRemovedCharacters(const std::string& name)
{
    std::string kept;
    for (const char c : name)
        if (!IsRemovedCharacter(c))
            kept.push_back(c);
    return kept;
}

// Runs of spaces made one, then leading and trailing spaces removed.
std::string CollapseSpaces(const std::string& text)
{
    // A space is dropped while the output is still empty or already ends in one, so "  a  b "
    // becomes "a b ", and the loop below removes the last space.
    std::string out;
    for (const char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out.push_back(c);
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The last dot and what follows it, so "a.b.dst" gives ".dst". A name whose only dot comes first,
// such as ".dst", has no extension, and ".." needs its own test because its last dot is at index
// 1.
std::string Extension(const std::string& fileName)
{
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot == 0 || fileName == "..")
        return {};
    return fileName.substr(dot);
}

class Exporter final : public INameChangerExport {
public:
    struct Item {
        std::shared_ptr<CDesignElementList> design;
        std::string path;
        std::string name;
    };

    explicit Exporter(std::vector<NameChangerExportItem> items)
    {
        // Paths stay empty here; they depend on the save name, which is not known until the user
        // has answered.
        for (auto& item : items)
            m_allItems.push_back({std::move(item.design), {}, std::move(item.name)});
    }

    // Each asking case moves to its waiting phase before it calls the delegate. The delegate may
    // answer at once, inside the call, and a phase set afterwards would overwrite the one chosen
    // by the answer.
    void NextPhase(Delegate& delegate) override
    {
        switch (m_phase) {
        case 1:
            m_phase = 2;
            delegate.showExportOptions([this, &delegate](optional<Export::Settings> settings) {
                if (settings) {
                    m_settings = *settings;
                    m_phase = 3;
                } else {
                    // No settings means the user cancelled, which ends the export just as success
                    // does: phase 0.
                    m_phase = 0;
                }
                delegate.FireNextPhaseIfApplicable();
            });
            break;
        case 3:
            m_phase = 4;
            delegate.showSaveAs([this, &delegate](optional<std::string> path) {
                if (path) {
                    m_savePath = *path;
                    m_phase = 5;
                } else {
                    m_phase = 0;
                }
                delegate.FireNextPhaseIfApplicable();
            });
            break;
        case 5:
            CheckHoop(delegate);
            break;
        case 7:
            CheckOverwrite(delegate);
            break;
        case 10:
            ProcessFiles(delegate);
            break;
        // Waiting phases and the finished phase land here, so a repeated call neither asks a
        // question twice nor restarts the export.
        default:
            break;
        }
    }

    // Empty until CheckOverwrite has built the paths. Afterwards the order is that of the paths,
    // not of the input lines.
    std::vector<std::string> GetPathsForItems() const override
    {
        std::vector<std::string> paths;
        for (const Item& item : m_finalItems)
            paths.push_back(item.path);
        return paths;
    }

    // True after a cancel, after a closed save error and after success alike; the phase does not
    // tell them apart.
    bool IsFinished() const override { return m_phase == 0; }

    std::string GetNextPhaseAsString() const override
    {
        // Indexed by m_phase, so the order of the strings must follow the phase numbers used in
        // NextPhase and the continuations.
        static const char* const kNames[] = {"finished",
                                             "showExportOptions",
                                             "showExportOptions_awaiting",
                                             "showSaveAs",
                                             "showSaveAs_awaiting",
                                             "checkAndMaybeShowDesignsOutsideOfHoop",
                                             "showDesignsOutsideOfHoop_awaiting",
                                             "checkOverwrite",
                                             "showOverwrite_awaiting",
                                             "showSaveError_awaiting",
                                             "processFiles"};
        return m_phase >= 0 && m_phase <= 10 ? kNames[m_phase] : "";
    }

private:
    // An item without designs counts as outside. Otherwise each leaf's stitch rectangle must lie
    // within the hoop, edges included; the first leaf that does not, or that is no design element,
    // stops the enumeration.
    static bool IsInside(const Item& item, const CommonTypes::RectI& hoop)
    {
        if (!item.design || item.design->DesignCount() == 0)
            return false;
        bool inside = true;
        item.design->EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> leaf) {
            auto* design = dynamic_cast<IDesignElement*>(leaf.get());
            if (design == nullptr) {
                inside = false;
                return false;
            }
            const CommonTypes::RectI r = design->GetDisplayStitchesRectangle();
            inside = r.left >= hoop.left && r.right <= hoop.right && r.top >= hoop.top && r.bottom <= hoop.bottom;
            return inside;
        });
        return inside;
    }

    void CheckHoop(Delegate& delegate)
    {
        // Starts again from the full list, because a refused overwrite leads back to the save
        // dialog and through this check a second time.
        m_itemsToExport = m_allItems;
        const CommonTypes::SizeI size = delegate.hoopSize();
        // The hoop is centred on the origin. Taking the right side as width minus half keeps odd
        // sizes whole: a width of 101 gives -50 to 51, not -50 to 50.
        const CommonTypes::RectI hoop{-(size.width / 2), -(size.height / 2), size.width - size.width / 2,
                                      size.height - size.height / 2};
        // The partition must be stable, since BuildPaths hands out counters in line order.
        const auto outside = std::stable_partition(m_itemsToExport.begin(), m_itemsToExport.end(),
                                                   [&](const Item& item) { return IsInside(item, hoop); });
        const bool removed = outside != m_itemsToExport.end();
        m_itemsToExport.erase(outside, m_itemsToExport.end());
        if (!removed) {
            m_phase = 7;
            delegate.FireNextPhaseIfApplicable();
            return;
        }
        m_phase = 6;
        delegate.showOutOfHoopWarning([this, &delegate](Delegate::EOkCancel answer) {
            // An answer that is neither value is ignored and the machine keeps waiting. OK goes on
            // with the items that fit, even if none are left.
            if (answer != Delegate::eOk && answer != Delegate::eCancel)
                return;
            m_phase = answer == Delegate::eOk ? 7 : 0;
            delegate.FireNextPhaseIfApplicable();
        });
    }

    // Paths in line order; a name whose path another name already took (after the removed
    // characters or under the caller's order) gets a counter, so that no name is lost.
    void BuildPaths(const Delegate& delegate)
    {
        // With the save name "Team.dst", the names "A/B", "AB" and "" give "Team AB.dst", "Team AB
        // (2).dst" and "Team.dst".
        const BoostPath save = BoostPath::FromUtf8(m_savePath);
        const std::string folder = std::filesystem::path(save.ToNativeUtf8()).parent_path().string();
        const std::string fileName = save.filename().ToNativeUtf8();
        const std::string extension = Extension(fileName);
        const std::string base = save.filename().stem_all().ToNativeUtf8();
        // The same order decides which paths are taken, how they are sorted and which are
        // duplicates. Without a caller's order, paths compare byte by byte.
        auto less = [&delegate](const std::string& a, const std::string& b) {
            return delegate.pathLess ? delegate.pathLess(a, b) : a < b;
        };
        std::set<std::string, decltype(less)> taken(less);
        for (Item& item : m_finalItems) {
            std::string stem = CollapseSpaces(base + " " + WithoutRemovedCharacters(item.name));
            // A bare "." or ".." would name the folder itself or its parent.
            const std::string whole = stem + extension;
            if (whole.empty() || whole == "." || whole == "..")
                stem += "_";
            auto pathOf = [&](const std::string& s) {
                return (BoostPath::FromUtf8(folder) / BoostPath::FromUtf8(s + extension)).ToNativeUtf8();
            };
            // Counters run from 2 to the item count plus one. That suffices for an ordinary order,
            // as at most count minus one paths can be taken before this item.
            std::string path = pathOf(stem);
            // Bounded, for an order that calls too many paths the same.
            for (size_t counter = 2; taken.count(path) != 0 && counter <= m_finalItems.size() + 1; ++counter)
                path = pathOf(stem + " (" + std::to_string(counter) + ")");
            taken.insert(path);
            item.path = path;
        }
        // Sorting brings equal paths together, which std::unique needs, and its stability keeps
        // the earliest line in front of each group.
        std::stable_sort(m_finalItems.begin(), m_finalItems.end(),
                         [&](const Item& a, const Item& b) { return less(a.path, b.path); });
        // Of paths the order still calls the same, only the first in line is written.
        const auto last = std::unique(m_finalItems.begin(), m_finalItems.end(), [&](const Item& a, const Item& b) {
            return !less(a.path, b.path) && !less(b.path, a.path);
        });
        m_finalItems.erase(last, m_finalItems.end());
    }

    void CheckOverwrite(Delegate& delegate)
    {
        // The list is copied afresh so that names are built from the items of the current round.
        // The disk is checked before anything is written, and one existing file is enough to ask.
        m_finalItems = m_itemsToExport;
        BuildPaths(delegate);
        bool exists = false;
        for (const Item& item : m_finalItems) {
            std::error_code error;
            // The link itself is examined, not its target, so a symbolic link that points nowhere
            // still counts as an existing file.
            const auto status = std::filesystem::symlink_status(item.path, error);
            // A path that cannot be checked (a name too long, a folder that cannot be read) is
            // not reported as existing: writing it fails and the save error says so.
            if (!error && std::filesystem::exists(status)) {
                exists = true;
                break;
            }
        }
        if (!exists) {
            ProcessFiles(delegate);
            return;
        }
        m_phase = 8;
        delegate.showOverwriteWarning([this, &delegate](Delegate::EOkCancel answer) {
            if (answer != Delegate::eOk && answer != Delegate::eCancel)
                return;
            // Refusing to overwrite returns to the save dialog with the chosen export settings
            // kept, whereas refusing the hoop warning ends the export.
            m_phase = answer == Delegate::eOk ? 10 : 3;
            delegate.FireNextPhaseIfApplicable();
        });
    }

    // Writes the files in path order and stops at the first failure: files already written stay,
    // later ones are not tried. The export finishes once the error's continuation is called.
    void ProcessFiles(Delegate& delegate)
    {
        for (const Item& item : m_finalItems) {
            Delegate::SaveError error{{}, item.path, BoostPath::FromUtf8(item.path).filename().ToNativeUtf8()};
            const int status = WriteItem(item);
            if (status != 0) {
                error.status = status;
                m_phase = 9;
                delegate.showSaveError(error, [this, &delegate] {
                    m_phase = 0;
                    delegate.FireNextPhaseIfApplicable();
                });
                return;
            }
        }
        m_phase = 0;
        delegate.FireNextPhaseIfApplicable();
    }

    int WriteItem(const Item& item) const
    {
        if (!item.design)
            return StitchFormats::ExportNothingToExport;
        // Everything below changes the elements, so it works on a clone and leaves the item's own
        // design as it was.
        std::unique_ptr<CDesignElementList> copy = item.design->CloneDesigns(true, false);
        if (!copy)
            return StitchFormats::ExportFailed;
        copy->CovertToDesigns(false);
        StitchFormats::SubDesignList designs;
        // Returning true keeps the enumeration going, so elements that are no design elements are
        // skipped without failing the file. Finishing and notes come before the source design is
        // collected for writing.
        copy->EnumerateElements(true, CElementsContainer::ConstElementFn([&](const std::shared_ptr<IBaseElement>& element) {
            auto* design = dynamic_cast<IDesignElement*>(element.get());
            if (design == nullptr)
                return true;
            design->CreateFinishedElement();
            if (auto* text = dynamic_cast<IEmbTextElement*>(element.get()))
                text->CreateNotesForSaving();
            designs.push_back(design->GetSourceDesign());
            return true;
        }));
        // The chosen settings are shared by all files; this copy differs in its path alone.
        Export::Settings settings = m_settings;
        settings.filePath = Utf8ToUtf16(item.path);
        return StitchFormats::ExportDesignsToFiles(designs, settings, false);
    }

    Export::Settings m_settings;
    std::string m_savePath;
    std::vector<Item> m_allItems;
    std::vector<Item> m_itemsToExport;
    std::vector<Item> m_finalItems;
    // Starts at 1, the question for export options. The numbers match the names in
    // GetNextPhaseAsString, and 0 means finished.
    int m_phase = 1;
};

} // namespace

std::unique_ptr<INameChangerExport> MakeNameChangerExport(std::vector<NameChangerExportItem> items)
{
    return std::make_unique<Exporter>(std::move(items));
}

} // namespace QorSoftware::EmbroideryEditing
