#pragma once
// One entry of the project-in-the-hoop category or style list: the engine record it
// stands for, its display name and identity, and its picture, read from disk on first
// use and kept for the same path.
#include "EmbroideryEditing/ProjectInTheHoop/ProjectInTheHoop.h"
#include "Fundamentals/Optional.h"
#include "Platform/Foundation/Object.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace QorPlatform::Graphics {
class Image;
}

// The record an item holds, of either kind.
struct pith_item_base {
    virtual ~pith_item_base() = default;
};

template <class T> struct pith_item : pith_item_base {
    explicit pith_item(T r) : record(std::move(r)) {}
    T record;
};

class ProjectInTheHoopItem : public QorPlatform::Foundation::Object {
    QOR_OBJECT(ProjectInTheHoopItem, QorPlatform::Foundation::Object)
public:
    using Category = QorSoftware::EmbroideryEditing::ProjectInTheHoop::Category;
    using Style = QorSoftware::EmbroideryEditing::ProjectInTheHoop::Style;
    using ItemPtr = std::shared_ptr<const pith_item_base>;
    using NameFunction = std::function<std::string(const ItemPtr&)>;
    using EqualityFunction = std::function<bool(const ItemPtr&, const ItemPtr&)>;
    using ImagePtr = std::shared_ptr<QorPlatform::Graphics::Image>;

    static void Describe(QorPlatform::Foundation::ClassBuilder<ProjectInTheHoopItem>& c);

    // The two kinds the assistant lists, with their name and identity functions.
    static std::shared_ptr<ProjectInTheHoopItem> MakeCategoryItem(const Category& category);
    static std::shared_ptr<ProjectInTheHoopItem> MakeStyleItem(const Style& style);

    ItemPtr item() const;
    void setItem(ItemPtr item);
    std::wstring pathToImageU16() const;
    void setPathToImageU16(std::wstring path);
    NameFunction nameFromItem() const;
    void setNameFromItem(NameFunction f);
    EqualityFunction itemEquality() const;
    void setItemEquality(EqualityFunction f);

    // Null without a path (the file system is not touched), else makeImageWithPath.
    ImagePtr image();
    // The picture of the file; null when it cannot be read or decoded. One path is cached.
    ImagePtr makeImageWithPath(const std::wstring& path);
    std::string description() const;
    // NO for a null other item.
    bool isEqual(const std::shared_ptr<ProjectInTheHoopItem>& other) const;

    // Files read by makeImageWithPath so far, for those that check the cache.
    unsigned picturesRead() const;

private:
    mutable std::mutex m_propertyLock;
    ItemPtr m_item;
    std::wstring m_path;
    NameFunction m_name;
    EqualityFunction m_equality;

    mutable std::mutex m_imageLock;
    std::string m_cachedPath;
    ImagePtr m_cachedImage;
    unsigned m_picturesRead = 0;
};

// The picture in a catalogue file; null when it cannot be read or decoded.
std::shared_ptr<QorPlatform::Graphics::Image> PithPictureFromFile(const std::string& utf8Path);

// A copy of the style an item holds; disengaged for null or a category item.
template <class T> QorSoftware::optional<T> as(const std::shared_ptr<ProjectInTheHoopItem>& item);
template <>
QorSoftware::optional<pith_item<ProjectInTheHoopItem::Style>>
as<pith_item<ProjectInTheHoopItem::Style>>(const std::shared_ptr<ProjectInTheHoopItem>& item);
template <>
QorSoftware::optional<pith_item<ProjectInTheHoopItem::Category>>
as<pith_item<ProjectInTheHoopItem::Category>>(const std::shared_ptr<ProjectInTheHoopItem>& item);
