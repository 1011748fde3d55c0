#pragma once
// The one place where the seat protocol's messages become JSON text and JSON
// text becomes messages. Both directions are here, so that a referee, a seat
// written in C++ and the tests all read and write the same bytes. Decoding
// never throws: text that is not a message comes back as the protocol's
// error, with a sentence that says what is wrong.
#include <optional>
#include <string>
#include <string_view>

#include "play/messages.h"

namespace velvaro {

template <class Message>
struct Decoded {
    std::optional<Message> message;
    ProtocolError error;  // meaningful only when there is no message

    explicit operator bool() const { return message.has_value(); }
};

// One JSON object, "type" first, with no line break in it (a pipe carries one
// message a line).
std::string encode(const ToSeat& message);
std::string encode(const FromSeat& message);

// Text longer than kMaxMessageBytes is too_long; text that is not one JSON
// object, or whose fields are missing or of the wrong kind, is bad_json; a
// "type" that is missing or not known is unknown_type; a played card that
// is not 1..40 is illegal_card. Fields not known are ignored.
Decoded<FromSeat> decode_from_seat(std::string_view text);
Decoded<ToSeat> decode_to_seat(std::string_view text);

// The message's "type" on the wire: "deal", "play"...
const char* type_name(const ToSeat& message);
const char* type_name(const FromSeat& message);

}  // namespace velvaro
