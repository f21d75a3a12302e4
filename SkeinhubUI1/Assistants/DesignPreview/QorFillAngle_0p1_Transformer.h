#pragma once
// Fill angles are kept in tenths of a degree and edited in degrees. Layouts of the
// rotate-and-crop pages name it by its class name for their angle controls.
#include "Platform/Foundation/ValueTransformer.h"

#include <memory>

class QorFillAngle_0p1_Transformer : public QorPlatform::Foundation::ValueTransformer {
    QOR_OBJECT(QorFillAngle_0p1_Transformer, QorPlatform::Foundation::ValueTransformer)
public:
    // Tenths to degrees, single precision: 455 gives 45.5. Nil gives nil; anything that
    // is not a number the name of its class.
    QorPlatform::Foundation::Value Transform(const QorPlatform::Foundation::Value& v) const override;
    bool AllowsReverseTransformation() const override { return true; }
    // Degrees to whole tenths, halves away from zero: 2.25 gives 23, -2.25 gives -23.
    // Beyond the 32-bit range the nearest end; not a number gives 0.
    QorPlatform::Foundation::Value ReverseTransform(const QorPlatform::Foundation::Value& v) const override;
};

// Makes sure that the class is loaded, so that layouts find it by name.
std::shared_ptr<QorFillAngle_0p1_Transformer> Make_QorFillAngle_0p1_Transformer();
