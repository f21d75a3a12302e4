/*
 * Lists sewing project categories and styles from resource items and turns a chosen style into the
 * bytes of a design document. The factory at the end reads the items once; the controller then
 * answers each query by scanning them, and an item that lacks a required value or file is left out
 * of that answer. Styles with the same style id can be folded into one entry with sub-styles. For
 * two kinds of project the design is stretched to the caller's dimensions before it is saved.
 */
#include "EmbroideryEditing/ProjectInTheHoop/ProjectInTheHoop.h"

#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Fundamentals/TextConversions.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace QorSoftware::EmbroideryEditing::ProjectInTheHoop {

namespace {

using QorResources::IItem;
using NotFound = IItem::NotFoundException;

// Adding a half and cutting off the fraction rounds halves outwards: 2.5 gives 3 and -2.5 gives
// -3. The value must fit into 32 bits.
int32_t RoundHalfAwayFromZero(float v)
{
    return v > 0.0f ? static_cast<int32_t>(v + 0.5f) : -static_cast<int32_t>(0.5f - v);
}

// Sort position of the known variation names, with separate lists for the first and second
// variation. Any other text ranks 1000, behind the known ones. Matching is exact, including case.
double VariationRank(const std::string& text, bool first)
{
    if (first) {
        if (text == "Folding")
            return 0;
        if (text == "Postcard")
            return 1;
    } else {
        if (text == "Portrait")
            return 0;
        if (text == "Square")
            return 1;
        if (text == "Landscape")
            return 2;
    }
    return 1000;
}

// The per-language file when there is one, else the plain one (NotFound when neither).
std::wstring StyleFile(const IItem& item, const std::string& key, const std::string& language)
{
    // For key "qh4" and language "en" this tries "qh4-en" and then "qh4". Any exception from the
    // first lookup, or an empty path, leads to the second, whose exception reaches the caller.
    std::wstring path;
    try {
        path = item.GetAssociatedFilePath(key + "-" + language);
    } catch (...) {
    }
    if (path.empty())
        path = item.GetAssociatedFilePath(key);
    return path;
}

// A missing value and an unreadable one both give no result, but only the unreadable one sets the
// flag. The flag is never cleared here, so one variable can serve several calls.
QorSoftware::optional<float> Dimension(const IItem& item, const char* key, bool& malformed)
{
    try {
        return static_cast<float>(item.GetFloat(key));
    } catch (const NotFound&) {
    } catch (const std::invalid_argument&) {
        malformed = true;
    } catch (const std::out_of_range&) {
        malformed = true;
    }
    return QorSoftware::nullopt;
}

class PITHController final : public IProjectInTheHoopController {
public:
    PITHController(std::vector<std::shared_ptr<const IItem>> items, WindowlessDocumentFactory documents)
        : m_items(std::move(items)), m_documents(std::move(documents))
    {
    }

    std::vector<Category> GetCategories(const LanguageCode& language) const override
    {
        const std::string lang = language.value_or(std::string("en"));
        std::vector<Category> categories;
        for (const auto& item : m_items) {
            // The category is added only after all three lookups have succeeded, so an item
            // missing one of them leaves no half-filled entry.
            try {
                Category c;
                c.categoryId = item->GetString("categoryId");
                c.categoryName = item->GetLocalizedValue(lang, "categoryName");
                c.categoryImage = item->GetAssociatedFilePath("categoryImage");
                categories.push_back(std::move(c));
            } catch (const NotFound&) {
            }
        }
        // Many items can belong to one category, so equal keys are merged. The image is not part
        // of the key: items that differ only there become one category. Sorting must come first,
        // as std::unique compares neighbours.
        auto key = [](const Category& c) { return std::tie(c.order, c.categoryName, c.categoryId); };
        std::sort(categories.begin(), categories.end(),
                  [&](const Category& a, const Category& b) { return key(a) < key(b); });
        categories.erase(std::unique(categories.begin(), categories.end(),
                                     [&](const Category& a, const Category& b) { return key(a) == key(b); }),
                         categories.end());
        return categories;
    }

    std::vector<Style> GetStylesForCategory(const std::string& categoryId, const LanguageCode& language) const override
    {
        const std::string lang = language.value_or(std::string("en"));
        std::vector<Style> styles;
        for (const auto& item : m_items) {
            try {
                if (item->GetString("categoryId") != categoryId)
                    continue;
                Style s;
                s.categoryId = categoryId;
                s.styleId = item->GetString("styleId");
                s.uuid = item->GetString("UUID");
                s.styleName = item->GetLocalizedValue(lang, "styleName");
                // Variations may be absent and become empty strings, unlike the ids, names and
                // files around them, whose absence drops the style.
                s.variationId = item->GetStringOpt("variationId").value_or(std::string());
                s.variation1 = item->GetStringOpt("variation1").value_or(std::string());
                s.variation2 = item->GetStringOpt("variation2").value_or(std::string());
                s.designPath = StyleFile(*item, "qh4", lang);
                s.styleImage = StyleFile(*item, "styleImage", lang);
                s.instructionsPdf = StyleFile(*item, "instructionsPdf", lang);
                bool malformed = false;
                const auto width = Dimension(*item, "width", malformed);
                const auto height = Dimension(*item, "height", malformed);
                const auto thickness = Dimension(*item, "thickness", malformed);
                // Dimensions are given as a whole or not at all; a style without them is still
                // listed.
                if (width && height && thickness && !malformed)
                    s.dimensions = Dimensions{*width, *height, *thickness};
                // The kind selects the size formula in Scale; 0 means the design is never resized.
                s.kind = categoryId == "Phone Case" ? 1 : categoryId == "Book Cover" ? 2 : 0;
                styles.push_back(std::move(s));
            } catch (const NotFound&) {
            }
        }
        // Sorted by the localized name, so the order can differ between languages.
        std::sort(styles.begin(), styles.end(),
                  [](const Style& a, const Style& b) { return a.styleName < b.styleName; });
        return styles;
    }

    std::vector<Style> GetStylesWithSubStyleFilteringForCategory(const std::string& categoryId,
                                                                 const LanguageCode& language) const override
    {
        const IProjectInTheHoopController& self = *this;
        const std::vector<Style> styles = self.GetStylesForCategory(categoryId, language);
        // The groups point into the styles vector, which must therefore stay unchanged until the
        // result is built. Groups appear in the order of their first style and so keep the order
        // by name.
        std::vector<std::vector<const Style*>> groups;
        for (const auto& style : styles) {
            auto it = std::find_if(groups.begin(), groups.end(),
                                   [&](const auto& g) { return g.front()->styleId == style.styleId; });
            if (it == groups.end())
                groups.push_back({&style});
            else
                it->push_back(&style);
        }
        std::vector<Style> result;
        for (const auto& group : groups) {
            // The first style of a group stands for all of it. A group of one is returned as it
            // is, without sub-styles.
            Style folded = *group.front();
            if (group.size() > 1) {
                // Every member becomes a sub-style, the representative too. Each holds a copy of
                // the original style, so sub-styles do not nest.
                for (const Style* member : group)
                    folded.subStyles.push_back({member->variationId, member->variation1, member->variation2,
                                                std::make_shared<Style>(*member)});
                std::stable_sort(folded.subStyles.begin(), folded.subStyles.end(),
                                 [](const Style::SubStyle& a, const Style::SubStyle& b) {
                                     // Rank comes before text: "Folding" with "Landscape" precedes
                                     // "Postcard" with "Portrait", and unknown names follow in
                                     // text order. The ranks need named variables because std::tie
                                     // binds references.
                                     const double ra1 = VariationRank(a.variation1, true);
                                     const double rb1 = VariationRank(b.variation1, true);
                                     const double ra2 = VariationRank(a.variation2, false);
                                     const double rb2 = VariationRank(b.variation2, false);
                                     return std::tie(ra1, a.variation1, ra2, a.variation2) <
                                            std::tie(rb1, b.variation1, rb2, b.variation2);
                                 });
            }
            result.push_back(std::move(folded));
        }
        return result;
    }

    QorSoftware::optional<std::vector<uint8_t>> GetQh4ResultBytes(
        const Style& style, const QorSoftware::optional<Dimensions>& dimensions) const override
    {
        // A factory given to the controller wins over the global one. Without either, or when
        // creating, opening or saving the document fails, the result is empty.
        const WindowlessDocumentFactory factory = m_documents ? m_documents : GetWindowlessDocumentFactory();
        if (!factory)
            return QorSoftware::nullopt;
        std::unique_ptr<CEmbroideryDocument> document = factory();
        if (!document)
            return QorSoftware::nullopt;
        if (!document->Open(style.designPath).Succeeded())
            return QorSoftware::nullopt;
        // Scaling uses the dimensions passed by the caller, not those stored in the style; without
        // them the design keeps its size.
        if (dimensions && (style.kind == 1 || style.kind == 2))
            Scale(*document, style.kind, *dimensions);
        std::vector<uint8_t> bytes;
        // A result that tests true is treated as failure here.
        if (document->Save(bytes))
            return QorSoftware::nullopt;
        return bytes;
    }

private:
    static void Scale(CEmbroideryDocument& document, int32_t kind, const Dimensions& d)
    {
        // Width 7 and thickness 1 give (7 + 1 + 2) * 10 = 100 for kind 1. Kind 2 counts the width
        // twice: width 15 and thickness 2 give (30 + 2 + 4) * 10 = 360.
        const float targetWidth = static_cast<float>(RoundHalfAwayFromZero(
            kind == 1 ? (d.width + d.thickness + 2.0f) * 10.0f : (2.0f * d.width + d.thickness + 4.0f) * 10.0f));
        const float targetHeight = static_cast<float>(
            RoundHalfAwayFromZero(kind == 1 ? (d.thickness + d.height) * 10.0f : (d.height + 2.0f) * 10.0f));
        const auto list = document.GetDesignList();
        if (!list)
            return;
        const CommonTypes::RectI r = list->GetDisplayStitchesRectangle(false);
        // A design without extent on an axis is not stretched along it (no infinite factor).
        const int64_t width = int64_t{r.right} - r.left;
        const int64_t height = int64_t{r.bottom} - r.top;
        const float xFactor = width > 0 ? targetWidth / static_cast<float>(width) : 1.0f;
        const float yFactor = height > 0 ? targetHeight / static_cast<float>(height) : 1.0f;
        // All elements are scaled about the origin by the same factors, which keeps their
        // arrangement: a design 50 wide with a target of 100 gets factor 2 in sizes and positions.
        // Elements that can't be resized are skipped.
        for (uint64_t i = 0; i < list->GetCount(); ++i) {
            auto element = std::dynamic_pointer_cast<IResizableDesignElement>(list->GetAt(i));
            if (!element)
                continue;
            element->ScaleOperation(CommonTypes::PointF{0.0f, 0.0f}, xFactor, yFactor);
            element->EndScaleOp();
        }
    }

    std::vector<std::shared_ptr<const IItem>> m_items;
    WindowlessDocumentFactory m_documents;
};

} // namespace

std::unique_ptr<IProjectInTheHoopController> MakeProjectInTheHoopController(WindowlessDocumentFactory documents)
{
    std::vector<std::shared_ptr<const IItem>> items;
    // The lock is held until the function returns, so it also covers the use of the root path
    // taken from the settings.
    SettingsProvider::Singleton::Lock lock;
    // Without a configured root folder the controller is still made, and its lists are empty.
    if (const wchar_t* root = lock.get()->GetSystemFilePathW("SysProjITH_QorresRootFolder")) {
        for (auto& item : QorResources::EnumerateItemsByKnownTypes(Utf16ToUtf8(root), {QorResources::ProjectInTheHoop},
                                                                   true, true))
            items.emplace_back(std::move(item));
    }
    return std::make_unique<PITHController>(std::move(items), std::move(documents));
}

} // namespace QorSoftware::EmbroideryEditing::ProjectInTheHoop
