#include "statusmenu/ScreenIdentity.h"

#include "panels/TaskbarScreenMenuPresentation.h"

namespace wrenfold {

std::vector<ConnectedScreen> connectedScreens(const std::vector<platform::Screen>& screens) {
    std::vector<std::string> uuids;
    std::vector<std::string> names;
    for (const auto& screen : screens) {
        if (!screen.uuid)
            continue;
        uuids.push_back(*screen.uuid);
        names.push_back(screen.name);
    }
    const auto titles = disambiguatedDisplayNames(names);
    std::vector<ConnectedScreen> connected;
    for (std::size_t i = 0; i < uuids.size(); ++i)
        connected.push_back({uuids[i], titles[i]});
    return connected;
}

} // namespace wrenfold
