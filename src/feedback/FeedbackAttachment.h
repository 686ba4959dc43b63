#pragma once

#include "feedback/FeedbackNotice.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

// One attached file. It is read only when the feedback is sent; `byteCount` is its size when attached.
struct FeedbackAttachment {
    std::string id; // new for every attachment, so the same file attached twice is two entries
    std::filesystem::path url;
    std::string name;
    std::int64_t byteCount = 0;
    std::string mimeType;

    bool operator==(const FeedbackAttachment&) const = default;

    // "%.1f MB" from one mebibyte on, else "%.0f KB" of at least 1 KiB.
    std::string sizeText() const;
};

// Which files may be attached, and why one is refused.
struct FeedbackAttachmentCheck {
    enum class Kind { image, video };
    enum class Rejection {
        imageTooLarge,
        videoTooLarge,
        tooManyAttachments,
        unsupportedType,
        totalTooLarge,
        unreadable
    };
    struct Classification {
        Kind kind;
        std::string mimeType;
        bool operator==(const Classification&) const = default;
    };

    static constexpr std::size_t kMaxAttachments = 3;
    static constexpr std::int64_t kMiB = 1'048'576;
    static constexpr std::int64_t kMaxImageBytes = 10 * kMiB;
    static constexpr std::int64_t kMaxVideoBytes = 30 * kMiB;
    static constexpr std::int64_t kMaxTotalBytes = 40 * kMiB;

    // The kind and MIME type of a file name's (or path's) extension, in any letter case.
    static std::optional<Classification> classify(std::string_view fileName);
    // Nothing when the file may be added to `existing`.
    static std::optional<Rejection> check(std::string_view fileName, std::int64_t byteCount,
                                          const std::vector<FeedbackAttachment>& existing);
    static FeedbackNotice notice(Rejection rejection);

    // The attachment the form adds after a successful check: its size as the file system reports it now
    // (0 when unreadable) and a new identity.
    static FeedbackAttachment make(const std::filesystem::path& file, std::string id);
};

} // namespace wrenfold
