#include "platform/x11/X11Connection.h"
#include "platform/x11/CompoundText.h"

#include <xcb/randr.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace wrenfold::platform::x11 {

namespace {
constexpr std::uint32_t kIconicState = 3;
constexpr std::uint32_t kPropertyWords = 1024;

template <class Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;
template <class Reply> ReplyPtr<Reply> own(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

// The atoms of the names, asked together: one round trip.
std::vector<xcb_intern_atom_cookie_t> requestAtoms(xcb_connection_t* connection,
                                                   std::span<const FactProperty> properties) {
    std::vector<xcb_intern_atom_cookie_t> asked;
    for (const auto& property : properties)
        asked.push_back(xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(property.name.size()),
                                        property.name.data()));
    return asked;
}

std::vector<xcb_atom_t> collectAtoms(xcb_connection_t* connection,
                                     const std::vector<xcb_intern_atom_cookie_t>& asked) {
    std::vector<xcb_atom_t> atoms;
    for (const auto cookie : asked) {
        const auto reply = own(xcb_intern_atom_reply(connection, cookie, nullptr));
        atoms.push_back(reply ? reply->atom : XCB_NONE);
    }
    return atoms;
}

std::string_view propertyBytes(const xcb_get_property_reply_t* reply) {
    if (!reply || reply->format != 8)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(reply)),
            static_cast<std::size_t>(xcb_get_property_value_length(reply))};
}

// The reply's words where they are, so taking thousands of replies allocates nothing more for them.
std::span<const std::uint32_t> propertyWords(const xcb_get_property_reply_t* reply) {
    if (!reply || reply->format != 32)
        return {};
    return {static_cast<const std::uint32_t*>(xcb_get_property_value(reply)),
            static_cast<std::size_t>(xcb_get_property_value_length(reply) / 4)};
}

std::optional<std::string> text(const xcb_get_property_reply_t* reply) {
    if (!reply || reply->type == XCB_NONE || reply->format != 8)
        return std::nullopt;
    auto bytes = propertyBytes(reply);
    if (const auto end = bytes.find('\0'); end != std::string_view::npos)
        bytes = bytes.substr(0, end);
    return std::string(bytes);
}

// _NET_WM_NAME, else WM_NAME in the encoding its type names (UTF8_STRING and others as they are).
std::optional<std::string> titleOf(const xcb_get_property_reply_t* netName,
                                   const xcb_get_property_reply_t* wmName, xcb_atom_t compoundText) {
    if (auto title = text(netName))
        return title;
    auto name = text(wmName);
    if (!name)
        return std::nullopt;
    if (wmName->type == XCB_ATOM_STRING)
        return latin1ToUtf8(*name);
    if (wmName->type == compoundText && compoundText != XCB_NONE)
        return compoundTextToUtf8(*name);
    return name;
}

// _NET_WM_PID, believed only of a window of this host.
std::optional<Pid> claimedPid(const xcb_get_property_reply_t* reply, bool remote) {
    const auto words = propertyWords(reply);
    if (remote || words.empty() || words.front() == 0 ||
        words.front() > static_cast<std::uint32_t>(std::numeric_limits<Pid>::max()))
        return std::nullopt;
    return static_cast<Pid>(words.front());
}

// Each local client's pid an X-Resource answer names, with the client it names, until `each` says to stop.
template <class Each> void forEachClientPid(const xcb_res_query_client_ids_reply_t* reply, Each each) {
    if (!reply)
        return;
    for (auto ids = xcb_res_query_client_ids_ids_iterator(reply); ids.rem > 0;
         xcb_res_client_id_value_next(&ids)) {
        // Which client the answer names, and how many bytes its value holds.
        const auto& [client, length] = *ids.data;
        if ((client.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) && length >= 4) {
            const auto pid = *xcb_res_client_id_value_value(ids.data);
            if (pid > 0 && pid <= static_cast<std::uint32_t>(std::numeric_limits<Pid>::max()) &&
                !each(client.client, static_cast<Pid>(pid)))
                return;
        }
    }
}

xcb_get_property_cookie_t property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t atom) {
    return xcb_get_property(c, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, kPropertyWords);
}
} // namespace

void internTogether(xcb_connection_t* connection,
                    std::span<const std::pair<xcb_atom_t*, std::string_view>> names) {
    std::vector<xcb_intern_atom_cookie_t> asked;
    asked.reserve(names.size());
    for (const auto& [atom, name] : names)
        asked.push_back(xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()));
    for (std::size_t i = 0; i < asked.size(); ++i) {
        const auto reply = own(xcb_intern_atom_reply(connection, asked[i], nullptr));
        *names[i].first = reply ? reply->atom : XCB_NONE;
    }
}

namespace {
std::string unreachable(const char* display) {
    const char* named = display ? display : std::getenv("DISPLAY");
    return named && *named ? std::string("cannot connect to the X display ") + named : "no X display is set";
}
} // namespace

std::expected<std::unique_ptr<X11Connection>, std::string> X11Connection::open(const char* display,
                                                                               std::uint32_t rootEvents) {
    auto accepted = accept(display);
    if (!accepted)
        return std::unexpected(accepted.error());
    return adopt(*accepted, rootEvents);
}

std::expected<X11Connection::Accepted, std::string> X11Connection::accept(const char* display) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return std::unexpected(unreachable(display));
    }
    return Accepted{connection, screenNumber};
}

std::unique_ptr<X11Connection> X11Connection::adopt(Accepted accepted, std::uint32_t rootEvents) {
    return std::unique_ptr<X11Connection>(
        new X11Connection(accepted.connection, accepted.screenNumber, rootEvents));
}

X11Connection::X11Connection(xcb_connection_t* connection, int screenNumber, std::uint32_t rootEvents)
    : connection_(connection), screenNumber_(screenNumber) {
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber_ && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    root_ = screens.data->root;
    // Every name asked for at once, and the extensions with them: while a whole desktop's reading keeps the
    // server busy, each round trip of another connection waits its turn.
    xcb_prefetch_extension_data(connection_, &xcb_randr_id);
    xcb_prefetch_extension_data(connection_, &xcb_res_id);
    const auto ewmhAtoms = xcb_ewmh_init_atoms(connection_, &ewmh_);
    const std::pair<xcb_atom_t*, std::string_view> named[] = {
        {&atoms_.wmState, "WM_STATE"},
        {&atoms_.wmChangeState, "WM_CHANGE_STATE"},
        {&atoms_.wmProtocols, "WM_PROTOCOLS"},
        {&atoms_.wmDeleteWindow, "WM_DELETE_WINDOW"},
        {&atoms_.gtkApplicationId, "_GTK_APPLICATION_ID"},
        {&atoms_.kdeDesktopFile, "_KDE_NET_WM_DESKTOP_FILE"},
        {&atoms_.wmClientMachine, "WM_CLIENT_MACHINE"},
        {&atoms_.windowOpacity, "_NET_WM_WINDOW_OPACITY"},
        {&atoms_.compoundText, "COMPOUND_TEXT"},
        {&atoms_.wake, "_WRENFOLD_WAKE"},
    };
    const auto facts = requestAtoms(connection_, kFactProperties);
    internTogether(connection_, named);
    if (!xcb_ewmh_init_atoms_replies(&ewmh_, ewmhAtoms, nullptr)) {
        // A connection lost while its names were asked: the library freed its screens' lists without
        // forgetting them, which the wipe at the end would free again.
        ewmh_.screens = nullptr;
        ewmh_._NET_WM_CM_Sn = nullptr;
        ewmh_.nb_screens = 0;
    }
    factAtoms_ = collectAtoms(connection_, facts);

    ownWindow_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, ownWindow_, root_, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // Once: each change of a root's event mask has the server walk every window of the desktop, and a first
    // selection of no events counts as one.
    if (rootEvents != 0)
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &rootEvents);

    const auto* randr = xcb_get_extension_data(connection_, &xcb_randr_id);
    const auto* res = xcb_get_extension_data(connection_, &xcb_res_id);
    std::optional<xcb_randr_query_version_cookie_t> randrVersion;
    std::optional<xcb_res_query_version_cookie_t> resVersion;
    if (randr && randr->present)
        randrVersion = xcb_randr_query_version(connection_, 1, 5);
    if (res && res->present)
        resVersion = xcb_res_query_version(connection_, 1, 2);
    const auto supportedRequest = requestCardinals(root_, ewmh_._NET_SUPPORTED, XCB_ATOM_ATOM);
    if (randrVersion && own(xcb_randr_query_version_reply(connection_, *randrVersion, nullptr))) {
        randrEventBase_ = randr->first_event;
        xcb_randr_select_input(connection_, root_,
                               XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE |
                                   XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE);
    }
    if (resVersion) {
        const auto version = own(xcb_res_query_version_reply(connection_, *resVersion, nullptr));
        hasRes_ = version && (version->server_major > 1 || version->server_minor >= 2);
    }
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0)
        hostName_ = host;
    if (const auto supported = cardinals(root_, ewmh_._NET_SUPPORTED, supportedRequest))
        hiddenStateSupported_ = std::ranges::find(*supported, ewmh_._NET_WM_STATE_HIDDEN) != supported->end();
    xcb_flush(connection_);
}

X11Connection::~X11Connection() {
    xcb_ewmh_connection_wipe(&ewmh_);
    xcb_disconnect(connection_);
}

xcb_get_property_cookie_t X11Connection::requestCardinals(xcb_window_t window, xcb_atom_t atom,
                                                          xcb_atom_t type) {
    return xcb_get_property(connection_, 0, window, atom, type, 0, kPropertyWords);
}

std::optional<std::vector<std::uint32_t>> X11Connection::cardinals(xcb_window_t window, xcb_atom_t atom,
                                                                   xcb_get_property_cookie_t request) {
    const auto reply = own(xcb_get_property_reply(connection_, request, nullptr));
    if (!reply || reply->type == XCB_NONE)
        return std::nullopt;
    return wholeWords(window, atom, reply.get());
}

std::optional<std::vector<std::uint32_t>> X11Connection::cardinals(xcb_window_t window, xcb_atom_t atom,
                                                                   xcb_atom_t type) {
    return cardinals(window, atom, requestCardinals(window, atom, type));
}

std::vector<std::uint32_t> X11Connection::wholeWords(xcb_window_t window, xcb_atom_t atom,
                                                     const xcb_get_property_reply_t* first) {
    const auto firstWords = propertyWords(first);
    std::vector<std::uint32_t> words(firstWords.begin(), firstWords.end());
    if (words.empty())
        return words;
    // Each further request asks for what the last reply said was left; a property changed meanwhile ends
    // the reading with what was read, and its change is read again after its event.
    for (std::uint32_t left = first->bytes_after; left > 0;) {
        const auto rest = own(
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, window, atom, first->type,
                                                    static_cast<std::uint32_t>(words.size()), left / 4 + 1),
                                   nullptr));
        const auto more = propertyWords(rest.get());
        if (!rest || rest->type != first->type || more.empty())
            break;
        words.insert(words.end(), more.begin(), more.end());
        left = rest->bytes_after;
    }
    return words;
}

std::optional<xcb_res_query_client_ids_cookie_t> X11Connection::requestClientPid(xcb_window_t window) {
    if (!hasRes_)
        return std::nullopt;
    // The X resource extension's names: ask for the process id of the client that owns the window.
    const xcb_res_client_id_spec_t pidOfOwner{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    return xcb_res_query_client_ids(connection_, 1, &pidOfOwner);
}

std::optional<Pid> X11Connection::clientPid(std::optional<xcb_res_query_client_ids_cookie_t> request) {
    if (!request)
        return std::nullopt;
    const auto reply = own(xcb_res_query_client_ids_reply(connection_, *request, nullptr));
    std::optional<Pid> named;
    forEachClientPid(reply.get(), [&](std::uint32_t, Pid pid) {
        named = pid;
        return false;
    });
    return named;
}

std::vector<xcb_res_query_client_ids_cookie_t>
X11Connection::requestClientPidsTogether(const std::vector<xcb_window_t>& windows) {
    std::vector<xcb_res_query_client_ids_cookie_t> requests;
    if (!hasRes_)
        return requests;
    // A few thousand names a request, well inside the longest request a server takes.
    constexpr std::size_t kPerRequest = 4096;
    std::vector<xcb_res_client_id_spec_t> specs;
    for (std::size_t first = 0; first < windows.size(); first += kPerRequest) {
        specs.clear();
        for (std::size_t i = first; i < std::min(windows.size(), first + kPerRequest); ++i)
            specs.push_back({windows[i], XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID});
        requests.push_back(
            xcb_res_query_client_ids(connection_, static_cast<std::uint32_t>(specs.size()), specs.data()));
    }
    return requests;
}

std::map<xcb_window_t, Pid>
X11Connection::collectClientPids(const std::vector<xcb_res_query_client_ids_cookie_t>& requests) {
    // The server names each client once, by the base its resource ids share.
    const auto base = ~xcb_get_setup(connection_)->resource_id_mask;
    std::map<xcb_window_t, Pid> pids;
    for (const auto request : requests) {
        const auto reply = own(xcb_res_query_client_ids_reply(connection_, request, nullptr));
        forEachClientPid(reply.get(), [&](std::uint32_t client, Pid pid) {
            pids.emplace(client & base, pid);
            return true;
        });
    }
    return pids;
}

std::vector<std::optional<Pid>> X11Connection::clientPids(const std::vector<xcb_window_t>& windows) {
    std::vector<std::optional<xcb_res_query_client_ids_cookie_t>> requests;
    requests.reserve(windows.size());
    for (const auto window : windows)
        requests.push_back(requestClientPid(window));
    std::vector<std::optional<Pid>> pids;
    pids.reserve(windows.size());
    for (const auto request : requests)
        pids.push_back(clientPid(request));
    return pids;
}

std::set<Pid> X11Connection::clientPidsTogether(const std::vector<xcb_window_t>& windows) {
    std::set<Pid> pids;
    for (const auto& [client, pid] : collectClientPids(requestClientPidsTogether(windows)))
        pids.insert(pid);
    return pids;
}

bool X11Connection::isThisHost(std::string_view machine) const {
    if (machine == "localhost")
        return true;
    if (hostName_.empty())
        return false;
    // One side may be the fully qualified name of the other.
    const auto sameUpToDomain = [](std::string_view longer, std::string_view shorter) {
        return longer.starts_with(shorter) &&
               (longer.size() == shorter.size() || longer[shorter.size()] == '.');
    };
    return sameUpToDomain(machine, hostName_) || sameUpToDomain(hostName_, machine);
}

std::optional<xcb_window_t> X11Connection::windowManagerCheck() {
    const auto named = cardinals(root_, ewmh_._NET_SUPPORTING_WM_CHECK, XCB_ATOM_WINDOW);
    if (!named || named->empty())
        return std::nullopt;
    const auto itself = cardinals(named->front(), ewmh_._NET_SUPPORTING_WM_CHECK, XCB_ATOM_WINDOW);
    if (!itself || itself->empty() || itself->front() != named->front())
        return std::nullopt;
    return named->front();
}

namespace {
// The root properties' values as the desktop takes them.
std::optional<std::vector<xcb_window_t>> frontToBack(std::optional<std::vector<std::uint32_t>> list) {
    if (!list)
        return std::nullopt;
    return std::vector<xcb_window_t>(list->rbegin(), list->rend());
}

std::optional<xcb_window_t> namedWindow(const std::optional<std::vector<std::uint32_t>>& value) {
    if (!value || value->empty() || value->front() == XCB_NONE)
        return std::nullopt;
    return value->front();
}

std::optional<std::uint32_t> firstCardinal(const std::optional<std::vector<std::uint32_t>>& value) {
    if (!value || value->empty())
        return std::nullopt;
    return value->front();
}
} // namespace

std::optional<std::vector<xcb_window_t>> X11Connection::stackingFrontToBack() {
    return frontToBack(cardinals(root_, ewmh_._NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW));
}

std::optional<std::vector<xcb_window_t>> X11Connection::clientList() {
    return cardinals(root_, ewmh_._NET_CLIENT_LIST, XCB_ATOM_WINDOW);
}

std::vector<xcb_window_t> inMappingOrder(std::vector<xcb_window_t> windows,
                                         std::span<const xcb_window_t> mapped) {
    std::unordered_map<xcb_window_t, std::size_t> place;
    place.reserve(mapped.size());
    for (std::size_t i = 0; i < mapped.size(); ++i)
        place.try_emplace(mapped[i], i);
    std::ranges::stable_sort(windows, {}, [&place](xcb_window_t window) {
        const auto it = place.find(window);
        return it == place.end() ? place.size() : it->second;
    });
    return windows;
}

std::optional<xcb_window_t> X11Connection::activeWindow() {
    return namedWindow(cardinals(root_, ewmh_._NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW));
}

std::optional<std::uint32_t> X11Connection::currentDesktop() {
    return firstCardinal(cardinals(root_, ewmh_._NET_CURRENT_DESKTOP, XCB_ATOM_CARDINAL));
}

std::optional<std::uint32_t> X11Connection::desktopCount() {
    const auto value = cardinals(root_, ewmh_._NET_NUMBER_OF_DESKTOPS, XCB_ATOM_CARDINAL);
    if (!value || value->empty())
        return std::nullopt;
    return value->front();
}

std::optional<Rect> X11Connection::workArea() {
    const auto areas = cardinals(root_, ewmh_._NET_WORKAREA, XCB_ATOM_CARDINAL);
    const std::size_t desktop = currentDesktop().value_or(0);
    if (!areas || areas->size() < 4 * (desktop + 1))
        return std::nullopt;
    const auto* area = areas->data() + 4 * desktop;
    return Rect(static_cast<std::int32_t>(area[0]), static_cast<std::int32_t>(area[1]), area[2], area[3]);
}

std::vector<xcb_window_t> X11Connection::topLevelsOf(const std::vector<xcb_window_t>& windows) {
    std::vector<xcb_window_t> asked;
    asked.reserve(windows.size());
    std::unordered_set<xcb_window_t> seen;
    for (const auto window : windows) {
        if (window != XCB_NONE && window != root_ && seen.insert(window).second)
            asked.push_back(window);
    }
    // Each window's parent (XCB_NONE for an id that names none), then each parent's other than the root.
    const auto parentsOf = [this](const auto& of) {
        std::vector<xcb_query_tree_cookie_t> cookies;
        cookies.reserve(of.size());
        for (const auto window : of)
            cookies.push_back(xcb_query_tree(connection_, window));
        std::vector<xcb_window_t> parents;
        parents.reserve(of.size());
        for (const auto cookie : cookies) {
            const auto reply = own(xcb_query_tree_reply(connection_, cookie, nullptr));
            parents.push_back(reply ? reply->parent : xcb_window_t{XCB_NONE});
        }
        return parents;
    };
    const auto parents = parentsOf(asked);
    std::vector<xcb_window_t> frames;
    for (const auto parent : parents) {
        if (parent != XCB_NONE && parent != root_)
            frames.push_back(parent);
    }
    std::ranges::sort(frames);
    frames.erase(std::ranges::unique(frames).begin(), frames.end());
    const auto framesParents = parentsOf(frames);
    std::vector<xcb_window_t> topLevels;
    topLevels.reserve(asked.size());
    for (std::size_t i = 0; i < asked.size(); ++i) {
        const auto parent = parents[i];
        const auto frame = std::ranges::lower_bound(frames, parent);
        if (parent == root_ || (frame != frames.end() && *frame == parent &&
                                framesParents[static_cast<std::size_t>(frame - frames.begin())] == root_))
            topLevels.push_back(asked[i]);
    }
    return topLevels;
}

struct X11Connection::WindowRequests {
    // Only the groups' requests are sent; the map state's always is.
    FactGroups groups;
    // Without the server's pid (asked for all windows at once) and without the fallbacks _NET_WM_PID and
    // WM_NAME (asked for apart, where the first choice is missing).
    bool firstChoices = false;
    xcb_get_property_cookie_t pid{}, wmClass{}, netName{}, wmName{}, type{}, state{}, wmState{}, transient{},
        desktop{}, extents{}, sizeHints{}, applicationId{}, desktopFile{}, machine{}, opacity{};
    std::optional<xcb_res_query_client_ids_cookie_t> clientPid{};
    xcb_get_window_attributes_cookie_t attributes{};
    xcb_get_geometry_cookie_t geometry{};
    xcb_translate_coordinates_cookie_t position{};
};

struct X11Connection::TitleRequests {
    xcb_get_property_cookie_t netName, wmName;
};

std::vector<std::optional<WindowFacts>> X11Connection::readWindows(const std::vector<xcb_window_t>& windows) {
    std::vector<ChangeReads::Facts> whole;
    whole.reserve(windows.size());
    for (const auto window : windows)
        whole.push_back({window, FactGroups::all()});
    // A whole desktop's reading keeps the server busy while the rest of the start waits for its answers: the
    // server's pids are asked for in one request, and the fallbacks (_NET_WM_PID, WM_NAME) only of the
    // windows whose first choice is missing, in a second, much smaller pass.
    const auto pids = requestClientPidsTogether(windows);
    const auto requests = requestWindows(whole, true);
    FirstChoices firstChoices{.serverPids = collectClientPids(pids), .missing = {}};
    auto facts = collectWindows(whole, requests, &firstChoices);
    readFallbacks(firstChoices.missing, facts);
    return facts;
}

void X11Connection::readFallbacks(const std::vector<Fallback>& missing,
                                  std::vector<std::optional<WindowFacts>>& facts) {
    if (missing.empty())
        return;
    auto* c = connection_;
    struct Requests {
        std::optional<xcb_get_property_cookie_t> pid, wmName;
        xcb_get_window_attributes_cookie_t attributes;
    };
    std::vector<Requests> requests;
    requests.reserve(missing.size());
    for (const auto& [index, pid, title] : missing) {
        const auto window = facts[index]->id;
        requests.push_back({pid ? std::optional(property(c, window, ewmh_._NET_WM_PID)) : std::nullopt,
                            title ? std::optional(property(c, window, XCB_ATOM_WM_NAME)) : std::nullopt,
                            xcb_get_window_attributes(c, window)});
    }
    for (std::size_t i = 0; i < missing.size(); ++i) {
        const auto& k = requests[i];
        const auto reply = [&](std::optional<xcb_get_property_cookie_t> cookie) {
            return own(cookie ? xcb_get_property_reply(c, *cookie, nullptr) : nullptr);
        };
        const auto pid = reply(k.pid);
        const auto wmName = reply(k.wmName);
        auto& window = facts[missing[i].index];
        // Gone since the first pass, as a single reading would have found it.
        if (!own(xcb_get_window_attributes_reply(c, k.attributes, nullptr))) {
            window.reset();
            continue;
        }
        if (k.pid)
            window->pid = claimedPid(pid.get(), window->remote);
        if (k.wmName)
            window->title = titleOf(nullptr, wmName.get(), atoms_.compoundText);
    }
}

std::vector<X11Connection::WindowRequests>
X11Connection::requestWindows(const std::vector<ChangeReads::Facts>& windows, bool firstChoices) {
    auto* c = connection_;
    std::vector<WindowRequests> cookies;
    cookies.reserve(windows.size());
    for (const auto& [window, groups] : windows) {
        WindowRequests k{.groups = groups, .firstChoices = firstChoices};
        if (groups.has(FactGroups::identity)) {
            if (!firstChoices)
                k.pid = property(c, window, ewmh_._NET_WM_PID);
            k.wmClass = property(c, window, XCB_ATOM_WM_CLASS);
            k.applicationId = property(c, window, atoms_.gtkApplicationId);
            k.desktopFile = property(c, window, atoms_.kdeDesktopFile);
            k.machine = property(c, window, atoms_.wmClientMachine);
            if (!firstChoices)
                k.clientPid = requestClientPid(window);
        }
        if (groups.has(FactGroups::title)) {
            k.netName = property(c, window, ewmh_._NET_WM_NAME);
            if (!firstChoices)
                k.wmName = property(c, window, XCB_ATOM_WM_NAME);
        }
        if (groups.has(FactGroups::types))
            k.type = property(c, window, ewmh_._NET_WM_WINDOW_TYPE);
        if (groups.has(FactGroups::state))
            k.state = property(c, window, ewmh_._NET_WM_STATE);
        if (readsWmState(groups))
            k.wmState = property(c, window, atoms_.wmState);
        if (groups.has(FactGroups::transient))
            k.transient = property(c, window, XCB_ATOM_WM_TRANSIENT_FOR);
        if (groups.has(FactGroups::desktop))
            k.desktop = property(c, window, ewmh_._NET_WM_DESKTOP);
        if (groups.has(FactGroups::geometry)) {
            k.extents = property(c, window, ewmh_._NET_FRAME_EXTENTS);
            k.sizeHints = property(c, window, XCB_ATOM_WM_NORMAL_HINTS);
        }
        if (groups.has(FactGroups::opacity))
            k.opacity = property(c, window, atoms_.windowOpacity);
        // After the properties: a window that answers these answered them too.
        k.attributes = xcb_get_window_attributes(c, window);
        if (groups.has(FactGroups::geometry)) {
            k.geometry = xcb_get_geometry(c, window);
            k.position = xcb_translate_coordinates(c, window, root_, 0, 0);
        }
        cookies.push_back(k);
    }
    return cookies;
}

std::vector<std::optional<WindowFacts>>
X11Connection::collectWindows(const std::vector<ChangeReads::Facts>& windows,
                              const std::vector<WindowRequests>& cookies, FirstChoices* firstChoices) {
    auto* c = connection_;
    const std::pair<xcb_atom_t, WindowType> typeAtoms[] = {
        {ewmh_._NET_WM_WINDOW_TYPE_NORMAL, WindowType::normal},
        {ewmh_._NET_WM_WINDOW_TYPE_DIALOG, WindowType::dialog},
        {ewmh_._NET_WM_WINDOW_TYPE_UTILITY, WindowType::utility},
        {ewmh_._NET_WM_WINDOW_TYPE_TOOLBAR, WindowType::toolbar},
        {ewmh_._NET_WM_WINDOW_TYPE_SPLASH, WindowType::splash},
        {ewmh_._NET_WM_WINDOW_TYPE_MENU, WindowType::menu},
        {ewmh_._NET_WM_WINDOW_TYPE_DROPDOWN_MENU, WindowType::dropdownMenu},
        {ewmh_._NET_WM_WINDOW_TYPE_POPUP_MENU, WindowType::popupMenu},
        {ewmh_._NET_WM_WINDOW_TYPE_TOOLTIP, WindowType::tooltip},
        {ewmh_._NET_WM_WINDOW_TYPE_NOTIFICATION, WindowType::notification},
        {ewmh_._NET_WM_WINDOW_TYPE_COMBO, WindowType::combo},
        {ewmh_._NET_WM_WINDOW_TYPE_DND, WindowType::dnd},
        {ewmh_._NET_WM_WINDOW_TYPE_DOCK, WindowType::dock},
        {ewmh_._NET_WM_WINDOW_TYPE_DESKTOP, WindowType::desktop},
    };
    std::vector<std::optional<WindowFacts>> result;
    result.reserve(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const auto& k = cookies[i];
        const auto groups = k.groups;
        // The reply of a request of the groups asked, else none.
        const auto reply = [&](FactGroups::Group group, xcb_get_property_cookie_t cookie) {
            return own(groups.has(group) ? xcb_get_property_reply(c, cookie, nullptr) : nullptr);
        };
        // A fallback's reply, when it was asked for beside its first choice.
        const auto fallback = [&](FactGroups::Group group, xcb_get_property_cookie_t cookie) {
            return k.firstChoices ? own<xcb_get_property_reply_t>(nullptr) : reply(group, cookie);
        };
        const auto pid = fallback(FactGroups::identity, k.pid);
        const auto wmClass = reply(FactGroups::identity, k.wmClass);
        const auto applicationId = reply(FactGroups::identity, k.applicationId);
        const auto desktopFile = reply(FactGroups::identity, k.desktopFile);
        const auto machine = reply(FactGroups::identity, k.machine);
        std::optional<Pid> serverPid;
        if (groups.has(FactGroups::identity) && firstChoices) {
            const auto named =
                firstChoices->serverPids.find(windows[i].window & ~xcb_get_setup(c)->resource_id_mask);
            if (named != firstChoices->serverPids.end())
                serverPid = named->second;
        } else if (groups.has(FactGroups::identity)) {
            serverPid = clientPid(k.clientPid);
        }
        const auto netName = reply(FactGroups::title, k.netName);
        const auto wmName = fallback(FactGroups::title, k.wmName);
        const auto type = reply(FactGroups::types, k.type);
        const auto state = reply(FactGroups::state, k.state);
        const auto wmState =
            own(readsWmState(groups) ? xcb_get_property_reply(c, k.wmState, nullptr) : nullptr);
        const auto transient = reply(FactGroups::transient, k.transient);
        const auto desktop = reply(FactGroups::desktop, k.desktop);
        const auto extents = reply(FactGroups::geometry, k.extents);
        const auto sizeHints = reply(FactGroups::geometry, k.sizeHints);
        const auto opacity = reply(FactGroups::opacity, k.opacity);
        const auto attributes = own(xcb_get_window_attributes_reply(c, k.attributes, nullptr));
        const bool geometryAsked = groups.has(FactGroups::geometry);
        const auto geometry = own(geometryAsked ? xcb_get_geometry_reply(c, k.geometry, nullptr) : nullptr);
        const auto position =
            own(geometryAsked ? xcb_translate_coordinates_reply(c, k.position, nullptr) : nullptr);
        if (!attributes || (geometryAsked && (!geometry || !position))) {
            result.emplace_back();
            continue;
        }
        WindowFacts facts;
        facts.id = windows[i].window;
        if (groups.has(FactGroups::identity)) {
            const auto host = text(machine.get());
            facts.remote = host && !host->empty() && !isThisHost(*host);
            // The server's answer first: a window's _NET_WM_PID names whatever process its client likes, and
            // one of another host names none of this one's.
            if (serverPid) {
                facts.pid = serverPid;
                facts.pidFromServer = true;
            } else {
                facts.pid = claimedPid(pid.get(), facts.remote);
            }
            const auto classBytes = propertyBytes(wmClass.get());
            const auto split = classBytes.find('\0');
            facts.classInstance = std::string(classBytes.substr(0, split));
            if (split != std::string_view::npos) {
                const auto rest = classBytes.substr(split + 1);
                facts.className = std::string(rest.substr(0, rest.find('\0')));
            }
            facts.applicationId = text(applicationId.get());
            facts.desktopFile = text(desktopFile.get());
        }
        if (groups.has(FactGroups::title))
            facts.title = titleOf(netName.get(), wmName.get(), atoms_.compoundText);
        if (k.firstChoices) {
            const bool pidMissing = groups.has(FactGroups::identity) && !serverPid && !facts.remote;
            const bool titleMissing = groups.has(FactGroups::title) && !facts.title;
            if (pidMissing || titleMissing)
                firstChoices->missing.push_back({result.size(), pidMissing, titleMissing});
        }
        for (const auto atom : wholeWords(windows[i].window, ewmh_._NET_WM_WINDOW_TYPE, type.get())) {
            for (const auto& [known, kind] : typeAtoms) {
                if (atom == known)
                    facts.types.push_back(kind);
            }
        }
        for (const auto atom : wholeWords(windows[i].window, ewmh_._NET_WM_STATE, state.get())) {
            facts.hidden |= atom == ewmh_._NET_WM_STATE_HIDDEN;
            facts.fullScreen |= atom == ewmh_._NET_WM_STATE_FULLSCREEN;
            facts.skipTaskbar |= atom == ewmh_._NET_WM_STATE_SKIP_TASKBAR;
            facts.above |= atom == ewmh_._NET_WM_STATE_ABOVE;
            facts.maximizedVertically |= atom == ewmh_._NET_WM_STATE_MAXIMIZED_VERT;
            facts.maximizedHorizontally |= atom == ewmh_._NET_WM_STATE_MAXIMIZED_HORZ;
        }
        if (const auto words = propertyWords(wmState.get()); !words.empty())
            facts.iconic = words.front() == kIconicState;
        facts.hiddenStateSupported = hiddenStateSupported_;
        if (const auto words = propertyWords(transient.get()); !words.empty()) {
            facts.transient = words.front() != XCB_NONE;
            facts.transientFor = words.front();
        }
        // A CARDINAL of 32 bits: fully opaque is 0xFFFFFFFF.
        if (const auto words = propertyWords(opacity.get());
            !words.empty() && opacity->type == XCB_ATOM_CARDINAL)
            facts.opacity = static_cast<double>(words.front()) / 0xFFFFFFFFu;
        if (const auto words = propertyWords(desktop.get()); !words.empty())
            facts.desktop = words.front();
        facts.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        if (geometryAsked) {
            double left = 0, right = 0, top = 0, bottom = 0;
            if (const auto words = propertyWords(extents.get()); words.size() >= 4) {
                left = words[0];
                right = words[1];
                top = words[2];
                bottom = words[3];
            }
            facts.frame = Rect(position->dst_x - left, position->dst_y - top, geometry->width + left + right,
                               geometry->height + top + bottom);
            facts.clientSize =
                Size{static_cast<double>(geometry->width), static_cast<double>(geometry->height)};
            facts.heightIncrement = heightIncrementOf(propertyWords(sizeHints.get()));
        }
        result.emplace_back(std::move(facts));
    }
    return result;
}

std::optional<WindowFacts> X11Connection::readWindow(xcb_window_t window) {
    return readWindows({window}).front();
}

FactGroups X11Connection::factsChangedBy(xcb_atom_t property) const {
    const auto it = std::ranges::find(factAtoms_, property);
    if (it == factAtoms_.end())
        return {};
    return kFactProperties[static_cast<std::size_t>(it - factAtoms_.begin())].groups;
}

std::vector<std::optional<std::optional<std::string>>>
X11Connection::readTitles(const std::vector<xcb_window_t>& windows) {
    return collectTitles(requestTitles(windows));
}

std::vector<X11Connection::TitleRequests>
X11Connection::requestTitles(const std::vector<xcb_window_t>& windows) {
    std::vector<TitleRequests> cookies;
    cookies.reserve(windows.size());
    for (const auto window : windows)
        cookies.push_back({property(connection_, window, ewmh_._NET_WM_NAME),
                           property(connection_, window, XCB_ATOM_WM_NAME)});
    return cookies;
}

std::vector<std::optional<std::optional<std::string>>>
X11Connection::collectTitles(const std::vector<TitleRequests>& cookies) {
    std::vector<std::optional<std::optional<std::string>>> titles;
    titles.reserve(cookies.size());
    for (const auto& [netNameCookie, wmNameCookie] : cookies) {
        xcb_generic_error_t* netNameError = nullptr;
        xcb_generic_error_t* wmNameError = nullptr;
        const auto netName = own(xcb_get_property_reply(connection_, netNameCookie, &netNameError));
        const auto wmName = own(xcb_get_property_reply(connection_, wmNameCookie, &wmNameError));
        const bool gone = netNameError || wmNameError;
        std::free(netNameError);
        std::free(wmNameError);
        titles.push_back(gone ? std::nullopt
                              : std::optional(titleOf(netName.get(), wmName.get(), atoms_.compoundText)));
    }
    return titles;
}

ChangeReading X11Connection::readChanges(const ChangeReads& reads) {
    std::optional<xcb_get_property_cookie_t> stacking;
    std::optional<xcb_get_property_cookie_t> mapped;
    std::optional<xcb_get_property_cookie_t> active;
    std::optional<xcb_get_property_cookie_t> desktop;
    if (reads.stacking) {
        stacking = requestCardinals(root_, ewmh_._NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW);
        mapped = requestCardinals(root_, ewmh_._NET_CLIENT_LIST, XCB_ATOM_WINDOW);
    }
    if (reads.active)
        active = requestCardinals(root_, ewmh_._NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW);
    if (reads.currentDesktop)
        desktop = requestCardinals(root_, ewmh_._NET_CURRENT_DESKTOP, XCB_ATOM_CARDINAL);
    const auto titles = requestTitles(reads.titles);
    const auto windows = requestWindows(reads.windows);
    ChangeReading reading;
    if (stacking)
        reading.stacking = frontToBack(cardinals(root_, ewmh_._NET_CLIENT_LIST_STACKING, *stacking));
    if (mapped)
        reading.mapped = cardinals(root_, ewmh_._NET_CLIENT_LIST, *mapped);
    if (active)
        reading.active = namedWindow(cardinals(root_, ewmh_._NET_ACTIVE_WINDOW, *active));
    if (desktop)
        reading.currentDesktop = firstCardinal(cardinals(root_, ewmh_._NET_CURRENT_DESKTOP, *desktop));
    reading.titles = collectTitles(titles);
    reading.windows = collectWindows(reads.windows, windows);
    return reading;
}

void X11Connection::watchClient(xcb_window_t window) {
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
}

void X11Connection::sendToRoot(xcb_window_t window, xcb_atom_t type, std::uint32_t d0, std::uint32_t d1,
                               std::uint32_t d2, std::uint32_t d3, std::uint32_t d4) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    event.data.data32[0] = d0;
    event.data.data32[1] = d1;
    event.data.data32[2] = d2;
    event.data.data32[3] = d3;
    event.data.data32[4] = d4;
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
}

// Requests on behalf of the user come from a pager (source indication 2), which window managers honour
// without the focus-stealing checks they apply to applications.
void X11Connection::showDesktopOf(xcb_window_t window) {
    const auto desktop = cardinals(window, ewmh_._NET_WM_DESKTOP, XCB_ATOM_CARDINAL);
    if (!desktop || desktop->empty() || desktop->front() == kAllDesktops)
        return;
    if (const auto current = currentDesktop(); current && *current != desktop->front())
        sendToRoot(root_, ewmh_._NET_CURRENT_DESKTOP, desktop->front(), lastTime());
}

void X11Connection::activate(xcb_window_t window) {
    // A window manager may refuse to leave its desktop for a window of another one: show that desktop first,
    // as a pager does.
    showDesktopOf(window);
    sendToRoot(window, ewmh_._NET_ACTIVE_WINDOW, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, lastTime(),
               activeWindow().value_or(XCB_NONE));
}

void X11Connection::iconify(xcb_window_t window) {
    sendToRoot(window, atoms_.wmChangeState, kIconicState);
}

void X11Connection::restore(xcb_window_t window) {
    // Mapping an iconified client is the ICCCM's way back to the normal state, without activating it.
    xcb_map_window(connection_, window);
    xcb_flush(connection_);
}

void X11Connection::close(xcb_window_t window) {
    sendToRoot(window, ewmh_._NET_CLOSE_WINDOW, lastTime(), XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
}

void X11Connection::changeState(xcb_window_t window, bool add, xcb_atom_t first, xcb_atom_t second) {
    sendToRoot(window, ewmh_._NET_WM_STATE, add ? XCB_EWMH_WM_STATE_ADD : XCB_EWMH_WM_STATE_REMOVE, first,
               second, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
}

void X11Connection::moveToDesktop(xcb_window_t window, std::uint32_t desktop) {
    sendToRoot(window, ewmh_._NET_WM_DESKTOP, desktop, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
}

void X11Connection::moveResize(xcb_window_t window, std::optional<Point> origin, std::optional<Size> size) {
    // North-west gravity: the position is the frame's outer corner, the size the client's own.
    std::uint32_t flags = XCB_GRAVITY_NORTH_WEST | (XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER << 12);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (origin)
        flags |= XCB_EWMH_MOVERESIZE_WINDOW_X | XCB_EWMH_MOVERESIZE_WINDOW_Y;
    if (size) {
        double left = 0, right = 0, top = 0, bottom = 0;
        if (const auto words = cardinals(window, ewmh_._NET_FRAME_EXTENTS, XCB_ATOM_CARDINAL);
            words && words->size() >= 4) {
            left = (*words)[0];
            right = (*words)[1];
            top = (*words)[2];
            bottom = (*words)[3];
        }
        flags |= XCB_EWMH_MOVERESIZE_WINDOW_WIDTH | XCB_EWMH_MOVERESIZE_WINDOW_HEIGHT;
        width = static_cast<std::uint32_t>(std::max(1.0, size->width - left - right));
        height = static_cast<std::uint32_t>(std::max(1.0, size->height - top - bottom));
    }
    const auto x = origin ? static_cast<std::int32_t>(origin->x) : 0;
    const auto y = origin ? static_cast<std::int32_t>(origin->y) : 0;
    sendToRoot(window, ewmh_._NET_MOVERESIZE_WINDOW, flags, static_cast<std::uint32_t>(x),
               static_cast<std::uint32_t>(y), width, height);
}

void X11Connection::sendWake() {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = ownWindow_;
    event.type = atoms_.wake;
    // No event mask: the event goes to the client that made the window, which is us.
    xcb_send_event(connection_, 0, ownWindow_, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
}

} // namespace wrenfold::platform::x11
