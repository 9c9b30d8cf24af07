/*
 * Scans the embedded resource table in order and answers the first entry whose type and name both
 * match, as a view of its bytes.
 */
#include "Resource.h"

#include "EmbeddedResources.h"
#include "Props.h"

std::optional<std::string_view> FindResource(std::string_view type, std::string_view name) {
    for (const EmbeddedResource& r : EmbeddedResources()) {
        if (NamesEqual(r.type, type) && NamesEqual(r.name, name))
            return std::string_view(reinterpret_cast<const char*>(r.data), r.size);
    }
    return std::nullopt;
}
