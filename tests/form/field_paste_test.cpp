#include "form/field_paste.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ohm {
namespace {

TEST(PastedFieldText, KeepsTheTextBeforeTheFirstLineEnd) {
  struct Case {
    std::string_view pasted;
    std::string_view kept;
  };
  for (const Case& c : {
           Case{"12", "12"}, Case{"12\n", "12"}, Case{"12\r\n", "12"}, Case{"x\r\ny", "x"},
           Case{"1e3\n7", "1e3"}, Case{"\n12", ""}, Case{"\r\n12", ""}, Case{"", ""},
           Case{"12\r34", "12\r34"},          // a lone CR is no line end
           Case{"1\t2\n", "1\t2"},            // a tab stays
           Case{"1\r\r\n2", "1\r"},           // only the CR at the line end goes
           Case{"Мощность\n40", "Мощность"},  // UTF-8 is cut at the LF byte
       }) {
    EXPECT_EQ(PastedFieldText(c.pasted), c.kept) << c.pasted;
  }
}

TEST(PastedFieldText, ATextWithoutALineEndIsKeptWithoutAReadOutsideIt) {
  // Without a line feed nothing before the text may be read (where a CR
  // before the line feed is looked for): the build's checked string views
  // stop such a read, and AddressSanitizer sees it on a text of its own on
  // the heap, too long for the short-string buffer, with nothing before it.
  const std::string heap(40, '7');
  EXPECT_EQ(PastedFieldText(heap), heap);
}

}  // namespace
}  // namespace ohm
