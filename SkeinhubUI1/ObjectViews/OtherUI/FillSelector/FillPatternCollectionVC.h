#pragma once
// One page of fill patterns as a grid: up to 12 pattern numbers, each shown as its
// thumbnail (made in the background the first time it is needed), and the selection as
// a pair of pattern number and place on the page. A horizontal trackpad gesture on the
// grid is a swipe, handed to the grid's swipe delegate.
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/Controllers.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace QorPlatform::AppKit {
class ArrayController;
}

// Draws its picture scaled to cover the frame, centred and whole.
class QorFillImageCell : public QorPlatform::AppKit::ImageCell {
    QOR_OBJECT(QorFillImageCell, QorPlatform::AppKit::ImageCell)
public:
    using ImageCell::ImageCell;
    // Where a picture of `image` size lands: empty for a picture of no size.
    static QorPlatform::Foundation::Rect CoverRect(QorPlatform::Foundation::Size image, QorPlatform::Foundation::Rect frame);
    void Draw(QorPlatform::Graphics::GraphicsContext& ctx, QorPlatform::Foundation::Rect frame,
              QorPlatform::AppKit::Theme::State s, bool highlighted) const override;
};

class QorFillPatternCollectionView;

class QorFillPatternCollectionViewDelegate {
public:
    virtual ~QorFillPatternCollectionViewDelegate() = default;
    // deltaX and deltaY of the swipe are +1, -1 or 0.
    virtual void qorFillPatternCollectionViewSwipeWithEvent(QorFillPatternCollectionView& view,
                                                            const QorPlatform::AppKit::Event& swipe) = 0;
};

class QorFillPatternCollectionView : public QorPlatform::AppKit::CollectionView {
    QOR_OBJECT(QorFillPatternCollectionView, QorPlatform::AppKit::CollectionView)
public:
    // A gesture is a swipe once its precise horizontal travel passes this (points) and
    // exceeds its vertical travel; one swipe per gesture. Without phases, events further
    // apart than the gap (seconds) start a new gesture.
    static constexpr double kSwipeThreshold = 40, kSwipeGestureGap = 0.3;

    using CollectionView::CollectionView;
    std::shared_ptr<QorFillPatternCollectionViewDelegate> swipeDelegate() const { return m_swipeDelegate.lock(); }
    void setSwipeDelegate(const std::shared_ptr<QorFillPatternCollectionViewDelegate>& d) { m_swipeDelegate = d; }
    // Forwarded to the swipe delegate; nothing without one.
    void swipeWithEvent(const QorPlatform::AppKit::Event& swipe);
    void ScrollWheel(const QorPlatform::AppKit::Event& e) override;

private:
    std::weak_ptr<QorFillPatternCollectionViewDelegate> m_swipeDelegate;
    double m_travelX = 0, m_travelY = 0, m_lastEventTime = -1;
    bool m_swiped = false;
};

// The prototype item: the frame box, the selection decoration and the pattern's picture.
class QorFillPatternItem : public QorPlatform::AppKit::CollectionViewItem {
    QOR_OBJECT(QorFillPatternItem, QorPlatform::AppKit::CollectionViewItem)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorFillPatternItem>& c);
    static QorPlatform::AppKit::CollectionView::ItemFactory Prototype(QorPlatform::Foundation::Size size);
    ~QorFillPatternItem() override;
    // The picture shown now (null while it is being made).
    std::shared_ptr<QorPlatform::Graphics::Image> picture() const;

private:
    void ShowPattern();
    struct Thumbnail;
    std::shared_ptr<Thumbnail> m_thumbnail;
    QorPlatform::Foundation::ObservationToken m_represented, m_arrived;
};

class FillPatternCollectionVC : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(FillPatternCollectionVC, QorPlatform::AppKit::ViewController)
public:
    static constexpr const char* kLayoutName = "FillPatternCollectionVC";
    static constexpr std::size_t kPageSize = 12;
    static constexpr double kMinItemSide = 10, kMaxItemSide = 200, kCornerRadius = 6;
    // (pattern number, place on the page); nothing selected is (-1, -1).
    using Selection = std::pair<int32_t, int32_t>;

    static void Describe(QorPlatform::Foundation::ClassBuilder<FillPatternCollectionVC>& c);
    FillPatternCollectionVC();
    ~FillPatternCollectionVC() override;
    void ViewDidLoad() override;

    Selection selectedPattern() const;
    // The page's pattern numbers.
    void setItems(const std::vector<int32_t>& numbers);
    std::vector<int32_t> items() const;
    // By value: the first item of that number; by index: the item at that place. Not
    // found: the pair becomes nothing and the grid's own selection stays.
    void setSelectedPattern(int32_t value, bool byIndex);
    bool isDebug() const { return false; }

    std::shared_ptr<QorFillPatternCollectionView> collectionView;
    std::shared_ptr<QorPlatform::AppKit::ArrayController> arrayController;

private:
    void SelectionIndexesChanged();
    void StoreSelection(Selection s);
    mutable std::mutex m_lock;
    Selection m_selected{-1, -1};
    bool m_hasAwokenFromNib = false;
    QorPlatform::Foundation::ObservationToken m_selectionObserver;
};

// Registers the grid's layout with the library (once).
void RegisterFillPatternCollectionLayout();
