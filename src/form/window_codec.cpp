#include "form/window_codec.h"

#include <array>

namespace ohm {
namespace {

// Reads a record's fields from its row, in the order of its field list.
class RowReader {
 public:
  RowReader(std::span<const std::int32_t> numbers, std::span<const std::string_view> texts)
      : numbers_(numbers), texts_(texts) {}
  template <typename T>
  void Number(T& field) {
    field = static_cast<T>(at_ < numbers_.size() ? numbers_[at_] : 0);
    ++at_;
  }
  void Text(std::string& field) {
    field = textAt_ < texts_.size() ? std::string(texts_[textAt_]) : std::string();
    ++textAt_;
  }

 private:
  std::span<const std::int32_t> numbers_;
  std::span<const std::string_view> texts_;
  std::size_t at_ = 0;
  std::size_t textAt_ = 0;
};

#define OHM_WRITE_NUMBER(type, name) out.numbers.push_back(static_cast<std::int32_t>(record.name));
#define OHM_WRITE_TEXT(name) out.texts.push_back(record.name);
#define OHM_READ_NUMBER(type, name) reader.Number(record.name);
#define OHM_READ_TEXT(name) reader.Text(record.name);

void Append(const Event& record, FlatRecords& out) {
  OHM_EVENT_FIELDS(OHM_WRITE_NUMBER, OHM_WRITE_TEXT)
}
void Append(const Command& record, FlatRecords& out) {
  OHM_COMMAND_FIELDS(OHM_WRITE_NUMBER, OHM_WRITE_TEXT)
}

template <typename Record>
FlatRecords EncodeAll(std::span<const Record> records) {
  FlatRecords out;
  for (const Record& record : records) {
    Append(record, out);
  }
  return out;
}

// The schema as written by the list macros: every entry of a list followed
// by a comma, the last one too. Names hold no comma or bracket, so dropping
// each comma before a closing bracket leaves JSON.
#define OHM_NAME_NUMBER(type, name) "\"" #name "\","
#define OHM_NAME_TEXT(name) "\"" #name "\","
#define OHM_NO_NAME(...)
#define OHM_NAME_VALUE(name, value) "\"" #name "\":" #value ","
constexpr std::string_view kListedSchema =
    "{\"event\":{\"numbers\":[" OHM_EVENT_FIELDS(OHM_NAME_NUMBER, OHM_NO_NAME) "],"
    "\"texts\":[" OHM_EVENT_FIELDS(OHM_NO_NAME, OHM_NAME_TEXT) "]},"
    "\"command\":{\"numbers\":[" OHM_COMMAND_FIELDS(OHM_NAME_NUMBER, OHM_NO_NAME) "],"
    "\"texts\":[" OHM_COMMAND_FIELDS(OHM_NO_NAME, OHM_NAME_TEXT) "]},"
    "\"KeyCode\":{" OHM_KEYS(OHM_NAME_VALUE) "},"
    "\"ModifierBits\":{" OHM_MODIFIER_BITS(OHM_NAME_VALUE) "},"
    "\"FocusReason\":{" OHM_FOCUS_REASONS(OHM_NAME_VALUE) "},"
    "\"ScrollStep\":{" OHM_SCROLL_STEPS(OHM_NAME_VALUE) "},"
    "\"ScrollAxis\":{" OHM_SCROLL_AXES(OHM_NAME_VALUE) "},"
    "\"EventKind\":{" OHM_EVENT_KINDS(OHM_NAME_VALUE) "},"
    "\"CommandKind\":{" OHM_COMMAND_KINDS(OHM_NAME_VALUE) "},"
    "\"BoxKind\":{" OHM_BOX_KINDS(OHM_NAME_VALUE) "}}";
#undef OHM_NAME_NUMBER
#undef OHM_NAME_TEXT
#undef OHM_NO_NAME
#undef OHM_NAME_VALUE

constexpr bool IsTrailingComma(std::size_t at) {
  return kListedSchema[at] == ',' && at + 1 < kListedSchema.size() &&
         (kListedSchema[at + 1] == '}' || kListedSchema[at + 1] == ']');
}

constexpr std::size_t SchemaLength() {
  std::size_t length = 0;
  for (std::size_t at = 0; at < kListedSchema.size(); ++at) {
    if (!IsTrailingComma(at)) {
      ++length;
    }
  }
  return length;
}

inline constexpr std::size_t kSchemaLength = SchemaLength();

constexpr std::array<char, kSchemaLength> SchemaText() {
  std::array<char, kSchemaLength> json{};
  std::size_t length = 0;
  for (std::size_t at = 0; at < kListedSchema.size(); ++at) {
    if (!IsTrailingComma(at)) {
      json[length] = kListedSchema[at];
      ++length;
    }
  }
  return json;
}

// Made when the program is built: the module holds the text, not the code
// that would write it.
constexpr std::array<char, kSchemaLength> kSchema = SchemaText();

}  // namespace

FlatRecords Encode(std::span<const Command> commands) { return EncodeAll(commands); }
FlatRecords Encode(std::span<const Event> events) { return EncodeAll(events); }

Event DecodeEvent(std::span<const std::int32_t> numbers, std::span<const std::string_view> texts) {
  Event record;
  RowReader reader(numbers, texts);
  OHM_EVENT_FIELDS(OHM_READ_NUMBER, OHM_READ_TEXT)
  return record;
}

Command DecodeCommand(std::span<const std::int32_t> numbers,
                      std::span<const std::string_view> texts) {
  Command record;
  RowReader reader(numbers, texts);
  OHM_COMMAND_FIELDS(OHM_READ_NUMBER, OHM_READ_TEXT)
  return record;
}

std::string_view Schema() { return {kSchema.data(), kSchema.size()}; }

}  // namespace ohm
