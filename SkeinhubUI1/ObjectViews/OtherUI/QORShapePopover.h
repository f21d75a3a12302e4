#pragma once
// A grid of border shapes (or Direve shapes) in a popover beside a button, from which the
// user picks one; observers of "selectedShape" hear the choice. The object also draws
// shape pictures for its owner's buttons.
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Popover.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/BorderShapeItem.h"

#include <memory>

namespace QorPlatform::AppKit {
class CollectionView;
class CollectionViewItem;
class ScrollView;
} // namespace QorPlatform::AppKit

// Draws its image scaled to fit its bounds less a point on every side, centred.
class QorShapePopoverImageView : public QorPlatform::AppKit::View {
    QOR_OBJECT(QorShapePopoverImageView, QorPlatform::AppKit::View)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorShapePopoverImageView>& c);
    using View::View;
    std::shared_ptr<QorPlatform::Graphics::Image> value() const { return m_value; }
    void setValue(std::shared_ptr<QorPlatform::Graphics::Image> image);
    void DrawRect(const QorPlatform::Foundation::Rect& dirty, QorPlatform::Graphics::GraphicsContext& context) override;
    // The rectangle the image is drawn in; empty without one.
    QorPlatform::Foundation::Rect ImageRect() const;

private:
    std::shared_ptr<QorPlatform::Graphics::Image> m_value;
};

class QORShapePopover : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QORShapePopover, QorPlatform::Foundation::Object)
public:
    static constexpr const char* kLayoutName = "QorShapePopover";
    static constexpr uint64_t kItemTargetHeight = 30;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QORShapePopover>& c);
    // The border-shape popover; initForDireve for the Direve shapes.
    QORShapePopover() : QORShapePopover(false) {}
    explicit QORShapePopover(bool direve);
    static std::shared_ptr<QORShapePopover> initForDireve();
    ~QORShapePopover() override;

    int selectedShape() const { return m_selectedShape; }
    void setSelectedShape(int shape) { setSelectedShape(shape, true); }
    void setSelectedShape(int shape, bool fireObservers);
    std::shared_ptr<QorPlatform::Foundation::IndexSet> selectionIndexes() const;
    // One index below the item count picks that item's shape; anything else is only kept.
    void setSelectionIndexes(const std::shared_ptr<QorPlatform::Foundation::IndexSet>& indexes);
    bool isStillShowing() const { return m_isStillShowing; }

    std::shared_ptr<QorPlatform::Graphics::Image> shapeImageWithIndex(int index, float width, float height) const;
    std::shared_ptr<QorPlatform::Graphics::Image> selectedShapeImageForWidth(float width, float height) const
    {
        return shapeImageWithIndex(m_selectedShape, width, height);
    }
    void showPopoverByView(const std::shared_ptr<QorPlatform::AppKit::View>& view)
    {
        showPopoverByView(view, QorPlatform::AppKit::RectEdge::MaxX);
    }
    void showPopoverByView(const std::shared_ptr<QorPlatform::AppKit::View>& view,
                           QorPlatform::AppKit::RectEdge preferredEdge);
    void setPopupDelegate(const std::shared_ptr<QorPlatform::AppKit::PopoverDelegate>& delegate);
    void close();
    const QorSoftware::Databases::CBorderDatabase& database() const { return *m_db; }
    bool isDireve() const { return m_direve; }

    std::shared_ptr<QorPlatform::AppKit::ArrayController> arrCtrl;
    QorPlatform::Foundation::Value arr;
    std::shared_ptr<QorPlatform::AppKit::Popover> popover;
    std::shared_ptr<QorPlatform::AppKit::View> popoverView, view_collectionView, view_shape, view_selectedShape;
    std::shared_ptr<QorPlatform::AppKit::CollectionViewItem> collectionViewItem;
    std::weak_ptr<QorPlatform::AppKit::CollectionView> collectionView;
    std::weak_ptr<QorPlatform::AppKit::ScrollView> collectionViewSV;

    // Builds the layout once (the owner keeps its objects); the first showing calls it.
    void loadLayout();
    void AwakeFromLayout() override;

private:
    bool m_direve = false;
    bool m_loaded = false;
    int m_selectedShape = 0;
    bool m_isStillShowing = false;
    std::shared_ptr<QorPlatform::Foundation::IndexSet> m_selection;
    std::shared_ptr<const QorSoftware::Databases::CBorderDatabase> m_db;
    std::shared_ptr<QorPlatform::AppKit::ViewController> m_content;
    std::vector<std::shared_ptr<QorPlatform::Foundation::Object>> m_layoutObjects;
};
