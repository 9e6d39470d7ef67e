// The 8-bit text of the Win32 shell: the system's ANSI code page. Captions of
// the stored layout are UTF-8 and are converted once, when the window is
// built; everything the controls hold is ANSI from then on.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "form/code_page.h"
#include "form/density_scaling.h"

namespace ohm::win32 {

// UTF-8 to the ANSI code page (CP_ACP). A character the code page lacks
// becomes the code page's default character.
std::string Utf8ToAnsi(std::string_view utf8);

// The extent of one line of ANSI text drawn in `font` on `dc`, as a control
// draws it (the font selected for the while).
Size TextExtentIn(HDC dc, HFONT font, std::string_view ansi);

// A window's text, whole, as the window holds it in the ANSI code page.
std::string WindowText(HWND window);

// The mark that ends a box's text cut short: an ellipsis in the ANSI code
// page, or three full stops where the code page has no ellipsis.
std::string CutMark();

// The ANSI code page's own rules for the shared text steps: OemToCharA,
// CharLowerA, and IsDBCSLeadByte for the length of a character.
const CodePage& AnsiCodePage();

}  // namespace ohm::win32
