#include "form/click_effects.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/float_unit.h"
#include "core/math_report.h"
#include "core/number_text.h"
#include "platform/platform.h"

namespace ohm {
namespace {

using Kind = ClickEffect::Kind;

// The three fields as a shell holds them; a written effect is shown by
// writing the field, as every shell does.
class Fields : public FormFields {
 public:
  Fields(std::string edit1, std::string edit2, std::string edit3)
      : texts_{std::move(edit1), std::move(edit2), std::move(edit3)} {}
  [[nodiscard]] std::string Text(ControlId field) const override { return texts_[Slot(field)]; }
  void SetText(ControlId field, const std::string& text) override { texts_[Slot(field)] = text; }

 private:
  static std::size_t Slot(ControlId field) { return IndexOf(field) - IndexOf(ControlId::Edit1); }
  std::array<std::string, 3> texts_;
};

// Runs one click and answers its effects in the order they came.
std::vector<ClickEffect> Click(ClickHandler handler, Fields& fields,
                               const Calculations& calculations = RealCalculations(),
                               const ShellTexts& shell = {"ohmcalc"}) {
  std::vector<ClickEffect> effects;
  RunClick(
      handler, fields, shell,
      [&](const ClickEffect& effect) {
        effects.push_back(effect);
        if (effect.kind == Kind::kFieldWritten) {
          fields.SetText(effect.field, effect.text);
        }
      },
      calculations);
  return effects;
}

// Calculations that all do `fn`.
Calculations AllDo(const Calculations::Calculation& fn) { return {fn, fn, fn}; }

class ClickEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDecimalChar('.');
    ResetFloatUnit();
  }
};

TEST_F(ClickEffectsTest, ResultIsTheOneFieldWritten) {
  Fields fields("10", "0", "40");
  EXPECT_EQ(Click(ClickHandler::Button1Click, fields),
            std::vector{ClickEffect::FieldWritten(ControlId::Edit2, "20")});
  EXPECT_EQ(fields.Text(ControlId::Edit2), "20");
  // The same text again is not written again.
  EXPECT_TRUE(Click(ClickHandler::Button1Click, fields).empty());
  // No handler, no effect.
  EXPECT_TRUE(Click(ClickHandler::None, fields).empty());
}

TEST_F(ClickEffectsTest, DomainReportComesBeforeTheNanIsWritten) {
  Fields fields("-10", "0", "40");
  const std::string caption = MathReportCaption(platform::ProgramPath());
  EXPECT_EQ(Click(ClickHandler::Button1Click, fields),
            (std::vector{ClickEffect::ReportBox("sqrt: DOMAIN error", caption),
                         ClickEffect::FieldWritten(ControlId::Edit2, "NAN")}));
}

TEST_F(ClickEffectsTest, ErrorsBecomeTheirBoxAndNothingIsWritten) {
  struct Case {
    const char* name;
    ClickHandler handler;
    std::array<const char*, 3> fields;
    const char* shown;
  };
  const Case cases[] = {
      {"not a number",
       ClickHandler::Button1Click,
       {"10", "7", "abc"},
       "'abc' is not a valid floating point value."},
      {"zero divide",
       ClickHandler::Button2Click,
       {"0", "5", "9"},
       "Floating point division by zero."},
      {"zero by zero",
       ClickHandler::Button3Click,
       {"3", "0", "0"},
       "Invalid floating point operation."},
      {"overflow", ClickHandler::Button1Click, {"1e200", "7", "1e200"}, "Floating point overflow."},
  };
  for (const Case& c : cases) {
    Fields fields(c.fields[0], c.fields[1], c.fields[2]);
    EXPECT_EQ(Click(c.handler, fields), std::vector{ClickEffect::ErrorBox(c.shown, "ohmcalc")})
        << c.name;
    for (const ControlId id : {ControlId::Edit1, ControlId::Edit2, ControlId::Edit3}) {
      EXPECT_EQ(fields.Text(id), c.fields[IndexOf(id) - IndexOf(ControlId::Edit1)]) << c.name;
    }
  }
}

TEST_F(ClickEffectsTest, AbortIsSilentAndOtherThrowsGetTheGenericReport) {
  Fields fields("1", "2", "3");
  EXPECT_TRUE(
      Click(ClickHandler::Button1Click, fields,
            AllDo([](std::string_view, std::string_view) -> std::string { throw EAbort(); }))
          .empty());
  // Not an Exception: its own text, no period rule, the same caption.
  EXPECT_EQ(Click(ClickHandler::Button2Click, fields,
                  AllDo([](std::string_view, std::string_view) -> std::string {
                    throw std::runtime_error("disk full");
                  })),
            std::vector{ClickEffect::ErrorBox("disk full", "ohmcalc")});
  EXPECT_EQ(Click(ClickHandler::Button3Click, fields,
                  AllDo([](std::string_view, std::string_view) -> std::string { throw 7; })),
            std::vector{ClickEffect::ErrorBox("Unknown error", "ohmcalc")});
}

TEST_F(ClickEffectsTest, CaptionIsTheTitleCutTo255AndTheTextFollowsTheShellsCodePage) {
  // A double-byte code page: 0x81 leads a two-byte character, whose lead
  // byte decides the period rule although its second byte is "-".
  CodePage doubleByte = Utf8CodePage();
  doubleByte.CharLength = [](unsigned char lead) -> std::size_t { return lead == 0x81 ? 2 : 1; };
  const std::string title(300, 'T');
  Fields fields("1", "2", "3");
  const Calculations fails =
      AllDo([](std::string_view, std::string_view) -> std::string { throw Exception("x\x81-"); });
  EXPECT_EQ(Click(ClickHandler::Button1Click, fields, fails, {title, &doubleByte}),
            std::vector{ClickEffect::ErrorBox("x\x81-.", std::string(255, 'T'))});
  EXPECT_EQ(Click(ClickHandler::Button1Click, fields, fails, {"t"}),
            std::vector{ClickEffect::ErrorBox("x\x81-", "t")});
}

TEST_F(ClickEffectsTest, ErrorIsHandledWithTheFloatUnitReset) {
  // A calculation that leaves a masked flag and a word of its own behind
  // before its error: the box and the next click find the unit clean.
  Fields fields("10", "0", "40");
  std::vector<ClickEffect> effects =
      Click(ClickHandler::Button1Click, fields,
            AllDo([](std::string_view, std::string_view) -> std::string {
              ThreadFloatUnit().Raise(kFlagPrecision);
              ThreadFloatUnit().LoadControlWord(ConversionFloatControl);
              throw EConvertError("'x' is not a valid floating point value");
            }));
  ASSERT_EQ(effects.size(), 1U);
  EXPECT_EQ(ThreadFloatUnit().ControlWord(), DefaultFloatControl);
  EXPECT_EQ(ThreadFloatUnit().Flags(), 0);
  EXPECT_EQ(Click(ClickHandler::Button1Click, fields),
            std::vector{ClickEffect::FieldWritten(ControlId::Edit2, "20")});
}

TEST_F(ClickEffectsTest, ReportsGoToTheClickOnlyWhileItRuns) {
  int outside = 0;
  const MathReportPresenter before =
      SetMathReportPresenter([&](const std::string&, const std::string&) { ++outside; });
  Fields fields("1", "2", "3");
  const auto effects = Click(ClickHandler::Button1Click, fields,
                             AllDo([](std::string_view, std::string_view) -> std::string {
                               ReportMathError("sqrt", "DOMAIN");
                               throw EZeroDivide(kStatusFloatDivideByZero);
                             }));
  ASSERT_EQ(effects.size(), 2U);
  EXPECT_EQ(effects[0].kind, Kind::kReportBox);
  EXPECT_EQ(effects[1], ClickEffect::ErrorBox("Floating point division by zero.", "ohmcalc"));
  EXPECT_EQ(outside, 0);
  // The click's error did not leave the click's presenter behind.
  ReportMathError("sqrt", "DOMAIN");
  EXPECT_EQ(outside, 1);
  SetMathReportPresenter(before);
}

TEST_F(ClickEffectsTest, AFieldWriteThatThrowsIsTheClicksError) {
  Fields fields("10", "0", "40");
  std::vector<ClickEffect> effects;
  RunClick(ClickHandler::Button1Click, fields, {"ohmcalc"}, [&](const ClickEffect& effect) {
    effects.push_back(effect);
    if (effect.kind == Kind::kFieldWritten) {
      throw std::runtime_error("no room");
    }
  });
  EXPECT_EQ(effects, (std::vector{ClickEffect::FieldWritten(ControlId::Edit2, "20"),
                                  ClickEffect::ErrorBox("no room", "ohmcalc")}));
  // And a sink that cannot show the box does not take the program down.
  EXPECT_NO_THROW(RunClick(ClickHandler::Button1Click, fields, {"ohmcalc"},
                           [](const ClickEffect&) { throw std::runtime_error("no box"); }));
}

}  // namespace
}  // namespace ohm
