// The platform of the web page: what the browser tells the program.
#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "platform/platform.h"

namespace {

// The script bodies are JavaScript, not C++: kept as written.
// clang-format off

// The page's file name from its address ("ohmcalc.html" when the address
// names none), as UTF-8 in memory that the caller frees.
EM_JS(char*, OhmPagePath, (), {
  let name = "";
  try {
    const path = decodeURIComponent(globalThis.location ? location.pathname : "");
    name = path.substring(path.lastIndexOf("/") + 1);
  } catch (e) {
    name = "";
  }
  const text = name === "" ? "ohmcalc.html" : name;
  const size = lengthBytesUTF8(text) + 1;
  const memory = _malloc(size);
  stringToUTF8(text, memory, size);
  return memory;
});

// The decimal sign that the browser's first language writes, as UTF-8 in
// memory that the caller frees; empty when there is none.
EM_JS(char*, OhmLanguageDecimalSign, (), {
  let sign = "";
  try {
    const language = globalThis.navigator ? navigator.language : undefined;
    const part = new Intl.NumberFormat(language).formatToParts(1.5).find(
        (p) => p.type === "decimal");
    sign = part ? part.value : "";
  } catch (e) {
    sign = "";
  }
  const size = lengthBytesUTF8(sign) + 1;
  const memory = _malloc(size);
  stringToUTF8(sign, memory, size);
  return memory;
});

// clang-format on

struct FreeDeleter {
  void operator()(char* text) const { std::free(text); }
};

std::string Take(char* text) {
  const std::unique_ptr<char, FreeDeleter> owned(text);
  return owned ? std::string(owned.get()) : std::string();
}

}  // namespace

namespace ohm::platform {

std::string ProgramPath() { return Take(OhmPagePath()); }

std::optional<char> LocaleDecimalSeparator() {
  // One byte or nothing: a sign of several characters, or one outside
  // ASCII (several bytes in UTF-8), leaves the caller's ".".
  const std::string sign = Take(OhmLanguageDecimalSign());
  if (sign.size() == 1) {
    return sign[0];
  }
  return std::nullopt;
}

int StartupShowCommand() { return kShowDefault; }

}  // namespace ohm::platform
