#pragma once
// The web table's files as HTTP answers: the hook between the listener's
// routing and StaticFiles.
#include <boost/beast/http.hpp>

#include "server/static_files.h"

namespace velvaro::server {

void answer_web(boost::beast::http::response<boost::beast::http::string_body>& res, const StaticFiles& files,
                const boost::beast::http::request<boost::beast::http::empty_body>& req);

}  // namespace velvaro::server
