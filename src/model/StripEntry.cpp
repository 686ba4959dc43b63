#include "model/StripEntry.h"

#include "model/ValueFields.h"

namespace wrenfold {

namespace {

template <class... F> struct Overloaded : F... { using F::operator()...; };

} // namespace

const platform::SharedText& StripEntry::id() const {
    static const platform::SharedText shelfID = "shelf";
    static const platform::SharedText trashID = "trash";
    return std::visit(Overloaded{
                          [](const Window& c) -> const platform::SharedText& { return c.item->id; },
                          [](const MessagingApp& c) -> const platform::SharedText& { return c.id; },
                          [](const KeptApp& c) -> const platform::SharedText& { return c.id; },
                          [](const PinnedFolder& c) -> const platform::SharedText& { return c.id; },
                          [](const Shelf&) -> const platform::SharedText& { return shelfID; },
                          [](const Trash&) -> const platform::SharedText& { return trashID; },
                          [](const Divider& c) -> const platform::SharedText& { return c.id; },
                          [](const ExternalDropGhost& c) -> const platform::SharedText& { return c.id; },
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
                       hashCombine(seed, c.mainWindow ? 1 : 0);
                       if (c.mainWindow)
                           hashField(seed, *c.mainWindow);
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
