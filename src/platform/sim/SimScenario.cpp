#include "platform/sim/SimScenario.h"

#include "platform/JsonDocument.h"
#include "platform/LogFile.h"
#include "platform/sim/SimDesktop.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <type_traits>
#include <utility>
#include <variant>

namespace wrenfold::platform {

using Json = nlohmann::json;

namespace {

using AppRef = std::variant<Pid, std::string>;             // a pid, or a bundle identifier
using WindowRef = std::variant<WindowNumber, std::string>; // a window number, or a window's "id"

struct WindowDecl {
    std::optional<std::string> label;
    SimDesktop::WindowSpec desc;
    std::optional<std::string> space;
    std::optional<WindowRef> tabOf;
    bool selected = false;
    bool fullScreen = false;
};

struct DisplayDecl {
    SimDesktop::DisplaySpec desc;
    std::vector<std::string> spaces;
    std::optional<std::string> currentSpace;
};

struct ApplicationDecl {
    SimDesktop::ApplicationSpec desc;
    std::optional<PropertyDictionary> info;
    std::optional<PropertyDictionary> localizedInfo;
    bool hung = false;
    bool active = false;
    std::vector<WindowDecl> windows;
};

enum class Action {
    launch,
    quit,
    hide,
    unhide,
    activate,
    hang,
    unhang,
    openWindow,
    closeWindow,
    minimize,
    unminimize,
    setTitle,
    moveWindow,
    focusWindow,
    selectTab,
    enterFullScreen,
    exitFullScreen,
    switchSpace,
};

// What an event names besides "at" and "do".
enum class Target { application, window, space };

struct ActionInfo {
    std::string_view name;
    Action action;
    Target target;
};

constexpr ActionInfo kActions[] = {
    {"launch", Action::launch, Target::application},
    {"quit", Action::quit, Target::application},
    {"hide", Action::hide, Target::application},
    {"unhide", Action::unhide, Target::application},
    {"activate", Action::activate, Target::application},
    {"hang", Action::hang, Target::application},
    {"unhang", Action::unhang, Target::application},
    {"openWindow", Action::openWindow, Target::application},
    {"closeWindow", Action::closeWindow, Target::window},
    {"minimize", Action::minimize, Target::window},
    {"unminimize", Action::unminimize, Target::window},
    {"setTitle", Action::setTitle, Target::window},
    {"moveWindow", Action::moveWindow, Target::window},
    {"focusWindow", Action::focusWindow, Target::window},
    {"selectTab", Action::selectTab, Target::window},
    {"enterFullScreen", Action::enterFullScreen, Target::window},
    {"exitFullScreen", Action::exitFullScreen, Target::window},
    {"switchSpace", Action::switchSpace, Target::space},
};

struct EventDecl {
    TimeInterval at = 0;
    Action action = Action::quit;
    AppRef app;
    WindowRef window;
    std::string space;
    std::optional<std::string> title;
    Rect frame;
    std::vector<WindowDecl> windows;
};

// The private functions a scenario may take away, by the names the format uses.
struct PrivateFunctionName {
    std::string_view name;
    std::variant<SpaceFunction, FocusFunction, std::monostate>
        function; // monostate: the window-number lookup
};

constexpr PrivateFunctionName kPrivateFunctions[] = {
    {"mainConnectionID", SpaceFunction::mainConnectionID},
    {"copySpacesForWindows", SpaceFunction::copySpacesForWindows},
    {"copyManagedDisplaySpaces", SpaceFunction::copyManagedDisplaySpaces},
    {"spaceCreate", SpaceFunction::spaceCreate},
    {"spaceDestroy", SpaceFunction::spaceDestroy},
    {"spaceSetAbsoluteLevel", SpaceFunction::spaceSetAbsoluteLevel},
    {"showSpaces", SpaceFunction::showSpaces},
    {"hideSpaces", SpaceFunction::hideSpaces},
    {"spaceAddWindowsAndRemoveFromSpaces", SpaceFunction::spaceAddWindowsAndRemoveFromSpaces},
    {"getProcessForPID", FocusFunction::getProcessForPID},
    {"setFrontProcessWithOptions", FocusFunction::setFrontProcessWithOptions},
    {"postEventRecordTo", FocusFunction::postEventRecordTo},
    {"windowNumber", std::monostate{}},
};

// Thrown only inside this file; parse() turns it into a ScenarioError.
struct Invalid {
    std::string path;
    std::string message;
};

std::string memberPath(const std::string& parent, std::string_view key) {
    const bool plain = !key.empty() && !std::isdigit(static_cast<unsigned char>(key.front())) &&
                       std::ranges::all_of(key, [](char c) {
                           return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
                       });
    return plain ? parent + "." + std::string(key) : parent + "[" + Json(key).dump() + "]";
}

// One value of the document with its path, and typed reads that name that path when they fail.
class Node {
public:
    Node(const Json& value, std::string path) : value_(&value), path_(std::move(path)) {}

    const Json& json() const { return *value_; }
    const std::string& path() const { return path_; }
    [[noreturn]] void fail(const std::string& message) const { throw Invalid{path_, message}; }

    std::string string() const {
        if (!value_->is_string())
            fail("expected a string");
        return value_->get<std::string>();
    }
    // A string, or null for "no value".
    std::optional<std::string> optionalString() const {
        if (value_->is_null())
            return std::nullopt;
        return string();
    }
    std::string label() const {
        auto text = string();
        if (text.empty())
            fail("a name cannot be empty");
        return text;
    }
    bool boolean() const {
        if (!value_->is_boolean())
            fail("expected true or false");
        return value_->get<bool>();
    }
    double number() const {
        if (!value_->is_number())
            fail("expected a number");
        const auto value = value_->get<double>();
        if (!std::isfinite(value))
            fail("expected a finite number");
        return value;
    }
    double nonNegative() const {
        const auto value = number();
        if (value < 0)
            fail("expected a number of 0 or more");
        return value;
    }
    std::int64_t integer(std::int64_t min, std::int64_t max) const {
        if (!value_->is_number_integer())
            fail("expected a whole number");
        const bool tooLarge =
            value_->is_number_unsigned() && value_->get<std::uint64_t>() > static_cast<std::uint64_t>(max);
        const auto value = tooLarge ? max : value_->get<std::int64_t>();
        if (tooLarge || value < min || value > max) {
            fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        }
        return value;
    }
    Pid pid() const { return static_cast<Pid>(integer(1, std::numeric_limits<Pid>::max())); }
    WindowNumber windowNumber() const {
        return static_cast<WindowNumber>(integer(1, std::numeric_limits<WindowNumber>::max()));
    }
    std::vector<Node> array() const {
        if (!value_->is_array())
            fail("expected a list");
        std::vector<Node> items;
        for (std::size_t i = 0; i < value_->size(); ++i)
            items.emplace_back((*value_)[i], path_ + "[" + std::to_string(i) + "]");
        return items;
    }
    std::vector<double> numbers(std::size_t count, const std::string& what) const {
        if (!value_->is_array() || value_->size() != count)
            fail("expected " + what);
        std::vector<double> values;
        for (const auto& item : array())
            values.push_back(item.number());
        return values;
    }
    Rect rect() const {
        const auto v = numbers(4, "a rectangle [x, y, width, height]");
        if (v[2] < 0 || v[3] < 0)
            fail("a rectangle's width and height cannot be negative");
        return Rect(v[0], v[1], v[2], v[3]);
    }
    Size size() const {
        const auto v = numbers(2, "a size [width, height]");
        if (v[0] < 0 || v[1] < 0)
            fail("a width and height cannot be negative");
        return Size{v[0], v[1]};
    }
    Point offset() const {
        const auto v = numbers(2, "an offset [x, y]");
        return Point{v[0], v[1]};
    }
    PropertyValue property() const {
        switch (value_->type()) {
        case Json::value_t::boolean:
            return value_->get<bool>();
        case Json::value_t::number_integer:
            return value_->get<std::int64_t>();
        case Json::value_t::number_unsigned:
            return static_cast<std::int64_t>(integer(0, std::numeric_limits<std::int64_t>::max()));
        case Json::value_t::number_float:
            return number();
        case Json::value_t::string:
            return value_->get<std::string>();
        case Json::value_t::array: {
            PropertyArray items;
            for (const auto& item : array())
                items.push_back(item.property());
            return items;
        }
        case Json::value_t::object:
            return dictionary();
        default:
            fail("null is not a property value");
        }
    }
    PropertyDictionary dictionary() const {
        if (!value_->is_object())
            fail("expected an object");
        PropertyDictionary dictionary;
        for (const auto& [key, value] : value_->items())
            dictionary.emplace(key, Node(value, memberPath(path_, key)).property());
        return dictionary;
    }

private:
    const Json* value_;
    std::string path_;
};

// An object whose members are read by name. finish() refuses any member nobody asked for, so a misspelt
// field is an error rather than silently ignored.
class Object {
public:
    explicit Object(const Node& node) : node_(node) {
        if (!node.json().is_object())
            node.fail("expected an object");
    }

    std::optional<Node> take(std::string_view key) {
        taken_.emplace(key);
        const auto found = node_.json().find(key);
        if (found == node_.json().end())
            return std::nullopt;
        return Node(*found, memberPath(node_.path(), key));
    }
    Node need(std::string_view key) {
        if (auto node = take(key))
            return *node;
        throw Invalid{memberPath(node_.path(), key), "required field is missing"};
    }
    template <class Read> void read(std::string_view key, Read&& assign) {
        if (auto node = take(key))
            assign(*node);
    }
    void finish() const {
        for (const auto& [key, value] : node_.json().items()) {
            if (!taken_.contains(key))
                throw Invalid{memberPath(node_.path(), key), "unknown field"};
        }
    }

private:
    Node node_;
    std::set<std::string, std::less<>> taken_;
};

// The entry of `table` that `node` names; an unknown name fails with the list of known ones.
template <class Entry, std::size_t N>
const Entry& lookup(const Node& node, const Entry (&table)[N], std::string_view what) {
    const auto name = node.string();
    const auto found = std::ranges::find(table, name, &Entry::name);
    if (found != std::end(table))
        return *found;
    std::string names;
    for (const auto& entry : table)
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    node.fail("unknown " + std::string(what) + " \"" + name + "\"; expected one of " + names);
}

template <class Value> struct Named {
    std::string_view name;
    Value value;
};

constexpr Named<ActivationPolicy> kPolicies[] = {
    {"regular", ActivationPolicy::regular},
    {"accessory", ActivationPolicy::accessory},
    {"prohibited", ActivationPolicy::prohibited},
};

constexpr Named<SimDesktop::Button> kButtons[] = {
    {"minimize", SimDesktop::Button::minimize},
    {"close", SimDesktop::Button::close},
    {"zoom", SimDesktop::Button::zoom},
    {"fullScreen", SimDesktop::Button::fullScreen},
};

// Names that must be declared somewhere in the scenario; checked once the whole file is read.
struct Reference {
    enum class Kind { windowLabel, windowNumber, spaceLabel, bundle, installedBundle, pid } kind;
    std::string name;
    std::string path;
};

} // namespace

struct SimScenario::Model {
    std::vector<DisplayDecl> displays;
    std::vector<SimDesktop::InstalledApplication> installed;
    std::vector<ApplicationDecl> applications;
    std::vector<EventDecl> timeline;
    std::optional<bool> trusted;
    std::vector<std::pair<PrivateFunctionName, bool>> privateFunctions;
};

namespace {

class Reader {
public:
    SimScenario::Model model;

    void readScenario(const Node& root) {
        Object top(root);
        top.read("description", [](const Node& n) { n.string(); });
        top.read("accessibilityTrusted", [&](const Node& n) { model.trusted = n.boolean(); });
        top.read("privateFunctions", [&](const Node& n) { readPrivateFunctions(n); });
        const auto displays = top.need("displays");
        for (const auto& display : displays.array())
            model.displays.push_back(readDisplay(display));
        if (model.displays.empty())
            displays.fail("a scenario needs at least one display");
        top.read("installed", [&](const Node& n) {
            for (const auto& item : n.array())
                model.installed.push_back(readInstalled(item));
        });
        top.read("applications", [&](const Node& n) {
            for (const auto& item : n.array())
                model.applications.push_back(readApplication(item));
        });
        top.read("timeline", [&](const Node& n) {
            for (const auto& item : n.array())
                model.timeline.push_back(readEvent(item));
        });
        top.finish();
        checkReferences();
    }

private:
    std::set<std::string, std::less<>> windowLabels_;
    std::set<std::string, std::less<>> windowNumbers_;
    std::set<std::string, std::less<>> spaceLabels_;
    std::set<std::string, std::less<>> bundles_;
    std::set<std::string, std::less<>> installedBundles_;
    std::set<std::string, std::less<>> pids_;
    std::vector<Reference> references_;
    bool sawActive_ = false;

    void readPrivateFunctions(const Node& node) {
        Object functions(node);
        for (const auto& entry : kPrivateFunctions) {
            functions.read(entry.name,
                           [&](const Node& n) { model.privateFunctions.emplace_back(entry, n.boolean()); });
        }
        functions.finish();
    }

    DisplayDecl readDisplay(const Node& node) {
        Object o(node);
        DisplayDecl display;
        o.read("uuid", [&](const Node& n) { display.desc.uuid = n.label(); });
        display.desc.frame = o.need("frame").rect();
        o.read("visibleFrame", [&](const Node& n) { display.desc.visibleFrame = n.rect(); });
        o.read("builtin", [&](const Node& n) { display.desc.isBuiltin = n.boolean(); });
        o.read("spaces", [&](const Node& n) {
            for (const auto& space : n.array()) {
                auto label = space.label();
                if (!spaceLabels_.insert(label).second)
                    space.fail("the Space \"" + label + "\" is declared twice");
                display.spaces.push_back(std::move(label));
            }
        });
        o.read("currentSpace", [&](const Node& n) {
            display.currentSpace = n.label();
            if (std::ranges::find(display.spaces, *display.currentSpace) == display.spaces.end()) {
                n.fail("not one of this display's \"spaces\"");
            }
        });
        o.finish();
        return display;
    }

    // The fields an installed bundle and a running application share.
    void readApplicationFields(Object& o, SimDesktop::ApplicationSpec& desc) {
        o.read("bundleIdentifier", [&](const Node& n) { desc.bundleIdentifier = n.label(); });
        o.read("name", [&](const Node& n) { desc.localizedName = n.string(); });
        o.read("bundleURL", [&](const Node& n) { desc.bundleURL = n.label(); });
        o.read("executable", [&](const Node& n) { desc.executableURL = n.label(); });
        o.read("activationPolicy", [&](const Node& n) {
            desc.activationPolicy = lookup(n, kPolicies, "activation policy").value;
        });
        o.read("latency", [&](const Node& n) { desc.latency = n.nonNegative(); });
        o.read("ignoresTerminate", [&](const Node& n) { desc.ignoresTerminate = n.boolean(); });
    }

    SimDesktop::InstalledApplication readInstalled(const Node& node) {
        Object o(node);
        SimDesktop::InstalledApplication installed;
        readApplicationFields(o, installed.application);
        if (!installed.application.bundleURL)
            o.need("bundleURL");
        installed.bundleURL = *installed.application.bundleURL;
        o.read("info", [&](const Node& n) { installed.infoDictionary = n.dictionary(); });
        o.read("localizedInfo", [&](const Node& n) { installed.localizedInfoDictionary = n.dictionary(); });
        o.read("preferred", [&](const Node& n) { installed.preferred = n.boolean(); });
        o.read("launchDelay", [&](const Node& n) { installed.launchDelay = n.nonNegative(); });
        o.read("launchFails", [&](const Node& n) { installed.launchFails = n.boolean(); });
        o.finish();
        if (installed.application.bundleIdentifier) {
            bundles_.insert(*installed.application.bundleIdentifier);
            installedBundles_.insert(*installed.application.bundleIdentifier);
        }
        return installed;
    }

    ApplicationDecl readApplication(const Node& node) {
        Object o(node);
        ApplicationDecl app;
        readApplicationFields(o, app.desc);
        o.read("pid", [&](const Node& n) {
            app.desc.pid = n.pid();
            if (!pids_.insert(std::to_string(*app.desc.pid)).second)
                n.fail("another application has this pid");
        });
        o.read("finishedLaunching", [&](const Node& n) { app.desc.isFinishedLaunching = n.boolean(); });
        o.read("hidden", [&](const Node& n) { app.desc.isHidden = n.boolean(); });
        o.read("hung", [&](const Node& n) { app.hung = n.boolean(); });
        o.read("active", [&](const Node& n) {
            app.active = n.boolean();
            if (app.active && std::exchange(sawActive_, true))
                n.fail("only one application can be active");
        });
        o.read("info", [&](const Node& n) { app.info = n.dictionary(); });
        o.read("localizedInfo", [&](const Node& n) { app.localizedInfo = n.dictionary(); });
        o.read("windows", [&](const Node& n) { app.windows = readWindows(n, true); });
        o.finish();
        if (app.desc.bundleIdentifier) {
            bundles_.insert(*app.desc.bundleIdentifier);
            if (app.desc.bundleURL)
                installedBundles_.insert(*app.desc.bundleIdentifier);
        }
        return app;
    }

    std::vector<WindowDecl> readWindows(const Node& node, bool atStart) {
        std::vector<WindowDecl> windows;
        for (const auto& item : node.array())
            windows.push_back(readWindow(item, atStart));
        return windows;
    }

    // `atStart`: the window opens while the world is built, so what it names must be declared before it.
    WindowDecl readWindow(const Node& node, bool atStart) {
        Object o(node);
        WindowDecl window;
        auto& desc = window.desc;
        o.read("id", [&](const Node& n) {
            window.label = n.label();
            if (!windowLabels_.insert(*window.label).second)
                n.fail("the window \"" + *window.label + "\" is declared twice");
        });
        o.read("number", [&](const Node& n) {
            desc.number = n.windowNumber();
            if (!windowNumbers_.insert(std::to_string(*desc.number)).second)
                n.fail("another window has this number");
        });
        o.read("title", [&](const Node& n) { desc.title = n.optionalString(); });
        o.read("frame", [&](const Node& n) { desc.frame = n.rect(); });
        o.read("layer", [&](const Node& n) {
            desc.layer =
                static_cast<int>(n.integer(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        });
        o.read("alpha", [&](const Node& n) {
            desc.alpha = n.number();
            if (desc.alpha < 0 || desc.alpha > 1)
                n.fail("expected a number from 0 to 1");
        });
        o.read("role", [&](const Node& n) { desc.role = n.optionalString(); });
        o.read("subrole", [&](const Node& n) { desc.subrole = n.optionalString(); });
        o.read("minimized", [&](const Node& n) { desc.minimized = n.boolean(); });
        o.read("orderedIn", [&](const Node& n) { desc.orderedIn = n.boolean(); });
        o.read("space", [&](const Node& n) {
            window.space = n.label();
            refer(Reference::Kind::spaceLabel, n, *window.space, atStart);
        });
        o.read("onAllSpaces", [&](const Node& n) { desc.onAllSpaces = n.boolean(); });
        o.read("buttons", [&](const Node& n) {
            desc.hasMinimizeButton = desc.hasCloseButton = desc.hasZoomButton = desc.hasFullScreenButton =
                false;
            for (const auto& item : n.array()) {
                switch (lookup(item, kButtons, "button").value) {
                case SimDesktop::Button::minimize:
                    desc.hasMinimizeButton = true;
                    break;
                case SimDesktop::Button::close:
                    desc.hasCloseButton = true;
                    break;
                case SimDesktop::Button::zoom:
                    desc.hasZoomButton = true;
                    break;
                case SimDesktop::Button::fullScreen:
                    desc.hasFullScreenButton = true;
                    break;
                }
            }
        });
        o.read("minimizedSettable", [&](const Node& n) { desc.minimizedSettable = n.boolean(); });
        o.read("movable", [&](const Node& n) { desc.movable = n.boolean(); });
        o.read("resizable", [&](const Node& n) { desc.resizable = n.boolean(); });
        o.read("minimumSize", [&](const Node& n) { desc.minimumSize = n.size(); });
        o.read("positionDrift", [&](const Node& n) { desc.positionDrift = n.offset(); });
        o.read("snapsBackAfter", [&](const Node& n) { desc.snapsBackAfter = n.nonNegative(); });
        o.read("document", [&](const Node& n) { desc.document = n.string(); });
        o.read("url", [&](const Node& n) { desc.url = n.string(); });
        o.read("tabOf", [&](const Node& n) { window.tabOf = readWindowRef(n, atStart); });
        o.read("selected", [&](const Node& n) { window.selected = n.boolean(); });
        o.read("fullScreen", [&](const Node& n) { window.fullScreen = n.boolean(); });
        o.finish();
        return window;
    }

    WindowRef readWindowRef(const Node& node, bool declaredBefore) {
        if (node.json().is_string()) {
            auto label = node.label();
            refer(Reference::Kind::windowLabel, node, label, declaredBefore);
            return label;
        }
        if (!node.json().is_number_integer())
            node.fail("expected a window's \"id\" or number");
        const auto number = node.windowNumber();
        refer(Reference::Kind::windowNumber, node, std::to_string(number), declaredBefore);
        return number;
    }

    AppRef readAppRef(const Node& node, bool mustBeInstalled) {
        if (node.json().is_string()) {
            auto bundle = node.label();
            refer(mustBeInstalled ? Reference::Kind::installedBundle : Reference::Kind::bundle, node, bundle,
                  false);
            return bundle;
        }
        if (mustBeInstalled || !node.json().is_number_integer()) {
            node.fail(mustBeInstalled ? "expected an installed bundle identifier"
                                      : "expected a bundle identifier or a pid");
        }
        const auto pid = node.pid();
        refer(Reference::Kind::pid, node, std::to_string(pid), false);
        return pid;
    }

    EventDecl readEvent(const Node& node) {
        Object o(node);
        EventDecl event;
        event.at = o.need("at").nonNegative();
        const auto& info = lookup(o.need("do"), kActions, "event");
        event.action = info.action;
        switch (info.target) {
        case Target::application:
            event.app = readAppRef(o.need("app"), event.action == Action::launch);
            break;
        case Target::window:
            event.window = readWindowRef(o.need("window"), false);
            break;
        case Target::space: {
            const auto space = o.need("space");
            event.space = space.label();
            refer(Reference::Kind::spaceLabel, space, event.space, false);
            break;
        }
        }
        switch (event.action) {
        case Action::launch:
            o.read("windows", [&](const Node& n) { event.windows = readWindows(n, false); });
            break;
        case Action::openWindow:
            event.windows.push_back(readWindow(o.need("window"), false));
            break;
        case Action::setTitle:
            event.title = o.need("title").optionalString();
            break;
        case Action::moveWindow:
            event.frame = o.need("frame").rect();
            break;
        default:
            break;
        }
        o.finish();
        return event;
    }

    const std::set<std::string, std::less<>>& declared(Reference::Kind kind) const {
        switch (kind) {
        case Reference::Kind::windowLabel:
            return windowLabels_;
        case Reference::Kind::windowNumber:
            return windowNumbers_;
        case Reference::Kind::spaceLabel:
            return spaceLabels_;
        case Reference::Kind::bundle:
            return bundles_;
        case Reference::Kind::installedBundle:
            return installedBundles_;
        case Reference::Kind::pid:
            return pids_;
        }
        return pids_;
    }

    static std::string undeclared(Reference::Kind kind, const std::string& name) {
        switch (kind) {
        case Reference::Kind::windowLabel:
            return "no window has the id \"" + name + "\"";
        case Reference::Kind::windowNumber:
            return "no window has the number " + name;
        case Reference::Kind::spaceLabel:
            return "no display has the Space \"" + name + "\"";
        case Reference::Kind::bundle:
            return "no application has the bundle identifier \"" + name + "\"";
        case Reference::Kind::installedBundle:
            return "no installed application has the bundle identifier \"" + name + "\"";
        case Reference::Kind::pid:
            return "no application has the pid " + name;
        }
        return {};
    }

    // A name used while the world is built must be declared before; one used by the timeline anywhere.
    void refer(Reference::Kind kind, const Node& node, const std::string& name, bool declaredBefore) {
        if (declaredBefore) {
            if (!declared(kind).contains(name))
                node.fail(undeclared(kind, name) + " declared before this window");
            return;
        }
        references_.push_back({kind, name, node.path()});
    }

    void checkReferences() const {
        for (const auto& reference : references_) {
            if (!declared(reference.kind).contains(reference.name))
                throw Invalid{reference.path, undeclared(reference.kind, reference.name)};
        }
    }
};

// The character position of a byte offset: 1-based line and column, counting UTF-8 characters.
std::pair<int, int> lineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

} // namespace

std::string ScenarioError::describe() const {
    switch (kind) {
    case Kind::unreadable:
        return message;
    case Kind::syntax:
        return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
    case Kind::invalid:
        return path + ": " + message;
    }
    return message;
}

std::expected<SimScenario, ScenarioError> SimScenario::parse(std::string_view json) {
    auto document = parseJsonDocument(json);
    if (!document) {
        // The offset counts the bytes read, the offending one included.
        const auto offset = document.error().byteOffset;
        const auto [line, column] = lineAndColumn(json, offset == 0 ? 0 : offset - 1);
        return std::unexpected(
            ScenarioError{ScenarioError::Kind::syntax, document.error().message, line, column, {}});
    }
    Reader reader;
    try {
        reader.readScenario(Node(*document, "$"));
    } catch (const Invalid& invalid) {
        return std::unexpected(
            ScenarioError{ScenarioError::Kind::invalid, invalid.message, 0, 0, invalid.path});
    }
    return SimScenario(std::make_shared<const Model>(std::move(reader.model)));
}

std::expected<SimScenario, ScenarioError> SimScenario::load(const std::filesystem::path& file) {
    // A folder, FIFO or device given as the file is refused without blocking on it.
    auto text = readRegularFile(file);
    if (!text || !*text) {
        const auto error = text ? std::make_error_code(std::errc::no_such_file_or_directory) : text.error();
        return std::unexpected(ScenarioError{ScenarioError::Kind::unreadable,
                                             "cannot read " + file.string() + ": " + error.message(),
                                             0,
                                             0,
                                             {}});
    }
    return parse(**text);
}

std::size_t SimScenario::displayCount() const {
    return model_->displays.size();
}
std::size_t SimScenario::applicationCount() const {
    return model_->applications.size();
}
std::size_t SimScenario::eventCount() const {
    return model_->timeline.size();
}

std::size_t SimScenario::windowCount() const {
    std::size_t count = 0;
    for (const auto& app : model_->applications)
        count += app.windows.size();
    return count;
}

// What the timeline needs to find again the things the scenario named.
struct SimScenario::Run::State {
    // Only the timeline outlives `apply`: the declared applications and windows (thousands on a large
    // desktop) are in the desktop by then, and a copy of them here would stay for the whole run.
    std::shared_ptr<const std::vector<EventDecl>> timeline;
    SimDesktop& desktop;
    std::map<std::string, WindowNumber, std::less<>> windows;
    std::map<std::string, SpaceID, std::less<>> spaces;

    std::optional<Pid> pid(const AppRef& app) const {
        if (const auto* pid = std::get_if<Pid>(&app))
            return *pid;
        for (const auto& running : desktop.workspace().runningApplications(std::get<std::string>(app))) {
            if (!running.isTerminated)
                return running.pid;
        }
        return std::nullopt;
    }

    WindowNumber window(const WindowRef& ref) const {
        if (const auto* number = std::get_if<WindowNumber>(&ref))
            return *number;
        const auto found = windows.find(std::get<std::string>(ref));
        return found == windows.end() ? 0 : found->second;
    }

    std::optional<SpaceID> space(const std::string& label) const {
        const auto found = spaces.find(label);
        return found == spaces.end() ? std::nullopt : std::optional(found->second);
    }

    void open(Pid owner, const std::vector<WindowDecl>& declared) {
        for (const auto& decl : declared) {
            auto desc = decl.desc;
            desc.owner = owner;
            if (decl.space)
                desc.space = space(*decl.space);
            if (decl.tabOf)
                desc.tabOf = window(*decl.tabOf);
            const auto number = desktop.openWindow(desc);
            if (number == 0)
                continue;
            if (decl.label)
                windows[*decl.label] = number;
            if (decl.selected)
                desktop.selectTab(number);
            if (decl.fullScreen)
                desktop.setFullScreen(number, true);
        }
    }
};

namespace {

void launch(const std::shared_ptr<SimScenario::Run::State>& state, const std::string& bundle,
            const std::vector<WindowDecl>* windows) {
    const auto url = state->desktop.workspace().urlForApplication(bundle);
    if (!url)
        return;
    std::weak_ptr<SimScenario::Run::State> weak = state;
    state->desktop.workspace().openApplication(*url, OpenConfiguration{}, [weak, windows](auto launched) {
        const auto live = weak.lock();
        if (live && launched)
            live->open(launched->pid, *windows);
    });
}

void perform(const std::shared_ptr<SimScenario::Run::State>& state, const EventDecl& event) {
    auto& desktop = state->desktop;
    if (event.action == Action::launch)
        return launch(state, std::get<std::string>(event.app), &event.windows);
    if (event.action == Action::switchSpace) {
        if (const auto space = state->space(event.space))
            desktop.switchToSpace(*space);
        return;
    }
    const auto info = std::ranges::find(kActions, event.action, &ActionInfo::action);
    if (info->target == Target::application) {
        const auto pid = state->pid(event.app);
        if (!pid)
            return;
        switch (event.action) {
        case Action::quit:
            desktop.quitApplication(*pid);
            break;
        case Action::hide:
            desktop.setApplicationHidden(*pid, true);
            break;
        case Action::unhide:
            desktop.setApplicationHidden(*pid, false);
            break;
        case Action::activate:
            desktop.activateApplication(*pid);
            break;
        case Action::hang:
            desktop.setHung(*pid, true);
            break;
        case Action::unhang:
            desktop.setHung(*pid, false);
            break;
        case Action::openWindow:
            state->open(*pid, event.windows);
            break;
        default:
            break;
        }
        return;
    }
    const auto window = state->window(event.window);
    switch (event.action) {
    case Action::closeWindow:
        desktop.closeWindow(window);
        break;
    case Action::minimize:
        desktop.setMinimized(window, true);
        break;
    case Action::unminimize:
        desktop.setMinimized(window, false);
        break;
    case Action::setTitle:
        desktop.setTitle(window, event.title);
        break;
    case Action::moveWindow:
        desktop.setFrame(window, event.frame);
        break;
    case Action::focusWindow:
        if (const auto current = desktop.window(window)) {
            desktop.activateApplication(current->owner);
            desktop.raiseWindow(window);
        }
        break;
    case Action::selectTab:
        desktop.selectTab(window);
        break;
    case Action::enterFullScreen:
        desktop.setFullScreen(window, true);
        break;
    case Action::exitFullScreen:
        desktop.setFullScreen(window, false);
        break;
    default:
        break;
    }
}

} // namespace

SimScenario::Run SimScenario::apply(SimDesktop& desktop, Scheduler& scheduler) const {
    Run run;
    const auto& model = *model_;
    run.state_ = std::make_shared<Run::State>(
        Run::State{std::make_shared<const std::vector<EventDecl>>(model.timeline), desktop, {}, {}});
    auto& state = *run.state_;

    if (model.trusted)
        desktop.setTrusted(*model.trusted);
    for (const auto& [entry, available] : model.privateFunctions) {
        std::visit(
            [&](auto function) {
                if constexpr (std::is_same_v<decltype(function), SpaceFunction>) {
                    desktop.setSpaceFunctionAvailable(function, available);
                } else if constexpr (std::is_same_v<decltype(function), FocusFunction>) {
                    desktop.setFocusFunctionAvailable(function, available);
                } else {
                    desktop.setWindowNumberFunctionAvailable(available);
                }
            },
            entry.function);
    }

    for (const auto& display : model.displays) {
        const auto id = desktop.addDisplay(display.desc);
        for (std::size_t i = 0; i < display.spaces.size(); ++i) {
            state.spaces[display.spaces[i]] = i == 0 ? desktop.spaces(id).front() : desktop.addSpace(id);
        }
    }
    for (const auto& installed : model.installed)
        desktop.installApplication(installed);

    std::optional<Pid> active;
    for (const auto& app : model.applications) {
        const auto pid = desktop.launchApplication(app.desc);
        if (app.desc.bundleURL) {
            desktop.installApplication({*app.desc.bundleURL, app.desc, app.info, app.localizedInfo});
        }
        state.open(pid, app.windows);
        if (app.hung)
            desktop.setHung(pid, true);
        if (app.active)
            active = pid;
    }
    if (active)
        desktop.activateApplication(*active);
    for (const auto& display : model.displays) {
        if (display.currentSpace)
            desktop.switchToSpace(state.spaces.at(*display.currentSpace));
    }

    for (const auto& event : *state.timeline) {
        run.timers_.push_back(
            scheduler.after(event.at, [state = run.state_, &event] { perform(state, event); }));
    }
    return run;
}

} // namespace wrenfold::platform
