#pragma once
// The outline of the quilt block: one of nine block shapes with its sub-type, the two
// measured lengths A and B (mm) and a rotation, held by one engine shape. Keeps the
// rotated outline for the rest of the assistant, draws a preview with the measured
// sides dashed and labelled, and remembers its settings in the program's defaults.
#include "Fundamentals/CommonTypes.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/Color.h"
#include "StitchCreation/QuiltBlock/QuiltBlockShapes.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {
class Timer;
}
namespace QorPlatform::Graphics {
class Image;
}

class __attribute__((visibility("default"))) QuiltBlockShape : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QuiltBlockShape, QorPlatform::Foundation::Object)
public:
    using PointI = QorSoftware::CommonTypes::PointI;

    static constexpr const char* kShapeKey = "QBQuiltBlockShape";
    static constexpr const char* kSubTypeKey = "QBQuiltBlockShapeSubType";
    static constexpr const char* kAngleKey = "QBQuiltBlockAngle";
    static constexpr const char* kLengthAKey = "QBQuiltBlockLengthA";
    static constexpr const char* kLengthBKey = "QBQuiltBlockLengthB";
    static constexpr unsigned kFirstType = 1, kLastType = 9;
    static constexpr double kRefreshDelay = 0.5;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QuiltBlockShape>& c);
    // Reads the background colour, loads the remembered block and draws its preview.
    QuiltBlockShape();
    ~QuiltBlockShape() override;

    // A new engine shape of the block shape's class; null outside 1 ... 9.
    static std::shared_ptr<QuiltBlockCreator::CShape> MakeEngineShape(unsigned type);

    void lockUpdatePreview() { ++m_lockUpdatePreview; }
    void unlockUpdatePreview();
    bool canUpdatePreview() const { return m_lockUpdatePreview == 0; }

    void registerUserDefaults();
    void loadUserDefaults();
    void saveUserDefaults();

    void updatePreviewWithDelay(bool delay);
    void updatePreviewTimerFunc();
    void updateDefaultLengths();

    unsigned type() const { return m_type; }
    void setType(unsigned type);
    int subType() const;
    void setSubType(int subType);
    int64_t angle() const { return m_angle; }
    void setAngle(int64_t angle);
    double lengthA() const { return m_lengthA; }
    void setLengthA(double length);
    double lengthB() const { return m_lengthB; }
    void setLengthB(double length);
    bool isLengthBAvailable() const { return m_isLengthBAvailable; }
    double minLengthA() const { return m_minLengthA; }
    double maxLengthA() const { return m_maxLengthA; }
    double minLengthB() const { return m_minLengthB; }
    double maxLengthB() const { return m_maxLengthB; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    std::vector<PointI> shapePoints() const { return m_shapePoints; }
    std::shared_ptr<QorPlatform::Graphics::Image> previewImage() const { return m_previewImage; }
    std::shared_ptr<QuiltBlockCreator::CShape> shape() const { return m_shape; }

    std::vector<int> availableSubTypes() const;
    std::string titleForSubType(int subType) const;

    void SetNilValueForKey(const std::string& key) override;

    // Angles kept in 0 ... 359.
    static int64_t NormalisedAngle(int64_t angle);

private:
    void ApplyLengths();
    void SetBoundsB(int a);
    void SetBoundsA(int b);

    mutable std::recursive_mutex m_lock;
    unsigned m_type = 0;
    int64_t m_angle = 0;
    double m_lengthA = 0, m_lengthB = 0;
    bool m_isLengthBAvailable = false;
    double m_minLengthA = 0, m_maxLengthA = 0, m_minLengthB = 0, m_maxLengthB = 0;
    double m_width = 0, m_height = 0;
    std::vector<PointI> m_shapePoints;
    std::shared_ptr<QorPlatform::Graphics::Image> m_previewImage;
    std::shared_ptr<QuiltBlockCreator::CShape> m_shape;
    std::shared_ptr<QorPlatform::Foundation::Timer> m_refreshPreviewTimer;
    QorPlatform::Graphics::Color m_backgroundColour;
    unsigned m_lockUpdatePreview = 0;
};

// Reads a number of the program's defaults: nothing when the key is absent, not a
// number or not finite, so a damaged entry never reaches the engine's integers.
std::optional<double> QBStoredNumber(const std::string& key);
std::optional<bool> QBStoredBool(const std::string& key);
// Whole numbers from doubles that may be huge: clamped into the integer's range first.
int64_t QBClampedInteger(double value, int64_t min, int64_t max);
// mm to 0.1 mm, truncated toward zero, within the engine's int range.
int QBTenths(double mm);
// The engine's 0.1 mm as whole millimetres (integer division).
inline int QBWholeMillimetres(int tenths) { return tenths / 10; }
