// ohmcalc-batch: the calculator core as a line protocol, one answer line for
// each request line read from standard input.
//
//   parse<TAB>TEXT            OK <text> <SSSS:MMMMMMMMMMMMMMMM> | EConvertError <message>
//   format<TAB>SSSS:MMMM...   <text>
//   voltage<TAB>R<TAB>P       OK <text> | <ErrorClass> <message>
//   power<TAB>U<TAB>R         (the same)
//   resistance<TAB>U<TAB>P    (the same)
//
// A math-library report made during a request comes first on its answer
// line as "REPORT <text>; ". A line ends at its line feed alone; every other
// byte (a CR, a Ctrl-Z, a NUL) belongs to the request, on every platform:
// the streams are bytes, never text. In answers, a tab is written "\t", a CR
// "\r", a line feed "\n", any other control character "\xHH" and a backslash
// "\\"; requests may write their texts with the same escapes. A malformed
// request is answered "ERROR <why>" and the run goes on.
//
// Usage: ohmcalc-batch [--separator C] | --help
// Without --separator the decimal separator comes from the user's locale.
// Exit code 0, or 1 when standard input or output fails, 2 on bad usage.

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/extended.h"
#include "core/float_unit.h"
#include "core/math_report.h"
#include "core/number_text.h"
#include "core/quantity_calc.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using ohm::Extended;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// "\t", "\r", "\n", "\xHH" and "\\" -> their bytes; any other backslash makes
// the field malformed.
std::optional<std::string> Unescape(std::string_view field) {
  std::string text;
  text.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      text += field[i];
      continue;
    }
    if (i + 1 == field.size()) {
      return std::nullopt;
    }
    ++i;
    switch (field[i]) {
      case 't':
        text += '\t';
        break;
      case 'r':
        text += '\r';
        break;
      case 'n':
        text += '\n';
        break;
      case '\\':
        text += '\\';
        break;
      case 'x': {
        const int high = i + 2 < field.size() ? HexDigit(field[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(field[i + 2]) : -1;
        if (low < 0) {
          return std::nullopt;
        }
        text += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return text;
}

// The answer stays one line of printable text: the control characters of a
// text (a CR among them) are written as escapes.
std::string Escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t') {
      escaped += "\\t";
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\\') {
      escaped += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      escaped += "\\x";
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0xF];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

struct Operation {
  std::string_view name;
  std::size_t argumentCount;
};
constexpr Operation kOperations[] = {
    {"parse", 1}, {"format", 1}, {"voltage", 2}, {"power", 2}, {"resistance", 2},
};

// Answers one request; the reports made while answering come first.
class Evaluator {
 public:
  Evaluator() {
    ohm::SetMathReportPresenter([this](const std::string& text, const std::string& /*caption*/) {
      reports_ += "REPORT " + Escape(text) + "; ";
    });
  }
  ~Evaluator() { ohm::SetMathReportPresenter({}); }
  Evaluator(const Evaluator&) = delete;
  Evaluator& operator=(const Evaluator&) = delete;

  std::string Answer(std::string_view line) {
    reports_.clear();
    std::string result = Evaluate(line);
    return reports_ + result;
  }

 private:
  std::string Evaluate(std::string_view line) {
    const std::vector<std::string_view> fields = SplitTabs(line);
    const Operation* operation = nullptr;
    for (const Operation& candidate : kOperations) {
      if (candidate.name == fields[0]) {
        operation = &candidate;
      }
    }
    if (operation == nullptr) {
      return fields[0].empty() ? "ERROR empty request" : "ERROR unknown operation";
    }
    if (fields.size() != operation->argumentCount + 1) {
      return "ERROR " + std::string(operation->name) + " takes " +
             std::to_string(operation->argumentCount) + " argument(s)";
    }
    std::vector<std::string> arguments;
    for (std::size_t i = 1; i < fields.size(); ++i) {
      std::optional<std::string> argument = Unescape(fields[i]);
      if (!argument) {
        return "ERROR bad escape in argument " + std::to_string(i);
      }
      arguments.push_back(std::move(*argument));
    }

    try {
      return Run(operation->name, arguments);
    } catch (const ohm::Exception& error) {
      // As at the window's click boundary (the heart's RunClick): every
      // error is handled with the unit reset. A fault's error comes reset
      // already (the unit resets itself as it raises it), a conversion's
      // with the word its guard put back; this covers whatever else a step
      // left (sticky flags of masked steps), so that the next line starts clean.
      ohm::ResetFloatUnit();
      return std::string(error.ClassName()) + " " + Escape(error.Message());
    }
  }

  static std::string Run(std::string_view name, const std::vector<std::string>& arguments) {
    if (name == "parse") {
      const Extended value = ohm::ParseQuantity(arguments[0]);
      return "OK " + ohm::FormatQuantity(value) + " " + value.ToHex();
    }
    if (name == "format") {
      const std::optional<Extended> value = Extended::FromHex(arguments[0]);
      if (!value) {
        return "ERROR format takes SSSS:MMMMMMMMMMMMMMMM";
      }
      return ohm::FormatQuantity(*value);
    }
    if (name == "voltage") {
      return "OK " + ohm::CalcVoltage(arguments[0], arguments[1]);
    }
    if (name == "power") {
      return "OK " + ohm::CalcPower(arguments[0], arguments[1]);
    }
    return "OK " + ohm::CalcResistance(arguments[0], arguments[1]);
  }

  std::string reports_;
};

constexpr const char* kUsage = "usage: ohmcalc-batch [--separator C] | --help\n";

constexpr const char* kHelp =
    "Reads requests from standard input, one a line, and writes one answer line\n"
    "for each. The fields of a request are separated by tabs:\n"
    "\n"
    "  parse<TAB>TEXT           OK <text> <SSSS:MMMMMMMMMMMMMMMM> | EConvertError <message>\n"
    "  format<TAB>SSSS:MMMM...  <text>          (an 80-bit value: sign and exponent, significand)\n"
    "  voltage<TAB>R<TAB>P      OK <text> | <ErrorClass> <message>   (U = sqrt(R * P))\n"
    "  power<TAB>U<TAB>R        (the same)                           (P = U * U / R)\n"
    "  resistance<TAB>U<TAB>P   (the same)                           (R = U * U / P)\n"
    "\n"
    "The texts are read and written as the calculator's window does, with its\n"
    "decimal separator. A report of the math library comes first on its answer as\n"
    "\"REPORT <text>; \". A malformed request is answered \"ERROR <why>\"; the run goes on.\n"
    "A line ends at its line feed; any other byte (CR, Ctrl-Z, NUL) is part of it.\n"
    "In answers a tab is written \\t, a CR \\r, a line feed \\n, another control\n"
    "character \\xHH and a backslash \\\\; requests may use the same escapes.\n"
    "\n"
    "  --separator C  the decimal separator (one character: not a digit, sign,\n"
    "                 exponent letter, space, backslash or control character);\n"
    "                 without it, the one of the user's locale\n"
    "  --help         this text\n"
    "\n"
    "Exit code: 0; 1 when standard input or output fails; 2 on bad usage.\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

// Why a character cannot be the decimal separator, or nothing when it can:
// it must not be read as a part of a number, nor be lost in the protocol.
std::optional<std::string_view> SeparatorRefusal(std::string_view separator) {
  if (separator.size() != 1) {
    return "takes one character of one byte";
  }
  const char c = separator[0];
  const auto byte = static_cast<unsigned char>(c);
  if (c >= '0' && c <= '9') {
    return "cannot be a digit";
  }
  if (c == '+' || c == '-') {
    return "cannot be a sign";
  }
  if (c == 'e' || c == 'E') {
    return "cannot be the exponent's letter";
  }
  if (c == ' ') {
    return "cannot be a space";
  }
  if (c == '\\') {
    return "cannot be the requests' escape character";
  }
  if (byte < 0x20 || byte == 0x7F) {
    return "cannot be a control character";
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
#ifdef _WIN32
  // Bytes in, bytes out: in text mode a Ctrl-Z would end the input, a CR
  // before the line feed would vanish and every answer would end in CR LF.
  if (_setmode(_fileno(stdin), _O_BINARY) == -1 || _setmode(_fileno(stdout), _O_BINARY) == -1) {
    std::cerr << "ohmcalc-batch: cannot read and write the standard streams as bytes\n";
    return 1;
  }
#endif
  ohm::ResetFloatUnit();
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage << "\n" << kHelp;
    std::cout.flush();
    return std::cout ? 0 : 1;
  }
  if (args.empty()) {
    ohm::LoadNumberFormat();
  } else if (args.size() == 2 && args[0] == "--separator") {
    if (const auto refusal = SeparatorRefusal(args[1])) {
      std::cerr << "ohmcalc-batch: --separator " << *refusal << ": '" << Escape(args[1]) << "'\n";
      return 2;
    }
    ohm::SetDecimalChar(args[1][0]);
  } else {
    return Usage();
  }

  std::ios::sync_with_stdio(false);
  Evaluator evaluator;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::cout << evaluator.Answer(line) << '\n';
    if (!std::cout) {
      return 1;
    }
  }
  std::cout.flush();
  return (std::cin.bad() || !std::cout) ? 1 : 0;
}
