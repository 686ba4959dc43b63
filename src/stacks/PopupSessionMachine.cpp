#include "stacks/PopupSessionMachine.h"

namespace wrenfold {

namespace E = PopupEffect;

std::string PopupContent::cooldownKey() const {
    switch (kind) {
    case Kind::folder:
        return path;
    case Kind::shelf:
        return StackReopenCooldown::shelfKey;
    case Kind::trash:
        return StackReopenCooldown::trashKey;
    }
    return path;
}

namespace {
bool isPinnedFolder(const PopupSession& session) {
    return session.content.kind == PopupContent::Kind::folder &&
           session.origin == FolderPopupOrigin::pinnedFolder;
}
} // namespace

PopupSession* PopupSessionMachine::session(int id) {
    if (active_ && active_->id == id)
        return &*active_;
    if (exiting_ && exiting_->id == id)
        return &*exiting_;
    return nullptr;
}

PopupEffects PopupSessionMachine::toggle(const PopupContent& content, FolderPopupOrigin origin,
                                         const platform::Rect& anchor, double now) {
    // The origin is not compared: a preview of a pinned folder closes on a press of its chip.
    if (active_ && active_->content == content)
        return dismiss(false, now, false);
    if (cooldown_.suppresses(content.cooldownKey(), now))
        return {};
    return {E::Open{content, origin, anchor}};
}

PopupEffects PopupSessionMachine::begin(const PopupContent& content, FolderPopupOrigin origin,
                                        PopupPresentation presentation, const platform::Rect& anchor,
                                        double now, bool reduceMotion) {
    PopupEffects effects{E::CloseOtherUnits{}, E::CloseDrawer{}};
    if (active_) {
        const auto closing = dismiss(false, now, reduceMotion);
        effects.insert(effects.end(), closing.begin(), closing.end());
    }
    active_ = PopupSession{.id = ++counter_,
                           .content = content,
                           .origin = origin,
                           .presentation = presentation,
                           .anchor = anchor};
    effects.emplace_back(E::InhibitAutoHide{true});
    if (isPinnedFolder(*active_)) {
        // A grid or fan switches its chip to the pile arrow once it has rendered.
        const bool isList = presentation == PopupPresentation::list;
        effects.emplace_back(E::SetPresence{
            {content.path, isList ? FolderChipOpenStyle::dimmedOnly : FolderChipOpenStyle::opening,
             active_->id}});
        if (isList)
            effects.emplace_back(E::SuppressTooltip{content.path});
    }
    return effects;
}

void PopupSessionMachine::panelAttached(int sessionID) {
    if (auto* s = session(sessionID))
        s->hasPanel = true;
}

void PopupSessionMachine::panelShown(int sessionID) {
    if (active_ && active_->id == sessionID)
        active_->shown = true;
}

PopupEffects PopupSessionMachine::dismiss(bool immediately, double now, bool reduceMotion) {
    PopupEffects effects;
    if (immediately && exiting_) {
        effects.emplace_back(E::TearDown{exiting_->id});
        exiting_.reset();
    }
    if (!active_)
        return effects;
    const PopupSession closing = *active_;
    active_.reset();
    cooldown_.record(closing.content.cooldownKey(), now);
    if (closing.content.kind == PopupContent::Kind::trash)
        effects.emplace_back(E::TrashPopupClosed{});
    effects.emplace_back(E::InhibitAutoHide{false});
    effects.emplace_back(E::RemoveEventMonitors{});
    effects.emplace_back(E::StopFrameTween{});
    effects.emplace_back(E::ClearPresence{closing.id});
    if (closing.presentation == PopupPresentation::list) {
        effects.emplace_back(E::CancelListMenu{closing.id});
        return effects;
    }
    if (!closing.hasPanel)
        return effects;
    if (immediately || !closing.shown) {
        effects.emplace_back(E::TearDown{closing.id});
        return effects;
    }
    if (reduceMotion) {
        effects.emplace_back(E::TearDown{closing.id});
    } else {
        // A second animated close ends the older one at once.
        if (exiting_)
            effects.emplace_back(E::TearDown{exiting_->id});
        exiting_ = closing;
        effects.emplace_back(E::AnimateClose{closing.id, closing.presentation, kCloseFallback});
    }
    if (isPinnedFolder(closing))
        effects.emplace_back(E::RestoreTooltip{closing.content.path});
    return effects;
}

PopupEffects PopupSessionMachine::closeFinished(int sessionID) {
    if (!exiting_ || exiting_->id != sessionID)
        return {};
    exiting_.reset();
    return {E::TearDown{sessionID}};
}

PopupEffects PopupSessionMachine::sessionLost(int sessionID, double now) {
    if (active_ && active_->id == sessionID)
        return dismiss(true, now, false);
    return closeFinished(sessionID);
}

} // namespace wrenfold
