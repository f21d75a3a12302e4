#pragma once
// Decisions about a document's hoop that every export path shares: whether the design
// is turned for VP3 orientation, whether the hoop is of one of some catalogue types,
// and splitting designs into the parts a multipart hoop sews one after the other.
#include <memory>
#include <string>
#include <vector>

class QORHoopIdentifier;

namespace QorSoftware {
class IDesign;
namespace Qh4 {
class IEmbSubDesign;
}
}

namespace QorSoftware::ObjC {

// The catalogue type of the suite's large multipart hoop.
inline constexpr const wchar_t* kMultipartHoopType = L"Multipart";

// The rule the export pipelines take: a hoop not in its natural orientation.
__attribute__((visibility("default"))) bool HoopNeedsRotationForVp3Orientation_New(const QORHoopIdentifier* hoop);
// The former rule: only a turned multipart hoop.
__attribute__((visibility("default"))) bool HoopNeedsRotationForVp3Orientation_Old(const QORHoopIdentifier* hoop);

// The quarter turn that brings a hoop into the VP3 orientation, and its inverse.
inline constexpr float kVp3QuarterTurn[4] = {0.0f, 1.0f, -1.0f, 0.0f};
inline constexpr float kVp3QuarterTurnBack[4] = {0.0f, -1.0f, 1.0f, 0.0f};

// When `needsRotation` says the hoop must turn: the hoop turned (a catalogue hoop to its
// natural orientation, the user-sized hoop's sides swapped) and every sub-design turned a
// quarter, in place; true then. With `checkDesigns` (ignored for the multi-position hoop
// types) designs that already fit the turned hoop stay, unless an embellishment
// attachment needs the turn, and so does a list without stitches. Callers that must keep
// their designs pass clones.
__attribute__((visibility("default"))) bool
AdjustHoopAndDesignsForVp3Orientation(QORHoopIdentifier& hoop,
                                      const std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>& designs,
                                      bool (*needsRotation)(const QORHoopIdentifier*), bool checkDesigns);

// The position, from 1, of the first name equal to the hoop's type; 0 without hoop or
// type, or when none is equal.
template <class It> unsigned IsHoopTypeOneOf(const QORHoopIdentifier* hoop, It first, It last);
__attribute__((visibility("default"))) unsigned IsHoopTypeOneOf(const QORHoopIdentifier* hoop,
                                                               const std::vector<std::wstring>& types);

// For a multipart hoop with an overlap area: each design split at that area (turned
// with the hoop) or cloned when it fits one field, appended to `out`, with alignment
// stitches when asked. False, with `out` as it was, when the hoop is no multipart hoop
// or nothing needed splitting (and no alignment of two or more designs was asked).
__attribute__((visibility("default"))) bool
SplitDesignIfMultipartHoop(const std::vector<const IDesign*>& designs, std::vector<std::unique_ptr<IDesign>>& out,
                           const QORHoopIdentifier* hoop, int method, int tolerance, int compensation,
                           bool addAlignment);

template <class It> unsigned IsHoopTypeOneOf(const QORHoopIdentifier* hoop, It first, It last)
{
    return IsHoopTypeOneOf(hoop, std::vector<std::wstring>(first, last));
}

} // namespace QorSoftware::ObjC
