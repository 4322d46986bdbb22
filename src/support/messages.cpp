/*
 * Turns numbered texts into finished messages and shows them. formatMessage fetches a template
 * from the string table and formatText fills its printf-style fields from typed arguments, so a
 * mismatch between field and argument is converted rather than read as the wrong type. The show
 * functions pass the result to the alert layer, where setMessageSink can install another receiver.
 */
#include "support/messages.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Text given to a numeric field is parsed as decimal, with 0 when it has no leading number; a
// missing argument also counts as 0.
long argNumber(const MessageArg* arg) {
    if (!arg) return 0;
    if (auto n = std::get_if<long>(arg)) return *n;
    return std::strtol(std::get<std::string>(*arg).c_str(), nullptr, 10);
}

std::string argText(const MessageArg* arg) {
    if (!arg) return "";
    if (auto s = std::get_if<std::string>(arg)) return *s;
    return std::to_string(std::get<long>(*arg));
}

}  // namespace

std::string formatText(const std::string& templ, std::initializer_list<MessageArg> args) {
    std::string out;
    const MessageArg* next = args.begin();
    // Hands out the arguments from left to right, then null once they run out, so a template with
    // too many fields prints 0 or empty text.
    auto take = [&]() -> const MessageArg* { return next != args.end() ? next++ : nullptr; };

    for (size_t i = 0; i < templ.size() && out.size() < MESSAGE_MAX; ++i) {
        char c = templ[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 >= templ.size()) break;
        if (templ[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // %[-0#][width][.precision][l|h]type
        size_t j = i + 1;
        std::string flags;
        while (j < templ.size() && (templ[j] == '-' || templ[j] == '0' || templ[j] == '#') && flags.size() < 8)
            flags += templ[j++];
        // The limit is tested before a digit is added, so a width can reach 999; further digits
        // are skipped. This keeps the rebuilt conversion well inside `conv`.
        int width = 0;
        while (j < templ.size() && templ[j] >= '0' && templ[j] <= '9' && width < 100)
            width = width * 10 + (templ[j++] - '0');
        while (j < templ.size() && templ[j] >= '0' && templ[j] <= '9') ++j;
        // -1 means no precision was given, unlike ".0", which cuts a string to nothing.
        int precision = -1;
        if (j < templ.size() && templ[j] == '.') {
            precision = 0;
            ++j;
            while (j < templ.size() && templ[j] >= '0' && templ[j] <= '9' && precision < 100)
                precision = precision * 10 + (templ[j++] - '0');
            while (j < templ.size() && templ[j] >= '0' && templ[j] <= '9') ++j;
        }
        // The printf conversion for this field, e.g. "%-05.2ld" (flags, width, precision, type).
        char conv[64];
        // The result points into `conv` and lasts until the next call. The type passed in must
        // match the C type of the value, hence "ld" for the long from argNumber even when the
        // template says "%d".
        auto spec = [&](const char* type) -> const char* {
            char w[16] = "", p[16] = "";
            if (width) std::snprintf(w, sizeof w, "%d", width);
            if (precision >= 0) std::snprintf(p, sizeof p, ".%d", precision);
            std::snprintf(conv, sizeof conv, "%%%s%s%s%s", flags.c_str(), w, p, type);
            return conv;
        };
        bool longSize = false;
        while (j < templ.size() && (templ[j] == 'l' || templ[j] == 'h')) longSize |= templ[j++] == 'l';
        char type = j < templ.size() ? templ[j] : '\0';
        char buf[256];
        switch (type) {
            case 'd': case 'i':
                std::snprintf(buf, sizeof buf, spec("ld"), argNumber(take()));
                break;
            case 'u':
                // Without the l size the value is first cut to unsigned int, so -1 prints as
                // 4294967295 where int has 32 bits.
                std::snprintf(buf, sizeof buf, spec("lu"),
                              static_cast<unsigned long>(longSize ? argNumber(take())
                                                                  : static_cast<unsigned>(argNumber(take()))));
                break;
            case 'x': case 'X':
                std::snprintf(buf, sizeof buf, spec(type == 'x' ? "lx" : "lX"),
                              static_cast<unsigned long>(static_cast<unsigned>(argNumber(take()))));
                break;
            case 'c':
                std::snprintf(buf, sizeof buf, spec("c"), static_cast<int>(argNumber(take()) & 0xFF));
                break;
            // Strings are padded by hand because `buf` would cut them at 255 characters. "%-6.3s"
            // with "abcdef" gives "abc" and three spaces; without the minus the spaces come first.
            case 's': {
                std::string s = argText(take());
                if (precision >= 0 && s.size() > static_cast<size_t>(precision)) s.resize(precision);
                std::string pad(width > static_cast<int>(s.size()) ? width - s.size() : 0, ' ');
                out += flags.find('-') != std::string::npos ? s + pad : pad + s;
                i = j;
                continue;
            }
            default:
                // A bare "%l" (or "%ld" cut short) still prints its number rather than
                // swallowing the argument.
                if (longSize) {
                    std::snprintf(buf, sizeof buf, spec("ld"), argNumber(take()));
                    out += buf;
                    // Stepping back one lets the loop treat the character after the l as ordinary
                    // text: "%l km" with 7 becomes "7 km".
                    i = j - 1;
                } else {
                    // An unknown conversion is copied as it stands and takes no argument, so later
                    // fields keep theirs.
                    out.append(templ, i, j - i + (type ? 1 : 0));
                    i = type ? j : j - 1;
                }
                continue;
        }
        out += buf;
        i = j;
    }
    // The loop tests the length only between fields, so the last one added can overshoot the
    // limit.
    if (out.size() > MESSAGE_MAX) out.resize(MESSAGE_MAX);
    return out;
}

std::string formatMessage(int number, std::initializer_list<MessageArg> args) {
    std::string templ = stringTableText(number);
    // The cut applies to the template before its fields are filled; the finished text has its own
    // limit, MESSAGE_MAX.
    if (templ.size() > 512) templ.resize(512);
    return formatText(templ, args);
}

int showMessage(const std::string& text, unsigned flags) { return alert::show(text, flags); }

// Shows the text without formatting, so percent signs appear as written.
int showNumberedMessage(int number, unsigned flags) {
    std::string text = stringTableText(number);
    if (text.size() > 256) text.resize(256);
    return showMessage(text, flags);
}

int showNumberedMessageWith(int number, unsigned flags, std::initializer_list<MessageArg> args) {
    return showMessage(formatMessage(number, args), flags);
}

void setMessageSink(MessageSink sink) { alert::setSink(std::move(sink)); }
