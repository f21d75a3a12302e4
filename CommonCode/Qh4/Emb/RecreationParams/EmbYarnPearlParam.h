#pragma once
// The couched yarn and pearl string records. Both keep their lines as encoded bytes
// shared between copies (never changed in place) and differ only in class, chunk tag
// and the stitch generator callers choose.
#include "Fundamentals/Optional.h"
#include "Qh4/Emb/RecreationParams/EmbRecreationParameters.h"
#include "Qh4/Emb/RecreationParams/YarnOrPearlObject.h"
#include "Qh4/IO/StreamArchiver.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::Qh4::RecreationParams {

class CEmbYarnPearlBase {
public:
    // No value while the record has never been given objects nor read. Data that does
    // not hold objectCount objects throws libQh4::Qh4Exception -2.
    optional<std::vector<YarnOrPearlObject>> GetObjects() const;
    void SetObjects(const std::vector<YarnOrPearlObject>& objects);
    void Transform(const Maths::AffineTransform& t);
    void UpdateBounds(CommonTypes::RectI&) const {}
    // Widens `bounds` by half the size around every generated stitch.
    void UpdateBoundsByEnlargedStitches(CommonTypes::RectI& bounds, bool isYarn) const;

    bool SerializeWriteV0(libQh4::IStreamArchiver& ar) const;
    // False when the body ends before a field. Object data that does not decode, or
    // whose lines leave the design space, is refused with Qh4Exception -2 here rather
    // than failing later in transform, bounds, drawing or merging.
    bool SerializeReadV0(libQh4::IStreamArchiver& ar);

    uint32_t objectCount = 0;
    std::shared_ptr<const std::vector<uint8_t>> objectData;
};

class CEmbYarnParam : public CEmbRecreationParameters {
public:
    std::unique_ptr<libQh4::RecreationParameters> Clone() const override;
    void UpdateBounds(CommonTypes::RectI&) const override {}
    void Transform(const Maths::AffineTransform& t) override { yarnPearl.Transform(t); }
    static void Register();
    CEmbYarnPearlBase yarnPearl;
};

class CEmbPearlParam : public CEmbRecreationParameters {
public:
    std::unique_ptr<libQh4::RecreationParameters> Clone() const override;
    void UpdateBounds(CommonTypes::RectI&) const override {}
    void Transform(const Maths::AffineTransform& t) override { yarnPearl.Transform(t); }
    static void Register();
    CEmbYarnPearlBase yarnPearl;
};

} // namespace QorSoftware::Qh4::RecreationParams
