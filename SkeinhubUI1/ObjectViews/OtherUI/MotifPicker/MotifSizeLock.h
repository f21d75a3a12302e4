#pragma once
// The motif picker's width and height (mm) with the proportion lock: a new width sets
// the height through the stored height ÷ width ratio, a new height the width, each
// clamped to the other's limits; the coupling runs two levels deep and no further.
// Unlocked, each change stores the current ratio instead.
#include "Fundamentals/Optional.h"

class MotifSizeLock {
public:
    // Ratios at or below this couple no width to a typed height.
    static constexpr float kMinRatioForWidth = 0.01f;

    // height ÷ width, or -1 for a width of 0.01 or less.
    void SetRatioFrom(float width, float height);
    void SetWidth(float width) { SetDimension(width, true); }
    void SetHeight(float height) { SetDimension(height, false); }

    float width = -1, height = -1;
    float widthMin = 1, widthMax = 12, heightMin = 1, heightMax = 12;
    bool locked = true;
    QorSoftware::optional<float> ratio{1.0f};

private:
    void SetDimension(float value, bool isWidth);
    int m_recursion = 0;
};
