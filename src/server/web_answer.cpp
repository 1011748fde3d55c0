/*
 * Turns the StaticAnswer for a request into a Beast response: status, caching and security
 * headers, then the body. The caller sets the HTTP version and, unless a HEAD answer already has
 * its length, the payload's size.
 */
#include "server/web_answer.h"

#include <string>

namespace velvaro::server {

namespace http = boost::beast::http;

void answer_web(http::response<http::string_body>& res, const StaticFiles& files,
                const http::request<http::empty_body>& req) {
    // A missing Accept-Encoding reads as an empty string, which accepts_gzip() takes as no.
    StaticAnswer a = files.answer(std::string_view(req.method_string().data(), req.method_string().size()),
                                  std::string_view(req.target().data(), req.target().size()),
                                  std::string_view(req[http::field::accept_encoding].data(),
                                                   req[http::field::accept_encoding].size()));
    res.result(static_cast<http::status>(a.status));
    res.set(http::field::content_type, a.content_type);
    res.set(http::field::cache_control, a.cache_control);
    res.set("X-Content-Type-Options", "nosniff");
    // Two answers of one path differ by the request's Accept-Encoding.
    res.set(http::field::vary, "Accept-Encoding");
    if (a.status == 405) res.set(http::field::allow, "GET, HEAD");
    if (a.gzip) res.set(http::field::content_encoding, "gzip");
    if (a.page) {
        // The page runs its own script and style alone, and talks only to this server.
        res.set("Content-Security-Policy",
                "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
                "base-uri 'none'; form-action 'self'; frame-ancestors 'none'");
        res.set("Referrer-Policy", "no-referrer");
    }
    if (a.head_only) {
        // The length must be taken before the body is dropped. The caller sees an empty body with
        // a length already set and skips prepare_payload(), which would overwrite the length with
        // 0.
        res.content_length(a.body.size());
        res.body().clear();
    } else {
        res.body() = std::move(a.body);
    }
}

}  // namespace velvaro::server
