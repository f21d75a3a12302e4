#pragma once
// A picture with an editable crop rectangle over it: corners and edges resize it, a drag
// inside moves it, Shift (or fixed proportions) keeps its ratio, Option resizes about its
// centre. Every change is fitted into the picture, held at 10 x 10 at least and reported;
// each release asks the owner to rebuild its picture. The owner crops and rotates.
#include "SkeinhubUI1/Pickers/PictureViews/PictureZoomView.h"

#include "Platform/Graphics/Color.h"

class ViewRotateCropDelegate {
public:
    virtual ~ViewRotateCropDelegate() = default;
    using Point = QorPlatform::Foundation::Point;
    virtual void photoInputChanged() {}
    // The corners in picture-centred coordinates.
    virtual void updateCRectWithPointTL(Point topLeft, Point topRight, Point bottomLeft, Point bottomRight) = 0;
    virtual void getModifiedImage() = 0;
};

class ViewRotateCrop : public QorPictureZoomView {
    QOR_OBJECT(ViewRotateCrop, QorPictureZoomView)
public:
    // Grab locations.
    enum Grab : int { kNone = -1, kTop = 0, kLeft = 1, kRight = 2, kBottom = 3, kTopLeft = 4, kTopRight = 5,
                      kBottomLeft = 6, kBottomRight = 7, kInside = 8 };
    // Crop rectangles stay at least this wide and high (picture units).
    static constexpr double kMinimumSide = 10;
    // Handles are this many screen points from a corner or edge.
    static constexpr double kGrabTolerance = 7;
    static constexpr int32_t kPictureMinimumSide = 500, kPictureMaximumSide = 1500;

    static void Describe(QorPlatform::Foundation::ClassBuilder<ViewRotateCrop>& c);
    using QorPictureZoomView::QorPictureZoomView;
    void AwakeFromLayout() override;

    void setPhotoInput(const std::shared_ptr<Image>& picture);
    // The layout connects the owner through this name.
    void setViewContorller(const std::shared_ptr<ViewRotateCropDelegate>& delegate) { m_delegate = delegate; }
    // Origin relative to the picture's lower-left corner.
    void setCropRect(Rect rect);
    Rect cropRect() const { return m_cropRect; }
    Rect mainRect() const { return pictureRect(); }
    void setCropRatio(unsigned ratio);
    unsigned cropRatio() const { return m_cropRatio; }
    void setCropProportionally(bool on) { m_cropProportionally = on; }
    bool cropProportionally() const { return m_cropProportionally; }
    unsigned cropMethod() const { return m_cropMethod; }
    void updateCrop() { updateCrop(m_cropProportionally); }
    void updateCrop(bool proportional);

    Point pTopLeft() const { return m_tl; }
    Point pTopRight() const { return m_tr; }
    Point pBottomLeft() const { return m_bl; }
    Point pBottomRight() const { return m_br; }
    Point pCentre() const { return m_centre; }
    float widthHeightRatio() const { return m_ratio; }
    int grabLocation() const { return m_grab; }
    // The fixed proportion, else width / height.
    float getCropRatio(float width, float height) const;

    void MouseDown(const QorPlatform::AppKit::Event& e) override;
    void MouseDragged(const QorPlatform::AppKit::Event& e) override;
    void MouseUp(const QorPlatform::AppKit::Event& e) override;
    void MouseMoved(const QorPlatform::AppKit::Event& e) override;
    void DrawRect(const Rect& dirty, QorPlatform::Graphics::GraphicsContext& context) override;

    QorPlatform::Graphics::Color lightColor{1, 1, 1, 0.5};
    QorPlatform::Graphics::Color darkColor{0, 0, 0, 0.5};

private:
    void makeCropProportional(bool keepArea);
    void fitCropToImage(bool proportional);
    void hasMinRect();
    int HitTest(Point p) const;
    void calculateCrop(Point p, bool proportional);
    void calculateCropFromCenter(Point p, bool proportional);
    void OrderCorners();

    std::weak_ptr<ViewRotateCropDelegate> m_delegate;
    Rect m_cropRect{};
    unsigned m_cropMethod = 1, m_cropRatio = 0;
    bool m_cropProportionally = false;
    Point m_tl{}, m_tr{}, m_bl{}, m_br{};
    Point m_start{}, m_startTL{}, m_startTR{}, m_startBL{}, m_startBR{}, m_centre{};
    float m_ratio = 1;
    int m_grab = kNone;
};
