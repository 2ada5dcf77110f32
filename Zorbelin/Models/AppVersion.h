#pragma once

#include <QString>

// The version and distribution channel of this build, read from the bundle information.
namespace AppVersion
{

// "CFBundleShortVersionString" when it is text, otherwise "2.1.9".
QString shortVersion();
// "OrveluneDistributionChannel" when it is text, unchanged; empty otherwise.
// "direct" is the public channel, "dev" a development build.
QString kanal();

} // namespace AppVersion
