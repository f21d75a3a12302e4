/*
 * Shows an embroidery thread as a picture: a sample design in the thread's colour when the view is
 * large enough, otherwise a flat swatch with an effect icon beside it. Both kinds are made in
 * setEmbThread for the view's size at that moment. A "value" binding observes a key path and sends
 * each change through refreshColorImageForObject to setEmbThread. The sample design is loaded on
 * first need, then kept and recoloured.
 */
#include "SkeinhubUI1/Pickers/ThreadSelector/ColorDataView.h"

#include "Maths/PolygonMeasures.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/Graphics/DrawingHandlerImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/LegacyDesignConversion.h"
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "SkeinhubUI1/Core/NSQorEmbThread.h"
#include "SkeinhubUI1/Core/QorHelpers.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/EffectIcons.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"
#include "StitchList/SimpleDesign.h"

#include <cmath>
#include <fstream>
#include <vector>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
namespace Graphics = QorPlatform::Graphics;
using QorSoftware::Qh4::CEmbThread;

namespace {

// A sample design is a few kilobytes; a file far larger is not ours.
constexpr std::size_t kMaxPreviewDesignBytes = 1u << 20;

// Gives no bytes for an empty path, a file that does not open or one over the limit.
std::vector<uint8_t> ReadSmallFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (path.empty())
        return bytes;
    std::ifstream in(path, std::ios::binary);
    char chunk[8192];
    // The limit is 128 chunks of 8192 bytes. A file of exactly that size is accepted; a longer one
    // brings in at most one more chunk, which is enough to tell.
    while (in && bytes.size() <= kMaxPreviewDesignBytes) {
        in.read(chunk, sizeof chunk);
        // The last read usually falls short and sets the stream's fail state, but gcount still
        // tells how many bytes arrived.
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    // A file that is too large is dropped whole, since a truncated design would be of no use.
    if (bytes.size() > kMaxPreviewDesignBytes)
        bytes.clear();
    return bytes;
}

Foundation::Rect Rect(double x, double y, double w, double h) { return Foundation::MakeRect(x, y, w, h); }

} // namespace

// Places the fitted icon at the right and gives the thread what is left. With a width of 100 and
// an icon fitted to 20, the icon starts at 80 and the thread ends one gap before it.
ColorDataFlatLayout ColorDataFlatLayoutFor(double width, double height, double iconWidth, double iconHeight)
{
    using QorSoftware::CommonTypes::RectI;
    // The fitting works on whole numbers, so the sizes are rounded first.
    const RectI source{0, 0, int32_t(std::lround(iconWidth)), int32_t(std::lround(iconHeight))};
    const RectI target{0, 0, int32_t(std::lround(width)), int32_t(std::lround(height))};
    const RectI fitted = QorSoftware::Maths::FitRectInsideRect(source, target);
    // The height is taken as an absolute value because top and bottom may come in either order.
    const double fw = double(fitted.right - fitted.left), fh = double(std::abs(fitted.bottom - fitted.top));
    ColorDataFlatLayout layout;
    // In a view narrower than icon and gap the thread's width stops at 0, and the icon then starts
    // at the gap and may run past the edge.
    layout.thread = Rect(0, 0, std::max(0.0, width - (fw + kColorDataViewIconGap)), height);
    layout.icon = Rect(layout.thread.size.width + kColorDataViewIconGap, 0, fw, fh);
    return layout;
}

std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> ThreadPreviewDesignFromBytes(const uint8_t* bytes, std::size_t size)
{
    if (!bytes || size == 0)
        return nullptr;
    QorSoftware::CSimpleDesign legacy;
    QorSoftware::Vp3Lib::CVP3ReadWrite reader;
    // A design that reads well but has no colours is refused too: the caller recolours colour 0,
    // which must exist.
    if (reader.ReadFromMemory(QorSoftware::Vp3Lib::CDesignHolder(legacy), bytes, size, QorSoftware::PointI{0, 0}, true) !=
            QorSoftware::Vp3Lib::Vp3Ok ||
        legacy.GetColourCount() == 0)
        return nullptr;
    auto design = std::make_shared<QorSoftware::Qh4::CEmbSubDesign>();
    QorSoftware::Qh4::Convert_IDesignToEmbSubDesign(legacy, *design);
    // Checked again after the conversion, since it is the converted design that gets recoloured.
    return design->GetColourCount() > 0 ? design : nullptr;
}

void QorColorDataView::Describe(Foundation::ClassBuilder<QorColorDataView>&) {}

QorColorDataView::QorColorDataView(Foundation::Rect frame) : ImageView(frame) {}

QorColorDataView::~QorColorDataView() { unbindValue(); }

std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> QorColorDataView::getPreviewDesign()
{
    // Only a success is kept; after a failure the next call tries the file again.
    if (!m_design) {
        const auto bytes = ReadSmallFile(SkeinhubUI1Locator::PathForResource(kThreadPreviewDesignResource, "vp3"));
        m_design = ThreadPreviewDesignFromBytes(bytes.data(), bytes.size());
    }
    return m_design;
}

void QorColorDataView::setEmbThread(CEmbThread thread)
{
    m_thread = std::move(thread);
    // The size is read once here, so a later resize does not change the picture until a thread is
    // set again.
    const Foundation::Rect r = Bounds();
    const double w = r.size.width, h = r.size.height;
    std::shared_ptr<Graphics::Image> image;
    m_showsDesign = false;
    // Both sides must exceed the minimum. If the design cannot be loaded or drawn, image stays
    // null and the flat swatch below takes over.
    if (w > kColorDataViewDesignMinSide && h > kColorDataViewDesignMinSide)
        if (const auto design = getPreviewDesign()) {
            // The kept design is changed in place, so it carries the colour of the last thread
            // drawn.
            design->SetColour(0, m_thread);
            const auto params = EmbroideryDrawing::Params::Make3D(QorSoftware::Qh4::Drawing::CutOutFill(), -1,
                                                                  QorSoftware::Qh4::Drawing::NoFlags, {});
            const QorSoftware::Qh4::COneOrManyDesigns designs(*design);
            image = EmbroideryDrawing::Make3DBitmapFromEmbDesignWithScale(
                Make3DBitmapScaleAndMaxDim{1, Make3DBitmapScaleAndMaxDim::defaultMax()}, &designs, &params, nullptr);
            m_showsDesign = image != nullptr;
        }
    if (!image && w >= 1 && h >= 1) {
        // The handler captures copies and not the view, so it can draw later, when m_thread has
        // changed or the view is gone.
        const CEmbThread shown = m_thread;
        const auto icon = qorCeForThread(&shown);
        const bool withIcon = qorCeIconHasPicture(icon.get());
        image = Graphics::DrawingHandlerImageRep::ImageWithSize(
            Graphics::SizeF{w, h}, false, [shown, icon, withIcon, w, h](Graphics::RectF rect) {
                const auto context = Graphics::GraphicsContext::CurrentContext();
                if (!context)
                    return false;
                // Without an icon the thread fills the whole picture.
                Foundation::Rect threadRect = Rect(0, 0, w, h);
                Foundation::Rect iconRect{};
                if (withIcon) {
                    const auto layout = ColorDataFlatLayoutFor(w, h, icon->Size().width, icon->Size().height);
                    threadRect = layout.thread;
                    iconRect = layout.icon;
                }
                // Moves a rectangle laid out from the origin to where the handler is asked to
                // draw.
                const auto at = [&](const Foundation::Rect& p) {
                    return Graphics::RectF{rect.x + p.origin.x, rect.y + p.origin.y, p.size.width, p.size.height};
                };
                // Below 1 the floored width would be 0, leaving no picture to make. A width of
                // 40.7 gets a picture 40 wide, stretched to fit.
                if (threadRect.size.width >= 1)
                    if (const auto picture = QorHelpers::ImageFromEmbThread(
                            &shown, Graphics::SizeF{std::floor(threadRect.size.width), std::floor(threadRect.size.height)}))
                        context->DrawImage(*picture, at(threadRect), Graphics::CompositingOperation::SourceOver, 1.0);
                if (withIcon)
                    context->DrawImage(*icon, at(iconRect), Graphics::CompositingOperation::SourceOver, 1.0);
                return true;
            });
    }
    // When neither way gave a picture, as in a view without area, the earlier image and tooltip
    // stay.
    if (image) {
        SetImage(image);
        SetToolTip(tooltipStringFromEmbThread(&m_thread));
    }
}

void QorColorDataView::bind(const std::string& binding, const std::shared_ptr<Foundation::Object>& object,
                            const std::string& keyPath)
{
    // Other bindings take the ordinary route; "value" is handled here because a thread has to be
    // drawn into an image first.
    if (binding != "value") {
        AppKit::Bind(std::static_pointer_cast<Foundation::Object>(shared_from_this()), binding, object, keyPath);
        return;
    }
    // Tested before unbindValue, so a null object or a value that is not a thread leaves the
    // present binding in force.
    if (!object || !object->ValueForKeyPath(keyPath).As<NSQorEmbThread>())
        return;
    unbindValue();
    m_boundObject = object;
    // Set before the refresh, which reads the thread through this path.
    m_boundKeyPath = keyPath;
    refreshColorImageForObject(object);
    // The view owns the observation, so a strong pointer in its handler would form a cycle and
    // keep the view alive.
    std::weak_ptr<QorColorDataView> weak = std::static_pointer_cast<QorColorDataView>(shared_from_this());
    m_observation = Foundation::Observe(object, keyPath, Foundation::kObserveNew, [weak](const Foundation::ObservedChange&) {
        if (const auto self = weak.lock())
            self->refreshColorImageForObject(self->m_boundObject);
    });
}

void QorColorDataView::unbindValue()
{
    // Cancelled before the object and path are cleared, so no change is handled with half of the
    // binding gone.
    m_observation.Cancel();
    m_boundObject.reset();
    m_boundKeyPath.clear();
}

void QorColorDataView::refreshColorImageForObject(const std::shared_ptr<Foundation::Object>& object)
{
    const auto value = object ? object->ValueForKeyPath(m_boundKeyPath).As<NSQorEmbThread>() : nullptr;
    // A missing value, or one of another type, shows the zero thread instead of leaving the
    // previous colour on view.
    setEmbThread(value ? value->embThread() : NSQorEmbThread::ZeroThread());
}
