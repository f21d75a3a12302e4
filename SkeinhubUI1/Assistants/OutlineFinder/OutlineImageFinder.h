#pragma once
// The outline picture of the quick-create trace and border methods: the picture's edges
// over white, and the same outline thickened by a number of dilation passes. Pictures
// handed out are never changed afterwards: a new state makes new pictures.
#include "Graphics/ColourMap32bit.h"

#include <memory>

namespace QorSoftware {

class COutlineImageFinder {
public:
    using Picture = std::shared_ptr<Graphics::CColourMap32bit>;

    // A private copy of the picture (none for null); the outline and the expansion start again.
    void SetSourceImage(const Graphics::CColourMap32bit* picture);
    Picture GetSourceImage() const { return m_pSource; }
    // Made once per source; empty without one.
    Picture GetOutlinedImage();
    // The outline after n passes; a larger n than the last continues from it, a smaller
    // one starts again from the outline. Empty without a source.
    Picture GetExpandedImage(int n);
    int GetExpandCount() const { return m_nExpandCount; }

private:
    Picture m_pSource;
    Picture m_pOutlined;
    Picture m_pExpanded;
    int m_nExpandCount = 0;
};

} // namespace QorSoftware
