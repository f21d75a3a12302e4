// The spirograph's parameter controls: the maximum size and the eight shape values of
// the selected colour, each in a text box, a slider and a stepper that always agree.
#include "SkeinhubUI1/DesignAssistants/Spirograph/QORSpiroAssistant.h"

#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/RunLoop.h"
#include "SkeinhubUI1/DesignAssistants/Spirograph/SpiroEditing.h"
#include "SkeinhubUI1/DesignAssistants/Spirograph/SpiroTexts.h"

#include <cmath>
#include <cstdlib>

using namespace QorPlatform;
using AppKit::Slider;
using AppKit::Stepper;
using AppKit::TextField;
namespace Spiro = QorSoftware::Spiro;

// Each row ties a box, a slider and a stepper to the getter and setter of one shape value. The
// handlers find a moved or edited control by walking the rows, and the petal count is recognised
// by its position, so kPetalCountRow has to follow when rows are reordered.
const QORSpiroAssistant::ValueRow QORSpiroAssistant::kValueRows[8] = {
    {&QORSpiroAssistant::m_percentDiameterTextBox, &QORSpiroAssistant::m_percentDiameterSlider,
     &QORSpiroAssistant::m_percentDiameterClicker, &Params::GetPercentOfDiameter, &Params::SetPercentOfDiameter},
    {&QORSpiroAssistant::m_numPetalsTextBox, &QORSpiroAssistant::m_numPetalsSlider, &QORSpiroAssistant::m_numPetalsClicker,
     &Params::GetNumberOfPetals, &Params::SetNumberOfPetals},
    {&QORSpiroAssistant::m_petalTypeTextBox, &QORSpiroAssistant::m_petalTypeSlider, &QORSpiroAssistant::m_petalTypeClicker,
     &Params::GetPetalType, &Params::SetPetalType},
    {&QORSpiroAssistant::m_curvatureTextBox, &QORSpiroAssistant::m_curvatureSlider, &QORSpiroAssistant::m_curvatureClicker,
     &Params::GetCurvature, &Params::SetCurvature},
    {&QORSpiroAssistant::m_rotationTextBox, &QORSpiroAssistant::m_rotationSlider, &QORSpiroAssistant::m_rotationClicker,
     &Params::GetRotation, &Params::SetRotation},
    {&QORSpiroAssistant::m_numLinesTextBox, &QORSpiroAssistant::m_numLinesSlider, &QORSpiroAssistant::m_numLinesClicker,
     &Params::GetNumberOfLines, &Params::SetNumberOfLines},
    {&QORSpiroAssistant::m_curvatureSpacingTextBox, &QORSpiroAssistant::m_curvatureSpacingSlider,
     &QORSpiroAssistant::m_curvatureSpacingClicker, &Params::GetCurvatureSpacing, &Params::SetCurvatureSpacing},
    {&QORSpiroAssistant::m_rotationOffsetTextBox, &QORSpiroAssistant::m_rotationOffsetSlider,
     &QORSpiroAssistant::m_rotationOffsetClicker, &Params::GetRotationOffset, &Params::SetRotationOffset},
};

std::string QORSpiroAssistant::getDisplayInt(int mm, bool units) const { return Spiro::DisplayInt(mm, units, m_metric); }

std::string QORSpiroAssistant::getDisplayValue(float mm, bool units) const
{
    return Spiro::DisplayValue(mm, units, m_metric);
}

// Turns a slider or stepper position into a petal count. Positions outside the table take its
// first or last entry, and without parameters the count is 3.
int QORSpiroAssistant::petalCountAt(int64_t index) const
{
    if (!m_allSpiroParams)
        return 3;
    const auto& table = m_allSpiroParams->GetPetalCountTable();
    return table[size_t(std::clamp<int64_t>(index, 0, int64_t(table.size()) - 1))];
}

int64_t QORSpiroAssistant::petalIndexOf(int count) const
{
    if (!m_allSpiroParams)
        return 0;
    // A count between two entries (odd above 26) shows the nearest entry, the lower on a tie.
    const auto& table = m_allSpiroParams->GetPetalCountTable();
    // With neighbouring entries 28 and 30, a count of 29 is 1 away from both; the strict
    // comparison keeps the one found first, 28.
    size_t best = 0;
    for (size_t i = 1; i < table.size(); ++i)
        if (std::abs(int64_t(table[i]) - count) < std::abs(int64_t(table[best]) - count))
            best = i;
    return int64_t(best);
}

void QORSpiroAssistant::setBoxInteger(TextField& box, int value)
{
    Spiro::ReplaceBoxText(box, std::to_string(value), m_rewriting);
}

// Copies the parameters into the controls after the colour is selected, since the getters are read
// straight afterwards. The direction is model to controls, apart from a petal type over its limit,
// which adjustPetalTypeSlider also lowers in the model.
void QORSpiroAssistant::setupControls(size_t colourIndex)
{
    selectColourIndex(colourIndex);
    // The range is set before the index is written below, so that the index meets the final
    // maximum.
    if (auto slider = m_numPetalsSlider.lock())
        slider->SetMaxValue(kPetalCountSliderMaximum);
    if (m_allSpiroParams) {
        const int diameter = m_allSpiroParams->GetMaximumDiameter();
        if (auto stepper = m_dimensionStepper.lock())
            stepper->SetIntegerValue(diameter);
        if (auto box = m_dimensionTextBox.lock())
            Spiro::ReplaceBoxText(*box, getDisplayInt(diameter, true), m_rewriting);
        for (size_t i = 0; i < 8; ++i) {
            const ValueRow& row = kValueRows[i];
            // A value that is not set leaves its box, slider and stepper as they were.
            const auto v = ((*m_allSpiroParams).*row.get)();
            if (!v)
                continue;
            if (auto box = (this->*row.box).lock())
                setBoxInteger(*box, *v);
            // The petal box shows the count itself, while its slider and stepper stand at the
            // count's index in the table.
            const int64_t shown = i == kPetalCountRow ? petalIndexOf(*v) : *v;
            if (auto slider = (this->*row.slider).lock())
                slider->SetIntegerValue(shown);
            if (auto clicker = (this->*row.clicker).lock())
                clicker->SetIntegerValue(shown);
        }
        if (auto box = m_numColoursTextBox.lock())
            box->SetStringValue(std::to_string(numColours()));
    }
    const auto petals = m_allSpiroParams ? m_allSpiroParams->GetNumberOfPetals() : QorSoftware::optional<int>();
    adjustPetalTypeSlider(petals ? *petals : 3);
}

void QORSpiroAssistant::sliderAction(const ObjectPtr& sender) { controlMoved(sender, true); }

void QORSpiroAssistant::clickerAction(const ObjectPtr& sender) { controlMoved(sender, false); }

// Finds the row whose slider or stepper is the sender, then brings the other two controls and the
// model into line. A sender that is in no row changes nothing.
void QORSpiroAssistant::controlMoved(const ObjectPtr& sender, bool fromSlider)
{
    auto control = std::dynamic_pointer_cast<AppKit::Control>(sender);
    if (!control)
        return;
    const int v = int(std::clamp<int64_t>(control->IntegerValue(), INT32_MIN, INT32_MAX));
    for (size_t i = 0; i < 8; ++i) {
        const ValueRow& row = kValueRows[i];
        auto slider = (this->*row.slider).lock();
        auto clicker = (this->*row.clicker).lock();
        // The sender is not null here, so a control that is already gone cannot match it.
        AppKit::Control* moved = fromSlider ? static_cast<AppKit::Control*>(slider.get()) : clicker.get();
        if (moved != control.get())
            continue;
        AppKit::Control* other = fromSlider ? static_cast<AppKit::Control*>(clicker.get()) : slider.get();
        // For the petal count v is a table index: the box and the model get the count found there,
        // while the other control gets v unchanged.
        const int value = i == kPetalCountRow ? petalCountAt(v) : v;
        if (auto box = (this->*row.box).lock())
            setBoxInteger(*box, value);
        if (other)
            other->SetIntegerValue(v);
        if (m_allSpiroParams)
            ((*m_allSpiroParams).*row.set)(value);
        // The limit is read from the count slider, so this waits until that slider has its new
        // position, either as the sender or through the copy above.
        if (i == kPetalCountRow)
            adjustPetalTypeSlider(value);
        // A dragged slider can report many values in a row, so its redraw waits for a pause; a
        // stepper click is drawn at once.
        if (fromSlider) {
            changedAndDelayedRedraw();
        } else {
            m_changesMade = true;
            redraw();
        }
        return;
    }
}

// Clamps a typed value to the slider's range, or to the range of int without a slider, and moves
// the slider and stepper to the result. With limits 10 to 200, typing "1" returns 10 and moves the
// controls to 10, but the box keeps "1" so that it can become "15". Typing 300 puts 200 in the box
// as well.
int QORSpiroAssistant::checkValue(int value, Slider* slider, TextField* textBox, Stepper* clicker)
{
    const int lo = slider ? int(slider->MinValue()) : INT32_MIN;
    const int hi = slider ? int(slider->MaxValue()) : INT32_MAX;
    int result = value;
    if (value < lo) {
        // A positive start under a two-digit minimum stays so that more digits can follow.
        if (textBox && (lo < 10 || value <= 0))
            setBoxInteger(*textBox, lo);
        result = lo;
    } else if (value > hi) {
        if (textBox)
            setBoxInteger(*textBox, hi);
        result = hi;
    }
    if (slider)
        slider->SetIntegerValue(result);
    if (clicker)
        clicker->SetIntegerValue(result);
    return result;
}

// Handles typing in one of the eight value boxes: strips unit marks, reads the number, clamps it,
// then updates the slider, the stepper and the model. The maximum size box is not in the table and
// is ignored here.
void QORSpiroAssistant::controlTextDidChange(const ObjectPtr& object)
{
    auto box = std::dynamic_pointer_cast<TextField>(object);
    // While m_rewriting is set the change comes from the program's own correction, and handling it
    // would run this method again from within itself.
    if (!box || m_rewriting)
        return;
    const ValueRow* found = nullptr;
    size_t index = 0;
    for (; index < 8; ++index)
        if ((this->*kValueRows[index].box).lock() == box) {
            found = &kValueRows[index];
            break;
        }
    if (!found)
        return;
    std::string text = box->DisplayedText();
    if (Spiro::RemoveMark(text, "mm"))
        Spiro::ReplaceBoxText(*box, text, m_rewriting);
    if (Spiro::RemoveMark(text, Spiro::kInchMark))
        Spiro::ReplaceBoxText(*box, text, m_rewriting);
    // An emptied box reads as 0. Where the minimum is above 0 the minimum then appears in the box
    // at once; where 0 is allowed the box stays blank.
    const int v = Spiro::IntegerOfText(text);
    auto slider = (this->*found->slider).lock();
    auto clicker = (this->*found->clicker).lock();
    if (index != kPetalCountRow) {
        const int checked = checkValue(v, slider.get(), box.get(), clicker.get());
        if (m_allSpiroParams)
            ((*m_allSpiroParams).*found->set)(checked);
    } else {
        // The box holds a count, the slider and stepper a table index: checked against
        // the counts at the slider's ends, then shown as the nearest entry's index.
        const int lo = petalCountAt(slider ? int64_t(slider->MinValue()) : 0);
        const int hi = petalCountAt(slider ? int64_t(slider->MaxValue()) : kPetalCountSliderMaximum);
        int checked = v;
        if (v < lo) {
            // This is the same rule as in checkValue, which cannot be used here because the
            // slider's limits are indices and not counts.
            if (lo < 10 || v <= 0)
                setBoxInteger(*box, lo);
            checked = lo;
        } else if (v > hi) {
            setBoxInteger(*box, hi);
            checked = hi;
        }
        const int64_t at = petalIndexOf(checked);
        if (slider)
            slider->SetIntegerValue(at);
        if (clicker)
            clicker->SetIntegerValue(at);
        // The model takes the typed count itself, even when the slider can only rest on a
        // neighbouring table entry.
        if (m_allSpiroParams)
            m_allSpiroParams->SetNumberOfPetals(checked);
        adjustPetalTypeSlider(checked);
    }
    changedAndDelayedRedraw();
}

// Limits the petal type to what the current petal count allows. The limit comes from the count
// slider's position and not from the argument, so callers must set that slider first. With a limit
// of 4 and a stored type of 6, the controls show 4 and the model is changed to 4.
void QORSpiroAssistant::adjustPetalTypeSlider(int)
{
    auto countSlider = m_numPetalsSlider.lock();
    if (!countSlider || !m_allSpiroParams)
        return;
    const auto& limits = m_allSpiroParams->GetPetalTypeCountTable();
    const int limit = limits[size_t(std::clamp<int64_t>(countSlider->IntegerValue(), 0, int64_t(limits.size()) - 1))];
    auto slider = m_petalTypeSlider.lock();
    auto clicker = m_petalTypeClicker.lock();
    // The maximum comes before the value, so that the value is applied against the new range.
    if (slider)
        slider->SetMaxValue(limit);
    if (clicker)
        clicker->SetMaxValue(limit);
    const auto type = m_allSpiroParams->GetPetalType();
    const int t = std::min(limit, type ? *type : 0);
    if (slider)
        slider->SetIntegerValue(t);
    if (clicker)
        clicker->SetIntegerValue(t);
    if (auto box = m_petalTypeTextBox.lock())
        setBoxInteger(*box, t);
    // A type that is not set shows as 0 but is not written to the model.
    if (type && *type != t)
        m_allSpiroParams->SetPetalType(t);
}

// Binds the size box and its stepper to the "dimension" property in the current unit. The limits
// are the stepper's own, or the constants when there is no stepper.
void QORSpiroAssistant::initMeasurementEditHelper()
{
    auto field = m_dimensionTextBox.lock();
    if (!field)
        return;
    auto stepper = m_dimensionStepper.lock();
    const float lo = stepper ? float(stepper->MinValue()) : float(kMinDimensionMm);
    const float hi = stepper ? float(stepper->MaxValue()) : float(kMaxDimensionMm);
    QorMeasurementEditHelper::SetFormatterByType(m_metric ? 0 : 2, shared_from_this(), field, stepper, "dimension", lo,
                                                 hi, m_unbinder);
}

void QORSpiroAssistant::checkMaxDimension()
{
    auto box = m_dimensionTextBox.lock();
    if (!box)
        return;
    // The box's number in its own unit, as millimetres.
    std::string text = box->DisplayedText();
    Spiro::RemoveMark(text, "mm");
    // An inch mark makes the number inches even when the window is metric. RemoveMark stands first
    // in the condition so that the mark is stripped in both unit modes.
    const bool inches = Spiro::RemoveMark(text, Spiro::kInchMark) || !m_metric;
    const double a = Spiro::NumberOfText(text) * (inches ? Spiro::kMmPerInch : 1.0);
    // Inches show two decimals: a text that only rounds the size is no new size.
    const double shownStep = inches ? 0.005 * Spiro::kMmPerInch : 0.0;
    // A size of 100 mm shows as 3.94 inches, which reads back as 100.076 mm. That is within the
    // 0.127 mm step, so the exact 100 is kept. A text of 4.00 gives 101.6 mm and is taken as a new
    // size.
    if (std::fabs(a - double(m_dimension)) > shownStep && a >= kMinDimensionMm && a <= kMaxDimensionMm)
        setDimension(float(a));
}

// Stores a new size, tells its observers and schedules a redraw; an equal or non-finite value is
// dropped. The range is not checked here. The engine gets whole millimetres, cut and not rounded:
// 101.6 stays in m_dimension while 101 becomes the maximum diameter.
void QORSpiroAssistant::setDimension(float mm)
{
    if (mm == m_dimension || !std::isfinite(mm))
        return;
    Foundation::SetObserved(*this, "dimension", m_dimension, mm);
    if (m_allSpiroParams)
        m_allSpiroParams->SetMaximumDiameter(int(mm));
    changedAndDelayedRedraw();
}

void QORSpiroAssistant::changedAndDelayedRedraw()
{
    m_changesMade = true;
    delayedRedraw();
}

// Each call cancels the waiting timer and starts another, so a run of quick changes ends in one
// redraw, kRedrawDelay after the last of them.
void QORSpiroAssistant::delayedRedraw()
{
    if (m_redrawTimer)
        m_redrawTimer->Invalidate();
    // The timer holds the assistant weakly: it does not keep it alive, and firing after it is gone
    // does nothing.
    std::weak_ptr<QORSpiroAssistant> weak = std::static_pointer_cast<QORSpiroAssistant>(shared_from_this());
    m_redrawTimer = Foundation::Timer::Scheduled(kRedrawDelay, false, [weak](Foundation::Timer&) {
        if (auto self = weak.lock())
            self->redraw();
    });
}

// A timer that has fired may still be held, so its validity is asked too.
bool QORSpiroAssistant::redrawPending() const { return m_redrawTimer && m_redrawTimer->IsValid(); }
