// The handle drag's single-precision arithmetic, computed again step by step by numpy.
#include "EmbroideryEditing/ScaleOperation.h"
#include "Platform/Foundation/tests/PythonCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace QorSoftware::EmbroideryEditing;
using QorSoftware::CommonTypes::PointF;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::Maths::AffineTransform;

namespace {

// Gives the bit pattern as eight hex digits, highest first, so 1.0f becomes 3f800000. Decimal text
// could round, and comparing patterns even tells 0 from -0. The script reverses the bytes when it
// reads a value, which assumes a little-endian machine.
std::string Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    char text[16];
    std::snprintf(text, sizeof text, "%08x", u);
    return text;
}

// The algorithm in float32, each operation rounded as ours is.
const char* const kScript = R"(
import sys, struct
import numpy as np
f = lambda h: np.frombuffer(bytes.fromhex(h)[::-1], dtype=np.float32)[0]
bits = lambda v: struct.pack('>f', np.float32(v)).hex()
for line in sys.argv[1].split(';'):
    if not line.strip():
        continue
    v = line.split()
    mx, my = np.float32(int(v[0])), np.float32(int(v[1]))
    fpx, fpy = f(v[2]), f(v[3])
    hx, hy = np.float32(int(v[4])), np.float32(int(v[5]))
    prop = v[6] == '1'
    w, h = np.float32(int(v[7])), np.float32(int(v[8]))
    A = [f(x) for x in v[9:15]]
    B = [f(x) for x in v[15:21]]
    C = [f(x) for x in v[21:27]]
    Ba, Bd = B[0], B[3]
    det = C[0] * C[3] - C[1] * C[2]
    X = mx - A[4]; Y = my - A[5]
    un = C[3] * X - C[2] * Y; vn = C[0] * Y - C[1] * X
    Dx = (fpx - hx) * det; Dy = (fpy - hy) * det
    sx = np.float32(0) if abs(float(Dx)) < 1e-8 else (Ba * fpx * det - un) / Dx
    sy = np.float32(0) if abs(float(Dy)) < 1e-8 else (Bd * fpy * det - vn) / Dy
    if not (w * sx >= 1): sx = Ba
    if not (h * sy >= 1): sy = Bd
    if prop:
        byX = Bd * sx / Ba; byY = Ba * sy / Bd
        if sy * byY > sx * byX: sy = byX
        else: sx = byY
    ap = lambda t, x, y: (t[0] * x + t[2] * y + t[4], t[1] * x + t[3] * y + t[5])
    bx, by = ap(B, fpx, fpy); cx, cy = ap(C, bx, by); ox, oy = ap(A, cx, cy)
    N = [sx, np.float32(0), np.float32(0), sy, np.float32(0), np.float32(0)]
    bx, by = ap(N, fpx, fpy); cx, cy = ap(C, bx, by); nx, ny = ap(A, cx, cy)
    print(bits(sx), bits(sy), bits(A[4] + (ox - nx)), bits(A[5] + (oy - ny)))
)";

} // namespace

TEST(ScaleOperation, HandleDragMatchesAnIndependentFloat32Computation)
{
    if (!QorTest::Python::HaveModules({"numpy"}))
        GTEST_SKIP() << "python3-numpy is not installed";
    struct Case {
        PointI mouse;
        PointF fixed;
        PointI handle;
        bool proportional;
        RectI rect;
        AffineTransform A, B;
        float degrees;
    };
    // The first case turns the mouse offset (200, 120) back by 30 degrees to about (233.2, 3.9),
    // giving scales near 1.67 and 0.54. In the fourth the handle lies on the fixed point: the
    // divisor is zero and the rectangle empty, so the old scales 2 and 3 must stay.
    const Case cases[] = {
        {{700, 420}, {-100, -50}, {100, 50}, false, {-100, -50, 100, 50}, {1, 0, 0, 1, 500, 300}, {}, 30},
        {{713, 399}, {-100, -50}, {100, 50}, true, {-100, -50, 100, 50}, {1, 0, 0, 1, 500.25f, 300.5f},
         {1.3f, 0, 0, 0.7f, 0, 0}, 47},
        {{-321, 77}, {33.5f, -12}, {-140, 61}, false, {-140, -12, 33, 61}, {1, 0, 0, 1, -17, 4.75f},
         {0.9f, 0, 0, 2.1f, 0, 0}, 211.3f},
        {{5, 5}, {0, 0}, {0, 0}, false, {0, 0, 0, 0}, {1, 0, 0, 1, 5, 6}, {2, 0, 0, 3, 0, 0}, 0},
        {{250, -90}, {0, 0}, {120, -40}, true, {-120, -40, 120, 40}, {}, {1, 0, 0, 1, 0, 0}, 90},
    };
    std::string input;
    std::vector<std::string> ours;
    for (const auto& k : cases) {
        // Sine and cosine are taken in double and rounded once. The script receives the finished
        // bits of C, so differences between maths libraries cannot disturb the comparison.
        const double a = double(k.degrees) * 3.141592653589793 / 180.0;
        const AffineTransform C{float(std::cos(a)), float(std::sin(a)), float(-std::sin(a)), float(std::cos(a)), 0, 0};
        // The script reads these fields by position: nine values here, then six each for A, B and
        // C, 27 in all. Adding or reordering one means changing the indices in the script too.
        input += std::to_string(k.mouse.x) + " " + std::to_string(k.mouse.y) + " " + Bits(k.fixed.x) + " " +
                 Bits(k.fixed.y) + " " + std::to_string(k.handle.x) + " " + std::to_string(k.handle.y) + " " +
                 (k.proportional ? "1" : "0") + " " + std::to_string(k.rect.right - k.rect.left) + " " +
                 std::to_string(k.rect.bottom - k.rect.top);
        for (const AffineTransform* t : {&k.A, &k.B, &C})
            for (float v : {t->m0, t->m1, t->m2, t->m3, t->m4, t->m5})
                input += " " + Bits(v);
        input += ";";
        // The call writes its results into A and B, so it works on copies; the table is const, and
        // the input text has already been built from the old values.
        AffineTransform A = k.A, B = k.B;
        AdjustForScaleOperation(k.mouse, k.fixed, k.handle, k.proportional, k.rect, A, B, C);
        // Scales first, then the translation, in the order the script prints them.
        ours.push_back(Bits(B.m0) + " " + Bits(B.m3) + " " + Bits(A.m4) + " " + Bits(A.m5));
    }
    // The quotes hold the spaces and semicolons together as one argument, since the script looks
    // only at sys.argv[1].
    const auto result = QorTest::Python::RunText(kScript, "'" + input + "'");
    ASSERT_TRUE(result.ok()) << result.output;
    std::string expected;
    for (const auto& line : ours)
        expected += line + "\n";
    // Equality of text means equality of every bit. Even a regrouped sum in the C++ code can fail
    // here, and the script must then follow the same order of operations.
    EXPECT_EQ(result.output, expected);
}
