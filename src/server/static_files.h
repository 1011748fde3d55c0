#pragma once
// The web table's files, served at / by the same listener as /ws. They are
// read into memory once at start-up, from one folder: a request can only
// ever get one of the files found there, whatever its target says, and the
// target is checked besides (no "..", no encoded characters, no back
// slashes). Names with a content hash are kept by browsers for a year;
// index.html is asked for again each time. A file's gzipped twin, made at
// build time (NAME.gz), is sent instead when the browser takes gzip.
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velvaro::server {

struct StaticAnswer {
    int status = 404;
    std::string content_type = "text/plain; charset=utf-8";
    std::string cache_control = "no-cache";
    std::string body;
    bool gzip = false;       // the body is the gzipped twin: Content-Encoding: gzip
    bool head_only = false;  // HEAD: send the headers (and the body's length) alone
    bool page = false;       // the HTML page: it gets the Content-Security-Policy
};

// The file a request target names, as a path relative to the web root
// ("index.html", "assets/main-X.js"), or nothing for a target that is not a
// plain path of safe characters. The query and fragment are dropped.
std::optional<std::string> web_path(std::string_view target);

// Whether an Accept-Encoding header takes gzip (and does not refuse it with q=0).
bool accepts_gzip(std::string_view accept_encoding);

// The content hash esbuild and the build put in a name ("main-4KQ2ZB7A.js").
bool hashed_name(std::string_view path);

class StaticFiles {
public:
    // Reads every regular file under root; links are skipped, so nothing
    // outside the folder is ever read. Empty when root is not a folder.
    static StaticFiles load(const std::filesystem::path& root);

    bool empty() const { return files_.empty(); }
    std::size_t size() const { return files_.size(); }
    StaticAnswer answer(std::string_view method, std::string_view target, std::string_view accept_encoding) const;

private:
    struct File {
        std::string body;
        std::optional<std::string> gzip;
    };
    std::map<std::string, File, std::less<>> files_;
};

// Where the web table is: web/ beside the program in the build tree, or
// share/velvaro/web in an installed prefix. Empty when neither holds an
// index.html.
std::filesystem::path find_web_root(const std::filesystem::path& program_dir);

}  // namespace velvaro::server
