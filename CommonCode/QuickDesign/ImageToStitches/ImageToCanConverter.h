#pragma once
// The stitch creator of one image area: the object maker the stitch-type decision
// chooses. Areas own theirs.

namespace QorSoftware {

class CImageToCanConverter {
public:
    virtual ~CImageToCanConverter() = default;
};

} // namespace QorSoftware
