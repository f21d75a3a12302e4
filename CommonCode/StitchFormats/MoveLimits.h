#pragma once
// How far one relative record may move: the one home of the limits every machine
// format's readers and writers, the encoder, the store and the building array share.

namespace QorSoftware::StitchFormats {

// A move this long or longer (0.1 mm) is split into pieces of at most this length.
inline constexpr int kMaxShortMove = 80;
inline constexpr double kMaxMoveLength = kMaxShortMove;
// A move is one record when dx * dx + dy * dy is below this (and it moves at all).
inline constexpr int kShortMoveSquareLimit = kMaxShortMove * kMaxShortMove;
// The same bound inclusive, for "greater than" compares: squares above it split.
inline constexpr int kMaxShortMoveSquare = kShortMoveSquareLimit - 1;
// What a split leaves over, within this on each axis, folds into the last piece.
inline constexpr int kMaxFoldedRemainder = 5;

// The longest move one record of a format holds on each axis: a DST triplet's balanced
// ternary digits (1 + 3 + 9 + 27 + 81), and a signed byte kept symmetric.
inline constexpr int kMaxTripletMove = 121;
inline constexpr int kMaxByteMove = 127;

} // namespace QorSoftware::StitchFormats
