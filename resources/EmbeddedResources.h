#pragma once
// The resource table compiled into the program from the files under resources/
// (see resources.list). Entries are looked up by type and name through FindResource.
#include <cstddef>
#include <span>

struct EmbeddedResource {
    const char* type;             // "LOCALE", "INSTALL", ...
    const char* name;             // "LANG.EN_US", "STYLE.TXT", ...
    const unsigned char* data;    // followed by one extra NUL byte
    std::size_t size;
};

std::span<const EmbeddedResource> EmbeddedResources();
