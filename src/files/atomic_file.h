#pragma once
// Saving a file so that it is either the old one or the new one, never a
// mixture: the bytes go to a temporary file in the same folder, are flushed
// to the disk, and the temporary file is renamed over the old one. Plain
// C++ (and POSIX), for the deck and settings files, which build without Qt.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velvaro {

// Writes bytes to path whole. On failure (no folder, no rights, a full
// disk, a folder in the way) the file at path is as it was, no temporary
// file is left behind, and the reason is returned for a message; nothing
// is thrown. A new file gets mode less the umask: 0600 keeps a secret to
// its owner from the first byte, the temporary file's included.
std::optional<std::string> write_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                                                 unsigned mode = 0666);

}  // namespace velvaro
