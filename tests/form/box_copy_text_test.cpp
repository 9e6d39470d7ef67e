#include "form/box_copy_text.h"

#include <gtest/gtest.h>

namespace ohm {
namespace {

TEST(BoxCopyText, CaptionMessageAndButtonsBetweenRules) {
  const std::string rule = "---------------------------";
  EXPECT_EQ(BoxCopyText("ohmcalc", "'abc' is not a valid floating point value.", {"OK"}, "\r\n"),
            rule + "\r\nohmcalc\r\n" + rule + "\r\n'abc' is not a valid floating point value.\r\n" +
                rule + "\r\nOK   \r\n" + rule + "\r\n");
  EXPECT_EQ(BoxCopyText("", "two\nlines", {"Yes", "No"}, "\n"),
            rule + "\n\n" + rule + "\ntwo\nlines\n" + rule + "\nYes   No   \n" + rule + "\n");
}

}  // namespace
}  // namespace ohm
