/*
 * Finds embedded resources by a linear, case-sensitive walk of the table; a number is searched for
 * as decimal text.
 */
#include "resources/embedded.h"

#include <string>

const EmbeddedResource* findResource(std::string_view name) {
    for (const EmbeddedResource* r = embeddedResources; r->name; ++r)
        if (name == r->name) return r;
    return nullptr;
}

const EmbeddedResource* findResource(int number) {
    return findResource(std::to_string(number));
}
