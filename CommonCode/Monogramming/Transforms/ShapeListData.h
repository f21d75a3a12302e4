#pragma once
// A monogram letter: one glyph of an embroidery font loaded into shape lists, scaled to
// the letter height and recoloured, whose points the script transforms move through an
// enumerator; then stitched, one sub-design per letter, beside the traced border.
#include "CanFileManager/ShapeList.h"
#include "Fundamentals/CommonTypes.h"
#include "Monogramming/Transforms/BorderFinder.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware {
class CFontDatabase;
}

namespace MonoTransforms {

using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;

// The seed callers give GetBoundingRect: every point widens it.
constexpr RectI kInvertedSeed{536870911, 536870911, -536870911, -536870911};

// A cursor over points that may be changed in place; changes reach their owner at Flush.
class IPointEnumerator {
public:
    virtual ~IPointEnumerator() = default;
    virtual bool MoveNext() = 0;
    virtual PointI& GetCurrent() = 0;
    virtual void Reset() = 0;
    virtual void Flush() = 0;
    // Resets the cursor and widens the seed by every point.
    virtual RectI GetBoundingRect(RectI seed);
};

// The Base64 text of the VOD container that holds the replacement character (a question
// mark); written by tools/make-replacement-character.
extern const std::string replaceCharsVOD_base64;

// Appends the replacement character to every list of [first, end), each then moved down
// by the vertical offset; nothing when the text does not load.
void PopulateWithReplacementCharacter(ShapeListObjects::CShapeList* first, ShapeListObjects::CShapeList* end,
                                      int verticalOffset);

namespace PointSrcs {

class IPointSrc {
public:
    virtual ~IPointSrc() = default;
    virtual std::unique_ptr<IPointEnumerator> GetEnumerator() = 0;
    virtual double GetPixToMM() const = 0; // working units per millimetre
    virtual bool IsEmpty() const = 0;
};

// What a letter is made from: font, character, height in 0.1 mm, width in tenths of the
// font's own proportions, the property template (list 0) and the thread mapping.
struct CShapeCharData {
    std::shared_ptr<QorSoftware::CFontDatabase> m_font;
    wchar_t m_char = L'A';
    int m_height = 100;
    int m_widthFactor = 10;
    std::array<ShapeListObjects::CShapeList, 4> m_shapeLists;
    std::vector<QorSoftware::Qh4::CEmbThread> m_srcThreads;
    std::vector<QorSoftware::Qh4::CEmbThread> m_dstThreads;
};

// Keeps the first and the last point, every corner, and each point farther than the
// minimum distance (compared after scaling both by the scale) from the last kept one.
void EnsurePointSeparation(std::vector<PointI>& points, std::vector<int>& types, int minimumDistance, double scale);

class CShapeListData : public IPointSrc {
public:
    // Walks the list's points in the order AlterPoints visits them. Flush writes them
    // back by rank, and refuses (writes nothing) when the list's point count changed.
    class IEnumerator : public IPointEnumerator {
    public:
        IEnumerator(ShapeListObjects::CShapeList& list, bool writeBack);
        ~IEnumerator() override;
        bool MoveNext() override;
        PointI& GetCurrent() override;
        void Reset() override;
        void Flush() override;
        // The list's own bounding rectangle; the seed is not used.
        RectI GetBoundingRect(RectI seed) override;

    private:
        ShapeListObjects::CShapeList* m_list;
        int32_t m_position = -1;
        std::vector<PointI> m_points;
        bool m_writeBack;
        PointI m_dummy{};
    };

    std::array<ShapeListObjects::CShapeList, 4> m_shapeLists; // list 0 holds the letter
    std::vector<QorSoftware::Qh4::CEmbThread> m_srcThreads;
    std::vector<QorSoftware::Qh4::CEmbThread> m_dstThreads;

    // False for no font or a font that is not open; a missing glyph is replaced by the
    // question mark. Errors of the font file pass to the caller.
    bool SetupChar(const std::shared_ptr<QorSoftware::CFontDatabase>& font, wchar_t character, int height,
                   int widthFactor, const ShapeListObjects::CShapeList* propertyTemplate);
    bool SetupChar(const CShapeCharData& data);

    std::unique_ptr<IPointEnumerator> GetEnumerator() override;
    static std::unique_ptr<IEnumerator> GetEnumerator(ShapeListObjects::CShapeList& list);
    double GetPixToMM() const override { return 50.0; }
    bool IsEmpty() const override;

    // Scales list 0 to 0.1 mm and stitches it into the design.
    void CreateStitches(QorSoftware::Qh4::IEmbSubDesign& design);

    using Designs = std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>;
    // One new sub-design per letter among the sources, then, unless the border type is
    // 4, one for the border (possibly without stitches). Both outputs may be null.
    static void CreateAllStitches(const std::vector<IPointSrc*>& sources, Designs& designs,
                                  const Maths::PolygonList& outlines, const Maths::BorderingParameters& bp,
                                  Maths::PolygonList* borderPoints, Maths::PointTypeLists* borderTypes);
    // The same, each new sub-design merged into the target in creation order.
    static void CreateAllStitches(const std::vector<IPointSrc*>& sources, QorSoftware::Qh4::IEmbSubDesign& target,
                                  const Maths::PolygonList& outlines, const Maths::BorderingParameters& bp);
    static void CreateBorderStitches(const Maths::PolygonList& outlines, const Maths::BorderingParameters& bp,
                                     QorSoftware::Qh4::IEmbSubDesign& design, Maths::PolygonList* borderPoints,
                                     Maths::PointTypeLists* borderTypes);
    // Restarts a closed outline (last point = first) at its straightest place.
    static void RotatePointsForBestBorder(std::vector<PointI>& points, std::vector<int>& types);

    // Appends the other letter to the right of this one, the gap in 0.1 mm apart, with
    // a jump from this letter's end to the other's moved first point in between.
    void MergeLetter(CShapeListData& other, int gap);
};

} // namespace PointSrcs
} // namespace MonoTransforms
