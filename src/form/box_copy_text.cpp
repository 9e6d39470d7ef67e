#include "form/box_copy_text.h"

namespace ohm {

std::string BoxCopyText(std::string_view caption, std::string_view message,
                        const std::vector<std::string>& buttons, std::string_view lineBreak) {
  const std::string rule = std::string(27, '-') + std::string(lineBreak);
  std::string copy = rule;
  copy.append(caption).append(lineBreak).append(rule);
  copy.append(message).append(lineBreak).append(rule);
  for (const std::string& button : buttons) {
    copy.append(button).append("   ");
  }
  copy.append(lineBreak).append(rule);
  return copy;
}

}  // namespace ohm
