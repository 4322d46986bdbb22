/*
 * Builds JSON text by appending to one string, escaping as it goes so the output is plain ASCII.
 */
#include "json.h"

#include <cstdio>

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

JsonObject& JsonObject::key(const char* name) {
    // The body starts as "{", so a length above 1 means an earlier member needs a comma after it.
    if (body.size() > 1) body += ',';
    body += jsonString(name);
    body += ':';
    return *this;
}

JsonObject& JsonObject::num(const char* name, long value) {
    key(name);
    body += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::str(const char* name, const std::string& value) {
    key(name);
    body += jsonString(value);
    return *this;
}

JsonObject& JsonObject::raw(const char* name, const std::string& json) {
    key(name);
    body += json;
    return *this;
}
