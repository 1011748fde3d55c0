#include "files/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace velvaro {
namespace {

std::string reason(int error) { return std::strerror(error); }

// A name beside the file that no other save of this process or another is
// using at the same moment: the file's own name, the process and a count.
// The file is created with the mode asked for (0666, as std::ofstream
// would), less the umask.
int create_temporary(const std::filesystem::path& path, std::filesystem::path& temporary, unsigned mode) {
    static std::atomic<unsigned> count{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path;
        temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(count++);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::optional<std::string> write_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                                                 unsigned mode) {
    std::filesystem::path temporary;
    const int fd = create_temporary(path, temporary, mode);
    if (fd < 0) return reason(errno);
    // The bytes reach the disk before the rename, so that a crash just after
    // it cannot leave an empty file under the old name.
    bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    std::error_code renamed;
    if (ok) std::filesystem::rename(temporary, path, renamed);
    if (ok && !renamed) return std::nullopt;
    ::unlink(temporary.c_str());
    return ok ? renamed.message() : reason(error);
}

}  // namespace velvaro
