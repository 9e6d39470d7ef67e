#include "form/text_cut.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>

namespace ohm {
namespace {

// A room for `room` units: a kept part fits when it and the mark (one unit
// here) take no more.
TEST(CutLength, KeepsTheMostThatFitsWithTheMark) {
  struct Case {
    std::size_t length;
    std::size_t room;
    std::size_t kept;
  };
  const Case cases[] = {
      {30000, 1200, 1199},  // a long text cut to its room
      {10, 9, 8},           // one unit over: the mark takes the place of two
      {10, 10, 9},          // fits whole; asked all the same, it keeps less than the whole
      {2, 2, 1},           {1, 5, 0},  // nothing shorter than the whole is left to keep
      {10, 1, 0},                      // only the mark fits
      {10, 0, 0},                      // not even the mark fits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CutLength(c.length, [&](std::size_t kept) { return kept + 1 <= c.room; }), c.kept)
        << c.length << " units in a room of " << c.room;
  }
}

TEST(CutLength, MeasuresFewTimesAndNeverTheWholeText) {
  std::set<std::size_t> asked;
  const std::size_t kept = CutLength(32767, [&](std::size_t n) {
    asked.insert(n);
    return n <= 1000;
  });
  EXPECT_EQ(kept, 1000U);
  EXPECT_LE(asked.size(), 16U);
  EXPECT_LT(*asked.rbegin(), 32767U);
}

// Where the room is measured in lines (a box's height), the cut lands at the
// last unit that still fits the last line: lines of 10 units, 3 lines of
// room, the mark one unit wide.
TEST(CutLength, LinesOfRoom) {
  const auto lines = [](std::size_t units) { return (units + 9) / 10; };
  EXPECT_EQ(CutLength(95, [&](std::size_t kept) { return lines(kept + 1) <= 3; }), 29U);
}

}  // namespace
}  // namespace ohm
