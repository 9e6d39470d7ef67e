// What a single-line field keeps of a pasted or dropped text: the rule the
// Windows edit control keeps itself, which the Qt shell and the web page
// apply to a paste or a drop into a field.
#pragma once

#include <string_view>

namespace ohm {

// The text before the first line feed, a carriage return just before it
// dropped too, so that a line copied with its line end (LF or CR LF) pastes
// as the line alone, as the Windows edit control pastes. A lone CR is no line
// end and stays. Works on UTF-8 and on 8-bit code-page text alike.
std::string_view PastedFieldText(std::string_view pasted);

}  // namespace ohm
