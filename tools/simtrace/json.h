#pragma once
// Just enough JSON writing for the trace: objects of numbers, strings and arrays.
#include <string>

// `text` (Windows-1252 bytes) as a quoted JSON string; bytes past ASCII become \u00XX.
std::string jsonString(const std::string& text);

// Builds one JSON object, key by key.
class JsonObject {
public:
    JsonObject& num(const char* key, long value);
    JsonObject& str(const char* key, const std::string& value);
    JsonObject& raw(const char* key, const std::string& json);  // an already written value
    std::string done() const { return body + "}"; }

private:
    JsonObject& key(const char* name);
    std::string body = "{";
};
