#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "platform/platform.h"

namespace ohm::platform {

std::string ProgramPath() {
  std::array<char, 4096> buffer{};
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) {
    return {};
  }
  return {buffer.data(), static_cast<std::size_t>(length)};
}

std::optional<char> LocaleDecimalSeparator() {
  // A locale object of its own, built from the environment each time, so that
  // the process's global locale is neither read nor changed.
  locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) {
    return std::nullopt;
  }
  const char* radix = nl_langinfo_l(RADIXCHAR, locale);
  std::optional<char> separator;
  if (radix != nullptr && std::strlen(radix) == 1) {
    separator = radix[0];
  }
  freelocale(locale);
  return separator;
}

int StartupShowCommand() { return kShowDefault; }

}  // namespace ohm::platform
