#include "StatusMenuFixture.h"

#include "statusmenu/StatusMenuAssembly.h"
#include "statusmenu/WelcomeGuideView.h"
#include "statusmenu/WelcomeGuideWindow.h"

#include <QPushButton>

namespace wrenfold::testing {
namespace {

struct StatusMenuAssemblyTest : StatusMenuFixture {
    std::unique_ptr<StatusMenuAssembly> makeAssembly() {
        makeCoordinator();
        return std::make_unique<StatusMenuAssembly>(StatusMenuAssembly::Services{
            .clock = platform.clock,
            .scheduler = platform.scheduler,
            .environment = platform.environment,
            .log = platform.log,
            .settings = store,
            .settingsCoordinator = [this]() -> SettingsCoordinator& { return *coordinator; },
            .presentAlert = [this](const std::string& title,
                                   const std::string& message) { alerts.push_back(title + ": " + message); },
        });
    }
};

// The Vuze's answer comes back on a later turn; the guide's owner may be gone by then.
TEST_F(StatusMenuAssemblyTest, AWelcomeAnswerThatLandsAfterTheAssemblyIsGoneIsDropped) {
    auto assembly = makeAssembly();
    assembly->showWelcomeWindow();
    vuze.failCommand(0, 1);
    assembly->welcomeWindow()->guide().applyButton().click();
    EXPECT_EQ(assembly->welcomeWindow(), nullptr);
    EXPECT_TRUE(store.hasSeenWelcome());

    assembly.reset();
    platform.settle();
    EXPECT_FALSE(vuze.commands().empty()); // the write ran and failed
    EXPECT_TRUE(alerts.empty());
}

} // namespace
} // namespace wrenfold::testing
