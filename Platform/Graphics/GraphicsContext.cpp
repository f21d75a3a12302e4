#include "Platform/Graphics/GraphicsContext.h"

#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"

namespace QorPlatform::Graphics {

namespace {
struct ContextStack {
    std::shared_ptr<GraphicsContext> current;
    std::vector<std::shared_ptr<GraphicsContext>> saved;
};
thread_local ContextStack t_contexts;
} // namespace

std::shared_ptr<GraphicsContext> GraphicsContext::WithBitmapImageRep(std::shared_ptr<BitmapImageRep> rep)
{
    if (!rep || rep->BitsPerSample() != 8 || rep->GetColorSpaceName() == ColorSpaceName::DeviceCMYK)
        return nullptr;
    auto ctx = std::shared_ptr<GraphicsContext>(new GraphicsContext());
    ctx->m_pixels = rep->ToPremultipliedARGB32();
    const int w = rep->PixelsWide(), h = rep->PixelsHigh();
    ctx->m_surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(ctx->m_pixels.data()),
                                                         CAIRO_FORMAT_ARGB32, w, h, w * 4);
    if (cairo_surface_status(ctx->m_surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    ctx->m_cr = cairo_create(ctx->m_surface);
    if (cairo_status(ctx->m_cr) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    const SizeF pts = rep->Size();
    ctx->m_scaleX = pts.width > 0 ? w / pts.width : 1;
    ctx->m_scaleY = pts.height > 0 ? h / pts.height : 1;
    ctx->m_rep = std::move(rep);
    return ctx;
}

GraphicsContext::~GraphicsContext()
{
    if (m_cr) {
        Flush();
        cairo_destroy(m_cr);
    }
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

void GraphicsContext::Flush()
{
    if (!m_cr || !m_rep)
        return;
    cairo_surface_flush(m_surface);
    m_rep->FromPremultipliedARGB32(m_pixels.data(), m_rep->PixelsWide());
}

void GraphicsContext::ToDevice(RectF rect, double& x, double& y, double& w, double& h) const
{
    const double height = m_rep->PixelsHigh();
    x = rect.x * m_scaleX;
    w = rect.width * m_scaleX;
    h = rect.height * m_scaleY;
    y = height - (rect.y * m_scaleY + h);
}

void GraphicsContext::DrawRep(const ImageRep& rep, RectF rect, CompositingOperation op, double fraction)
{
    double x, y, w, h;
    ToDevice(rect, x, y, w, h);
    cairo_save(m_cr);
    cairo_set_operator(m_cr, op == CompositingOperation::Copy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    rep.Draw(m_cr, x, y, w, h, fraction);
    cairo_restore(m_cr);
}

void GraphicsContext::DrawImage(const Image& image, RectF rect, CompositingOperation op, double fraction)
{
    if (const ImageRep* rep = image.BestRepresentation())
        DrawRep(*rep, rect, op, fraction);
}

void GraphicsContext::FillRect(RectF rect, Color colour, CompositingOperation op)
{
    double x, y, w, h;
    ToDevice(rect, x, y, w, h);
    cairo_save(m_cr);
    cairo_set_operator(m_cr, op == CompositingOperation::Copy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(m_cr, colour.red, colour.green, colour.blue, colour.alpha);
    cairo_rectangle(m_cr, x, y, w, h);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void GraphicsContext::SaveGraphicsState() { t_contexts.saved.push_back(t_contexts.current); }

void GraphicsContext::RestoreGraphicsState()
{
    if (t_contexts.saved.empty())
        return;
    if (t_contexts.current)
        t_contexts.current->Flush();
    t_contexts.current = std::move(t_contexts.saved.back());
    t_contexts.saved.pop_back();
}

void GraphicsContext::SetCurrentContext(std::shared_ptr<GraphicsContext> context)
{
    t_contexts.current = std::move(context);
}

std::shared_ptr<GraphicsContext> GraphicsContext::CurrentContext() { return t_contexts.current; }

} // namespace QorPlatform::Graphics
