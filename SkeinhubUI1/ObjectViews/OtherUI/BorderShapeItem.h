#pragma once
// One shape of a shape list as an entry of the shape popover's grid, with a normal and a
// selected picture drawn lazily through QorCachedImage, and the shape pictures of the
// programs' shape buttons. BorderShapeItem serves the border shapes, its subclass
// BorderShapeItemDireve the Direve shapes; they differ only in where the list comes from.
#include "Databases/BorderDatabase.h"
#include "Platform/Graphics/Color.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/QorCachedImage.h"

#include <cstdint>
#include <memory>
#include <string>

// The shape list of an item class, read only, held for as long as the accessor lives.
class IBorderShapeItemDBAccessorLock {
public:
    virtual ~IBorderShapeItemDBAccessorLock() = default;
    virtual const QorSoftware::Databases::CBorderDatabase& get() const = 0;
};

// The process-wide shape list of each kind, loaded on first use from "BorderShapes"
// (Load) or "DireveShapes" (LoadDireve) and kept until exit; empty when unreadable.
std::shared_ptr<const QorSoftware::Databases::CBorderDatabase> SharedShapeList(bool direve);

class BorderShapeItem : public QorPlatform::Foundation::Object, public QorCachedImageMake {
    QOR_OBJECT(BorderShapeItem, QorPlatform::Foundation::Object)
public:
    using Accessor = std::unique_ptr<IBorderShapeItemDBAccessorLock>;
    using AccessorMaker = Accessor (*)();
    static constexpr uint64_t kDefaultTargetHeight = 25;

    static void Describe(QorPlatform::Foundation::ClassBuilder<BorderShapeItem>& c);
    BorderShapeItem();

    static std::shared_ptr<BorderShapeItem> borderShapeItemWithDisplayIndex(int displayIndex, int shapeIndex,
                                                                            uint64_t targetHeight);
    // Holds the process-wide border-shape list's lock while it lives.
    static Accessor getDB();
    // The shape fitted into width × height points, black; made once per index and size
    // and then found by name, whichever item class asks. Null for no such shape.
    static std::shared_ptr<QorPlatform::Graphics::Image> imageFromShape(int64_t shapeIndex, float width, float height)
    {
        return FittedImage(&BorderShapeItem::getDB, shapeIndex, width, height);
    }
    // The shape at the height, as wide as its proportions ask, in the colour.
    static std::shared_ptr<QorPlatform::Graphics::Image> imageFromShape(int64_t shapeIndex, uint64_t targetHeight,
                                                                        QorPlatform::Graphics::Color colour,
                                                                        float logicalPixelScale, float devicePixelScale)
    {
        return ItemImage(&BorderShapeItem::getDB, shapeIndex, targetHeight, colour, logicalPixelScale,
                         devicePixelScale);
    }
    // The name a fitted picture is registered under.
    static std::string FittedImageName(int64_t shapeIndex, float width, float height);

    QorPlatform::Foundation::Value displayIndex() const { return m_displayIndex; }
    QorPlatform::Foundation::Value shapeIndex() const { return m_shapeIndex; }
    uint64_t targetHeight() const { return m_targetHeight; }
    void setTargetHeight(uint64_t h) { m_targetHeight = h; }
    const std::shared_ptr<QorCachedImage>& image() const { return m_image; }
    const std::shared_ptr<QorCachedImage>& imageSelected() const { return m_imageSelected; }
    float logicalPixelScale = 0;
    float devicePixelScale = 1;
    std::string description() const;

    std::shared_ptr<QorPlatform::Graphics::Image> make(QorCachedImage& cached) override;
    std::shared_ptr<QorPlatform::Graphics::Image> makeImage(bool selected) const;
    // Pictures not made by now never will be.
    void setIsDoneWith();
    // Same class, indexes, height and scales; new, empty pictures.
    std::shared_ptr<BorderShapeItem> copy() const;

protected:
    template <class Item> static std::shared_ptr<Item> MakeItem(int displayIndex, int shapeIndex, uint64_t targetHeight)
    {
        auto item = QorPlatform::Foundation::Make<Item>();
        item->m_displayIndex = QorPlatform::Foundation::Value(displayIndex);
        item->m_shapeIndex = QorPlatform::Foundation::Value(shapeIndex);
        item->m_targetHeight = targetHeight;
        item->MakeCachedImages();
        return item;
    }
    static std::shared_ptr<QorPlatform::Graphics::Image> FittedImage(AccessorMaker db, int64_t shapeIndex, float width,
                                                                     float height);
    static std::shared_ptr<QorPlatform::Graphics::Image> ItemImage(AccessorMaker db, int64_t shapeIndex,
                                                                   uint64_t targetHeight,
                                                                   QorPlatform::Graphics::Color colour,
                                                                   float logicalPixelScale, float devicePixelScale);
    virtual AccessorMaker ClassDB() const { return &BorderShapeItem::getDB; }
    virtual std::shared_ptr<QorPlatform::Graphics::Image> MakeItemImage(bool selected) const;
    QorPlatform::Graphics::Color ItemColour(bool selected) const { return selected ? m_selectedColour : m_colour; }
    virtual std::shared_ptr<BorderShapeItem> MakeEmpty() const { return QorPlatform::Foundation::Make<BorderShapeItem>(); }
    // The pictures need the item's shared pointer: made once it is owned.
    void MakeCachedImages();

private:
    QorPlatform::Foundation::Value m_displayIndex, m_shapeIndex;
    uint64_t m_targetHeight = kDefaultTargetHeight;
    QorPlatform::Graphics::Color m_colour, m_selectedColour;
    std::shared_ptr<QorCachedImage> m_image, m_imageSelected;
};

class BorderShapeItemDireve : public BorderShapeItem {
    QOR_OBJECT(BorderShapeItemDireve, BorderShapeItem)
public:
    static std::shared_ptr<BorderShapeItemDireve> borderShapeItemWithDisplayIndex(int displayIndex, int shapeIndex,
                                                                                  uint64_t targetHeight)
    {
        return MakeItem<BorderShapeItemDireve>(displayIndex, shapeIndex, targetHeight);
    }
    // Shares the Direve-shape list; takes no lock.
    static Accessor getDB();
    static std::shared_ptr<QorPlatform::Graphics::Image> imageFromShape(int64_t shapeIndex, float width, float height)
    {
        return FittedImage(&BorderShapeItemDireve::getDB, shapeIndex, width, height);
    }
    // Direve pictures are kDireveImageHeight high whatever the height asked, as template
    // pictures.
    static constexpr uint64_t kDireveImageHeight = 25;
    static std::shared_ptr<QorPlatform::Graphics::Image> imageFromShape(int64_t shapeIndex, uint64_t targetHeight,
                                                                        QorPlatform::Graphics::Color colour,
                                                                        float logicalPixelScale, float devicePixelScale);

protected:
    AccessorMaker ClassDB() const override { return &BorderShapeItemDireve::getDB; }
    std::shared_ptr<QorPlatform::Graphics::Image> MakeItemImage(bool selected) const override;
    std::shared_ptr<BorderShapeItem> MakeEmpty() const override
    {
        return QorPlatform::Foundation::Make<BorderShapeItemDireve>();
    }
};
