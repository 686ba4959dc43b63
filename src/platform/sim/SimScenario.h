#pragma once

#include "platform/Scheduler.h"

#include <cstddef>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold::platform {

class SimDesktop;

// Why a scenario was refused, and where.
struct ScenarioError {
    enum class Kind {
        unreadable, // the file could not be read
        syntax,     // not JSON: `line` and `column` (1-based, in characters) say where
        invalid, // JSON, but not a scenario: `path` names the value, as "$.applications[2].windows[0].frame"
    };
    Kind kind = Kind::invalid;
    std::string message;
    int line = 0;
    int column = 0;
    std::string path;

    // One line for a person: "line 3, column 14: …" or "$.displays[0].frame: …".
    std::string describe() const;
};

// A simulated desktop described in a JSON file: displays and their Spaces, installed and running
// applications, their windows, and a timeline of changes. The format is documented in
// docs/scenario-format.md. Parsing checks everything it can (types, ranges, that every name an event uses is
// declared), so a scenario that parses applies without surprises.
class SimScenario {
public:
    static std::expected<SimScenario, ScenarioError> parse(std::string_view json);
    static std::expected<SimScenario, ScenarioError> load(const std::filesystem::path& file);

    // The scenario at work on a desktop: its timeline fires on the scheduler while this lives; destroying it
    // cancels what has not fired yet.
    class Run {
    public:
        Run() = default;
        Run(Run&&) noexcept = default;
        Run& operator=(Run&&) noexcept = default;

        struct State;

    private:
        friend class SimScenario;
        std::shared_ptr<State> state_;
        std::vector<TimerHandle> timers_;
    };

    // Builds the declared world in `desktop` (which should be empty) and schedules the timeline, each event
    // its "at" seconds from now.
    [[nodiscard]] Run apply(SimDesktop& desktop, Scheduler& scheduler) const;

    std::size_t displayCount() const;
    std::size_t applicationCount() const;
    std::size_t windowCount() const;
    std::size_t eventCount() const;

    struct Model;

private:
    explicit SimScenario(std::shared_ptr<const Model> model) : model_(std::move(model)) {}
    std::shared_ptr<const Model> model_;
};

} // namespace wrenfold::platform
