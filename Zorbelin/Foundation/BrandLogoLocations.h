#pragma once

#include <QStringList>

class OVResourceLookup;
namespace Platform
{
class Bundle;
}

// Where the product's logo picture may be, best first: the main bundle's "logo.png" and
// "icon.png", its resources folder with either name (whether or not the file is there),
// then the same two names through the resource lookup, which also reaches the packaged
// resource bundle. Every view or page that shows the logo looks in the same places.
QStringList brandLogoLocations(const Platform::Bundle& main, const OVResourceLookup& resources);

// The same for the running application.
QStringList brandLogoLocations();
