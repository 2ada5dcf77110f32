#include "FuzzSupport.h"

#include "Platform/PropertyList.h"
#include "Platform/PropertyListLimits.h"

// A property list from a file another program wrote: the limits' measure, the parse behind
// it, and writing back what was read in both formats and reading that again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Platform;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)PropertyList::fitsLimits(bytes, PropertyList::Limits {});
    const std::optional<PlistValue> value = PropertyList::fromBytes(bytes);
    if (!value)
        return 0;
    for (const PropertyList::Format format :
        { PropertyList::Format::xml, PropertyList::Format::binary })
        (void)PropertyList::fromBytes(PropertyList::toBytes(*value, format));
    return 0;
}
