#pragma once
// A stand-in for the pickers' photo and stitch preview: a zoom view with its own
// real-size factor that reports zoom changes to the helper kept as "controller".
#include "SkeinhubUI1/Core/QorViewPhotoInterface.h"
#include "SkeinhubUI1/Core/ZoomView.h"
#include "SkeinhubUI1/Core/ZoomViewPercentageHelper.h"

#include <memory>

class FakeViewPhoto : public QORZoomView, public IQorViewPhoto {
    QOR_OBJECT(FakeViewPhoto, QORZoomView)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<FakeViewPhoto>& c)
    {
        c.Property("controller", [](const FakeViewPhoto& p) { return p.controller.lock(); },
                   [](FakeViewPhoto& p, std::shared_ptr<QORZoomViewPercentageHelper> h) { p.controller = h; });
    }
    using QORZoomView::QORZoomView;

    bool HasStitch() const override { return hasStitch; }
    float RealSizeFixFactor() const override { return fixFactor; }
    void ZoomDidChange() override
    {
        if (auto helper = controller.lock())
            helper->SetZoomPercentageFromViewScale();
        QORZoomView::ZoomDidChange();
    }

    bool hasStitch = false;
    float fixFactor = 1;
    std::weak_ptr<QORZoomViewPercentageHelper> controller;
};
