#pragma once
// The appliqué record carried by an appliqué command of the stitch byte code: the
// piece outlines with their Bézier chains, the kind of fabric and its picture.
#include "Qh4/IO/StreamArchiver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware::libQh4 {

struct QorCurve {
    Qh4PointF point;
    uint8_t corner = 0;
    friend bool operator==(const QorCurve&, const QorCurve&) = default;
};

enum EQh4ImgFmt : uint8_t { Qh4ImgNone = 0, Qh4ImgPng = 1, Qh4ImgJpeg = 2, Qh4ImgInvalid = 3 };

struct Applique {
    std::vector<std::vector<QorCurve>> shapes;
    std::vector<std::vector<Qh4PointF>> beziers; // one list per shape
    uint8_t Type = 0; // 0 fabric, 1 picture, 2 cut-out, 3 quick
    uint16_t Thickness = 0;
    uint8_t ImageType = 0; // EQh4ImgFmt; 3 is never written
    std::vector<uint8_t> ImageData;
    Qh4SizeF RenderingSize;
    Qh4PointF Position;
    uint16_t Rotation = 0;
    std::string FabricUUID;
    Qh4Rgb QuickAppliqueColor;
    uint8_t QuickAppliqueTexture = 0;
    friend bool operator==(const Applique&, const Applique&) = default;
};

} // namespace QorSoftware::libQh4
