#include "AccessibilityTestDesktop.h"

#include "accessibility/PermissionService.h"

namespace wrenfold::testing {
namespace {

struct PermissionServiceTest : AccessibilityTest {
    PermissionService service = PermissionService::live(ax);
};

TEST_F(PermissionServiceTest, TrustCheckNeverPromptsAndFollowsTheSystem) {
    desktop.setTrusted(false);
    EXPECT_FALSE(service.trustCheck());
    desktop.setTrusted(true);
    EXPECT_TRUE(service.trustCheck());
    EXPECT_EQ(desktop.trustPromptCount(), 0u);
}

TEST_F(PermissionServiceTest, PromptRequestAsksOnlyWhenUntrustedAndAnswersTheTrustOfTheMoment) {
    desktop.setTrusted(false);
    EXPECT_FALSE(service.promptRequest());
    EXPECT_EQ(desktop.trustPromptCount(), 1u);

    desktop.setTrusted(true);
    EXPECT_TRUE(service.promptRequest());
    EXPECT_EQ(desktop.trustPromptCount(), 1u);
}

TEST_F(PermissionServiceTest, ReadOnlyVolumeCheckIsAbsentWhenTheVolumeCannotBeTold) {
    EXPECT_EQ(service.readOnlyVolumeCheck(platform.home.path()), std::optional(false));
    EXPECT_EQ(service.readOnlyVolumeCheck(platform.home / "missing" / "Wrenfold.app"), std::nullopt);
}

} // namespace
} // namespace wrenfold::testing
