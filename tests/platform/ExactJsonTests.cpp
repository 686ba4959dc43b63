#include "platform/ExactJson.h"

#include <gtest/gtest.h>

using namespace wrenfold::platform;
using nlohmann::json;

namespace {

TEST(ExactJson, StringEscapes) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", R"("plain")"},
        {"a/b", R"("a\/b")"},
        {"quote\"back\\slash", R"("quote\"back\\slash")"},
        {"line\nbreak\ttab\r", R"("line\nbreak\ttab\r")"},
        {std::string("nul\0bell\x07", 9), R"("nul\u0000bell\u0007")"},
        {"\x1f\x7f", R"("\u001f\u007f")"},
        {"caf\xc3\xa9 \xe2\x9c\x93", "\"caf\xc3\xa9 \xe2\x9c\x93\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exactjson::quoted(c.in), c.out);
        EXPECT_EQ(json::parse(c.out).get<std::string>(), c.in) << "escaped text must read back";
    }
}

TEST(ExactJson, NumbersInShortestRoundTripForm) {
    const struct {
        double in;
        const char* out;
    } cases[] = {
        {0.1, "0.1"},        {1e-7, "1e-07"},        {123456789.0, "123456789"},
        {1.5, "1.5"},        {-2.25, "-2.25"},       {0.0001, "0.0001"},
        {1.5e-5, "1.5e-05"}, {1e16, "1e+16"},        {1e15, "1000000000000000"},
        {0.0, "0"},          {1048576.0, "1048576"}, {3.3333333333333335, "3.3333333333333335"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exactjson::number(c.in), c.out);
        EXPECT_EQ(json::parse(exactjson::number(c.in)).get<double>(), c.in);
    }
    EXPECT_EQ(exactjson::number(std::nan("")), "null");
}

TEST(ExactJson, ObjectsSortKeysByCodePointAtEveryLevelOrKeepFixedOrder) {
    json sorted = {{"zeta", 1},
                   {"Alpha", true},
                   {"\xc3\xa9t\xc3\xa9", nullptr},
                   {"alpha", {{"b", 0.5}, {"a", json::array({1, "x/y"})}}}};
    EXPECT_EQ(exactjson::write(sorted), R"({"Alpha":true,"alpha":{"a":[1,"x\/y"],"b":0.5},"zeta":1,)"
                                        "\"\xc3\xa9t\xc3\xa9\":null}");

    nlohmann::ordered_json fixed;
    fixed["ts"] = "2026-01-01T00:00:00Z";
    fixed["kind"] = "stall";
    fixed["ms"] = 12.5;
    EXPECT_EQ(exactjson::write(fixed), R"({"ts":"2026-01-01T00:00:00Z","kind":"stall","ms":12.5})");

    json optional = json::object();
    exactjson::setIfPresent(optional, "present", std::optional<int>(3));
    exactjson::setIfPresent(optional, "absent", std::optional<int>());
    EXPECT_EQ(exactjson::write(optional), R"({"present":3})");
}

} // namespace
