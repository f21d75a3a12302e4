#pragma once
// A matrix whose cells show their titles as tool tips.
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/ToolTip.h"

#include <memory>
#include <string>

class QorMatrix : public QorPlatform::AppKit::Matrix, public QorPlatform::AppKit::ToolTipOwner {
    QOR_OBJECT(QorMatrix, QorPlatform::AppKit::Matrix)
public:
    using Matrix::Matrix;
    // One tool tip rectangle per cell frame, row by row, once the layout has loaded.
    void AwakeFromLayout() override;
    // The title of the first cell, row by row, whose frame holds the point; empty when
    // none does.
    std::string StringForToolTip(QorPlatform::AppKit::View& view, int64_t tag, QorPlatform::Foundation::Point point,
                                 const QorPlatform::Foundation::Value& userData) override;
};
