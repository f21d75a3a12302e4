#include "Seamio/DesignElements/SDE_DesignNotificationSilencer.h"

#include "Seamio/DesignElements/SDE_Design.h"

SDE_DesignNotificationSilencer::SDE_DesignNotificationSilencer(SDE_Design* design) : itsSDE_Design(design)
{
    if (itsSDE_Design) itsSDE_Design->handlePropertyChangeNotifications(SDE_DesignNotificationHandling_T{kHoldBackNotifications});
}

SDE_DesignNotificationSilencer::~SDE_DesignNotificationSilencer()
{
    if (itsSDE_Design) itsSDE_Design->handlePropertyChangeNotifications(SDE_DesignNotificationHandling_T{kReleaseNotifications});
}
