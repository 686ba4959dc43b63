#include "feedback/DiagnosticReport.h"

#include "feedback/DiagnosticText.h"

#include <algorithm>

namespace wrenfold {

namespace dt = diagnostictext;

namespace {

std::string readingsText(const std::vector<DiagnosticReport::GlassReading>& readings) {
    if (readings.empty()) {
        return "none";
    }
    std::vector<std::string> texts;
    for (const auto& reading : readings) {
        texts.push_back(reading.text());
    }
    return dt::joined(texts, " | ");
}

std::vector<DiagnosticSeatIdentity> sortedByToken(std::vector<DiagnosticSeatIdentity> seats) {
    std::ranges::stable_sort(seats, {}, &DiagnosticSeatIdentity::token);
    return seats;
}

} // namespace

std::string DiagnosticReport::GlassReading::text() const {
    std::string out = label + "=" + reading.value_or("unreadable");
    if (!state) {
        return out;
    }
    if (std::holds_alternative<Active>(*state)) {
        return out + " [active]";
    }
    if (std::holds_alternative<Inactive>(*state)) {
        return out + " [inactive]";
    }
    if (const auto* unmatched = std::get_if<Unmatched>(&*state)) {
        return out + " [unmatched; inactive=" + unmatched->inactive.value_or("unreadable") +
               " active=" + unmatched->active.value_or("unreadable") + "]";
    }
    const auto& undecidable = std::get<Undecidable>(*state);
    return out + " [undecidable; inactive=" + undecidable.inactive + " active=" + undecidable.active + "]";
}

std::string DiagnosticReport::basicText() const {
    std::string macos = "macOS: " + systemVersion;
    if (hardwareModel) {
        macos += " \u00b7 " + *hardwareModel;
    }
    return dt::joined(
        {
            "Corvelle diagnostics",
            "app: " + appVersion.value_or("unknown"),
            macos,
            "language: " + language,
            "appearance: " + appearance,
            "accessibility: reduceTransparency=" + dt::boolean(reduceTransparency) + " increaseContrast=" +
                dt::boolean(increaseContrast) + " reduceMotion=" + dt::boolean(reduceMotion),
            "displays: " + (displays.empty() ? std::string("none") : dt::joined(displays, ", ")),
            "glass path: " + glassPath,
            "glass composite: " + glassComposite,
            "glass refresh: " + glassRefresh,
            "glass tint: " + glassTint.value_or("unset"),
            "glass variants: " + readingsText(glassVariants),
            "glass panels: " + readingsText(glassPanels),
            "glass panels at first activation: " +
                (glassPanelsAtFirstActivation ? readingsText(*glassPanelsAtFirstActivation) : "not captured"),
        },
        "\n");
}

bool DiagnosticReadWindow::matches(const DiagnosticSeatIdentity& seat) const {
    return windowNumber &&
           (*windowNumber == seat.windowNumber || seat.formerWindowNumbers.contains(*windowNumber));
}

bool DiagnosticInventoryApplication::seatIdentitiesUnstable() const {
    std::vector<DiagnosticSeatIdentity> before;
    for (const auto& seat : seats) {
        before.push_back(seat.identity);
    }
    return sortedByToken(std::move(before)) != sortedByToken(after);
}

DiagnosticApplicationBlock DiagnosticApplicationBlock::make(const DiagnosticInventoryApplication& application,
                                                            bool includeTitles, std::string_view home) {
    const std::string unstable = application.seatIdentitiesUnstable() ? " unstable" : "";
    const auto seatText = [&](const DiagnosticInventorySeat& seat) {
        return "token=" + dt::redacted(seat.identity.token, home) +
               " active=" + std::to_string(seat.identity.windowNumber) +
               " formerCount=" + std::to_string(seat.identity.formerWindowNumbers.size()) +
               " min=" + dt::flag(seat.identity.minimized) + " " + seat.retention;
    };
    // Tokens name windows, so they are redacted here too, like everywhere else in the report.
    const auto seatsText = [&](auto&& select) {
        std::vector<std::string> texts;
        for (const auto& seat : application.seats) {
            if (select(seat)) {
                texts.push_back(dt::redacted(seat.identity.token, home) + " " + seat.retention);
            }
        }
        return dt::joined(texts, " | ");
    };

    DiagnosticApplicationBlock block;
    block.header = application.header + unstable;
    block.hasSeatOrStrip = !application.seats.empty() || !application.stripEntries.empty();
    block.entries = application.stripEntries;

    block.inventory.push_back("F1 remembered seats:");
    for (const auto& seat : application.seats) {
        block.inventory.push_back("  " + seatText(seat) + " E=" + seat.placement + " " +
                                  dt::titleText(seat.title, includeTitles, home) + " " + seat.titleRules);
    }
    block.inventory.push_back("F2 reread at=" + dt::number(application.readAt.secondsSince1970) + ":");
    if (application.readError) {
        block.inventory.push_back("  unread(" + std::to_string(*application.readError) + ")");
    }
    for (const auto& window : application.windows) {
        std::vector<std::string> tokens;
        for (const auto& seat : application.seats) {
            if (window.matches(seat.identity)) {
                tokens.push_back(dt::redacted(seat.identity.token, home));
            }
        }
        block.inventory.push_back(
            "  cgID=" + (window.windowNumber ? std::to_string(*window.windowNumber) : "?") +
            " role=" + (window.role ? dt::redacted(*window.role, home) : "?") +
            " subrole=" + (window.subrole ? dt::redacted(*window.subrole, home) : "?") +
            " size=" + window.size.value_or("?") + " onScreen=" + dt::flag(window.onScreen) + " layer=" +
            (window.layer ? std::to_string(*window.layer) : "?") + " min=" + dt::flag(window.minimized) +
            " currentWindowEligibility=" + window.verdict + " seats=[" + dt::joined(tokens, ",") + "] " +
            dt::titleText(window.title, includeTitles, home) + " " + window.titleRules);
    }
    std::string cgOnly = "CG layer-0 absent from AX: ";
    if (application.readError) {
        cgOnly += "? (AX unread)";
    } else if (application.cgReadFailed) {
        cgOnly += "? (CG unread)";
    } else {
        cgOnly += dt::joinedNumbers(application.windowListOnlyNumbers, ",");
    }
    block.inventory.push_back(cgOnly);

    if (!application.readError) {
        for (const auto& seat : application.seats) {
            if (std::ranges::none_of(application.windows,
                                     [&](const auto& w) { return w.matches(seat.identity); })) {
                block.differences.push_back("F1 absent from F2: " + seatText(seat) + unstable);
            }
        }
    }
    for (const auto& window : application.windows) {
        const auto matching = std::ranges::count_if(
            application.seats, [&](const auto& seat) { return window.matches(seat.identity); });
        if (matching >= 2) {
            block.differences.push_back("F2 multiple seats cgID=" +
                                        (window.windowNumber ? std::to_string(*window.windowNumber) : "?") +
                                        unstable + ": " + seatsText([&](const DiagnosticInventorySeat& seat) {
                                            return window.matches(seat.identity);
                                        }));
        }
    }
    for (const auto duplicate : application.duplicateStripIDs) {
        block.differences.push_back("E duplicate cgID=" + std::to_string(duplicate) + unstable + ": " +
                                    seatsText([&](const DiagnosticInventorySeat& seat) {
                                        return seat.identity.windowNumber == duplicate;
                                    }));
    }
    return block;
}

} // namespace wrenfold
