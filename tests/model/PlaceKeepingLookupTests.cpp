#include "model/PlaceKeepingLookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wrenfold;

namespace {

struct Element {
    std::string id;
    int value = 0;
};

std::vector<int> found(std::vector<Element>& earlier, const std::vector<std::string>& ids) {
    PlaceKeepingLookup lookup{std::span(earlier),
                              [](const Element& e) -> const std::string& { return e.id; }};
    std::vector<int> values;
    for (const std::string& id : ids) {
        const Element* element = lookup.find(id);
        values.push_back(element ? element->value : -1);
    }
    return values;
}

} // namespace

TEST(PlaceKeepingLookup, FindsEachIdWhereverItNowStandsAndNothingForANewOne) {
    struct Case {
        const char* name;
        std::vector<std::string> ids;
        std::vector<int> values;
    };
    const std::vector<Case> cases{
        {"same places", {"a", "b", "c", "d"}, {1, 2, 3, 4}},
        {"one came first", {"n", "a", "b", "c", "d"}, {-1, 1, 2, 3, 4}},
        {"one went", {"a", "c", "d"}, {1, 3, 4}},
        {"moved back and forth", {"d", "a", "c", "b"}, {4, 1, 3, 2}},
        {"none left", {}, {}},
        {"asked twice", {"b", "b"}, {2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Element> earlier{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
        EXPECT_EQ(found(earlier, c.ids), c.values);
    }
}

TEST(PlaceKeepingLookup, OfARepeatedIdTheIndexFindsTheFirstAndAnEmptyListFindsNothing) {
    std::vector<Element> earlier{{"a", 1}, {"x", 2}, {"x", 3}};
    EXPECT_EQ(found(earlier, {"x"}), std::vector<int>{2});
    std::vector<Element> none;
    EXPECT_EQ(found(none, {"a", ""}), (std::vector<int>{-1, -1}));
}
