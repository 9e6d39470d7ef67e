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
// line as "REPORT <text>; ". In texts, "\t" stands for a tab and "\\" for a
// backslash, both in requests and in answers. A malformed request is
// answered "ERROR <why>" and the run goes on.
//
// Usage: ohmcalc-batch [--separator C]
// Without --separator the decimal separator comes from the user's locale.
// Exit code 0, or 1 when standard input or output fails, 2 on bad usage.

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

namespace {

using ohm::Extended;

// "\t" -> tab, "\\" -> backslash; any other backslash makes the field malformed.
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
    if (field[i] == 't') {
      text += '\t';
    } else if (field[i] == '\\') {
      text += '\\';
    } else {
      return std::nullopt;
    }
  }
  return text;
}

std::string Escape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (c == '\t') {
      escaped += "\\t";
    } else if (c == '\\') {
      escaped += "\\\\";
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

int Usage() {
  std::cerr << "usage: ohmcalc-batch [--separator C]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  ohm::ResetFloatUnit();
  if (args.empty()) {
    ohm::LoadNumberFormat();
  } else if (args.size() == 2 && args[0] == "--separator" && args[1].size() == 1) {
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
