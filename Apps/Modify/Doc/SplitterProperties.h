#pragma once
// A design's set-up for sewing in several hoopings: the layout of the hoopings, the
// hoop it is split for, the cut lines between pieces and the splitting options; kept
// by the document, shared with the splitter assistant while it is open, and stored in
// the container's splitting record.
#include "SkeinhubUI1/SplitAssistants/Splitter/SplitterProperties.h"

#include <cstdint>
#include <memory>

class QORHoopIdentifier;

namespace QorSoftware::libQh4 {
struct Splitting;
}

namespace QorSoftware::Hoops {
class IDatabase;
}

namespace Modify {

using CSplitterProperties = QorSoftware::SplitAssistants::CSplitterProperties;
using CCutsEx = QorSoftware::StitchAlgorithms::Splitting::CCuts;

// The container form: none for no record or an inactive one. Edges and sizes keep
// only the bits the record holds.
std::shared_ptr<QorSoftware::libQh4::Splitting> SplitterRecordFromProperties(const CSplitterProperties* properties);
// Reads the record into `properties` (made when null and the record has cuts); an
// existing record is made inactive first, so a record without cuts leaves it off.
// Counts across and down are held to the splitter's maximum.
void RestoreSplitterProperties(std::shared_ptr<CSplitterProperties>& properties,
                               const std::shared_ptr<const QorSoftware::libQh4::Splitting>& record,
                               const QorSoftware::Hoops::IDatabase* hoopDatabase);

} // namespace Modify
