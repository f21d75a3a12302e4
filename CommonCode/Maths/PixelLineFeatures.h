#pragma once
// Tangent angle and curvature along a pixel line, so callers can find where a
// traced outline bends. Angles are radians.
#include "Fundamentals/ArrayMFC.h"
#include "Fundamentals/CommonTypes.h"

namespace QorSoftware::Maths::PixelLineFeatures {

using CommonTypes::PointI;

// Median direction over up to 10 neighbours on each side, quantised to 1/10000 rad.
// Writes elements 0 to n-1 of out, which must already hold n elements. False when a
// point has no neighbour (n = 1) or out is too small.
bool GetCurveTangentAngles(const PointI* points, int n, CArray_MFC<double>& out);

// Removes whole-turn jumps in place; fewer than 5 values are left unchanged.
void MakeAngleContinuous(double* angles, int n);

// Smooths in place with the mean of the four neighbours (two at the second and
// second-last element), repeated passes times; the end values stay.
void ApplyFilter(double* values, int n, int passes);

// Replaces each value by its absolute change from the one before; index 0 copies 1.
void ConvertAnglesToCurvature(double* values, int n);

} // namespace QorSoftware::Maths::PixelLineFeatures
