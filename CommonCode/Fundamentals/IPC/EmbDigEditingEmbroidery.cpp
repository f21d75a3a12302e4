#include "Fundamentals/IPC/EmbDigEditingEmbroidery.h"

#include "Fundamentals/IPC/InstigatorEditSession.h"

namespace QorSoftware::IPC {

namespace {
const EditSessionNames kDigitizerNames{EmbDigEditName::kName, "EmbRequestDigAck", "DigAckSessionStart",
                                       "EmbStartSession",      "DigSendVodUpdate", "DigFinishSession",
                                       "EmbFinishSession",     "EmbDigEditingEmbroidery"};
} // namespace

CEmbDigEditingEmbroidery::CEmbDigEditingEmbroidery(Delegate d)
    : m_session(MakeDesignEditSession(kDigitizerNames, std::move(d)))
{
}

CEmbDigEditingEmbroidery::~CEmbDigEditingEmbroidery() = default;

bool CEmbDigEditingEmbroidery::StartEditingSession() { return m_session->StartEditingSession(); }

void CEmbDigEditingEmbroidery::FinishEditingSession() { m_session->FinishEditingSession(); }

} // namespace QorSoftware::IPC
