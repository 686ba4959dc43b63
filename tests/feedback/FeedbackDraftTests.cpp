#include "feedback/FeedbackDraft.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

std::string repeated(std::string_view piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

TEST(FeedbackDraftTest, MessagesAreComposedWithTheirCategoryLine) {
    EXPECT_EQ(FeedbackCategories::composeMessage(FeedbackCategory::bug, "  hello\n"),
              "\u3010Bug Report\u3011\nhello");
    EXPECT_EQ(FeedbackCategories::composeMessage(FeedbackCategory::suggestion, "x"),
              "\u3010Feature Suggestion\u3011\nx");
    EXPECT_EQ(FeedbackCategories::composeMessage(FeedbackCategory::other, " \n\t \u2028"), std::nullopt);

    EXPECT_EQ(FeedbackCategories::fromRawValue("other"), FeedbackCategory::other);
    EXPECT_EQ(FeedbackCategories::fromRawValue("Bug"), std::nullopt);
    EXPECT_EQ(FeedbackCategories::fromRawValue("OTHER"), std::nullopt);
}

TEST(FeedbackDraftTest, ValidationCountsUserPerceivedCharacters) {
    struct Case {
        std::string message;
        std::string contact;
        FeedbackValidation result;
    };
    const auto bug = [](const std::string& text) {
        return *FeedbackCategories::composeMessage(FeedbackCategory::bug, text);
    };
    const std::vector<Case> cases = {
        {"   \n", "", FeedbackValidation::messageEmpty},
        {repeated("a", 2000), "", FeedbackValidation::valid},
        {repeated("a", 2001), "", FeedbackValidation::messageTooLong},
        // The 13-character category line counts too.
        {bug(repeated("a", 1987)), "", FeedbackValidation::valid},
        {bug(repeated("a", 1990)), "", FeedbackValidation::messageTooLong},
        // An emoji with a modifier and a letter with a combining mark are one character each.
        {repeated("\U0001F44D\U0001F3FD", 2000), "", FeedbackValidation::valid},
        {repeated("e\u0301", 2001), "", FeedbackValidation::messageTooLong},
        {"hi", "  " + repeated("c", 120) + "  ", FeedbackValidation::valid},
        {"hi", repeated("c", 121), FeedbackValidation::contactTooLong},
        {"", repeated("c", 121), FeedbackValidation::messageEmpty},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(FeedbackValidations::validate(testCase.message, testCase.contact), testCase.result)
            << testCase.message.substr(0, 20) << " / " << testCase.contact.size();
    }
    EXPECT_EQ(FeedbackValidations::notice(FeedbackValidation::messageTooLong),
              FeedbackNotice::error("Message Is Too Long", "Keep it under 2000 characters."));
    EXPECT_EQ(FeedbackValidations::notice(FeedbackValidation::contactTooLong).title, "Contact Is Too Long");
}

TEST(FeedbackDraftTest, OnlyTheSuccessNoticeClearsTheDraft) {
    EXPECT_EQ(FeedbackNotice::sent(),
              (FeedbackNotice{"Feedback Sent", "Thanks \u2014 we read every message.", false, true}));
    for (const auto kind : {FeedbackFailureKind::network, FeedbackFailureKind::rateLimited,
                            FeedbackFailureKind::attachmentQuotaExhausted, FeedbackFailureKind::rejected,
                            FeedbackFailureKind::unavailable, FeedbackFailureKind::attachmentUnreadable}) {
        const auto notice = FeedbackFailureKinds::notice(kind);
        EXPECT_TRUE(notice.isError);
        EXPECT_FALSE(notice.clearsDraft);
    }
    EXPECT_EQ(FeedbackFailureKinds::notice(FeedbackFailureKind::attachmentUnreadable).title,
              "An Attachment Can\u2019t Be Read");
    EXPECT_EQ((FeedbackSubmitState{true}.sendButton()),
              (FeedbackSubmitState::SendButton{"Sending\u2026", false}));
    EXPECT_EQ((FeedbackSubmitState{false}.sendButton()), (FeedbackSubmitState::SendButton{"Send", true}));
}

TEST(FeedbackAttachmentTest, LimitsAreCheckedInOrder) {
    using Rejection = FeedbackAttachmentCheck::Rejection;
    constexpr auto MiB = FeedbackAttachmentCheck::kMiB;
    const auto attached = [](std::vector<std::int64_t> sizes) {
        std::vector<FeedbackAttachment> list;
        for (const auto size : sizes) {
            list.push_back({"id" + std::to_string(list.size()), "/f.mov", "f.mov", size, "video/quicktime"});
        }
        return list;
    };
    struct Case {
        const char* name;
        std::int64_t bytes;
        std::vector<std::int64_t> existing;
        std::optional<Rejection> result;
    };
    const std::vector<Case> cases = {
        {"notes.txt", 1, {1, 1, 1}, Rejection::tooManyAttachments},
        {"shot.png", 50 * MiB, {1, 1, 1}, Rejection::tooManyAttachments},
        {"notes.txt", 10, {}, Rejection::unsupportedType},
        {"README", 10, {}, Rejection::unsupportedType},
        {"trailing.", 10, {}, Rejection::unsupportedType},
        {"empty.png", 0, {}, Rejection::unreadable},
        {"Shot.PNG", 10 * MiB, {}, std::nullopt},
        {"shot.jpeg", 10 * MiB + 1, {}, Rejection::imageTooLarge},
        {"big.png", 20 * MiB, {}, Rejection::imageTooLarge},
        {"clip.MOV", 30 * MiB, {}, std::nullopt},
        {"clip.mp4", 30 * MiB + 1, {}, Rejection::videoTooLarge},
        {"b.mp4", 20 * MiB, {20 * MiB}, std::nullopt},
        {"c.gif", 1, {20 * MiB, 20 * MiB}, Rejection::totalTooLarge},
        {"b.mov", 16 * MiB, {25 * MiB}, Rejection::totalTooLarge},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(FeedbackAttachmentCheck::check(testCase.name, testCase.bytes, attached(testCase.existing)),
                  testCase.result)
            << testCase.name << " " << testCase.bytes;
    }
    EXPECT_EQ(FeedbackAttachmentCheck::classify("/a/b.c/Shot.HEIC"),
              (FeedbackAttachmentCheck::Classification{FeedbackAttachmentCheck::Kind::image, "image/heic"}));
    EXPECT_EQ(FeedbackAttachmentCheck::classify("dir.png/file"), std::nullopt);
    EXPECT_EQ(FeedbackAttachmentCheck::notice(Rejection::unreadable),
              FeedbackNotice::error("Can\u2019t Read That File",
                                    "The file could not be read. Try choosing it again."));
    EXPECT_EQ(FeedbackAttachmentCheck::notice(Rejection::tooManyAttachments).message,
              "You can attach up to 3 files. Remove one first.");
}

TEST(FeedbackAttachmentTest, SizeTexts) {
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, "1 KB"},          {1536, "2 KB"},      {2560, "2 KB"},
        {1048575, "1024 KB"}, {1048576, "1.0 MB"}, {10485760, "10.0 MB"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ((FeedbackAttachment{"id", "/x.png", "x.png", bytes, "image/png"}.sizeText()), text)
            << bytes;
    }
}

} // namespace
} // namespace wrenfold
