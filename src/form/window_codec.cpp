#include "form/window_codec.h"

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

// JSON pieces of the schema.
#define OHM_NAME_NUMBER(type, name) \
  names.append(first ? "" : ",").append("\"" #name "\""), first = false;
#define OHM_NAME_TEXT(name) names.append(first ? "" : ",").append("\"" #name "\""), first = false;
#define OHM_COUNT_NOTHING(...)
#define OHM_NAME_VALUE(name, value) \
  names.append(first ? "" : ",").append("\"" #name "\":" + std::to_string(value)), first = false;

template <typename List>
std::string Joined(List&& list) {
  std::string names;
  bool first = true;
  list(names, first);
  return names;
}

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

std::string Schema() {
  const auto numbersOf = [](auto fields) { return Joined(fields); };
  std::string schema = "{\"event\":{\"numbers\":[";
  schema += numbersOf(
      [](std::string& names, bool& first) { OHM_EVENT_FIELDS(OHM_NAME_NUMBER, OHM_COUNT_NOTHING) });
  schema += "],\"texts\":[";
  schema += numbersOf(
      [](std::string& names, bool& first) { OHM_EVENT_FIELDS(OHM_COUNT_NOTHING, OHM_NAME_TEXT) });
  schema += "]},\"command\":{\"numbers\":[";
  schema += numbersOf([](std::string& names, bool& first) {
    OHM_COMMAND_FIELDS(OHM_NAME_NUMBER, OHM_COUNT_NOTHING)
  });
  schema += "],\"texts\":[";
  schema += numbersOf(
      [](std::string& names, bool& first) { OHM_COMMAND_FIELDS(OHM_COUNT_NOTHING, OHM_NAME_TEXT) });
  schema += "]}";
  const auto enumeration = [&schema](std::string_view name, const std::string& values) {
    schema.append(",\"").append(name).append("\":{").append(values).append("}");
  };
  enumeration("KeyCode", Joined([](std::string& names, bool& first) { OHM_KEYS(OHM_NAME_VALUE) }));
  enumeration("ModifierBits",
              Joined([](std::string& names, bool& first) { OHM_MODIFIER_BITS(OHM_NAME_VALUE) }));
  enumeration("FocusReason",
              Joined([](std::string& names, bool& first) { OHM_FOCUS_REASONS(OHM_NAME_VALUE) }));
  enumeration("EventKind",
              Joined([](std::string& names, bool& first) { OHM_EVENT_KINDS(OHM_NAME_VALUE) }));
  enumeration("CommandKind",
              Joined([](std::string& names, bool& first) { OHM_COMMAND_KINDS(OHM_NAME_VALUE) }));
  enumeration("BoxKind",
              Joined([](std::string& names, bool& first) { OHM_BOX_KINDS(OHM_NAME_VALUE) }));
  schema += "}";
  return schema;
}

}  // namespace ohm
