// The controller's events and commands as rows of plain numbers and texts,
// for a shell that cannot share the structs (the web page). The encoding
// follows the field lists of window_events.h, so it is defined once for
// every record: a record is its number fields in their listed order, then
// its text fields in theirs. A list of records is their rows one after the
// other.
//
// Schema() tells a reader everything it needs to decode the rows without a
// table of its own: the field names of both records in order and the name
// and value of every enumerator, as JSON (text made when the program is
// built).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "form/window_events.h"

namespace ohm {

// One more field in a count: a fragment of the sum it stands in.
#define OHM_COUNT_ONE(...) +1  // NOLINT(bugprone-macro-parentheses)
#define OHM_COUNT_NONE(...)
inline constexpr std::size_t kEventNumbers = 0 OHM_EVENT_FIELDS(OHM_COUNT_ONE, OHM_COUNT_NONE);
inline constexpr std::size_t kEventTexts = 0 OHM_EVENT_FIELDS(OHM_COUNT_NONE, OHM_COUNT_ONE);
inline constexpr std::size_t kCommandNumbers = 0 OHM_COMMAND_FIELDS(OHM_COUNT_ONE, OHM_COUNT_NONE);
inline constexpr std::size_t kCommandTexts = 0 OHM_COMMAND_FIELDS(OHM_COUNT_NONE, OHM_COUNT_ONE);
#undef OHM_COUNT_ONE
#undef OHM_COUNT_NONE

struct FlatRecords {
  std::vector<std::int32_t> numbers;
  std::vector<std::string> texts;
  friend bool operator==(const FlatRecords&, const FlatRecords&) = default;
};

FlatRecords Encode(std::span<const Command> commands);
FlatRecords Encode(std::span<const Event> events);

// One record from its row; numbers or texts missing at the end read as 0 and
// "", so a short row never reads past its end.
Event DecodeEvent(std::span<const std::int32_t> numbers, std::span<const std::string_view> texts);
Command DecodeCommand(std::span<const std::int32_t> numbers,
                      std::span<const std::string_view> texts);

// {"event":{"numbers":[...],"texts":[...]},"command":{...},
//  "KeyCode":{"Tab":0,...},"ModifierBits":{...},"FocusReason":{...},
//  "ScrollStep":{...},"ScrollAxis":{...},"EventKind":{...},
//  "CommandKind":{...},"BoxKind":{...}}
std::string_view Schema();

}  // namespace ohm
