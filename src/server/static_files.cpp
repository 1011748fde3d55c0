/*
 * Serves a web folder from memory. load() walks the folder, keeps a file only if web_path()
 * accepts its name, and ties each .gz twin to its original. answer() puts a request's target
 * through the same web_path() and looks the result up, so stored names and requests obey one set
 * of rules. Answering never touches the disk: a file changed after load() is not seen until the
 * folder is loaded again.
 */
#include "server/static_files.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

namespace velvaro::server {

namespace fs = std::filesystem;

namespace {

// The slash passes because web_path() tests a whole path at once. The cast is needed: isalnum() on
// a negative char is undefined.
bool safe_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == '/';
}

// Only a dot after the last slash counts: "v1.2/readme" has no extension, "assets/main.js" has
// "js".
std::string_view extension(std::string_view path) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return path.substr(dot + 1);
}

// Extensions are compared as written, so "PNG" in capitals gets the last, generic type.
std::string content_type(std::string_view path) {
    const std::string_view ext = extension(path);
    if (ext == "html") return "text/html; charset=utf-8";
    if (ext == "js") return "text/javascript; charset=utf-8";
    if (ext == "css") return "text/css; charset=utf-8";
    if (ext == "svg") return "image/svg+xml";
    if (ext == "png") return "image/png";
    if (ext == "json") return "application/json";
    if (ext == "txt") return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

std::optional<std::string> read_whole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::optional<std::string> web_path(std::string_view target) {
    const auto end = target.find_first_of("?#");
    std::string_view path = target.substr(0, end);
    if (path.empty() || path.front() != '/') return std::nullopt;                // absolute-form and authority-form too
    if (!std::all_of(path.begin(), path.end(), safe_char)) return std::nullopt;  // %, \, NUL, spaces...
    path.remove_prefix(1);
    if (path.empty()) return std::string("index.html");
    // Each segment a plain name: no empty ones ("//"), none that starts with
    // a dot ("..", ".", hidden files), no trailing slash.
    std::size_t start = 0;
    // The test is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
    // the path's size, and finds an empty segment. With < the loop would end first and accept it.
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const std::string_view segment = path.substr(start,
                                                     slash == std::string_view::npos ? path.npos : slash - start);
        if (segment.empty() || segment.front() == '.') return std::nullopt;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return std::string(path);
}

// The first item naming gzip, x-gzip or * settles the answer. In "br, gzip;q=0.5" br is skipped,
// then the 5 in "q=0.5" is neither 0 nor a dot, so gzip is taken. An empty header gives false.
bool accepts_gzip(std::string_view accept_encoding) {
    std::string_view rest = accept_encoding;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string item = lower(trim(rest.substr(0, comma)));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const auto semi = item.find(';');
        const std::string coding = trim(std::string_view(item).substr(0, semi));
        if (coding != "gzip" && coding != "x-gzip" && coding != "*") continue;
        if (semi == std::string::npos) return true;
        std::string params = item.substr(semi + 1);
        params.erase(std::remove(params.begin(), params.end(), ' '), params.end());
        // q=0, q=0.0, q=0.00... refuses it.
        if (params.rfind("q=0", 0) == 0 && params.find_first_not_of("0.", 2) == std::string::npos) return false;
        return true;
    }
    return false;
}

// In "assets/main-4KQ2ZB7A.js" the name's first dot is at 13 and the last dash before it at 4,
// leaving 13 - 4 - 1 = 8 characters, just enough; "my-page.html" leaves 4 and fails. Seeking the
// dash only before the dot keeps the subtraction from wrapping.
bool hashed_name(std::string_view path) {
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.find('.');
    const auto dash = name.substr(0, dot).rfind('-');
    if (dot == std::string_view::npos || dash == std::string_view::npos) return false;
    const std::string_view hash = name.substr(dash + 1, dot - dash - 1);
    return hash.size() >= 8 &&
           std::all_of(hash.begin(), hash.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

StaticFiles StaticFiles::load(const fs::path& root) {
    StaticFiles out;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return out;
    // Twins wait here until the walk ends: a folder is listed in no set order, so NAME.gz may come
    // before NAME.
    std::map<std::string, std::string, std::less<>> twins;
    // An error on one entry only skips it, as the increment sets ec afresh. An error of the
    // increment itself ends the walk, keeping what was read so far.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // A link is never followed, to a file or to a folder.
        if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
        const std::string rel = fs::relative(it->path(), root, ec).generic_string();
        if (ec || !web_path("/" + rel)) continue;  // a name the router would never ask for
        auto body = read_whole(it->path());
        if (!body) continue;
        if (rel.size() > 3 && rel.ends_with(".gz")) twins.emplace(rel.substr(0, rel.size() - 3), std::move(*body));
        else out.files_.emplace(rel, File{std::move(*body), std::nullopt});
    }
    // A twin without its original is dropped, and no .gz has a key of its own: asked for by name,
    // it is a 404.
    for (auto& [name, gz] : twins)
        if (auto f = out.files_.find(name); f != out.files_.end()) f->second.gzip = std::move(gz);
    return out;
}

StaticAnswer StaticFiles::answer(std::string_view method, std::string_view target,
                                 std::string_view accept_encoding) const {
    StaticAnswer a;
    if (method != "GET" && method != "HEAD") {
        a.status = 405;
        a.body = "Only GET and HEAD here.\n";
        return a;
    }
    const auto path = web_path(target);
    if (!path) {
        a.status = 400;
        a.body = "Not a path of this server.\n";
        return a;
    }
    const auto f = files_.find(*path);
    if (f == files_.end()) {
        a.status = 404;
        a.body = "No such file here. The seats connect at /ws.\n";
        return a;
    }
    a.status = 200;
    a.content_type = content_type(*path);
    a.cache_control = hashed_name(*path) ? "public, max-age=31536000, immutable" : "no-cache";
    a.page = extension(*path) == "html";
    a.gzip = f->second.gzip && accepts_gzip(accept_encoding);
    // Copied, not moved: the stored file must serve later requests too.
    a.body = a.gzip ? *f->second.gzip : f->second.body;
    a.head_only = method == "HEAD";
    return a;
}

fs::path find_web_root(const fs::path& program_dir) {
    // The first folder holding an index.html wins. If weakly_canonical() fails, the result is an
    // empty path, the same as when neither folder fits.
    for (const fs::path& p : {program_dir / "web", program_dir / ".." / "share" / "velvaro" / "web"}) {
        std::error_code ec;
        if (fs::is_regular_file(p / "index.html", ec)) return fs::weakly_canonical(p, ec);
    }
    return {};
}

}  // namespace velvaro::server
