#pragma once
// The one long-move splitter: a move of a piece's length or more becomes equal pieces
// of at most the maximum length (steps rounded half away from zero) and the rest, which
// folds into the last piece when it is small. The store, the relative stitch encoder and
// the readers' building array all split through it; they differ only in when a fold is
// allowed (StoreFoldMinimum, kBuildingArrayFoldMinimum).
#include "StitchFormats/MoveLimits.h"

#include <cstdint>

namespace QorSoftware::StitchFormats {

// count steps of (stepX, stepY), each maxLength long or less, for a move of (dx, dy).
struct MovePieces {
    int stepX = 0, stepY = 0, count = 0;
};
MovePieces PiecesOf(double dx, double dy, double maxLength);

struct LongMoveSplit {
    MovePieces pieces;
    int restX = 0, restY = 0; // the move less the pieces
    bool folded = false;      // the rest goes into the last piece
};

// The store folds once the move's pieces and a record before them make two records.
constexpr int StoreFoldMinimum(bool recordBefore)
{
    return recordBefore ? 1 : 2;
}
// The building array folds into any piece.
inline constexpr int kBuildingArrayFoldMinimum = 1;

// The pieces of the move (dx, dy) and its rest (int arithmetic wrapping); the rest folds
// when it lies within kMaxFoldedRemainder on both axes and there are at least
// foldMinimum pieces.
LongMoveSplit SplitLongMove(int dx, int dy, double maxLength, int foldMinimum);

// b - a as the store's int arithmetic gives it (wrapping).
constexpr int WrappedDifference(long long b, long long a)
{
    return static_cast<int>(static_cast<unsigned>(b - a));
}

// Hands the records of a split to put(type, dx, dy): the pieces as longType, the last of
// them lastType when the rest folded into it, else the rest (when it moves) as lastType.
template <class Put>
void PutLongMove(const LongMoveSplit& s, std::uint8_t longType, std::uint8_t lastType, Put&& put)
{
    const int whole = s.folded ? s.pieces.count - 1 : s.pieces.count;
    for (int i = 0; i < whole; ++i)
        put(longType, s.pieces.stepX, s.pieces.stepY);
    if (s.folded)
        put(lastType, s.pieces.stepX + s.restX, s.pieces.stepY + s.restY);
    else if (s.restX != 0 || s.restY != 0)
        put(lastType, s.restX, s.restY);
}

} // namespace QorSoftware::StitchFormats
