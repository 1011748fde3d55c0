#pragma once
// Boost.Asio and Beast as the server includes them. Boost 1.74's
// awaitable.hpp uses std::exchange without including <utility>, which
// GCC 12's headers no longer bring in by chance.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
