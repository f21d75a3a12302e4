/*
 * Wraps a category or style record of the engine in one common list item, so that lists and cells
 * need not know which kind they show. The two factories store the record together with functions
 * that read its name and compare its id, and description and isEqual work through these functions.
 * Properties and the picture cache have separate locks, so a slow file read does not block readers
 * of the properties. The as specialisations lead back from an item to a copy of its typed record.
 */
#include "SkeinhubUI1/DesignAssistants/ProjectInTheHoop/ProjectInTheHoopItem.h"

#include "Fundamentals/TextConversions.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Viewers/FileViewerModels.h"

using QorPlatform::Foundation::ClassBuilder;

namespace {

// Pictures of the catalogue are small; anything past this is not one.
constexpr std::uintmax_t kMaxPictureFileBytes = 64u << 20;

// Gives null for a null item and for a record of the other kind. The pointer leads into the shared
// record, so it is valid only while something still owns that record.
template <class T> const T* Held(const ProjectInTheHoopItem::ItemPtr& p)
{
    const auto* held = dynamic_cast<const pith_item<T>*>(p.get());
    return held ? &held->record : nullptr;
}

template <class T, class Key> ProjectInTheHoopItem::EqualityFunction SameBy(Key key)
{
    // A null on either side or a record of another kind makes the result false, so two null
    // records do not count as the same.
    return [key](const ProjectInTheHoopItem::ItemPtr& a, const ProjectInTheHoopItem::ItemPtr& b) {
        const T* ra = Held<T>(a);
        const T* rb = Held<T>(b);
        return ra && rb && ra->*key == rb->*key;
    };
}

template <class T, class Key> ProjectInTheHoopItem::NameFunction NameBy(Key key)
{
    return [key](const ProjectInTheHoopItem::ItemPtr& p) {
        const T* r = Held<T>(p);
        return r ? r->*key : std::string();
    };
}

template <class T> QorSoftware::optional<pith_item<T>> Copy(const std::shared_ptr<ProjectInTheHoopItem>& item)
{
    if (!item)
        return {};
    const T* r = Held<T>(item->item());
    if (!r)
        return {};
    return pith_item<T>(*r);
}

} // namespace

void ProjectInTheHoopItem::Describe(ClassBuilder<ProjectInTheHoopItem>& c)
{
    c.Property("description", &ProjectInTheHoopItem::description);
}

std::shared_ptr<ProjectInTheHoopItem> ProjectInTheHoopItem::MakeCategoryItem(const Category& category)
{
    auto item = QorPlatform::Foundation::Make<ProjectInTheHoopItem>();
    item->setItem(std::make_shared<const pith_item<Category>>(category));
    item->setPathToImageU16(category.categoryImage);
    item->setNameFromItem(NameBy<Category>(&Category::categoryName));
    // Identity goes by id and not by name or address, so items made anew from a second catalogue
    // query still match the earlier ones.
    item->setItemEquality(SameBy<Category>(&Category::categoryId));
    return item;
}

std::shared_ptr<ProjectInTheHoopItem> ProjectInTheHoopItem::MakeStyleItem(const Style& style)
{
    auto item = QorPlatform::Foundation::Make<ProjectInTheHoopItem>();
    item->setItem(std::make_shared<const pith_item<Style>>(style));
    item->setPathToImageU16(style.styleImage);
    item->setNameFromItem(NameBy<Style>(&Style::styleName));
    item->setItemEquality(SameBy<Style>(&Style::styleId));
    return item;
}

ProjectInTheHoopItem::ItemPtr ProjectInTheHoopItem::item() const
{
    // The getters hand out a copy made under the lock, so callers can go on using it after another
    // thread has set a new value.
    std::lock_guard lock(m_propertyLock);
    return m_item;
}

void ProjectInTheHoopItem::setItem(ItemPtr item)
{
    std::lock_guard lock(m_propertyLock);
    m_item = std::move(item);
}

std::wstring ProjectInTheHoopItem::pathToImageU16() const
{
    std::lock_guard lock(m_propertyLock);
    return m_path;
}

void ProjectInTheHoopItem::setPathToImageU16(std::wstring path)
{
    std::lock_guard lock(m_propertyLock);
    m_path = std::move(path);
}

ProjectInTheHoopItem::NameFunction ProjectInTheHoopItem::nameFromItem() const
{
    std::lock_guard lock(m_propertyLock);
    return m_name;
}

void ProjectInTheHoopItem::setNameFromItem(NameFunction f)
{
    std::lock_guard lock(m_propertyLock);
    m_name = std::move(f);
}

ProjectInTheHoopItem::EqualityFunction ProjectInTheHoopItem::itemEquality() const
{
    std::lock_guard lock(m_propertyLock);
    return m_equality;
}

void ProjectInTheHoopItem::setItemEquality(EqualityFunction f)
{
    std::lock_guard lock(m_propertyLock);
    m_equality = std::move(f);
}

ProjectInTheHoopItem::ImagePtr ProjectInTheHoopItem::image()
{
    const std::wstring path = pathToImageU16();
    return path.empty() ? nullptr : makeImageWithPath(path);
}

ProjectInTheHoopItem::ImagePtr ProjectInTheHoopItem::makeImageWithPath(const std::wstring& path)
{
    // The lock is held across the file read, so two threads asking for the same path cause one
    // read: the second waits and then finds the cached picture.
    std::lock_guard lock(m_imageLock);
    const std::string utf8 = QorSoftware::Utf16ToUtf8(path);
    if (utf8 == m_cachedPath)
        return m_cachedImage;
    ++m_picturesRead;
    // A failed read is cached as null too, so the same path is not tried again until another path
    // has been asked for. The path is stored last, so it names a file whose reading has finished.
    m_cachedImage = PithPictureFromFile(utf8);
    m_cachedPath = utf8;
    return m_cachedImage;
}

unsigned ProjectInTheHoopItem::picturesRead() const
{
    std::lock_guard lock(m_imageLock);
    return m_picturesRead;
}

std::string ProjectInTheHoopItem::description() const
{
    // The function is copied out first and called with no lock held. Calling it under
    // m_propertyLock would block, because item() takes the same lock, which is not recursive.
    const NameFunction f = nameFromItem();
    return f ? f(item()) : std::string();
}

bool ProjectInTheHoopItem::isEqual(const std::shared_ptr<ProjectInTheHoopItem>& other) const
{
    const EqualityFunction f = itemEquality();
    // This item's own function decides. Without one the result is false, even when an item is
    // compared with itself.
    return f && f(item(), other ? other->item() : ItemPtr());
}

std::shared_ptr<QorPlatform::Graphics::Image> PithPictureFromFile(const std::string& utf8Path)
{
    // The size limit passed along is 64 << 20 = 67108864 bytes. An empty file gives null without
    // reaching the decoder.
    const auto bytes = QorReadFileBytes(utf8Path, kMaxPictureFileBytes);
    return bytes && !bytes->empty() ? QorPlatform::Graphics::Image::WithData(bytes->data(), bytes->size()) : nullptr;
}

template <>
QorSoftware::optional<pith_item<ProjectInTheHoopItem::Style>>
as<pith_item<ProjectInTheHoopItem::Style>>(const std::shared_ptr<ProjectInTheHoopItem>& item)
{
    return Copy<ProjectInTheHoopItem::Style>(item);
}

template <>
QorSoftware::optional<pith_item<ProjectInTheHoopItem::Category>>
as<pith_item<ProjectInTheHoopItem::Category>>(const std::shared_ptr<ProjectInTheHoopItem>& item)
{
    return Copy<ProjectInTheHoopItem::Category>(item);
}
