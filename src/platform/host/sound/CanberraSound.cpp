#include "platform/host/sound/CanberraSound.h"

#include "platform/SystemLog.h"

#include <canberra.h>
#include <dlfcn.h>

#include <memory>

namespace wrenfold::platform {

// The library's functions the program calls, found once it is loaded; the library then stays loaded.
struct CanberraSound::Library {
    decltype(&::ca_context_create) create = nullptr;
    decltype(&::ca_context_destroy) destroy = nullptr;
    decltype(&::ca_context_change_props) changeProps = nullptr;
    decltype(&::ca_context_play) play = nullptr;
    decltype(&::ca_strerror) strerror = nullptr;
};

namespace {
template <typename Function> bool find(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}
} // namespace

CanberraSound::CanberraSound(SystemLog& log, std::string library)
    : log_(log), libraryName_(std::move(library)) {}

CanberraSound::~CanberraSound() {
    if (context_)
        library_->destroy(context_);
}

bool CanberraSound::open() {
    void* handle = ::dlopen(libraryName_.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        const char* error = ::dlerror();
        fail("cannot load " + libraryName_, error ? error : "not found");
        return false;
    }
    auto library = std::make_unique<Library>();
    if (!find(handle, "ca_context_create", library->create) ||
        !find(handle, "ca_context_destroy", library->destroy) ||
        !find(handle, "ca_context_change_props", library->changeProps) ||
        !find(handle, "ca_context_play", library->play) || !find(handle, "ca_strerror", library->strerror)) {
        const char* error = ::dlerror();
        ::dlclose(handle);
        fail("cannot use " + libraryName_, error ? error : "a function is missing");
        return false;
    }
    library_ = std::move(library);
    if (const int created = library_->create(&context_); created != CA_SUCCESS) {
        context_ = nullptr;
        fail("cannot create a sound context", created);
        return false;
    }
    library_->changeProps(context_, CA_PROP_APPLICATION_NAME, "Wrenfold", CA_PROP_APPLICATION_ID,
                          "com.ostrel.wrenfold", nullptr);
    return true;
}

void CanberraSound::fail(const std::string& what, const std::string& why) {
    if (!failed_)
        Logger(log_, "Sound").notice("[sound] {}, sounds are off: {}", {pub(what), pub(why)});
    failed_ = true;
}

void CanberraSound::fail(const std::string& what, int code) {
    fail(what, library_->strerror(code));
}

void CanberraSound::playEvent(std::string_view eventId) {
    if (failed_ || (!context_ && !open()))
        return;
    // The context reaches the sound server with its first sound, so a session that never plays one never
    // reaches it.
    const std::string id(eventId);
    if (const int played = library_->play(context_, 0, CA_PROP_EVENT_ID, id.c_str(), nullptr);
        played != CA_SUCCESS) {
        fail("cannot play \"" + id + "\"", played);
        library_->destroy(context_);
        context_ = nullptr;
    }
}

} // namespace wrenfold::platform
