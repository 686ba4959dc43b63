#include "feedback/FeedbackAttachment.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <utility>

namespace wrenfold {

namespace {

struct ExtensionRow {
    std::string_view extension;
    FeedbackAttachmentCheck::Kind kind;
    std::string_view mimeType;
};

constexpr std::array kExtensions{
    ExtensionRow{"png", FeedbackAttachmentCheck::Kind::image, "image/png"},
    ExtensionRow{"jpg", FeedbackAttachmentCheck::Kind::image, "image/jpeg"},
    ExtensionRow{"jpeg", FeedbackAttachmentCheck::Kind::image, "image/jpeg"},
    ExtensionRow{"gif", FeedbackAttachmentCheck::Kind::image, "image/gif"},
    ExtensionRow{"heic", FeedbackAttachmentCheck::Kind::image, "image/heic"},
    ExtensionRow{"mp4", FeedbackAttachmentCheck::Kind::video, "video/mp4"},
    ExtensionRow{"mov", FeedbackAttachmentCheck::Kind::video, "video/quicktime"},
};

std::string format(const char* pattern, double value) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), pattern, value);
    return buffer.data();
}

} // namespace

std::string FeedbackAttachment::sizeText() const {
    const double megabytes = static_cast<double>(byteCount) / FeedbackAttachmentCheck::kMiB;
    if (megabytes >= 1) {
        return format("%.1f MB", megabytes);
    }
    return format("%.0f KB", std::max(1.0, static_cast<double>(byteCount) / 1024));
}

std::optional<FeedbackAttachmentCheck::Classification>
FeedbackAttachmentCheck::classify(std::string_view fileName) {
    const auto slash = fileName.find_last_of('/');
    const std::string_view lastComponent =
        slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const auto dot = lastComponent.find_last_of('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    std::string extension(lastComponent.substr(dot + 1));
    std::ranges::transform(extension, extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension.empty()) {
        return std::nullopt;
    }
    const auto row = std::ranges::find(kExtensions, extension, &ExtensionRow::extension);
    if (row == kExtensions.end()) {
        return std::nullopt;
    }
    return Classification{row->kind, std::string(row->mimeType)};
}

std::optional<FeedbackAttachmentCheck::Rejection>
FeedbackAttachmentCheck::check(std::string_view fileName, std::int64_t byteCount,
                               const std::vector<FeedbackAttachment>& existing) {
    if (existing.size() >= kMaxAttachments) {
        return Rejection::tooManyAttachments;
    }
    const auto classification = classify(fileName);
    if (!classification) {
        return Rejection::unsupportedType;
    }
    if (byteCount <= 0) {
        return Rejection::unreadable;
    }
    if (classification->kind == Kind::image && byteCount > kMaxImageBytes) {
        return Rejection::imageTooLarge;
    }
    if (classification->kind == Kind::video && byteCount > kMaxVideoBytes) {
        return Rejection::videoTooLarge;
    }
    std::int64_t total = byteCount;
    for (const auto& attachment : existing) {
        total += attachment.byteCount;
    }
    if (total > kMaxTotalBytes) {
        return Rejection::totalTooLarge;
    }
    return std::nullopt;
}

FeedbackNotice FeedbackAttachmentCheck::notice(Rejection rejection) {
    switch (rejection) {
    case Rejection::imageTooLarge:
        return FeedbackNotice::error("Image Is Too Large", "Each image must be 10 MB or smaller.");
    case Rejection::videoTooLarge:
        return FeedbackNotice::error("Video Is Too Large", "Each video must be 30 MB or smaller.");
    case Rejection::tooManyAttachments:
        return FeedbackNotice::error("Too Many Attachments",
                                     "You can attach up to 3 files. Remove one first.");
    case Rejection::unsupportedType:
        return FeedbackNotice::error(
            "File Type Not Supported",
            "Attach a screenshot (PNG, JPEG, GIF, HEIC) or a screen recording (MOV, MP4).");
    case Rejection::totalTooLarge:
        return FeedbackNotice::error("Attachments Are Too Large",
                                     "All attachments together must be 40 MB or smaller.");
    case Rejection::unreadable:
        break;
    }
    return FeedbackNotice::error("Can\u2019t Read That File",
                                 "The file could not be read. Try choosing it again.");
}

FeedbackAttachment FeedbackAttachmentCheck::make(const std::filesystem::path& file, std::string id) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    const auto classification = classify(file.filename().string());
    return FeedbackAttachment{.id = std::move(id),
                              .url = file,
                              .name = file.filename().string(),
                              .byteCount = error ? 0 : static_cast<std::int64_t>(size),
                              .mimeType = classification ? classification->mimeType : std::string()};
}

} // namespace wrenfold
