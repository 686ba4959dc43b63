#include "feedback/DiagnosticText.h"

#include "model/UnicodeText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace wrenfold::diagnostictext {

std::string number(double value) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    }
    std::array<char, 64> buffer{};
    const double magnitude = std::fabs(value);
    if (magnitude != 0 && (magnitude < 1e-4 || magnitude >= 1e16)) {
        const auto result =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
        return std::string(buffer.data(), result.ptr);
    }
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    std::string text(buffer.data(), result.ptr);
    if (text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::string flag(std::optional<bool> value) {
    return value ? flag(*value) : "?";
}

std::string list(const std::vector<std::string>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        out += '"';
        for (const char c : values[i]) {
            if (c == '"' || c == '\\') {
                out += '\\';
            }
            out += c;
        }
        out += '"';
    }
    return out + "]";
}

std::string joined(const std::vector<std::string>& values, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += values[i];
    }
    return out;
}

std::string sanitized(std::string_view text) {
    QString value = unicodetext::fromUtf8(text);
    for (auto& character : value) {
        const auto category = character.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph) {
            character = QLatin1Char(' ');
        }
    }
    return unicodetext::toUtf8(value);
}

std::string redacted(std::string_view text, std::string_view home) {
    std::string value(text);
    if (!home.empty()) {
        for (auto at = value.find(home); at != std::string::npos; at = value.find(home, at + 1)) {
            value.replace(at, home.size(), "~");
        }
    }
    return sanitized(value);
}

std::string utf8Prefix(std::string_view text, std::size_t budget) {
    if (text.size() <= budget) {
        return std::string(text);
    }
    std::string prefix;
    for (const auto& grapheme : unicodetext::graphemes(unicodetext::fromUtf8(text))) {
        const std::string bytes = unicodetext::toUtf8(grapheme);
        if (prefix.size() + bytes.size() > budget) {
            break;
        }
        prefix += bytes;
    }
    return prefix;
}

std::string titleText(const std::optional<std::string>& title, bool includeTitles, std::string_view home) {
    if (!title) {
        return "title: unread";
    }
    if (title->empty()) {
        return "title: empty";
    }
    const QString text = unicodetext::fromUtf8(*title);
    const auto characters = unicodetext::graphemes(text);
    if (!includeTitles) {
        return "title: <" + std::to_string(characters.size()) + " chars>";
    }
    return "title: " + redacted(unicodetext::toUtf8(characters.mid(0, 120).join(QString())), home);
}

std::string titleRules(const std::optional<std::string>& title, bool isMessaging,
                       const std::set<std::string>& knownNames) {
    if (!title) {
        return "titleRules messagingMainTitle=? finderGeneric=? filtered=?";
    }
    const QString trimmed = unicodetext::trimmed(unicodetext::fromUtf8(*title));
    const std::string normalized = unicodetext::toUtf8(unicodetext::lowercased(trimmed));
    const bool messagingMainTitle = isMessaging && !normalized.empty() && knownNames.contains(normalized);
    const bool finderGeneric = normalized == "finder" || normalized == "\u8bbf\u8fbe";
    const bool filtered = trimmed == QStringLiteral("Notification Center") ||
                          trimmed == QStringLiteral(u"\u901a\u77e5\u4e2d\u5fc3");
    return "titleRules messagingMainTitle=" + boolean(messagingMainTitle) +
           " finderGeneric=" + boolean(finderGeneric) + " filtered=" + boolean(filtered);
}

} // namespace wrenfold::diagnostictext
