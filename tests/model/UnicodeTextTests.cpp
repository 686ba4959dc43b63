#include "model/CanonicalText.h"
#include "model/UnicodeText.h"

#include <gtest/gtest.h>

using namespace wrenfold;
using namespace wrenfold::unicodetext;

namespace {

const QString kComposedE = QStringLiteral("caf\u00E9");
const QString kDecomposedE = QStringLiteral("cafe\u0301");

// `less` orders strictly before `greater` and is equal to a copy of itself only.
void expectOrdered(std::string_view less, std::string_view greater) {
    SCOPED_TRACE(std::string(less) + " < " + std::string(greater));
    EXPECT_TRUE(canonicallyLess(less, greater));
    EXPECT_FALSE(canonicallyLess(greater, less));
    EXPECT_FALSE(canonicallyEqual(less, greater));
    EXPECT_TRUE(canonicallyEqual(less, std::string(less)));
    EXPECT_FALSE(canonicallyLess(less, std::string(less)));
}

TEST(UnicodeText, CanonicallyEquivalentTextIsEqualOrderedAndHashedAlike) {
    EXPECT_TRUE(canonicallyEqual(kComposedE, kDecomposedE));
    EXPECT_FALSE(canonicallyEqual(kComposedE, QStringLiteral("cafe")));

    const std::string composed = toUtf8(kComposedE);
    const std::string decomposed = toUtf8(kDecomposedE);
    ASSERT_NE(composed, decomposed);
    EXPECT_TRUE(canonicallyEqual(composed, decomposed));
    EXPECT_EQ(canonicalHash(composed), canonicalHash(decomposed));
    EXPECT_FALSE(canonicallyLess(composed, decomposed));
    EXPECT_FALSE(canonicallyLess(decomposed, composed));
    EXPECT_TRUE(canonicallyLess("cgw-1", "cgw-2"));
    EXPECT_FALSE(canonicallyEqual(std::string_view("Mail"), std::string_view("mail")))
        << "equality is exact apart from canonical equivalence";
}

// Strings that first differ at ASCII bytes compare as bytes only when no combining mark follows there; each
// row is ordered canonically, and the bytes alone would get every row but the first wrong.
TEST(UnicodeText, OrderingFollowsCanonicalFormsWhereCombiningMarksFollowTheDifference) {
    struct Case {
        const char* less;
        const char* greater;
    };
    const Case cases[] = {
        {"cafe", "caff"},             // plain ASCII
        {"caff", "cafe\u0301"},       // e + acute composes to U+00E9, above every ASCII byte
        {"caff-1", "cafe\u0301-1"},   // the same with a shared ASCII tail
        {"caf\u00e9", "cafe\u0301x"}, // one is a canonical prefix of the other
        {"\u00e9-1", "e\u0301-2"},    // a non-ASCII prefix that normalises alike
    };
    for (const auto& row : cases) {
        expectOrdered(row.less, row.greater);
    }
    EXPECT_TRUE(canonicallyEqual(std::string_view("x\u00e9-1"), std::string_view("xe\u0301-1")));
}

// The first difference decides wherever it lies: in the first eight bytes, at the eighth, past it, at the
// end of one string, or before a combining mark in a later part of a long title.
TEST(UnicodeText, TheFirstDifferenceDecidesWhereverItLies) {
    struct Case {
        const char* less;
        const char* greater;
    };
    const Case cases[] = {
        {"aaaaaaab", "aaaaaaba"},                         // an earlier byte decides over a later one
        {"abcdefg1", "abcdefg2"},                         // the eighth byte
        {"abcdefgh1", "abcdefgh2"},                       // the ninth
        {"abcdefgh", "abcdefgh1"},                        // a proper prefix
        {"cgw-10001", "cgw-10002"},                       // window ids
        {"Project - Document 1", "Project - Document 2"}, // a long title
        {"Project - caff", "Project - cafe\u0301"},       // a combining mark after the difference, past eight
    };
    for (const auto& row : cases) {
        expectOrdered(row.less, row.greater);
    }
}

TEST(UnicodeText, LowerCasingUsesFullCaseMapping) {
    // Capital I with dot above lower-cases to two scalars: i and a combining dot.
    EXPECT_EQ(lowercased(QStringLiteral("\u0130STANBUL")), QStringLiteral("i\u0307stanbul"));
    EXPECT_EQ(lowercased(QStringLiteral("\u00C9COLE")), QStringLiteral("\u00E9cole"));
}

TEST(UnicodeText, TrimmingRemovesWhiteSpaceAndLineBreaksOfEveryKind) {
    EXPECT_EQ(trimmed(QStringLiteral("\u00A0\t Mail \n\u2028\u0085")), QStringLiteral("Mail"));
    EXPECT_EQ(trimmed(QStringLiteral("\u200BMail")), QStringLiteral("\u200BMail"))
        << "zero-width space is no space";
}

TEST(UnicodeText, NamesMatchAfterTrimmingAndLowerCasingAndNeverWhenEmpty) {
    EXPECT_TRUE(namesMatch(QStringLiteral("  Caf\u00E9 "), QStringLiteral("CAFE\u0301")));
    EXPECT_FALSE(namesMatch(QStringLiteral(" \n"), QStringLiteral("")));
    EXPECT_FALSE(namesMatch(QStringLiteral("Mail"), QStringLiteral("Mails")));
}

TEST(UnicodeText, GraphemeClustersAreUserPerceivedCharacters) {
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    EXPECT_EQ(graphemeCount(family), 1);
    EXPECT_EQ(graphemeCount(kDecomposedE), 4);
    EXPECT_EQ(graphemeCount(QString()), 0);
    EXPECT_EQ(droppingLastGraphemes(QStringLiteral("ab") + family, 1), QStringLiteral("ab"));
    EXPECT_EQ(droppingLastGraphemes(QStringLiteral("ab"), 5), QString());
}

TEST(UnicodeText, SuffixTestsCompareWholeClustersCanonically) {
    EXPECT_TRUE(hasGraphemeSuffix(QStringLiteral("Inbox \u2014 caf\u00E9"), kDecomposedE));
    EXPECT_TRUE(hasGraphemeSuffix(QStringLiteral("x"), QString()));
    // An accent alone is not the tail of a letter that carries it.
    EXPECT_FALSE(hasGraphemeSuffix(kDecomposedE, QStringLiteral("\u0301")));
    EXPECT_FALSE(hasGraphemeSuffix(QStringLiteral("Mail"), QStringLiteral("AMail")));
    EXPECT_FALSE(hasGraphemeSuffix(QStringLiteral("Inbox mail"), QStringLiteral("Mail")));
}

} // namespace
