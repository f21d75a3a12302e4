#pragma once
// An image with a size in points and one or more representations (bitmaps, vector
// pages); drawing picks the widest representation.
#include "Platform/Graphics/ImageRep.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {

class Image {
public:
    Image() = default;
    explicit Image(SizeF size) : m_size(size) {}

    // A bitmap (PNG, JPEG, TIFF) or the first page of a PDF; null otherwise.
    static std::shared_ptr<Image> WithData(const uint8_t* bytes, size_t count);
    // The same, where a JPEG may be decoded reduced while its longer side keeps at least
    // fitSide pixels (for pictures only ever used up to that size).
    static std::shared_ptr<Image> WithData(const uint8_t* bytes, size_t count, uint32_t fitSide);
    // The file endings of what WithData reads, for open panels.
    static const std::vector<std::string>& ReadableFileTypes();

    SizeF Size() const { return m_size; }
    void SetSize(SizeF size) { m_size = size; }
    const std::vector<std::shared_ptr<ImageRep>>& Representations() const { return m_reps; }
    void AddRepresentation(std::shared_ptr<ImageRep> rep);
    // The representation drawing uses, or null.
    const ImageRep* BestRepresentation() const;
    // The image drawn once into an 8-bit RGBA bitmap of its size (a pixel a point),
    // as TIFF bytes; empty when it has no size or cannot be drawn.
    std::vector<uint8_t> TIFFRepresentation() const;

private:
    SizeF m_size;
    std::vector<std::shared_ptr<ImageRep>> m_reps;
};

} // namespace QorPlatform::Graphics
