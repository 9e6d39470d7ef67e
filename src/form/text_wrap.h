// Line breaking for the message boxes: a message wider than its box may be is
// broken into lines, as the box's own word wrap would, and an unbroken run
// (a long number, a pasted text without spaces) is cut between characters.
// No window is needed: the caller measures the text.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ohm {

// The width in pixels of a piece of one line of text, as the box draws it.
using TextWidth = std::function<int(std::string_view)>;
// The number of bytes of the character that starts with this byte.
using CharLength = std::function<std::size_t(unsigned char leadByte)>;

// The offsets at which the characters of a text start, followed by its end
// (text.size()); a character cut off by the end counts as one.
std::vector<std::size_t> CharStarts(std::string_view text, const CharLength& charLength);

// The text with line breaks ("\n") put in so that no line is wider than
// maxWidth. A line breaks at its last space that fits (the space becomes the
// break); a line without one is cut after its last character that fits, and
// holds at least one character. Breaks already in the text stay, and every
// other byte is kept as it is.
std::string WrapToWidth(std::string_view text, int maxWidth, const TextWidth& width,
                        const CharLength& charLength);

}  // namespace ohm
