/*
 * Paints a document in two solid colours at known places, so that a single pixel tells a test
 * which part of it shows. Constructing the scene is enough to use it: the views are made, paired,
 * put into their scroll views and shown in a window.
 */
#pragma once
// A window with two scroll views side by side, each showing a zoom view of the default
// document (paper with a square mark in the middle) as buddies, for the headless and the
// desktop backends alike.
#include "SkeinhubUI1/Core/ZoomView.h"

#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <memory>

class PaperView : public QORZoomView {
    QOR_OBJECT(PaperView, QORZoomView)
public:
    // Channels such as 0.8 and 0.6 are exact in 8 bits (204 and 153), so the pixel words below can
    // be compared for equality.
    static constexpr QorPlatform::Graphics::Color kPaper{1, 0.8, 0.6, 1}, kMark{0.2, 0.4, 0.6, 1};
    static constexpr double kMarkSide = 200;
    // Counts the calls of DrawRect, which lets a test notice a view that keeps redrawing.
    int drawn = 0;
    using QORZoomView::QORZoomView;
    void DrawRect(const Rect&, GraphicsContext& context) override
    {
        ++drawn;
        // Must come before the fills, which are given in document coordinates.
        CorrectDrawForZooming(context);
        const Size d = DocumentSize();
        context.FillRect({0, 0, d.width, d.height}, kPaper, QorPlatform::Graphics::CompositingOperation::Copy);
        // In a document of 2400 by 1500 the mark covers x from 1100 to 1300 and y from 650 to 850.
        context.FillRect({(d.width - kMarkSide) / 2, (d.height - kMarkSide) / 2, kMarkSide, kMarkSide}, kMark,
                         QorPlatform::Graphics::CompositingOperation::Copy);
    }
};

struct ZoomViewScene {
    static constexpr QorPlatform::Foundation::Size kLeftVisible{500, 400}, kRightVisible{400, 300};
    // Premultiplied ARGB of the two colours.
    static constexpr uint32_t kPaperWord = 0xFFFFCC99, kMarkWord = 0xFF336699;

    ZoomViewScene()
    {
        using QorPlatform::Foundation::Make;
        using QorPlatform::Foundation::MakeRect;
        window = Make<QorPlatform::AppKit::Window>(MakeRect(100, 100, 940, 420));
        leftScroll = Make<QorPlatform::AppKit::ScrollView>(MakeRect(10, 10, kLeftVisible.width, kLeftVisible.height));
        rightScroll = Make<QorPlatform::AppKit::ScrollView>(MakeRect(530, 10, kRightVisible.width, kRightVisible.height));
        left = QORZoomView::Make<PaperView>(MakeRect(0, 0, 100, 100));
        right = QORZoomView::Make<PaperView>(MakeRect(0, 0, 100, 100));
        // Both views need the same identifier, or neither would follow the other.
        left->SetZoomBuddyIdentifier("QORSplitterViewZoomBuddy");
        right->SetZoomBuddyIdentifier("QORSplitterViewZoomBuddy");
        leftScroll->SetDocumentView(left);
        rightScroll->SetDocumentView(right);
        window->ContentView()->AddSubview(leftScroll);
        window->ContentView()->AddSubview(rightScroll);
        window->MakeKeyAndOrderFront();
    }

    std::shared_ptr<QorPlatform::AppKit::Window> window;
    std::shared_ptr<QorPlatform::AppKit::ScrollView> leftScroll, rightScroll;
    std::shared_ptr<PaperView> left, right;
};
