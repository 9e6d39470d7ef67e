#include "form/Unit1.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/errors.h"

namespace ohm {
namespace {

using enum ControlId;

// Fields as plain strings, with a record of every write.
class FakeFields : public FormFields {
 public:
  FakeFields(std::string e1, std::string e2, std::string e3)
      : texts_{{Edit1, std::move(e1)}, {Edit2, std::move(e2)}, {Edit3, std::move(e3)}} {}
  [[nodiscard]] std::string Text(ControlId field) const override { return texts_.at(field); }
  void SetText(ControlId field, const std::string& text) override {
    // Logged even when the text is unchanged, so a needless write shows up. A control that is not
    // one of the three fields makes at() throw instead of gaining an entry.
    writes.push_back(field);
    texts_.at(field) = text;
  }
  std::vector<ControlId> writes;

 private:
  std::map<ControlId, std::string> texts_;
};

// Calculations that record their arguments and answer with a tag, so a test
// sees which texts went where without any arithmetic.
struct Recorder {
  std::vector<std::string> calls;
  // The returned functions keep a pointer to this recorder, so it must stay in place while a form
  // uses them. Called with "r" and "p", the first logs "V(r,p)" and returns "V=r|p".
  Calculations Make() {
    auto record = [this](const char* name) {
      return [this, name](std::string_view a, std::string_view b) {
        calls.push_back(std::string(name) + "(" + std::string(a) + "," + std::string(b) + ")");
        return std::string(name) + "=" + std::string(a) + "|" + std::string(b);
      };
    };
    return {record("V"), record("P"), record("R")};
  }
};

TEST(TForm1, EachButtonReadsItsTwoFieldsAndWritesTheThird) {
  struct Case {
    ClickHandler handler;
    const char* call;
    ControlId target;
    const char* result;
  };
  for (const Case& c : {
           Case{ClickHandler::Button1Click, "V(r,p)", Edit2, "V=r|p"},
           Case{ClickHandler::Button2Click, "P(u,r)", Edit3, "P=u|r"},
           Case{ClickHandler::Button3Click, "R(u,p)", Edit1, "R=u|p"},
       }) {
    // Each field holds its own letter, so the tag shows both the source fields and their order:
    // "V(r,p)" means Edit1 first, then Edit3.
    FakeFields fields("r", "u", "p");
    Recorder calc;
    TForm1 form(fields, calc.Make());
    form.Click(c.handler);
    EXPECT_EQ(calc.calls, std::vector<std::string>{c.call});
    EXPECT_EQ(fields.writes, std::vector<ControlId>{c.target});
    EXPECT_EQ(fields.Text(c.target), c.result);
  }
}

TEST(TForm1, HandlersAreTheOnesTheLayoutBinds) {
  FakeFields fields("r", "u", "p");
  Recorder calc;
  TForm1 form(fields, calc.Make());
  form.Click(kStoredLayout.Control(Button2).onClick);
  form.Click(kStoredLayout.Control(Edit1).onClick);  // binds nothing
  EXPECT_EQ(calc.calls, std::vector<std::string>{"P(u,r)"});
}

TEST(TForm1, ReadsTextsUntrimmed) {
  FakeFields fields(" 10 ", "u", "\t40");
  Recorder calc;
  TForm1 form(fields, calc.Make());
  form.Button1Click();
  EXPECT_EQ(calc.calls, std::vector<std::string>{"V( 10 ,\t40)"});
}

TEST(TForm1, FailingCalculationWritesNothingAndTheErrorLeavesTheHandler) {
  FakeFields fields("abc", "1", "2");
  Calculations failing{
      [](std::string_view, std::string_view) -> std::string { throw EConvertError("bad"); },
      [](std::string_view, std::string_view) -> std::string { throw EZeroDivide(0); },
      [](std::string_view, std::string_view) -> std::string { throw EOverflow(0); },
  };
  TForm1 form(fields, failing);
  EXPECT_THROW(form.Button1Click(), EConvertError);
  EXPECT_THROW(form.Button2Click(), EZeroDivide);
  EXPECT_THROW(form.Button3Click(), EOverflow);
  // The texts alone could not tell a skipped write from one that put the old text back; the empty
  // log can.
  EXPECT_TRUE(fields.writes.empty());
  EXPECT_EQ(fields.Text(Edit1), "abc");
  EXPECT_EQ(fields.Text(Edit2), "1");
  EXPECT_EQ(fields.Text(Edit3), "2");
}

TEST(TForm1, AResultEqualToTheTargetsTextIsNotSetAgain) {
  FakeFields fields("10", "20", "40");
  Calculations same{
      [](std::string_view, std::string_view) { return std::string("20"); },
      [](std::string_view, std::string_view) { return std::string("41"); },
      [](std::string_view, std::string_view) { return std::string("10"); },
  };
  TForm1 form(fields, same);
  // Button1 yields "20" for Edit2 and Button3 "10" for Edit1, which those fields already hold.
  // Button2 comes last because its "41" differs from Edit3's "40" and must add the one write.
  form.Button1Click();
  form.Button3Click();
  EXPECT_TRUE(fields.writes.empty());
  form.Button2Click();
  EXPECT_EQ(fields.writes, std::vector<ControlId>{Edit3});
  EXPECT_EQ(fields.Text(Edit3), "41");
}

}  // namespace
}  // namespace ohm
