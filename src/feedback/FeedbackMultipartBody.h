#pragma once

#include <string>
#include <string_view>

namespace wrenfold {

// A multipart/form-data body built in memory, every text as its UTF-8 bytes.
class FeedbackMultipartBody {
public:
    explicit FeedbackMultipartBody(std::string boundary) : boundary_(std::move(boundary)) {}

    // A text part without a Content-Type line.
    void appendTextField(std::string_view name, std::string_view value);
    // A file part: its Content-Disposition with a filename, its Content-Type and its bytes unchanged.
    void appendFile(std::string_view name, std::string_view fileName, std::string_view mimeType,
                    std::string_view bytes);
    void append(std::string_view text) { data_.append(text); }
    // The closing line; returns the finished body.
    std::string finish() &&;

    const std::string& boundary() const { return boundary_; }

    // Backslashes and quotes become underscores, line breaks go, so a name cannot end its header.
    static std::string escapeFieldValue(std::string_view value);

private:
    std::string boundary_;
    std::string data_;
};

} // namespace wrenfold
