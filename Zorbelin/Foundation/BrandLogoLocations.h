#pragma once

#include <QStringList>

// Where the product's logo picture may be, best first: the application's own resources
// ("logo", then "icon"), the resources folder beside the program, then the packaged
// resource bundle. Every view or page that shows the logo looks in the same places.
QStringList brandLogoLocations();
