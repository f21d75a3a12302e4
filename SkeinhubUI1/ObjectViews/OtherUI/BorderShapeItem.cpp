/*
 * Draws the shapes of two shape lists, either at a set height for a grid item or fitted into a box
 * and shared by name. An item gives its two cached pictures a pointer to itself; make then tells
 * the normal from the selected one and goes through the virtual MakeItemImage, so that the item's
 * class decides the list. ReadShape copies the shape while an accessor is held, and the drawing
 * works on that copy. Fitted pictures need no item and stay in a registry guarded by g_namedLock.
 */
#include "SkeinhubUI1/ObjectViews/OtherUI/BorderShapeItem.h"

#include "Platform/AppKit/NamedImages.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifItems.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

using namespace QorPlatform;
using Foundation::Value;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::Databases::CBorderDatabase;

namespace {

class BorderListAccessor : public IBorderShapeItemDBAccessorLock {
public:
    const CBorderDatabase& get() const override { return m_lock.get(); }

private:
    mutable CBorderDatabase::Lock m_lock;
};

// Holds a share of the list where BorderListAccessor holds a lock, so several of these can exist
// at once.
class DireveListAccessor : public IBorderShapeItemDBAccessorLock {
public:
    DireveListAccessor() : m_list(SharedShapeList(true)) {}
    const CBorderDatabase& get() const override { return *m_list; }

private:
    std::shared_ptr<const CBorderDatabase> m_list;
};

// The shape's points and flags copied out under the accessor, which goes before drawing.
bool ReadShape(BorderShapeItem::AccessorMaker db, int64_t index, std::vector<PointI>& points,
               std::vector<int32_t>& corners)
{
    // Checked before the cast to uint32_t, which would otherwise wrap: 4294967296 would read shape
    // 0. Callers also pass -1 for "no shape" and rely on its being refused here.
    if (index < 0 || index > int64_t(UINT32_MAX))
        return false;
    auto accessor = db();
    const auto shape = accessor->get().GetItem(uint32_t(index));
    // Points and corner flags belong together by position, so a shape with unequal counts is
    // refused.
    if (!shape || shape->m_points.size() != shape->m_corners.size())
        return false;
    points = shape->m_points;
    corners.assign(shape->m_corners.begin(), shape->m_corners.end());
    return true;
}

// The process's registry of named pictures.
std::mutex g_namedLock;
std::map<std::string, std::shared_ptr<Graphics::Image>>& NamedImages()
{
    // Allocated once and never deleted, so the registry is still there for code that runs during
    // exit.
    static auto* images = new std::map<std::string, std::shared_ptr<Graphics::Image>>;
    return *images;
}

} // namespace

std::shared_ptr<const CBorderDatabase> SharedShapeList(bool direve)
{
    static std::mutex lock;
    static std::shared_ptr<CBorderDatabase> lists[2];
    // Held through the load as well, so a second caller waits for a filled list instead of seeing
    // a half-read one. The pointer is set before loading, so a list that came out empty is not
    // read again.
    std::lock_guard guard(lock);
    auto& list = lists[direve ? 1 : 0];
    if (!list) {
        list = std::make_shared<CBorderDatabase>();
        if (direve)
            list->LoadDireve();
        else
            list->Load();
    }
    return list;
}

void BorderShapeItem::Describe(Foundation::ClassBuilder<BorderShapeItem>& c)
{
    c.Property("displayIndex", &BorderShapeItem::displayIndex)
        .Property("shapeIndex", &BorderShapeItem::shapeIndex)
        .Property("targetHeight", [](const BorderShapeItem& i) { return Value(int64_t(i.m_targetHeight)); })
        .Property("image", [](const BorderShapeItem& i) { return Value(i.m_image); })
        .Property("imageSelected", [](const BorderShapeItem& i) { return Value(i.m_imageSelected); })
        .Property("logicalPixelScale", [](const BorderShapeItem& i) { return Value(double(i.logicalPixelScale)); })
        .Property("devicePixelScale", [](const BorderShapeItem& i) { return Value(double(i.devicePixelScale)); })
        .Property("description", &BorderShapeItem::description);
}

BorderShapeItem::BorderShapeItem()
    // Read here on the main thread: the look may change there while a picture is drawn.
    : m_colour(MotifControlTextColour()), m_selectedColour(MotifSelectedControlTextColour())
{
}

void BorderShapeItem::MakeCachedImages()
{
    // The pointer is weak because the item owns both pictures; a strong one back would keep them
    // all alive. The cast goes down to BorderShapeItem first, since the object base and
    // QorCachedImageMake are unrelated.
    const std::weak_ptr<QorCachedImageMake> maker =
        std::static_pointer_cast<QorCachedImageMake>(std::static_pointer_cast<BorderShapeItem>(shared_from_this()));
    m_image = Foundation::Make<QorCachedImage>(maker);
    m_imageSelected = Foundation::Make<QorCachedImage>(maker);
}

std::shared_ptr<BorderShapeItem> BorderShapeItem::borderShapeItemWithDisplayIndex(int displayIndex, int shapeIndex,
                                                                                  uint64_t targetHeight)
{
    return MakeItem<BorderShapeItem>(displayIndex, shapeIndex, targetHeight);
}

BorderShapeItem::Accessor BorderShapeItem::getDB() { return std::make_unique<BorderListAccessor>(); }

BorderShapeItem::Accessor BorderShapeItemDireve::getDB() { return std::make_unique<DireveListAccessor>(); }

std::string BorderShapeItem::description() const
{
    return m_displayIndex.IsNil() ? "(null)" : std::to_string(m_displayIndex.AsInteger());
}

std::string BorderShapeItem::FittedImageName(int64_t shapeIndex, float width, float height)
{
    // Sizes are rounded to one decimal and the points become underscores: shape 12 at 30 by 20.5
    // gives "QorBorderShapeImg_12_30_0x20_5". Sizes that round alike share one picture.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "QorBorderShapeImg_%d_%.1fx%.1f", int(shapeIndex), double(width),
                  double(height));
    std::string name(buffer);
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

std::shared_ptr<Graphics::Image> BorderShapeItem::FittedImage(AccessorMaker db, int64_t shapeIndex, float width,
                                                              float height)
{
    const std::string name = FittedImageName(shapeIndex, width, height);
    {
        // Released before the drawing, so a slow picture does not hold up lookups of others.
        std::lock_guard guard(g_namedLock);
        if (auto it = NamedImages().find(name); it != NamedImages().end())
            return it->second;
    }
    std::vector<PointI> points;
    std::vector<int32_t> corners;
    if (!ReadShape(db, shapeIndex, points, corners))
        return nullptr;
    const auto b = OutlineBoundsSize(points, corners);
    // The smaller ratio makes both sides fit: an outline of 200 by 100 in a box of 50 by 50 gets
    // 0.25 and becomes 50 by 25.
    const float s = std::min(float(width / b.width), float(height / b.height));
    auto image = StrokedOutlineImage(points, corners, std::ceil(b.width * s), std::ceil(b.height * s),
                                     Graphics::Color{0, 0, 0, 1}, 0, 1);
    if (!image)
        return nullptr;
    std::lock_guard guard(g_namedLock);
    // A picture made meanwhile under the same name is the one kept.
    return NamedImages().emplace(name, image).first->second;
}

std::shared_ptr<Graphics::Image> BorderShapeItem::ItemImage(AccessorMaker db, int64_t shapeIndex,
                                                            uint64_t targetHeight, Graphics::Color colour,
                                                            float logicalPixelScale, float devicePixelScale)
{
    std::vector<PointI> points;
    std::vector<int32_t> corners;
    if (!ReadShape(db, shapeIndex, points, corners))
        return nullptr;
    const auto b = OutlineBoundsSize(points, corners);
    // A flat shape (a line in the file) has no proportion to keep.
    if (!(b.width > 0 && b.height > 0))
        return nullptr;
    const double H = double(targetHeight);
    // Rounds up, but lets an excess under about 0.01 go, so a tiny float error adds no extra
    // column. At height 25, an outline of 300 by 200 gives 37.5, then 38.49, so 38; a square one
    // stays at 25.
    const double W = std::floor(b.width * float(H / b.height) + 0.99);
    return StrokedOutlineImage(points, corners, W, H, colour, logicalPixelScale, devicePixelScale);
}

std::shared_ptr<Graphics::Image> BorderShapeItem::make(QorCachedImage& cached)
{
    // The caller is recognised by address, so a picture that is not one of this item's two gets
    // null.
    if (&cached == m_image.get())
        return makeImage(false);
    if (&cached == m_imageSelected.get())
        return makeImage(true);
    return nullptr;
}

std::shared_ptr<Graphics::Image> BorderShapeItem::makeImage(bool selected) const { return MakeItemImage(selected); }

std::shared_ptr<Graphics::Image> BorderShapeItem::MakeItemImage(bool selected) const
{
    const int64_t index = m_shapeIndex.IsNumber() ? m_shapeIndex.AsInteger() : -1;
    return ItemImage(ClassDB(), index, m_targetHeight, ItemColour(selected), logicalPixelScale, devicePixelScale);
}

std::shared_ptr<Graphics::Image> BorderShapeItemDireve::imageFromShape(int64_t shapeIndex, uint64_t /*targetHeight*/,
                                                                       Graphics::Color colour, float logicalPixelScale,
                                                                       float devicePixelScale)
{
    auto image = ItemImage(&BorderShapeItemDireve::getDB, shapeIndex, kDireveImageHeight, colour, logicalPixelScale,
                           devicePixelScale);
    // As a template the picture supplies only its coverage, and AppKit chooses the colour when
    // showing it.
    if (image)
        AppKit::SetImageTemplate(image, true);
    return image;
}

std::shared_ptr<Graphics::Image> BorderShapeItemDireve::MakeItemImage(bool selected) const
{
    const int64_t index = shapeIndex().IsNumber() ? shapeIndex().AsInteger() : -1;
    return imageFromShape(index, targetHeight(), ItemColour(selected), logicalPixelScale, devicePixelScale);
}

void BorderShapeItem::setIsDoneWith()
{
    if (m_image)
        m_image->setState(QorCachedImage::kDoneWith);
}

std::shared_ptr<BorderShapeItem> BorderShapeItem::copy() const
{
    // MakeEmpty is virtual and keeps the class. It also runs the constructor, which reads the text
    // colours afresh, so copying belongs on the main thread too and the copy may differ in colour
    // from its source.
    auto item = MakeEmpty();
    item->logicalPixelScale = logicalPixelScale;
    item->devicePixelScale = devicePixelScale;
    item->m_displayIndex = m_displayIndex;
    item->m_shapeIndex = m_shapeIndex;
    item->m_targetHeight = m_targetHeight;
    item->MakeCachedImages();
    return item;
}
