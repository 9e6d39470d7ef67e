// Where a message box cuts a text that would make it taller than the screen:
// the same rule in every shell, whatever measures the text (a font's metrics,
// or the system's own box laid out for a trial).
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace ohm {

// The mark that ends a text that was cut: an ellipsis, in UTF-8.
inline constexpr std::string_view kCutMark = "\u2026";

// Whether the first `kept` units of a text, followed by the cut mark, fit the
// room they have. Where it holds for some number it holds for every smaller
// one.
using FitsWithCutMark = std::function<bool(std::size_t kept)>;

// The most units of a text `length` units long that, followed by the cut mark,
// fit (at most length - 1: a cut keeps less than the whole); 0 when not even
// the first unit fits with the mark. A caller asks only for a text that does
// not fit whole. The search halves the range at each step, so a long text
// costs a few dozen measurements at most.
std::size_t CutLength(std::size_t length, const FitsWithCutMark& fits);

}  // namespace ohm
