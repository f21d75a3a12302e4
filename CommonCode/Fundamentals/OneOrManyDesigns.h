#pragma once
// The designs handed to a picture maker: one sub-design owned elsewhere (a preview)
// or a list of shared ones (a whole design, split sections, the pasteboard), seen
// alike as one list without copying or taking over the single design.
#include <memory>
#include <vector>

namespace QorSoftware::Qh4 {

class IEmbSubDesign;

class COneOrManyDesigns {
public:
    using DesignList = std::vector<std::shared_ptr<IEmbSubDesign>>;

    COneOrManyDesigns(const DesignList& designs) : many(designs) {}
    // The design must outlive this object and every list AsMany returns for it.
    COneOrManyDesigns(const IEmbSubDesign& design) : one(&design) {}

    // For a single design, one pointer that does not own it.
    DesignList AsMany() const;

    const IEmbSubDesign* one = nullptr;
    DesignList many;
};

} // namespace QorSoftware::Qh4
