/*
 * Turns the records of the underlying super-design enumerator into objects with UTF-8 text that
 * the interface can show, filter and sort. Each listing passes a callback that wraps a record and
 * answers whether to go on, and the collected list is sorted afterwards. A standard exception ends
 * a listing early but is logged here, so callers get whatever was gathered before it. A record
 * keeps only the path of its file and opens the font database anew for each shape picture.
 */
#include "SkeinhubUI1/Viewers/SuperDesignEnumerator.h"

#include "FontDataManager/FontDatabaseTracker.h"
#include "Fundamentals/TextEncodings.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Viewers/FontShapeImage.h"

#include <algorithm>
#include <fstream>

using namespace QorPlatform;
using QorSoftware::CQorSuperDesignEnumerator;

namespace {

constexpr const char* kLanguage = "EN";

std::string Utf8(const std::wstring& text)
{
    return QorSoftware::Utf16ToUtf8(text.c_str());
}

// Orders by bytes, not by language rules: "Zebra" comes before "apple". Records equal in both
// category and name keep the order in which they were found.
void SortByCategoryAndName(QorSuperDesignEnumerator::Infos& list)
{
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a->Category() != b->Category() ? a->Category() < b->Category() : a->Name() < b->Name();
    });
}

} // namespace

void QorSuperDesignCategoryInfo::Describe(Foundation::ClassBuilder<QorSuperDesignCategoryInfo>& c)
{
    c.Property("name", &QorSuperDesignCategoryInfo::Name)
        .Property("isEmpty", &QorSuperDesignCategoryInfo::IsEmpty)
        .Property("description", &QorSuperDesignCategoryInfo::Description);
}

std::shared_ptr<QorSuperDesignCategoryInfo> QorSuperDesignCategoryInfo::FolderInfoWithName(std::string name, bool isEmpty)
{
    return Foundation::Make<QorSuperDesignCategoryInfo>(std::move(name), isEmpty);
}

void QorSuperDesignInfo::Describe(Foundation::ClassBuilder<QorSuperDesignInfo>& c)
{
    c.Property("nameOfSet", &QorSuperDesignInfo::NameOfSet)
        .Property("name", &QorSuperDesignInfo::Name)
        .Property("category", &QorSuperDesignInfo::Category)
        .Property("path", &QorSuperDesignInfo::Path)
        .Property("uuid", &QorSuperDesignInfo::Uuid)
        .Property("canBeOpened", &QorSuperDesignInfo::CanBeOpened)
        .Property("description", &QorSuperDesignInfo::Description);
}

QorSuperDesignInfo::QorSuperDesignInfo(const EnumSuperDesignInfo& record)
    : m_nameOfSet(Utf8(record.nameOfSet)), m_name(Utf8(record.name)), m_category(Utf8(record.category)),
      m_path(Utf8(record.path)), m_uuid(Utf8(record.uuid)), m_restrictedItems(record.restrictedItems),
      m_shapesNames(record.designNames), m_shapesSizes(record.heights)
{
    // Tests readability once by opening the file; the answer is a snapshot and does not follow
    // later changes on disk.
    m_canBeOpened = bool(std::ifstream(m_path, std::ios::binary));
    for (const std::wstring& v : record.variations)
        m_variations.push_back(Utf8(v));
    // Zero stands for "nothing seen yet", so the first size is taken as it is: 30, 20, 25 leaves
    // 30, then 20, then 20. Without any sizes the minimum stays 0.
    for (const auto& [key, size] : m_shapesSizes)
        m_minShapeSize = m_minShapeSize == 0 ? size : std::min(m_minShapeSize, size);
}

std::shared_ptr<Graphics::Image> QorSuperDesignInfo::ImageForShape(uint32_t shape, uint32_t style) const
{
    auto database = QorSoftware::FontDataManager::TryOpenUnencryptedFontDatabase(QorSoftware::Utf8ToUtf16(m_path), false);
    if (!database)
        return nullptr;
    // Shape 2 of style 1 is glyph 65 + 2 + 9 = 76. The shape is not range-checked: shape 9 of
    // style 0 would name the same glyph as shape 0 of style 1. The image is made before the
    // database is closed, as it is drawn from it.
    auto image = QorSoftware::CreateNSImageFromFontShape(*database, kQorFirstShapeGlyph + shape + kQorShapesPerStyle * style);
    database->CloseFontDatabase();
    return image;
}

uint32_t QorSuperDesignInfo::ShapeSize(uint32_t shape, uint32_t style) const
{
    // Sizes are keyed from 1 across all styles: shape 2 of style 1 is looked up under 2 + 9 + 1 =
    // 12. A missing key falls back to the smallest size, which is 0 when the record has no sizes.
    const auto it = m_shapesSizes.find(shape + kQorShapesPerStyle * style + 1);
    return it == m_shapesSizes.end() ? m_minShapeSize : it->second;
}

std::optional<std::string> QorSuperDesignInfo::ShapeName(uint32_t shape) const
{
    // Names are keyed from 1 by shape alone, so a shape has the same name in every style.
    const auto it = m_shapesNames.find(shape + 1);
    return it == m_shapesNames.end() ? std::nullopt : std::optional(it->second);
}

std::vector<std::shared_ptr<QorSuperDesignCategoryInfo>>
QorSuperDesignEnumerator::AvailableFoldersWithFilter(const std::shared_ptr<Foundation::Predicate>& filter)
{
    // Keyed by name, so when two folders share a name, one entry remains and the later one wins.
    std::map<std::string, std::shared_ptr<QorSuperDesignCategoryInfo>> found;
    try {
        CQorSuperDesignEnumerator::EnumerateFolders([&](const CQorSuperDesignEnumerator::EnumInfo& folder) {
            auto info = QorSuperDesignCategoryInfo::FolderInfoWithName(Utf8(folder.name), folder.isEmpty);
            // The filter runs first, which spares rejected folders the nested listing. That
            // listing asks for a single super design, enough to prove that the collection is not
            // empty.
            if ((!filter || filter->Evaluate(Foundation::Value(info))) && !AvailableSuperDesigns(info->Name(), 1).empty())
                found[info->Name()] = info;
            return true;
        });
    } catch (const std::exception& e) {
        Foundation::Log("super designs: listing the collections stopped: %s\n", e.what());
    }
    std::vector<std::shared_ptr<QorSuperDesignCategoryInfo>> list;
    for (auto& [name, info] : found)
        list.push_back(info);
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->Name() < b->Name(); });
    return list;
}

QorSuperDesignEnumerator::Infos QorSuperDesignEnumerator::AvailableSuperDesigns(const std::string& collection, uint32_t atMost)
{
    Infos list;
    try {
        // Left unset for an empty collection name, which makes the listing cover every collection.
        QorSoftware::optional<std::wstring> only;
        if (!collection.empty())
            only = QorSoftware::Utf8ToUtf16(collection);
        CQorSuperDesignEnumerator(kLanguage).EnumerateSuperDesigns(
            [&](const CQorSuperDesignEnumerator::EnumSuperDesignInfo& record) {
                list.push_back(Foundation::Make<QorSuperDesignInfo>(record));
                // With a limit of 1 the first record makes the size 1, and 1 < 1 ends the listing.
                // Sorting comes later, so a limited list holds the first records found, not the
                // first by name.
                return list.size() < atMost;
            },
            only);
    } catch (const std::exception& e) {
        Foundation::Log("super designs: listing %s stopped: %s\n", collection.c_str(), e.what());
    }
    SortByCategoryAndName(list);
    return list;
}

QorSuperDesignEnumerator::Infos QorSuperDesignEnumerator::SearchSuperDesigns(const std::string& text)
{
    Infos list;
    // Empty text finds nothing here, unlike an empty collection name in AvailableSuperDesigns,
    // which means all.
    if (text.empty())
        return list;
    try {
        CQorSuperDesignEnumerator(kLanguage).SearchSuperDesigns(
            [&](const CQorSuperDesignEnumerator::EnumSuperDesignInfo& record) {
                list.push_back(Foundation::Make<QorSuperDesignInfo>(record));
                // The search has no limit, so the callback asks for more after each match.
                return true;
            },
            QorSoftware::Utf8ToUtf16(text));
    } catch (const std::exception& e) {
        Foundation::Log("super designs: the search stopped: %s\n", e.what());
    }
    // Runs after a caught exception too, so a partial result is still in order.
    SortByCategoryAndName(list);
    return list;
}
