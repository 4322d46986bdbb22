#pragma once
// Text is Windows-1252 bytes throughout the game and its files (the degree sign is 0xB0).
// These turn it into Unicode when drawn, and typed UTF-8 back into the code page.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// The Unicode code point of a Windows-1252 byte. The five bytes the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control points of the same value.
char32_t cp1252ToUnicode(uint8_t byte);

// The Windows-1252 byte of a code point, or -1 when the code page cannot hold it.
int unicodeToCp1252(char32_t codePoint);

// Windows-1252 text as UTF-8 (for file names, window titles and the log).
std::string cp1252ToUtf8(std::string_view text);

// UTF-8 (typed text, the clipboard) as Windows-1252, dropping every character the code
// page cannot hold and every malformed sequence.
std::string utf8ToCp1252(std::string_view utf8);

// Decodes one UTF-8 character from the front of `utf8`, advancing it; returns -1 (and
// skips one byte) on a malformed or truncated sequence, overlong forms and surrogates.
int32_t nextUtf8(std::string_view& utf8);

}  // namespace plat
