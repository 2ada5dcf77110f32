#pragma once

#include "support/MacHomeBuilder.h"

#include <QString>

// A fake Mac on which the protection check finds something in every stage that Linux can
// check: the test rules in the XProtect bundle, an application and a download they match, a
// launch agent that passes itself off as the system's and fetches code, one whose program is
// gone, a browser extension loaded outside the store that reroutes traffic, and a hosts file
// that sends a well-known site elsewhere.
struct OchronaFindingsHome {
    QString application;
    QString download;
    QString fetchingAgent;
    QString orphanAgent;

    static OchronaFindingsHome plant(MacHomeBuilder& mac);
};
