#pragma once
// The super designs for the user interface: collections (the folders below the system
// super-design root that hold at least one), the super designs of one collection or of
// all, and those that match a search text; a record also draws one shape in one style.
#include "Fundamentals/QorResources/QorSuperDesignEnumerator.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/Predicate.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}

// A style has at most this many shapes; shape s of style t is glyph 65 + s + 9 t.
inline constexpr uint32_t kQorShapesPerStyle = 9;
inline constexpr uint32_t kQorFirstShapeGlyph = 65;

class QorSuperDesignCategoryInfo : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QorSuperDesignCategoryInfo, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorSuperDesignCategoryInfo>& c);
    QorSuperDesignCategoryInfo() = default;
    QorSuperDesignCategoryInfo(std::string name, bool isEmpty) : m_name(std::move(name)), m_isEmpty(isEmpty) {}
    static std::shared_ptr<QorSuperDesignCategoryInfo> FolderInfoWithName(std::string name, bool isEmpty);
    const std::string& Name() const { return m_name; }
    bool IsEmpty() const { return m_isEmpty; }
    std::string Description() const { return m_name; }

private:
    std::string m_name;
    bool m_isEmpty = true;
};

class QorSuperDesignInfo : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QorSuperDesignInfo, QorPlatform::Foundation::Object)
public:
    using EnumSuperDesignInfo = QorSoftware::CQorSuperDesignEnumerator::EnumSuperDesignInfo;
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorSuperDesignInfo>& c);
    QorSuperDesignInfo() = default;
    explicit QorSuperDesignInfo(const EnumSuperDesignInfo& record);

    const std::string& NameOfSet() const { return m_nameOfSet; }
    const std::string& Name() const { return m_name; }
    const std::string& Category() const { return m_category; }
    const std::string& Path() const { return m_path; }
    const std::string& Uuid() const { return m_uuid; }
    bool CanBeOpened() const { return m_canBeOpened; }
    const std::vector<std::string>& Variations() const { return m_variations; }
    std::set<uint32_t> RestrictedItems() const { return m_restrictedItems; }
    std::string Description() const { return m_name; }

    // The shape's glyph picture from the super-design file; null when it does not open.
    std::shared_ptr<QorPlatform::Graphics::Image> ImageForShape(uint32_t shape, uint32_t style) const;
    // The shape's own size, else the smallest shape size.
    uint32_t ShapeSize(uint32_t shape, uint32_t style) const;
    // Empty when the shape has no name.
    std::optional<std::string> ShapeName(uint32_t shape) const;

private:
    std::string m_nameOfSet, m_name, m_category, m_path, m_uuid;
    bool m_canBeOpened = false;
    std::vector<std::string> m_variations;
    std::set<uint32_t> m_restrictedItems;
    std::map<uint32_t, std::string> m_shapesNames;
    std::map<uint32_t, uint32_t> m_shapesSizes;
    uint32_t m_minShapeSize = 0;
};

class QorSuperDesignEnumerator : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QorSuperDesignEnumerator, QorPlatform::Foundation::Object)
public:
    using Infos = std::vector<std::shared_ptr<QorSuperDesignInfo>>;
    static constexpr uint32_t kNoLimit = std::numeric_limits<uint32_t>::max();

    std::vector<std::shared_ptr<QorSuperDesignCategoryInfo>> AvailableFolders() { return AvailableFoldersWithFilter(nullptr); }
    // Collections with at least one super design, sorted by name.
    std::vector<std::shared_ptr<QorSuperDesignCategoryInfo>>
    AvailableFoldersWithFilter(const std::shared_ptr<QorPlatform::Foundation::Predicate>& filter);
    Infos AvailableSuperDesigns(const std::string& collection) { return AvailableSuperDesigns(collection, kNoLimit); }
    // Empty: every collection. The limit is checked after adding (0 still gives one).
    // Sorted by collection, then name.
    Infos AvailableSuperDesigns(const std::string& collection, uint32_t atMost);
    Infos SearchSuperDesigns(const std::string& text);
};
