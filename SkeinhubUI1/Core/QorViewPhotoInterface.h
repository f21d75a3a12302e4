#pragma once
// What the zoom percentage helper needs of the pickers' photo and stitch preview, a
// zoom view of a later library: whether it shows stitches. The preview also answers its
// own real-size factor and, when its zoom changes, sends SetZoomPercentageFromViewScale
// to the helper it keeps under the key "controller".
class IQorViewPhoto {
public:
    virtual ~IQorViewPhoto() = default;
    virtual bool HasStitch() const = 0;
};
