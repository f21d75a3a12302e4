/*
 * Keeps three stages of a picture, the source copy, its outline and the thickened outline,
 * building the later two on request. A new source drops both, and filters run on clones, so
 * pictures already handed out stay unchanged.
 */
#include "SkeinhubUI1/Assistants/OutlineFinder/OutlineImageFinder.h"

#include "Graphics/BitmapFilters/FiltersHandler.h"

namespace QorSoftware {

namespace {

constexpr uint32_t kOutlineColour = 0;
constexpr uint32_t kOutlineBackground = 0xFFFFFF;
// The dilation filter's parameter for one 3 x 3 pass.
constexpr int32_t kExpandParameter = 4;

} // namespace

void COutlineImageFinder::SetSourceImage(const Graphics::CColourMap32bit* picture)
{
    m_pSource = picture ? Picture(picture->Clone()) : Picture();
    m_pOutlined.reset();
    m_pExpanded.reset();
    // The count describes m_pExpanded, so the two are reset together.
    m_nExpandCount = 0;
}

COutlineImageFinder::Picture COutlineImageFinder::GetOutlinedImage()
{
    if (m_pOutlined || !m_pSource)
        return m_pOutlined;
    Picture outline(m_pSource->Clone());
    // Done before the filter runs, with the same white as kOutlineBackground.
    outline->RemoveTransparency(255, 255, 255);
    Graphics::CFiltersHandler filter;
    filter.type = Graphics::FILTER_FIND_OUTLINES;
    filter.ApplyFilter(outline.get(), kOutlineColour, kOutlineBackground);
    m_pOutlined = std::move(outline);
    return m_pOutlined;
}

COutlineImageFinder::Picture COutlineImageFinder::GetExpandedImage(int n)
{
    if (m_pExpanded && m_nExpandCount == n)
        return m_pExpanded;
    Picture start;
    int done = 0;
    if (m_pExpanded && m_nExpandCount < n) {
        start = Picture(m_pExpanded->Clone());
        done = m_nExpandCount;
    } else if (Picture outline = GetOutlinedImage()) {
        start = Picture(outline->Clone());
    }
    // Reached only without a source, so m_pExpanded is empty too.
    if (!start)
        return m_pExpanded;
    Graphics::CFiltersHandler filter;
    filter.type = Graphics::FILTER_EXPAND_FOREGROUND;
    filter.parameter = kExpandParameter;
    // After n = 2, asking for 5 runs three more passes; asking then for 3 runs all three from the
    // outline, since dilation isn't undone.
    for (int pass = done; pass < n; ++pass)
        filter.ApplyFilter(start.get(), kOutlineColour, kOutlineBackground);
    m_nExpandCount = n;
    m_pExpanded = std::move(start);
    return m_pExpanded;
}

} // namespace QorSoftware
