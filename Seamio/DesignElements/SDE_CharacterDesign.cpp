/*
 * Fits a font character to a shape by its baseline. Measuring turns the stored baseline with the
 * set-up transform and joins it to the design's start and end positions. Placing measures, turns,
 * measures again and then moves by the difference that remains. Sides where the baseline does not
 * apply are left to the base design.
 */
#include "Seamio/DesignElements/SDE_CharacterDesign.h"

#include "Seamio/DesignElements/SDE_Factory.h"
#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Services/MathUtil.h"

SDE_CharacterDesign::SDE_CharacterDesign(RCPtr<SharedMutex> mutex) : SDE_NormalDesign(mutex) {}

SDE_CharacterDesign::SDE_CharacterDesign(SDE_CharacterDesign const* source)
    : SDE_NormalDesign(source), ifcSDCharacterDesignCreate(*source)
{
    baseLine = source->baseLine;
    fontCharParameters = source->fontCharParameters;
}

ifcSDDesign* SDE_CharacterDesign::Clone() { return SDE_Factory::Complete(new SDE_CharacterDesign(this)); }

void SDE_CharacterDesign::GetAlignWindow(Window_T<float>& window, SD_ALIGNMENT_SIDE side)
{
    // The two sides are added as quarter turns and wrapped at four: 3 + 3 = 6, and 6 & 3 = 2. An
    // odd result hands the window to the base design.
    const int k = (static_cast<int>(getShapeAlignmentSide()) + static_cast<int>(side)) & 3;
    if (k == 1 || k == 3) {
        SDE_Design::GetAlignWindow(window, side);
        return;
    }
    const SD_DESIGN_PROPERTIES p = GetProperties();
    const SD_DESIGN_SETTING s = GetSettings();
    // The baseline's points turned, mirrored and scaled with the design.
    Coordinate_T<float> start(static_cast<float>(baseLine.start.x), static_cast<float>(baseLine.start.y));
    Coordinate_T<float> end(static_cast<float>(baseLine.end.x), static_cast<float>(baseLine.end.y));
    m_setUpTransform.TransformVector(start);
    m_setUpTransform.TransformVector(end);
    const Coordinate_T<float> a(static_cast<float>(StartPositionOf(p).x) - start.x, static_cast<float>(StartPositionOf(p).y) - start.y);
    const Coordinate_T<float> b(static_cast<float>(EndPositionOf(p).x) + end.x, static_cast<float>(EndPositionOf(p).y) + end.y);
    float width = 0.0f, toCorner = 0.0f;
    MathUtil::Distance(b.x - a.x, b.y - a.y, width);
    MathUtil::Distance(static_cast<float>(p.boundary.corner[0].x) - a.x, static_cast<float>(p.boundary.corner[0].y) - a.y,
        toCorner);
    window.Width = width;
    window.Height = static_cast<float>(SizeOf(p).y) - toCorner;
    Coordinate_T<float> offset(window.Width / 2, window.Height / 2);
    m_setUpTransform.TransformVector(offset);
    window.CentreX = a.x + offset.x;
    window.CentreY = a.y + offset.y;
    // A design at 90 degrees with k = 2 and no mirroring gives 90 - 180 = -90, which the loops
    // bring to 270. An exact 360 is left as it is, so the result lies from 0 to 360 inclusive.
    int angle = s.Angle;
    if (k == 2) angle -= 180;
    if (s.WidthMirrored != 0) angle += 180;
    while (angle > 360) angle -= 360;
    while (angle < 0) angle += 360;
    window.Angle = static_cast<std::int16_t>(angle);
}

void SDE_CharacterDesign::SetAlignWindow(Window_T<float> const& target, SD_ALIGNMENT_SIDE side)
{
    Window_T<float> current;
    GetAlignWindow(current, side);
    Rotate(static_cast<short>(target.Angle - current.Angle));
    // The move is measured after the turn, which moves the centre.
    GetAlignWindow(current, side);
    Translate(FloatingPointUtility::ToInt32(target.CentreX - current.CentreX),
        FloatingPointUtility::ToInt32(target.CentreY - current.CentreY));
    // Sent after both steps, so an observer that reads the window now finds the final angle and
    // centre.
    notifyPropertyStatusChanged(kEverythingChanged, GetNodeId(), kNotifyAll);
}
