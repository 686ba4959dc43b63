#include "feedback/FeedbackMultipartBody.h"

namespace wrenfold {

void FeedbackMultipartBody::appendTextField(std::string_view name, std::string_view value) {
    append("--");
    append(boundary_);
    append("\r\nContent-Disposition: form-data; name=\"");
    append(escapeFieldValue(name));
    append("\"\r\n\r\n");
    append(value);
    append("\r\n");
}

void FeedbackMultipartBody::appendFile(std::string_view name, std::string_view fileName,
                                       std::string_view mimeType, std::string_view bytes) {
    append("--");
    append(boundary_);
    append("\r\nContent-Disposition: form-data; name=\"");
    append(escapeFieldValue(name));
    append("\"; filename=\"");
    append(escapeFieldValue(fileName));
    append("\"\r\nContent-Type: ");
    append(mimeType);
    append("\r\n\r\n");
    append(bytes);
    append("\r\n");
}

std::string FeedbackMultipartBody::finish() && {
    append("--");
    append(boundary_);
    append("--\r\n");
    return std::move(data_);
}

std::string FeedbackMultipartBody::escapeFieldValue(std::string_view value) {
    std::string escaped;
    escaped.reserve(value.size());
    for (const char c : value) {
        if (c == '\\' || c == '"') {
            escaped.push_back('_');
        } else if (c != '\r' && c != '\n') {
            escaped.push_back(c);
        }
    }
    return escaped;
}

} // namespace wrenfold
