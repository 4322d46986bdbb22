// LIBS: qv_aptbuild
// Airport descriptions from anywhere, as aptbuild reads them: a text it refuses names its
// line or its rule, and a text it takes can be asked whether it is playable without harm.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "description.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    aptbuild::AirportDesc desc;
    std::string error;
    if (!aptbuild::parseDescription(text, desc, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    error.clear();
    if (!aptbuild::checkPlayable(desc, error) && error.empty()) std::abort();
    return 0;
}
