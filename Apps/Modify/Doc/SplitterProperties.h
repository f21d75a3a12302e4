#pragma once
// A design's set-up for sewing in several hoopings: the layout of the hoopings, the
// hoop it is split for, the cut lines between pieces and the splitting options; kept
// by the document, shared with the splitter assistant while it is open, and stored in
// the container's splitting record.
#include "Databases/HoopCatalogue.h"
#include "StitchAlgorithms/Splitting/Cuts.h"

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

class CCutsEx : public QorSoftware::StitchAlgorithms::Splitting::CCuts {
public:
    ~CCutsEx() override = default;
};

struct CSplitterProperties {
    bool active = false;
    std::shared_ptr<QORHoopIdentifier> hoopIdentifier;
    CCutsEx cuts;
    uint32_t hoopAreaWidth = 1000, hoopAreaHeight = 1000;
    int32_t hoopsAcross = 1, hoopsDown = 1;
    int32_t overlap = 200;
    bool hasHoopRef = false;
    QorSoftware::Hoops::HoopRef hoopRef;
    int32_t alignment = 1, compensation = 1, connection = 0;
};

// The container form: none for no record or an inactive one. Edges and sizes keep
// only the bits the record holds.
std::shared_ptr<QorSoftware::libQh4::Splitting> SplitterRecordFromProperties(const CSplitterProperties* properties);
// Reads the record into `properties` (made when null and the record has cuts); an
// existing record is made inactive first, so a record without cuts leaves it off.
void RestoreSplitterProperties(std::shared_ptr<CSplitterProperties>& properties,
                               const std::shared_ptr<const QorSoftware::libQh4::Splitting>& record,
                               const QorSoftware::Hoops::IDatabase* hoopDatabase);

} // namespace Modify
