/*
 * Turns a typed list of names into one embroidery per name by cloning a template design and
 * replacing the text of one lettering in it. The names text is split at the line endings, each
 * name gets its lettering text, and the resulting items are compared with the previous ones so
 * that finished designs are reused. A design is made only when its item is first asked for, so
 * counting, stepping and exporting may all trigger that work. Changes are announced through a
 * notification centre, either directly or through a fire function that receives an index to be
 * redeemed later.
 */
#include "EmbroideryEditing/NameChanger/NameChanger.h"

#include "EmbroideryEditing/NameChanger/LetteringAligner.h"
#include "Fundamentals/TextEncodings.h"
#include "Fundamentals/Tokenize.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <algorithm>
#include <regex>
#include <unordered_set>

namespace QorSoftware::EmbroideryEditing {

namespace {

using Item = INameChanger::NameWithEmbroidery;
using Aligner = CLetteringAligner<CLettering, LetteringProperties>;

// Only the space character is trimmed; tabs and line breaks at the ends stay. A text of spaces
// alone gives an empty one.
std::wstring TrimSpaces(const std::wstring& s)
{
    const size_t first = s.find_first_not_of(L' ');
    if (first == std::wstring::npos)
        return {};
    return s.substr(first, s.find_last_not_of(L' ') - first + 1);
}

// A run is replaced only if it holds a tab: "A \t B" becomes "A B", while two plain spaces between
// words are kept as typed.
std::wstring ReduceTabSpaceSequencesToOneSpace(const std::wstring& s)
{
    if (s.find(L'\t') == std::wstring::npos)
        return s;
    static const std::wregex kTabRun(L" *\t[\t ]*", std::regex::ECMAScript);
    return std::regex_replace(s, kTabRun, L" ");
}

// Every occurrence of the sequence, left to right, becomes the marker.
void MarkSequence(std::u32string& text, const std::u32string& sequence, char32_t marker)
{
    // An empty sequence would be found at every position without moving the start forward, so the
    // loop below would never end.
    if (sequence.empty())
        return;
    std::u32string out;
    out.reserve(text.size());
    size_t start = 0;
    for (size_t at = text.find(sequence); at != std::u32string::npos; at = text.find(sequence, start)) {
        out.append(text, start, at - start);
        out.push_back(marker);
        // The search resumes behind the match, so matches never overlap: "aaa" with the sequence
        // "aa" gives one marker followed by "a".
        start = at + sequence.size();
    }
    out.append(text, start, std::u32string::npos);
    text.swap(out);
}

// A code point that the text does not hold, so that no typed character ends a line.
char32_t FreeMarker(const std::u32string& text)
{
    std::unordered_set<char32_t> taken;
    // The search below only counts upwards from its starting value, so smaller code points cannot
    // collide. A text holding 0xF0000 and 0xF0001 gets 0xF0002.
    for (const char32_t c : text)
        if (c >= 0xF0000)
            taken.insert(c);
    char32_t marker = 0xF0000;
    while (taken.count(marker) != 0)
        ++marker;
    return marker;
}

} // namespace

std::vector<std::wstring> SplitNamesText(const std::wstring& text, const std::vector<std::wstring>& sequences)
{
    // With one element per code point the marker is a single unit, even where wchar_t is 16 bits
    // wide.
    std::u32string codes = ExpandUtf16<char32_t, wchar_t>(text.c_str());
    const char32_t marker = FreeMarker(codes);
    // The order of the sequences matters, since each one sees the text already marked by those
    // before it. With "\r\n" before "\n", "A\r\nB" splits cleanly; the other way round the "\r"
    // would stay at the end of "A".
    for (const std::wstring& sequence : sequences)
        MarkSequence(codes, ExpandUtf16<char32_t, wchar_t>(sequence.c_str()), marker);
    std::vector<std::wstring> names;
    for (const std::u32string& piece : Tokenize(codes, std::u32string(1, marker), true))
        names.push_back(Utf8ToUtf16(MakeUtf8<char, char32_t>(piece.c_str())));
    return names;
}

std::wstring LetteringTextOfName(const std::wstring& name, const std::wstring& delimiter)
{
    // Without a delimiter the name stays on one line and its outer spaces are kept, unlike in the
    // branches below.
    if (delimiter.empty())
        return ReduceTabSpaceSequencesToOneSpace(name);
    // The last delimiter splits, so the result has at most one added line break: "Anna, Maria,
    // Smith" with "," gives "Anna, Maria" above "Smith".
    const size_t at = name.rfind(delimiter);
    std::wstring text;
    if (at == std::wstring::npos)
        text = TrimSpaces(name);
    else
        text = TrimSpaces(name.substr(0, at)) + L'\n' + TrimSpaces(name.substr(at + delimiter.size()));
    return ReduceTabSpaceSequencesToOneSpace(text);
}

namespace {

class CNameChanger final : public INameChanger {
public:
    DesignsForPreview GenerateDesignsForPreview(const NameWithEmbroidery& item,
                                                optional<CommonTypes::RectI> hoop) override
    {
        DesignsForPreview preview;
        if (!item.design)
            return preview;
        // Finishing the elements below works on a clone, so the design held by the item is left as
        // it is.
        std::unique_ptr<CDesignElementList> copy = item.design->CloneDesigns(true, false);
        if (!copy)
            return {};
        copy->EnumerateElements(true, CElementsContainer::ConstElementFn([&](const std::shared_ptr<IBaseElement>& element) {
            auto* design = dynamic_cast<IDesignElement*>(element.get());
            if (design == nullptr)
                return true;
            design->CreateFinishedElement();
            auto sub = design->GetSourceDesign();
            if (!sub)
                return true;
            // One design outside is enough, so the bounds of further ones are no longer looked at.
            // The result carries the hoop's rectangle, not that of the design.
            if (hoop && !preview.outOfHoop) {
                const CommonTypes::RectI b = Qh4::GetBounds(*sub, Qh4::EGetBounds::Stitches);
                // Inverted bounds mean no stitches and do not count as outside. Touching the edge
                // is still inside: with hoop->right at 500, a right bound of 500 passes and 501
                // does not.
                if (b.right >= b.left && b.bottom >= b.top &&
                    (b.left < hoop->left || b.right > hoop->right || b.top < hoop->top || b.bottom > hoop->bottom))
                    preview.outOfHoop = *hoop;
            }
            // Both counts must be read before the pointer is moved into the list.
            preview.colourCount += int(sub->GetColourCount());
            preview.stitchCount += int(sub->GetStitchCount());
            preview.designs.push_back(std::move(sub));
            return true;
        }));
        if (!preview.designs.empty()) {
            const CommonTypes::RectI all = Qh4::GetBounds(preview.designs, Qh4::EGetBounds::Stitches);
            // Designs without stitches have no bounds: no size rather than a negative one.
            preview.width = std::max(0, all.right - all.left);
            preview.height = std::max(0, all.bottom - all.top);
        }
        return preview;
    }

    void SetNotificationFireFunction(FireFn fire) override { m_fire = std::move(fire); }

    std::shared_ptr<NotificationFn> GetNotificationFunction(NotificationFnIndex index) override
    {
        // Pending functions have their own lock, so fetching one does not wait while an embroidery
        // is being made under m_lock. The entry stays until it is released, and the shared pointer
        // keeps the function alive beyond that.
        std::lock_guard pending(m_pendingLock);
        const auto it = m_pending.find(index);
        return it == m_pending.end() ? nullptr : it->second;
    }

    void ReleaseNotificationFunction(NotificationFnIndex index) override
    {
        std::lock_guard pending(m_pendingLock);
        m_pending.erase(index);
    }

    void UseNotificationCentre(const std::function<void(Centre&)>& use) override
    {
        // The callback runs under the lock. As the lock is recursive, it may call back into this
        // object on the same thread.
        std::lock_guard lock(m_lock);
        use(m_centre);
    }

    void SetTextLineEndingCharacters(std::vector<std::wstring> sequences) override
    {
        {
            // The inner scope gives up the lock before reprocessing, which may call the fire
            // function; the other setters that reprocess do the same.
            std::lock_guard lock(m_lock);
            m_sequences = std::move(sequences);
        }
        ReprocessLettering();
    }

    void SetLineDelimiters(std::wstring delimiters) override
    {
        {
            std::lock_guard lock(m_lock);
            m_delimiters = std::move(delimiters);
        }
        ReprocessLettering();
    }

    void SetNamesText(std::wstring text) override
    {
        {
            std::lock_guard lock(m_lock);
            m_namesText = std::move(text);
        }
        ReprocessLettering();
    }

    // Counts the names that are not blank and makes each missing embroidery on the way, so the
    // first call after a change can be slow.
    size_t GetNumberOfValidEmbroideries() override
    {
        std::lock_guard lock(m_lock);
        size_t valid = 0;
        for (size_t i = 0; i < m_items.size(); ++i)
            if (GetEmbroideryAtIndex(i))
                ++valid;
        return valid;
    }

    size_t GetNameEmbroideriesCount() const override { return m_items.size(); }

    size_t GetCurrentEmbroideryIndex() const override
    {
        std::lock_guard lock(m_lock);
        return m_current;
    }

    // State 0 is not looked at yet, 1 is a blank name and 2 is made. An item in state 2 is
    // returned even if its design is null, as happens without a template, so callers must check
    // the design. The returned copy shares the design with the stored item.
    optional<NameWithEmbroidery> GetEmbroideryAtIndex(size_t index) override
    {
        std::lock_guard lock(m_lock);
        if (index >= m_items.size())
            return {};
        Item& item = m_items[index];
        if (item.state == 1)
            return {};
        if (item.state == 0) {
            // The name decides, not the lettering text: a name made of the delimiter alone is not
            // blank and still gets an embroidery.
            if (NameIsEmptyOrWhitespaceOnly(item.name)) {
                item.state = 1;
                return {};
            }
            item.design = MakeEmbroidery(item.text);
            item.state = 2;
        }
        return item;
    }

    void SetTemplateDesign(std::shared_ptr<CDesignElementList> design) override
    {
        {
            std::lock_guard lock(m_lock);
            m_template = std::move(design);
        }
        ReprocessEmbroideries();
    }

    std::shared_ptr<CDesignElementList> GetTemplateDesign() const override { return m_template; }

    // MakeEmbroidery finds this lettering by address, so it must be the very object inside the
    // template; otherwise the copies keep the template's text. It applies to embroideries made
    // from then on.
    void SetLetteringInTemplate(std::shared_ptr<CLettering> lettering) override { m_lettering = std::move(lettering); }

    std::vector<std::wstring> GetNames() const override
    {
        std::lock_guard lock(m_lock);
        return m_names;
    }

    void SetCurrentEmbroideryToNext() override
    {
        if (const auto next = FindNext()) {
            m_current = *next;
            FireNotificationEvents({{eCurrentEmbroideryChanged}});
        }
    }

    void SetCurrentEmbroideryToPrevious() override
    {
        if (const auto previous = FindPrevious()) {
            m_current = *previous;
            FireNotificationEvents({{eCurrentEmbroideryChanged}});
        }
    }

    bool TrySettingCurrentEmbroideryByLineIfValid(size_t line) override
    {
        // Choosing the line that is already current also returns false, so no event is fired
        // without a change.
        if (line >= m_items.size() || line == m_current)
            return false;
        if (!GetEmbroideryAtIndex(line))
            return false;
        m_current = line;
        FireNotificationEvents({{eCurrentEmbroideryChanged}});
        return true;
    }

    bool CanChangeCurrentEmbroideryToNext() override { return bool(FindNext()); }
    bool CanChangeCurrentEmbroideryToPrevious() override { return bool(FindPrevious()); }

    std::unique_ptr<INameChangerExport> MakeNameChangerExport() override
    {
        // Blank names are left out, so positions in the export can differ from line numbers:
        // "Ann", "" and "Bob" give two items.
        std::vector<NameChangerExportItem> items;
        for (size_t i = 0; i < GetNameEmbroideriesCount(); ++i)
            if (const auto item = GetEmbroideryAtIndex(i))
                items.push_back({item->design, Utf16ToUtf8(item->name.c_str())});
        return EmbroideryEditing::MakeNameChangerExport(std::move(items));
    }

    bool NameIsEmptyOrWhitespaceOnly(const std::wstring& s) override
    {
        return s.find_first_not_of(L"\t\n\r ") == std::wstring::npos;
    }

private:
    NamePair PairOf(const std::wstring& name) const { return {name, LetteringTextOfName(name, m_delimiters)}; }

    optional<size_t> FindNext()
    {
        // Blank names are stepped over. The check makes the embroidery it finds, so even asking
        // whether a next one exists can do that work.
        for (size_t i = m_current + 1; i < m_items.size(); ++i)
            if (GetEmbroideryAtIndex(i))
                return i;
        return {};
    }

    optional<size_t> FindPrevious()
    {
        // The index is lowered before the body runs, so a current index of 2 tries 1 and then 0,
        // and 0 tries nothing. The minimum guards against a list that has become shorter than the
        // current index.
        for (size_t i = std::min(m_current, m_items.size()); i-- > 0;)
            if (GetEmbroideryAtIndex(i))
                return i;
        return {};
    }

    void ReprocessLettering()
    {
        // Taken before anything is rebuilt, to tell afterwards whether the current position still
        // shows the same name.
        const auto before = GetEmbroideryAtIndex(GetCurrentEmbroideryIndex());
        std::vector<NamePair> oldPairs;
        std::wstring text;
        std::vector<std::wstring> sequences;
        {
            std::lock_guard lock(m_lock);
            for (const Item& item : m_items)
                oldPairs.push_back({item.name, item.text});
            text = m_namesText;
            sequences = m_sequences;
        }
        std::vector<std::wstring> names = SplitNamesText(text, sequences);
        std::vector<NamePair> newPairs;
        {
            std::lock_guard lock(m_lock);
            for (const std::wstring& name : names)
                newPairs.push_back(PairOf(name));
            // Must be stored before ReprocessEmbroideries, which builds the items from m_names.
            m_names = std::move(names);
        }
        // Edits that leave all names and lettering texts equal, such as a delimiter that occurs in
        // no name, keep the items untouched.
        if (newPairs != oldPairs)
            ReprocessEmbroideries();
        const auto after = GetEmbroideryAtIndex(GetCurrentEmbroideryIndex());
        // The comparison is by position. With "Cat" current in "Ann", "Bob", "Cat", inserting
        // "Zoe" in front puts "Bob" at that index, so the selection goes to the first valid name
        // instead of following "Cat".
        if (before && after && NamePair{before->name, before->text} == NamePair{after->name, after->text})
            return;
        size_t first = 0;
        for (size_t i = 0; i < GetNameEmbroideriesCount(); ++i)
            if (GetEmbroideryAtIndex(i)) {
                first = i;
                break;
            }
        // If the index stays but its name changed, ReprocessEmbroideries has already reported it,
        // so nothing is fired here.
        if (first != GetCurrentEmbroideryIndex()) {
            {
                std::lock_guard lock(m_lock);
                m_current = first;
            }
            FireNotificationEvents({{eCurrentEmbroideryChanged}});
        }
    }

    void ReprocessEmbroideries()
    {
        NameChangerEvents events;
        {
            std::lock_guard lock(m_lock);
            // Copied now because the loop below overwrites the items.
            optional<NamePair> remembered;
            if (m_current < m_items.size())
                remembered = NamePair{m_items[m_current].name, m_items[m_current].text};
            // Keyed by name and lettering text, so a finished design survives when its line moves.
            // Equal lines that find an entry here share one design object.
            std::map<NamePair, std::shared_ptr<CDesignElementList>> made;
            // A name asked for before there was a template has no design: make it again.
            for (const Item& item : m_items)
                if (item.state == 2 && item.design)
                    made[{item.name, item.text}] = item.design;
            const size_t oldCount = m_items.size();
            m_items.resize(m_names.size());
            for (size_t i = 0; i < m_names.size(); ++i) {
                NamePair pair = PairOf(m_names[i]);
                const auto it = made.find(pair);
                // Items without a finished design go back to state 0, and GetEmbroideryAtIndex
                // makes them or marks them blank on the next request.
                m_items[i] = Item{pair.name, pair.text, it == made.end() ? nullptr : it->second,
                                  it == made.end() ? 0 : 2};
            }
            if (m_items.size() != oldCount)
                events.events.insert(eEmbroideryCountChanged);
            // The clamped index only serves to detect a change; ReprocessLettering is what moves
            // m_current after the list has shrunk.
            const size_t clamped = m_items.empty() ? 0 : std::min(m_current, m_items.size() - 1);
            optional<NamePair> now;
            if (m_current < m_items.size())
                now = NamePair{m_items[m_current].name, m_items[m_current].text};
            if (clamped != m_current || bool(now) != bool(remembered) || (now && *now != *remembered))
                events.events.insert(eCurrentEmbroideryChanged);
        }
        if (!events.events.empty())
            FireNotificationEvents(events);
    }

    std::shared_ptr<CDesignElementList> MakeEmbroidery(const std::wstring& text)
    {
        std::unique_ptr<CDesignElementList> copy;
        // The clone holds different objects, so the chosen lettering is carried over by its
        // position among the letterings. If it is the second one, the index is 1 and the clone's
        // second lettering gets the text.
        optional<size_t> letteringIndex;
        {
            std::lock_guard lock(m_lock);
            if (!m_template)
                return nullptr;
            size_t index = 0;
            m_template->EnumerateElements(true, CElementsContainer::ConstElementFn([&](const std::shared_ptr<IBaseElement>& element) {
                if (dynamic_cast<CLettering*>(element.get()) == nullptr)
                    return true;
                if (m_lettering && element.get() == m_lettering.get()) {
                    letteringIndex = index;
                    return false;
                }
                ++index;
                return true;
            }));
            copy = m_template->CloneDesigns(true, false);
        }
        if (!copy)
            return nullptr;
        if (letteringIndex) {
            size_t index = 0;
            copy->EnumerateElements(true, CElementsContainer::ConstElementFn([&](const std::shared_ptr<IBaseElement>& element) {
                auto lettering = std::dynamic_pointer_cast<CLettering>(element);
                if (!lettering)
                    return true;
                if (index++ != *letteringIndex)
                    return true;
                // The aligner records the position when it is made, so it has to exist before the
                // text is set, and the correction has to follow.
                Aligner aligner = MakeLetteringAligner(lettering);
                LetteringProperties properties;
                // The properties are read first so that everything except the letters keeps its
                // value.
                lettering->GetLetterProperties(properties);
                properties.letters = text;
                lettering->SetLetterProperties(properties);
                aligner.CorrectAlignment();
                return false;
            }));
        }
        return std::shared_ptr<CDesignElementList>(std::move(copy));
    }

    void FireNotificationEvents(const NameChangerEvents& events)
    {
        // The events are captured by value because the function may run long after this call. It
        // also holds this object's address, so it must not be run once the object is gone.
        auto notify = [this, events] { UseNotificationCentre([&](Centre& centre) { centre.Notify(events); }); };
        if (!m_fire) {
            notify();
            return;
        }
        const NotificationFnIndex index{m_nextIndex++};
        {
            // The function is stored before the index is handed out, since the receiver may ask
            // for it at once. The lock is released first because it is not recursive and the
            // receiver may do so from within m_fire.
            std::lock_guard pending(m_pendingLock);
            m_pending[index] = std::make_shared<NotificationFn>(notify);
        }
        m_fire(index);
    }

    Centre m_centre;
    // Recursive because methods holding it call others that take it again, as from counting to
    // GetEmbroideryAtIndex to MakeEmbroidery.
    mutable std::recursive_mutex m_lock;
    std::vector<std::wstring> m_sequences;
    std::wstring m_delimiters;
    std::wstring m_namesText;
    std::vector<std::wstring> m_names;
    // Follows m_names index by index once ReprocessEmbroideries has run.
    std::vector<Item> m_items;
    size_t m_current = 0;
    std::shared_ptr<CDesignElementList> m_template;
    std::shared_ptr<CLettering> m_lettering;
    std::mutex m_pendingLock;
    std::map<NotificationFnIndex, std::shared_ptr<NotificationFn>> m_pending;
    FireFn m_fire;
    std::atomic<uint64_t> m_nextIndex{0};
};

} // namespace

// The lettering must not be null: the aligner's constructor reads its properties and rectangle
// immediately.
CLetteringAligner<CLettering, LetteringProperties> MakeLetteringAligner(std::shared_ptr<CLettering> lettering)
{
    return Aligner(
        std::move(lettering),
        [](CLettering& l) {
            LetteringProperties p;
            l.GetLetterProperties(p);
            return p;
        },
        [](CLettering& l) { return l.GetTrackerRectangleForAlignment(); });
}

// Gives a source only if exactly one selected font lettering exists; with none or several the
// result is empty. Letterings of another shape type are ignored and do not count as a second one.
NameChangerSource GetNameChangerSource(const std::shared_ptr<CDesignElementList>& designs)
{
    if (!designs)
        return {};
    std::shared_ptr<CLettering> found;
    for (size_t i = 0; i < designs->DesignCount(); ++i) {
        auto lettering = std::dynamic_pointer_cast<CLettering>(designs->CShDesignAt(i));
        if (!lettering || !lettering->IsSelected(AnySelected) || lettering->GetShapeType() != CLettering::FontLettering)
            continue;
        // A second one: the names would not know which to replace.
        if (found)
            return {};
        found = std::move(lettering);
    }
    if (!found)
        return {};
    // The lettering is the object inside these designs, not a copy, as the address comparison in
    // MakeEmbroidery needs when both are handed to a name changer.
    return {designs, std::move(found)};
}

std::unique_ptr<INameChanger> MakeNameChanger() { return std::make_unique<CNameChanger>(); }

} // namespace QorSoftware::EmbroideryEditing
