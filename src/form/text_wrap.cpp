#include "form/text_wrap.h"

#include <algorithm>
#include <vector>

namespace ohm {

std::vector<std::size_t> CharStarts(std::string_view text, const CharLength& charLength) {
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size();
       at += std::max<std::size_t>(1, charLength(static_cast<unsigned char>(text[at])))) {
    starts.push_back(at);
  }
  starts.push_back(text.size());
  return starts;
}

namespace {

void WrapLine(std::string_view line, int maxWidth, const TextWidth& width,
              const CharLength& charLength, std::string& out) {
  const std::vector<std::size_t> starts = CharStarts(line, charLength);
  const std::size_t last = starts.size() - 1;  // the index of the end
  std::size_t first = 0;
  while (first < last) {
    const std::size_t begin = starts[first];
    // The most characters from here that fit (at least one): widths grow with
    // the text, so the search halves the range each step.
    std::size_t low = first + 1;
    std::size_t high = last;
    while (low < high) {
      const std::size_t middle = low + (high - low + 1) / 2;
      if (width(line.substr(begin, starts[middle] - begin)) <= maxWidth) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    const std::size_t fit = low;
    if (fit == last) {
      out.append(line.substr(begin));
      return;
    }
    // The last space that fits, or the one right after the part that fits.
    std::size_t space = fit;
    while (space > first && line[starts[space]] != ' ') {
      --space;
    }
    if (space > first && space + 1 == last) {
      // Only a closing space is left over: it takes no line of its own.
      out.append(line.substr(begin));
      return;
    }
    if (space > first) {
      out.append(line.substr(begin, starts[space] - begin));
      out.push_back('\n');
      first = space + 1;
    } else {
      out.append(line.substr(begin, starts[fit] - begin));
      out.push_back('\n');
      first = fit;
    }
  }
}

}  // namespace

std::string WrapToWidth(std::string_view text, int maxWidth, const TextWidth& width,
                        const CharLength& charLength) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  while (true) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A "\r\n" break stays whole; the carriage return is not measured.
    const bool carriageReturn = !line.empty() && line.back() == '\r';
    if (carriageReturn) {
      line.remove_suffix(1);
    }
    WrapLine(line, maxWidth, width, charLength, out);
    if (carriageReturn) {
      out.push_back('\r');
    }
    if (end == std::string_view::npos) {
      return out;
    }
    out.push_back('\n');
    text.remove_prefix(end + 1);
  }
}

}  // namespace ohm
