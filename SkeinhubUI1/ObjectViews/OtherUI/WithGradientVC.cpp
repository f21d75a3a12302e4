/*
 * Keeps a density, a colour mode and a list of gradient markers for a view, draws their preview
 * and lets a sheet edit them. The same picker class does both jobs: a temporary one renders the
 * preview image, and one held in m_picker runs the sheet and is read back on OK. The free
 * functions at the end carry markers between the view and stored fill data, where a marker's
 * density is a factor of the base density; the view holds the multiplied value.
 */
#include "SkeinhubUI1/ObjectViews/OtherUI/WithGradientVC.h"

#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/GradientSelectorWC.h"

#include <algorithm>

using namespace QorPlatform;

void WithGradientVC::Describe(Foundation::ClassBuilder<WithGradientVC>& c)
{
    c.Property("densityType", &WithGradientVC::densityType, &WithGradientVC::setDensityType)
        .Property("isConstantDensity", &WithGradientVC::isConstantDensity)
        .Property("constantDensity", &WithGradientVC::constantDensity, &WithGradientVC::setConstantDensity)
        .Property("isColorMode", &WithGradientVC::isColorMode, &WithGradientVC::setIsColorMode)
        .Outlet("gradientPreview", &WithGradientVC::gradientPreview)
        .Action("clickGradientButton:", &WithGradientVC::clickGradientButton);
}

WithGradientVC::WithGradientVC(std::string layoutName) : BaseCanVC(std::move(layoutName)) {}

WithGradientVC::~WithGradientVC() = default;

void WithGradientVC::setDensityType(int32_t v)
{
    // Lives until the function returns, so the change of the derived key encloses the change of
    // the value it depends on.
    Foundation::KeyValueChange derived(*this, "isConstantDensity");
    Foundation::SetObserved(*this, "densityType", m_densityType, v);
}

void WithGradientVC::setConstantDensity(int32_t v)
{
    if (v == m_constantDensity)
        return;
    Foundation::SetObserved(*this, "constantDensity", m_constantDensity, v);
    if (m_colorMode)
        setupGradientPreview();
}

void WithGradientVC::AwakeFromLayout()
{
    BaseCanVC::AwakeFromLayout();
    setupGradientPreview();
}

void WithGradientVC::setupGradientPicker(GradientSelectorWC& picker) const
{
    picker.setIsTypeSelectionHidden(!isMultiColourGradient());
    picker.setMultiColorDensity(m_constantDensity);
    picker.setIsColorMode(m_colorMode);
    picker.setDensityMarkers(m_markers);
}

void WithGradientVC::retrieveFromGradientPicker()
{
    if (!m_picker)
        return;
    setConstantDensity(m_picker->multiColorDensity());
    setIsColorMode(m_picker->isColorMode());
    setDensityMarkers(m_picker->densityMarkers());
}

void WithGradientVC::setupImageFromGradientPicker(GradientSelectorWC& picker)
{
    if (const auto preview = gradientPreview.lock())
        preview->SetImage(picker.imageOfGradient(preview->Bounds().size));
}

void WithGradientVC::setupGradientPreview()
{
    // This picker is never shown; it is filled from the view's values, asked for its picture and
    // dropped.
    auto picker = Foundation::Make<GradientSelectorWC>();
    setupGradientPicker(*picker);
    setupImageFromGradientPicker(*picker);
}

void WithGradientVC::clickGradientButton(const ObjectPtr&)
{
    const auto view = GetView();
    const auto window = view ? view->GetWindow() : nullptr;
    // A picker still held means its sheet has not finished, so a second click does nothing.
    if (!window || m_picker)
        return;
    m_picker = Foundation::Make<GradientSelectorWC>();
    m_picker->setMaxDensity(GradientSelectorMaxDensity());
    setupGradientPicker(*m_picker);
    // The sheet's callback holds the view weakly, so an open sheet does not keep the view alive.
    std::weak_ptr<WithGradientVC> weak = std::static_pointer_cast<WithGradientVC>(shared_from_this());
    window->BeginSheet(m_picker->GetWindow(), [weak](long code) {
        const auto self = weak.lock();
        if (!self || !self->m_picker)
            return;
        self->m_picker->unobserveAll();
        // Only a committed OK is read: a Cancel leaves every value as it was.
        if (code == 1) {
            self->setupImageFromGradientPicker(*self->m_picker);
            self->retrieveFromGradientPicker();
        }
        self->m_picker.reset();
    });
}

void WithGradientVC::addDensityMarkerWithEmbThread(const QorSoftware::Qh4::CEmbThread* thread, float position,
                                                   float halfway, float densityScale, float overallDensity)
{
    // A marker without a thread is kept with an empty optional. The density stored is the product,
    // so a scale of 1.5 over a density of 4 is held as 6.
    std::optional<QorSoftware::Qh4::CEmbThread> wrapped;
    if (thread)
        wrapped = *thread;
    // Appended in place: copying the list for each marker made long lists quadratic.
    m_markers.push_back({std::move(wrapped), position, halfway, densityScale * overallDensity});
}

bool WithGradientVC::getDensityMarkerAtIndex(uint32_t index, QorSoftware::Qh4::CEmbThread& thread, float& position,
                                             float& halfway, float& density) const
{
    // Past the end the outputs stay untouched; a marker without a thread likewise leaves the
    // caller's thread as it was, so callers set their defaults first.
    if (index >= m_markers.size())
        return false;
    const auto& m = m_markers[index];
    if (m.embThread)
        thread = *m.embThread;
    position = m.position;
    halfway = m.halfway;
    density = m.density;
    return true;
}

std::function<void()> WithGradientVC::NullSetterForKey(const std::string& key)
{
    // Other keys get a function that does nothing, so the result can be called without a test. The
    // setter returned here holds a bare this and must not outlive the view.
    if (key == "constantDensity")
        return [this] { setConstantDensity(kDefaultDensity); };
    return [] {};
}

namespace QorSoftware::CanObjViews {

// Reverses the multiplication done when markers are shown: 6 over 4 gives 1.5. An overall density
// below 1 is taken as 1, which avoids a division by zero.
float DensityFactor(float density, int32_t overallDensity) { return density / float(std::max(overallDensity, 1)); }

void ShowDensityMarkers(WithGradientVC& view, const ShapeListObjects::Properties::FillDensityData2& data)
{
    for (const auto& marker : data.markers)
        view.addDensityMarkerWithEmbThread(&marker.thread, marker.position, marker.halfway, marker.density,
                                           float(data.baseDensity));
}

void StoreDensitySection(const WithGradientVC& view, ShapeListObjects::Properties::FillDensityData2& data)
{
    data.baseDensity = view.constantDensity();
    data.markers.resize(view.getDensityMarkerCount());
    for (uint32_t i = 0; i < data.markers.size(); ++i) {
        Qh4::CEmbThread thread{};
        float position = 0, halfway = 0, density = 1;
        view.getDensityMarkerAtIndex(i, thread, position, halfway, density);
        auto& marker = data.markers[i];
        marker.position = position;
        marker.halfway = halfway;
        marker.thread = thread;
        marker.density = DensityFactor(density, view.constantDensity());
    }
}

} // namespace QorSoftware::CanObjViews
