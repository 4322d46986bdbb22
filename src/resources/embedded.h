#pragma once
// Program resources embedded in the executable at build time (tools/embed):
// bitmaps, cursors and the icon, named by their file name without extension.
#include <cstddef>
#include <string_view>

struct EmbeddedResource {
    const char* name;
    const unsigned char* data;
    unsigned size;
};

// The table made by qv_embed, ended by an entry whose name is null.
extern const EmbeddedResource embeddedResources[];

// Finds a resource by name ("CLOUD3") or by number (105 is the name "105"); null when absent.
const EmbeddedResource* findResource(std::string_view name);
const EmbeddedResource* findResource(int number);
