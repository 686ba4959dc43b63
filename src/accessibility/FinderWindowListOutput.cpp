#include "accessibility/FinderWindowListOutput.h"

#include "accessibility/FinderTargetURL.h"

#include <charconv>

namespace wrenfold {

const std::string_view finderWindowListScript = R"script(tell application "Finder"
  with timeout of 2 seconds
    set out to ""
    set finderWindows to (get Finder windows)
    repeat with w in finderWindows
      set rowName to ""
      set leftValue to ""
      set topValue to ""
      set rightValue to ""
      set bottomValue to ""
      set targetValue to ""
      set fieldErrors to ""

      try
        set rowName to (name of w as text)
      on error errMsg number errNum
        set fieldErrors to fieldErrors & "name:" & (errNum as text) & ";"
      end try

      try
        set b to bounds of w
        set leftValue to (item 1 of b as text)
        set topValue to (item 2 of b as text)
        set rightValue to (item 3 of b as text)
        set bottomValue to (item 4 of b as text)
      on error errMsg number errNum
        set fieldErrors to fieldErrors & "bounds:" & (errNum as text) & ";"
      end try

      try
        set t to target of w
        try
          set targetValue to ((URL of t) as text)
        on error urlErrMsg number urlErrNum
          try
            set targetValue to POSIX path of (t as alias)
          on error pathErrMsg number pathErrNum
            set fieldErrors to fieldErrors & "url:" & (urlErrNum as text) & ";path:" & (pathErrNum as text) & ";"
          end try
        end try
      on error errMsg number errNum
        set fieldErrors to fieldErrors & "target:" & (errNum as text) & ";"
      end try

      set out to out & rowName & tab & leftValue & tab & topValue & tab & rightValue & tab & bottomValue & tab & targetValue & tab & fieldErrors & linefeed
    end repeat
    return out
  end timeout
end tell)script";

namespace {

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The whole field as a decimal number; no white space or other text around it.
std::optional<double> decimal(std::string_view field) {
    double value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || ec != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    return value;
}

} // namespace

AEFinderWindowParseResult parseFinderWindowListOutput(std::string_view output) {
    AEFinderWindowParseResult result;
    const auto noteError = [&result](std::string_view error) {
        if (!result.firstErrorSummary)
            result.firstErrorSummary = std::string(error);
    };
    for (const auto line : split(output, '\n')) {
        if (line.empty())
            continue;
        ++result.rawLineCount;
        const auto fields = split(line, '\t');
        if (fields.size() != 7) {
            noteError("bad-field-count");
            continue;
        }
        if (!fields[6].empty())
            noteError(fields[6]);
        const auto left = decimal(fields[1]);
        const auto top = decimal(fields[2]);
        const auto right = decimal(fields[3]);
        const auto bottom = decimal(fields[4]);
        if (!left || !top || !right || !bottom) {
            noteError("bad-bounds");
            continue;
        }
        const auto target = finderTargetURL(fields[5]);
        if (!target) {
            noteError("invalid-target-url");
            continue;
        }
        auto directory = validDirectoryURL(*target);
        if (!directory) {
            noteError("unsupported-target-url");
            continue;
        }
        result.windows.push_back(AEFinderWindow{std::string(fields[0]),
                                                platform::Rect(*left, *top, *right - *left, *bottom - *top),
                                                std::move(*directory)});
        ++result.validURLCount;
    }
    return result;
}

} // namespace wrenfold
