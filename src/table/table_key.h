#pragma once
// The keys of play on the table, as the window hears them and the keyboard's
// player takes them.
namespace velvaro {

enum class TableKey { enter, space, slot1, slot2, slot3, left, right, draw };

}  // namespace velvaro
