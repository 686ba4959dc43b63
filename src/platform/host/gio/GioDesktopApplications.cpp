#include "platform/host/gio/GioDesktopApplications.h"

#include "platform/DesktopApplicationInfo.h"
#include "platform/DesktopApplicationMatching.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <system_error>

namespace wrenfold::platform {

namespace {

constexpr std::string_view kFolderType = "inode/directory";
// Changes come in bursts (a package installs many entries); one re-read follows the last of them.
constexpr guint kSettleMilliseconds = 100;

template <typename T> struct GObjectDeleter {
    void operator()(T* object) const { g_object_unref(object); }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

std::string text(const char* value) {
    return value ? std::string(value) : std::string();
}

std::vector<std::string> splitList(const char* value) {
    std::vector<std::string> items;
    std::istringstream stream(text(value));
    for (std::string item; std::getline(stream, item, ';');) {
        if (!item.empty())
            items.push_back(item);
    }
    return items;
}

bool isEntryFile(const std::filesystem::directory_entry& file) {
    std::error_code error;
    return file.path().extension() == ".desktop" && file.is_regular_file(error);
}

// "kde/app.desktop" below an applications folder has the id "kde-app".
std::string entryId(const std::filesystem::path& relative) {
    std::string id = relative.string();
    id.resize(id.size() - std::string_view(".desktop").size());
    std::ranges::replace(id, '/', '-');
    return id;
}

std::optional<std::filesystem::path> locateProgram(const std::string& program) {
    if (program.empty())
        return std::nullopt;
    char* found = g_find_program_in_path(program.c_str());
    if (!found)
        return std::nullopt;
    std::filesystem::path path(found);
    g_free(found);
    std::error_code error;
    auto resolved = std::filesystem::canonical(path, error);
    return error ? path : resolved;
}

} // namespace

struct GioDesktopApplications::Catalog {
    std::vector<DesktopApplication> entries;
    std::map<std::string, std::filesystem::path, std::less<>> programs;
    std::optional<std::size_t> fileManager;
    std::vector<std::filesystem::path> folders;
    // The MIME types each entry declares, by its index in `entries`.
    std::vector<std::vector<std::string>> mimeTypes;

    const DesktopApplication* find(std::string_view id) const {
        const auto found = std::ranges::find(entries, id, &DesktopApplication::id);
        return found == entries.end() ? nullptr : &*found;
    }
};

struct GioDesktopApplications::Monitors {
    // A watched folder, or for one that does not exist yet the nearest folder above it that does, where only
    // the next folder on the way down appearing counts. GIO would look for a missing folder every 4 s.
    struct Watch {
        Monitors* monitors = nullptr;
        // Empty: every change counts.
        std::string awaitedChild;
        GObjectPtr<GFileMonitor> monitor;
    };

    GioDesktopApplications* owner = nullptr;
    std::vector<std::unique_ptr<Watch>> folders;
    GAppInfoMonitor* defaults = nullptr;
    gulong defaultsHandler = 0;
    guint pending = 0;

    ~Monitors() {
        if (pending != 0)
            g_source_remove(pending);
        unwatch();
        if (defaults) {
            g_signal_handler_disconnect(defaults, defaultsHandler);
            g_object_unref(defaults);
        }
    }

    static void noticed(Monitors* self) {
        if (self->pending != 0)
            return;
        self->pending = g_timeout_add(
            kSettleMilliseconds,
            [](gpointer data) -> gboolean {
                auto* monitors = static_cast<Monitors*>(data);
                monitors->pending = 0;
                monitors->owner->changed();
                return G_SOURCE_REMOVE;
            },
            self);
    }

    static void changedIn(GFileMonitor*, GFile* file, GFile*, GFileMonitorEvent event, Watch* watch) {
        if (!watch->awaitedChild.empty()) {
            if (event != G_FILE_MONITOR_EVENT_CREATED)
                return;
            char* name = g_file_get_basename(file);
            const bool awaited = name && watch->awaitedChild == name;
            g_free(name);
            if (!awaited)
                return;
        }
        noticed(watch->monitors);
    }

    void unwatch() {
        for (const auto& entry : folders) {
            g_signal_handlers_disconnect_by_data(entry->monitor.get(), entry.get());
            g_file_monitor_cancel(entry->monitor.get());
        }
        folders.clear();
    }

    void watch(const std::vector<std::filesystem::path>& paths) {
        unwatch();
        for (const auto& path : paths) {
            auto entry = std::make_unique<Watch>();
            entry->monitors = this;
            std::filesystem::path folder = path;
            std::error_code error;
            while (!std::filesystem::is_directory(folder, error) && folder.has_relative_path()) {
                entry->awaitedChild = folder.filename().string();
                folder = folder.parent_path();
            }
            GObjectPtr<GFile> file(g_file_new_for_path(folder.c_str()));
            entry->monitor.reset(g_file_monitor_directory(file.get(), G_FILE_MONITOR_NONE, nullptr, nullptr));
            if (!entry->monitor)
                continue;
            g_signal_connect(entry->monitor.get(), "changed", G_CALLBACK(&Monitors::changedIn), entry.get());
            // Made between the look above and the monitor: nothing would report it. (A file of that name is
            // not awaited: it would be found again on every reload.)
            if (!entry->awaitedChild.empty() &&
                std::filesystem::is_directory(folder / entry->awaitedChild, error))
                noticed(this);
            folders.push_back(std::move(entry));
        }
    }
};

GioDesktopApplications::GioDesktopApplications(std::vector<std::filesystem::path> dataDirectories,
                                               StartupNotifier startupNotifier)
    : dataDirectories_(std::move(dataDirectories)), startupNotifier_(std::move(startupNotifier)),
      monitors_(std::make_unique<Monitors>()) {
    monitors_->owner = this;
    // Notices a changed default application (the file manager); its signal arrives in this thread's context.
    monitors_->defaults = g_app_info_monitor_get();
    monitors_->defaultsHandler = g_signal_connect_swapped(
        monitors_->defaults, "changed", G_CALLBACK(+[](Monitors* self) { Monitors::noticed(self); }),
        monitors_.get());
    reload();
}

GioDesktopApplications::~GioDesktopApplications() = default;

void GioDesktopApplications::reload() {
    auto catalog = std::make_shared<Catalog>();
    std::set<std::string, std::less<>> seen;
    for (const auto& dataDirectory : dataDirectories_) {
        const std::filesystem::path folder = dataDirectory / "applications";
        catalog->folders.push_back(folder);
        std::error_code error;
        std::vector<std::filesystem::path> files;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_directory(error))
                catalog->folders.push_back(it->path());
            else if (isEntryFile(*it))
                files.push_back(it->path());
        }
        std::ranges::sort(files);
        for (const auto& file : files) {
            std::string id = entryId(file.lexically_relative(folder));
            if (!seen.insert(id).second)
                continue;
            // Null when the entry is not valid or its TryExec program is missing.
            GObjectPtr<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(file.c_str()));
            if (!info)
                continue;
            DesktopApplication entry;
            entry.id = std::move(id);
            entry.path = file;
            entry.name = text(g_app_info_get_name(G_APP_INFO(info.get())));
            char* icon = g_desktop_app_info_get_string(info.get(), "Icon");
            entry.icon = text(icon);
            g_free(icon);
            entry.categories = splitList(g_desktop_app_info_get_categories(info.get()));
            if (const char* wmClass = g_desktop_app_info_get_startup_wm_class(info.get()))
                entry.startupWMClass = wmClass;
            entry.executable = text(g_app_info_get_executable(G_APP_INFO(info.get())));
            entry.hidden =
                g_desktop_app_info_get_nodisplay(info.get()) || g_desktop_app_info_get_is_hidden(info.get());
            for (const char* const* action = g_desktop_app_info_list_actions(info.get()); action && *action;
                 ++action)
                entry.actions.emplace_back(*action);
            if (auto program = locateProgram(entry.executable))
                catalog->programs.emplace(entry.executable, std::move(*program));
            std::vector<std::string>& types = catalog->mimeTypes.emplace_back();
            for (const char* const* type = g_app_info_get_supported_types(G_APP_INFO(info.get()));
                 type && *type; ++type)
                types.emplace_back(*type);
            if (!catalog->fileManager && !entry.hidden) {
                for (const char* const* type = g_app_info_get_supported_types(G_APP_INFO(info.get()));
                     type && *type; ++type) {
                    if (*type == kFolderType)
                        catalog->fileManager = catalog->entries.size();
                }
            }
            catalog->entries.push_back(std::move(entry));
        }
    }
    // The desktop's own choice for folders comes before the first entry that can open them.
    if (GObjectPtr<GAppInfo> preferred{
            g_app_info_get_default_for_type(std::string(kFolderType).c_str(), FALSE)}) {
        const std::string id(entryId(text(g_app_info_get_id(preferred.get()))));
        if (const auto found = std::ranges::find(catalog->entries, id, &DesktopApplication::id);
            found != catalog->entries.end())
            catalog->fileManager = static_cast<std::size_t>(found - catalog->entries.begin());
    }
    monitors_->watch(catalog->folders);
    std::scoped_lock lock(mutex_);
    catalog_ = std::move(catalog);
}

void GioDesktopApplications::changed() {
    reload();
    std::vector<std::function<void()>> handlers;
    {
        std::scoped_lock lock(mutex_);
        for (const auto& [id, handler] : handlers_)
            handlers.push_back(handler);
    }
    for (const auto& handler : handlers)
        handler();
}

std::shared_ptr<const GioDesktopApplications::Catalog> GioDesktopApplications::catalog() const {
    std::scoped_lock lock(mutex_);
    return catalog_;
}

std::vector<DesktopApplication> GioDesktopApplications::applications() const {
    return catalog()->entries;
}

std::optional<DesktopApplication> GioDesktopApplications::application(std::string_view id) const {
    const auto current = catalog();
    const DesktopApplication* found = current->find(id);
    return found ? std::optional(*found) : std::nullopt;
}

std::optional<DesktopApplication>
GioDesktopApplications::applicationAt(const std::filesystem::path& entryFile) const {
    const auto current = catalog();
    const auto wanted = entryFile.lexically_normal();
    const auto found = std::ranges::find_if(current->entries, [&](const DesktopApplication& entry) {
        return entry.path.lexically_normal() == wanted;
    });
    return found == current->entries.end() ? std::nullopt : std::optional(*found);
}

std::optional<DesktopApplication> GioDesktopApplications::match(const WindowIdentityHints& hints) const {
    const auto current = catalog();
    const DesktopApplication* found =
        matchDesktopApplication(current->entries, hints, [&](const std::string& program) {
            const auto located = current->programs.find(program);
            return located == current->programs.end() ? std::nullopt : std::optional(located->second);
        });
    return found ? std::optional(*found) : std::nullopt;
}

std::optional<DesktopApplication> GioDesktopApplications::fileManager() const {
    const auto current = catalog();
    return current->fileManager ? std::optional(current->entries[*current->fileManager]) : std::nullopt;
}

std::vector<DesktopApplication> GioDesktopApplications::messagingApplications() const {
    std::vector<DesktopApplication> messaging;
    for (const DesktopApplication& entry : catalog()->entries) {
        if (isMessagingApplication(entry) && !entry.hidden)
            messaging.push_back(entry);
    }
    return messaging;
}

std::vector<RegisteredApplication>
GioDesktopApplications::applicationsForType(std::string_view mimeType) const {
    const std::string type(mimeType);
    std::vector<RegisteredApplication> result;
    GObjectPtr<GAppInfo> preferred{g_app_info_get_default_for_type(type.c_str(), FALSE)};
    const auto add = [&](GAppInfo* info, bool isDefault) {
        const char* file =
            G_IS_DESKTOP_APP_INFO(info) ? g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(info)) : nullptr;
        if (!file || std::ranges::find(result, std::filesystem::path(file), &RegisteredApplication::path) !=
                         result.end())
            return;
        result.push_back({file, text(g_app_info_get_name(info)), isDefault});
    };
    if (preferred)
        add(preferred.get(), true);
    GList* all = g_app_info_get_all_for_type(type.c_str());
    for (GList* item = all; item; item = item->next)
        add(G_APP_INFO(item->data), false);
    g_list_free_full(all, g_object_unref);
    // GIO finds an entry's types through the folder's mimeinfo.cache, which an entry installed by hand
    // lacks until the desktop's database is updated: the entries' own MimeType keys count too.
    const auto current = catalog();
    for (std::size_t index = 0; index < current->entries.size(); ++index) {
        const auto& entry = current->entries[index];
        if (entry.hidden ||
            std::ranges::find(result, entry.path, &RegisteredApplication::path) != result.end())
            continue;
        const auto& types = current->mimeTypes[index];
        if (std::ranges::any_of(types, [&](const std::string& declared) {
                return g_content_type_is_a(type.c_str(), declared.c_str()) != FALSE;
            }))
            result.push_back({entry.path, entry.name, false});
    }
    return result;
}

std::expected<std::optional<Pid>, std::string>
GioDesktopApplications::launch(const DesktopApplication& application,
                               const std::vector<std::filesystem::path>& files) {
    std::vector<std::string> uris;
    for (const auto& file : files) {
        if (char* uri = g_filename_to_uri(std::filesystem::absolute(file).c_str(), nullptr, nullptr)) {
            uris.emplace_back(uri);
            g_free(uri);
        }
    }
    return launchUris(application, uris);
}

std::expected<std::optional<Pid>, std::string>
GioDesktopApplications::launchUris(const DesktopApplication& application,
                                   const std::vector<std::string>& list) {
    GObjectPtr<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(application.path.c_str()));
    if (!info)
        return std::unexpected("cannot read the desktop entry " + application.path.string());
    GList* uris = nullptr;
    for (const auto& uri : list)
        uris = g_list_append(uris, g_strdup(uri.c_str()));
    GObjectPtr<GAppLaunchContext> context(g_app_launch_context_new());
    if (startupNotifier_ && g_desktop_app_info_get_boolean(info.get(), "StartupNotify")) {
        if (const auto startupId = startupNotifier_(application))
            g_app_launch_context_setenv(context.get(), "DESKTOP_STARTUP_ID", startupId->c_str());
    }
    std::optional<Pid> pid;
    GError* error = nullptr;
    const gboolean launched = g_desktop_app_info_launch_uris_as_manager(
        info.get(), uris, context.get(), G_SPAWN_SEARCH_PATH, nullptr, nullptr,
        +[](GDesktopAppInfo*, GPid started, gpointer data) {
            auto* first = static_cast<std::optional<Pid>*>(data);
            if (!*first)
                *first = static_cast<Pid>(started);
        },
        &pid, &error);
    g_list_free_full(uris, g_free);
    if (!launched) {
        std::string message = error ? error->message : "the entry could not be started";
        g_clear_error(&error);
        return std::unexpected(std::move(message));
    }
    return pid;
}

std::expected<void, std::string> GioDesktopApplications::launchAction(const DesktopApplication& application,
                                                                      std::string_view action) {
    GObjectPtr<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(application.path.c_str()));
    if (!info)
        return std::unexpected("cannot read the desktop entry " + application.path.string());
    const std::string name(action);
    bool listed = false;
    for (const char* const* id = g_desktop_app_info_list_actions(info.get()); id && *id; ++id)
        listed |= name == *id;
    if (!listed)
        return std::unexpected("the desktop entry has no action " + name);
    GObjectPtr<GAppLaunchContext> context(g_app_launch_context_new());
    g_desktop_app_info_launch_action(info.get(), name.c_str(), context.get());
    return {};
}

std::expected<void, std::string> GioDesktopApplications::openLocation(const std::string& uri) {
    char* schemeText = g_uri_parse_scheme(uri.c_str());
    const std::string scheme = text(schemeText);
    g_free(schemeText);
    if (scheme.empty())
        return std::unexpected("not a location: " + uri);
    // Without a layer that knows the scheme (gvfs for "trash:"), a program handed the URI could not read it.
    bool known = scheme == "file";
    for (const char* const* each = g_vfs_get_supported_uri_schemes(g_vfs_get_default());
         each && *each && !known; ++each)
        known = scheme == *each;
    if (!known)
        return std::unexpected("this desktop cannot show " + scheme + " locations");
    GObjectPtr<GFile> location(g_file_new_for_uri(uri.c_str()));
    GError* error = nullptr;
    GObjectPtr<GFileInfo> info(g_file_query_info(location.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                                 G_FILE_QUERY_INFO_NONE, nullptr, &error));
    if (!info) {
        std::string message = error ? error->message : "it cannot be read";
        g_clear_error(&error);
        return std::unexpected(std::move(message));
    }
    const std::string type = text(g_file_info_get_content_type(info.get()));
    // A folder goes to the file manager this catalog knows (the desktop's own choice first); anything else to
    // the desktop's default application for its type.
    std::optional<DesktopApplication> handler;
    if (g_content_type_is_a(type.c_str(), std::string(kFolderType).c_str()))
        handler = fileManager();
    else if (GObjectPtr<GAppInfo> preferred{g_app_info_get_default_for_type(type.c_str(), scheme != "file")};
             preferred && G_IS_DESKTOP_APP_INFO(preferred.get())) {
        if (const char* entry = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(preferred.get()))) {
            handler = applicationAt(entry);
            if (!handler) {
                // An entry outside the catalog's directories: only its file is needed to start it.
                handler.emplace();
                handler->id = entryId(std::filesystem::path(entry).filename());
                handler->path = entry;
            }
        }
    }
    if (!handler) {
        char* described = g_content_type_get_description(type.c_str());
        std::string message = "no application opens " + text(described);
        g_free(described);
        return std::unexpected(std::move(message));
    }
    if (auto launched = launchUris(*handler, {uri}); !launched)
        return std::unexpected(launched.error());
    return {};
}

WorkspaceObservation GioDesktopApplications::observeChanges(std::function<void()> handler) {
    std::scoped_lock lock(mutex_);
    const std::uint64_t id = nextHandler_++;
    handlers_.emplace(id, std::move(handler));
    return WorkspaceObservation([this, id] {
        std::scoped_lock guard(mutex_);
        handlers_.erase(id);
    });
}

} // namespace wrenfold::platform
