#include "platform/x11/CompoundText.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include <iconv.h>

namespace wrenfold::platform::x11 {

namespace {
namespace compound {

constexpr char kEscape = '\x1b';
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
// ISO 6429's control sequence introducer; in compound text it only marks a direction change.
constexpr unsigned char kCsi = 0x9b;

// A character set as the text designates it: the name iconv knows it by, in its high-bit (GR) form.
struct CharacterSet {
    // None: ASCII in the left half.
    const char* iconvName = nullptr;
    bool known = true;
};

constexpr CharacterSet kAscii{};
constexpr CharacterSet kLatin1{"ISO-8859-1"};
constexpr CharacterSet kUnknown{nullptr, false};

// ESC - F: a 96-character set for the right half.
CharacterSet ninetySixSet(char final) {
    switch (final) {
    case 'A':
        return kLatin1;
    case 'B':
        return {"ISO-8859-2"};
    case 'C':
        return {"ISO-8859-3"};
    case 'D':
        return {"ISO-8859-4"};
    case 'F':
        return {"ISO-8859-7"};
    case 'G':
        return {"ISO-8859-6"};
    case 'H':
        return {"ISO-8859-8"};
    case 'L':
        return {"ISO-8859-5"};
    case 'M':
        return {"ISO-8859-9"};
    case 'b':
        return {"ISO-8859-15"};
    default:
        return kUnknown;
    }
}

// ESC $ ( F or ESC $ ) F: a two-byte set, read in its EUC form.
CharacterSet twoByteSet(char final) {
    switch (final) {
    case 'A':
        return {"EUC-CN"};
    case 'B':
        return {"EUC-JP"};
    case 'C':
        return {"EUC-KR"};
    default:
        return kUnknown;
    }
}

// Bytes in the set's high-bit form, converted; what iconv refuses is one replacement character a byte.
void appendConverted(std::string& out, std::string bytes, const CharacterSet& set) {
    if (!set.known) {
        out += kReplacement;
        return;
    }
    if (set.iconvName == kLatin1.iconvName) {
        out += latin1ToUtf8(bytes);
        return;
    }
    const iconv_t converter = iconv_open("UTF-8", set.iconvName);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        out += kReplacement;
        return;
    }
    char* in = bytes.data();
    std::size_t inLeft = bytes.size();
    std::string converted(bytes.size() * 4 + 4, '\0');
    while (inLeft > 0) {
        char* start = converted.data();
        char* next = start;
        std::size_t outLeft = converted.size();
        const auto result = iconv(converter, &in, &inLeft, &next, &outLeft);
        out.append(start, static_cast<std::size_t>(next - start));
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out += kReplacement;
            ++in;
            --inLeft;
        }
    }
    iconv_close(converter);
}

struct Decoder {
    std::string_view text;
    std::size_t at = 0;
    CharacterSet left = kAscii;
    CharacterSet right = kLatin1;
    std::string out;
    // The bytes read in one set, converted together.
    std::string run;
    const CharacterSet* runSet = nullptr;

    void flush() {
        if (runSet && !run.empty())
            appendConverted(out, std::move(run), *runSet);
        run.clear();
        runSet = nullptr;
    }
    void take(unsigned char byte, const CharacterSet& set) {
        if (runSet != &set)
            flush();
        runSet = &set;
        run += static_cast<char>(byte | 0x80);
    }

    // The text of a UTF-8 segment, up to ESC % @ or the end.
    void utf8Segment() {
        flush();
        const auto end = text.find("\x1b%@", at);
        out += text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? text.size() : end + 3;
    }

    // After ESC: the intermediate bytes and the final one.
    void escape() {
        std::size_t end = at;
        while (end < text.size() && text[end] >= 0x20 && text[end] <= 0x2f)
            ++end;
        if (end >= text.size()) {
            at = text.size();
            return;
        }
        flush(); // a run is converted in the set it was read in
        const std::string_view intermediates = text.substr(at, end - at);
        const char final = text[end];
        at = end + 1;
        if (intermediates == "%" && final == 'G') {
            utf8Segment();
        } else if (intermediates == "%/" && at + 2 <= text.size()) {
            // An extended segment: its length in two bytes, then a named encoding this does not read.
            flush();
            const auto high = static_cast<std::size_t>(static_cast<unsigned char>(text[at]) & 0x7f);
            const auto low = static_cast<std::size_t>(static_cast<unsigned char>(text[at + 1]) & 0x7f);
            at = std::min(text.size(), at + 2 + high * 128 + low);
            out += kReplacement;
        } else if (intermediates == "(") {
            left = final == 'B' || final == 'J' ? kAscii : kUnknown;
        } else if (intermediates == "-") {
            right = ninetySixSet(final);
        } else if (intermediates == "$(" || intermediates == "$") {
            left = twoByteSet(final);
        } else if (intermediates == "$)") {
            right = twoByteSet(final);
        } else if (intermediates == ")") {
            right = kUnknown;
        }
    }

    std::string decode() {
        while (at < text.size()) {
            const auto byte = static_cast<unsigned char>(text[at++]);
            if (byte == static_cast<unsigned char>(kEscape)) {
                escape();
            } else if (byte == kCsi) {
                // A direction change: its parameters and final byte carry no text.
                while (at < text.size() && (text[at] < 0x40 || text[at] > 0x7e))
                    ++at;
                ++at;
            } else if (byte >= 0xa0) {
                take(byte, right);
            } else if (byte >= 0x21 && byte <= 0x7e && left.iconvName) {
                take(byte, left);
            } else if (byte >= 0x20 && byte < 0x7f && !left.known) {
                flush();
                out += byte == 0x20 ? std::string_view(" ") : kReplacement;
            } else if (byte >= 0x20 && byte < 0x7f) {
                flush();
                out += static_cast<char>(byte);
            } else if (byte == '\t' || byte == '\n') {
                flush();
                out += static_cast<char>(byte);
            }
        }
        flush();
        return std::move(out);
    }
};

} // namespace compound
} // namespace

std::string latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

std::string compoundTextToUtf8(std::string_view text) {
    compound::Decoder decoder;
    decoder.text = text;
    return decoder.decode();
}

} // namespace wrenfold::platform::x11
