#include "form/box_fit.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "form/text_cut.h"

namespace ohm {
namespace {

// The lines of a text, without their breaks.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (true) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) {
      return lines;
    }
    text.remove_prefix(end + 1);
  }
}

}  // namespace

int BoxLineWidth(const Size& workArea) { return std::max(1, workArea.width * 5 / 8); }

FittedBox FitBox(std::string_view text, const BoxFrame& frame, const TextWidth& width,
                 const CharLength& charLength, std::string_view cutMark) {
  const int lineWidth = BoxLineWidth(frame.workArea);
  const int lineHeight = std::max(1, frame.lineHeight);
  std::string shown = WrapToWidth(text, lineWidth, width, charLength);
  std::vector<std::string_view> lines = Lines(shown);
  const auto heightOf = [&](std::size_t count) {
    return std::max(static_cast<int>(count) * lineHeight, frame.iconHeight) + frame.aroundText;
  };
  if (lines.size() > 1 && heightOf(lines.size()) > frame.workArea.height) {
    // The most lines that leave the box on the screen (at least one), the
    // last of them cut to leave room on it for the mark.
    const int room = frame.workArea.height - frame.aroundText;
    const std::size_t count = std::clamp<std::size_t>(
        static_cast<std::size_t>(std::max(room, 0) / lineHeight), 1, lines.size() - 1);
    const std::string_view last = lines[count - 1];
    const std::vector<std::size_t> starts = CharStarts(last, charLength);
    const std::size_t kept = CutLength(starts.size(), [&](std::size_t n) {
      return width(std::string(last.substr(0, starts[n])) + std::string(cutMark)) <= lineWidth;
    });
    const auto end = static_cast<std::size_t>(last.data() - shown.data()) + starts[kept];
    shown.resize(end);
    shown += cutMark;
    lines = Lines(shown);
  }
  int widest = 0;
  for (const std::string_view line : lines) {
    widest = std::max(widest, width(line));
  }
  const Size size{std::min(std::max(widest + frame.besideText, frame.buttonsWidth),
                           std::max(frame.workArea.width, frame.buttonsWidth)),
                  heightOf(lines.size())};
  return {shown, size};
}

}  // namespace ohm
