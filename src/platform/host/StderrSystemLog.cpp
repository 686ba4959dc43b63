#include "platform/host/StderrSystemLog.h"

#include "platform/Clock.h"

#include <cerrno>
#include <unistd.h>

namespace wrenfold::platform {

void StderrSystemLog::write(const LogMessage& message) {
    std::string line = clock_.now().iso8601(true);
    line += " wrenfold[" + std::to_string(::getpid()) + "] <";
    line += logLevelName(message.level);
    line += "> [";
    line += kSubsystem;
    line += ":" + message.category + "] " + message.rendered();
    // A message must stay one line, whatever its arguments hold.
    for (char& c : line) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    line += '\n';
    std::lock_guard lock(mutex_);
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

} // namespace wrenfold::platform
