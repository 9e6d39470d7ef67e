// The platform of WebAssembly programs: what the browser tells the web page,
// or what Node tells a program that it runs (the tools and tests).
#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "platform/platform.h"

namespace {

// The script bodies are JavaScript, not C++: kept as written.
// clang-format off

// The program's path as UTF-8, in memory that the caller frees: under Node
// the script it runs (".../ohmcalc-batch.js"); in a browser the page's file
// name from its address ("ohmcalc.html" when the address names none).
EM_JS(char*, OhmProgramPath, (), {
  let path = "";
  try {
    if (typeof process === "object" && process.argv && process.argv.length > 1) {
      path = process.argv[1];
    } else {
      const address = decodeURIComponent(globalThis.location ? location.pathname : "");
      path = address.substring(address.lastIndexOf("/") + 1) || "ohmcalc.html";
    }
  } catch (e) {
    path = "";
  }
  const size = lengthBytesUTF8(path) + 1;
  const memory = _malloc(size);
  stringToUTF8(path, memory, size);
  return memory;
});

// The decimal sign that the user's language writes, as UTF-8 in memory that
// the caller frees; empty when there is none. The language is the browser's
// first one; under Node, where there is no navigator, the default locale of
// Intl, which Node takes from the environment (LANG, LC_ALL).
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

std::string ProgramPath() { return Take(OhmProgramPath()); }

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
