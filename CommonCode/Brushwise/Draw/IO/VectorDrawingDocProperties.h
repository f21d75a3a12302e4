#pragma once
// The property block of a vector drawing (document kind, size, hoop, quilt block) and
// its two notes texts, stored as the properties chunk (0x0001) and the notes chunk
// (0x0002), both version 0, in the node chunk frame.
#include "Brushwise/Draw/Node.h"
#include "Fundamentals/CommonTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware {
class IArchiverStream;
}

namespace QorSoftware::Brushwise {

struct QuiltBlock {
    std::wstring text1;
    std::wstring text2;
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
    std::vector<CommonTypes::PointI> points;
    std::array<std::int32_t, 5> values{};
    friend bool operator==(const QuiltBlock&, const QuiltBlock&) = default;
};

class CVectorDrawingDocProperties {
public:
    enum DocumentType : std::int32_t { Hoop = 0, Sized = 1, Sized2 = 2, QuiltBlockDocument = 3 };
    static constexpr std::size_t kHoopNameLength = 160;

    // A hoop read from a file: the name field and thirteen values (1 width, 2 height,
    // 9 the swap flag), the others kept to be written back as they were.
    struct HoopDescription {
        std::array<wchar_t, kHoopNameLength> name{};
        std::array<std::uint32_t, 13> values{};
        std::uint32_t Width() const { return values[0]; }
        std::uint32_t Height() const { return values[1]; }
        bool Swapped() const { return values[8] != 0; }
        friend bool operator==(const HoopDescription&, const HoopDescription&) = default;
    };

    bool hoopPresent = false;
    HoopDescription hoop;
    DocumentType documentType = Hoop;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    QuiltBlock quiltBlock;
    std::wstring notes1;
    std::wstring notes2;

    // (width, height), or the hoop's (turned when swapped) for a hoop document with a hoop.
    CommonTypes::SizeI GetHoopSize() const;
    void WriteChunk(IArchiverStream& out) const;
    void WriteNotesChunk(IArchiverStream& out) const;
    // False for another chunk or a body that ends before its last field; the block is
    // then left as it was.
    bool ReadChunk(IArchiverStream& in);
    bool ReadNotesChunk(IArchiverStream& in);
};

CommonTypes::PointF CentreOfDocProps(const CVectorDrawingDocProperties& props);

// Sizes the document to 1.1 x the drawing's box (lines included) and moves the drawing
// so that the box's centre is the document's. A drawing whose box has no positive
// width and height, or whose size does not fit the block, changes nothing.
void AdjustDocPropsForDesign(CNode& drawing, CVectorDrawingDocProperties& props,
                             CVectorDrawingDocProperties::DocumentType type);

} // namespace QorSoftware::Brushwise
