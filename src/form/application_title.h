// The application title: the text that captions the task-bar entry and every
// error box, formed once at start from the path of the running program.
#pragma once

#include <string>
#include <string_view>

#include "form/code_page.h"

namespace ohm {

// Longest title path, in bytes: longer paths are cut to their first 255.
inline constexpr std::size_t kTitlePathLimit = 255;

// Characters after which the file name starts: "\" everywhere, and "/" where
// the system separates directories with it.
#ifdef _WIN32
inline constexpr std::string_view kPathSeparators = "\\";
#else
inline constexpr std::string_view kPathSeparators = "\\/";
#endif

// Step 1: the path cut to 255 bytes. Step 2: the OEM-to-ANSI conversion.
// Step 3: what follows the last separator. Step 4: the text before the first
// full stop. Step 5: lower case from the second byte on; the first character
// keeps its case. Steps 3 and 4 look at whole characters only, never at a
// trailing byte of a multi-byte one.
//   "C:\BIN\ZODOVADI.EXE" -> "Zodovadi", "Ohm.Meter.exe" -> "Ohm",
//   "/usr/bin/ohmcalc" -> "ohmcalc", ".hidden" -> "".
std::string ApplicationTitle(std::string_view programPath,
                             const CodePage& codePage = Utf8CodePage(),
                             std::string_view separators = kPathSeparators);

}  // namespace ohm
