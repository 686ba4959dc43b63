#include "model/StripEntry.h"

#include "model/ValueFields.h"

namespace wrenfold {

namespace {

template <class... F> struct Overloaded : F... { using F::operator()...; };

} // namespace

std::string StripEntry::id() const {
    return std::visit(Overloaded{
                          [](const Window& c) { return c.item->id; },
                          [](const MessagingApp& c) { return "msg-app-" + c.bundleID; },
                          [](const KeptApp& c) { return "app-" + c.bundleID; },
                          [](const PinnedFolder& c) { return "folder-" + c.path; },
                          [](const Shelf&) { return std::string("shelf"); },
                          [](const Trash&) { return std::string("trash"); },
                          [](const Divider& c) { return c.id; },
                          [](const ExternalDropGhost& c) { return "extghost-" + c.key; },
                      },
                      value);
}

StripLayoutKey StripEntry::layoutKey() const {
    auto form = StripLayoutKey::Form::launcher;
    if (const StripItem* item = windowItem()) {
        form = item->isAppLevelFallback ? StripLayoutKey::Form::zero
               : item->showsTitle       ? StripLayoutKey::Form::multi
                                        : StripLayoutKey::Form::single;
    }
    return {id(), form};
}

const StripItem* StripEntry::windowItem() const {
    const auto* window = as<Window>();
    return window ? window->item.get() : nullptr;
}

std::size_t StripEntry::hashValue() const {
    std::size_t seed = 0;
    hashField(seed, value.index());
    std::visit(Overloaded{
                   [&](const Window& c) { hashField(seed, *c.item); },
                   [&](const MessagingApp& c) {
                       hashField(seed, c.bundleID);
                       hashField(seed, c.mainWindow);
                   },
                   [&](const KeptApp& c) { hashField(seed, c.bundleID); },
                   [&](const PinnedFolder& c) { hashField(seed, c.path); },
                   [](const Shelf&) {},
                   [](const Trash&) {},
                   [&](const Divider& c) { hashField(seed, c.id); },
                   [&](const ExternalDropGhost& c) { hashField(seed, c.key); },
               },
               value);
    return seed;
}

} // namespace wrenfold
