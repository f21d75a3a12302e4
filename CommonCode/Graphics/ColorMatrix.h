#pragma once
// 5 x 5 colour matrix over (red, green, blue, alpha, 1) row vectors; composed from small
// matrices and applied to pixel words in one affine step.
#include <cstdint>

namespace QorSoftware::Graphics {

class ColorMatrix {
public:
    enum MatrixOrder : int32_t { Prepend = 0, Append = 1 };

    double m[5][5];

    int Reset();
    void Copy(const ColorMatrix& other);
    // Append: this := this x other (other acts after); otherwise other x this.
    int Multiply(const ColorMatrix* other, MatrixOrder order);
    int TransformVector(double* rgba) const;
    // Words with alpha 0 are skipped; results are rounded and clamped to 0-255. From
    // kTransformTableMinimum words on, a matrix that keeps the channels apart (levels,
    // scales, offsets) is applied through a table per channel.
    int TransformColors(uint32_t* words, int32_t count) const;
    // Every word through the matrix: the check of the tables.
    int TransformColorsPlain(uint32_t* words, int32_t count) const;
    static constexpr int32_t kTransformTableMinimum = 1024;
    int RotateColor(double degrees, int32_t x, int32_t y, MatrixOrder order);
    int ShearColor(int32_t x, int32_t y1, double p, int32_t y2, double q, MatrixOrder order);
    int Scale(double r, double g, double b, double a, MatrixOrder order);
    // Offsets as fractions of full scale.
    int Translate(double r, double g, double b, double a, MatrixOrder order);
    int SetSaturation(double s, MatrixOrder order);
    int RotateHue(double degrees);
    static void InitHue();

    static ColorMatrix preHue;
    static ColorMatrix postHue;
    static bool initialized;
};

} // namespace QorSoftware::Graphics
