/*
 * Passes each message to one replaceable sink, kept in a function-local static, and falls back to
 * standard error when none is set.
 */
#include "platform/alert/alert.h"

#include <cstdio>

namespace {

MessageSink& installed() {
    static MessageSink sink;
    return sink;
}

}  // namespace

namespace alert {

void setSink(MessageSink sink) { installed() = std::move(sink); }

int show(const std::string& text, unsigned flags) {
    if (installed()) return installed()(text, flags);
    std::fprintf(stderr, "Quorvan: %s\n", text.c_str());
    return (flags & MB_BUTTONMASK) == MB_YESNO ? IDYES : IDOK;
}

}  // namespace alert
