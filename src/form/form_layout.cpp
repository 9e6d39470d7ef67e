#include "form/form_layout.h"

namespace ohm {

namespace {

// The table's rows must sit at the index their id names.
constexpr bool RowsInIdOrder() {
  for (std::size_t i = 0; i < kControlCount; ++i) {
    if (IndexOf(kStoredLayout.controls[i].id) != i) {
      return false;
    }
  }
  return true;
}
static_assert(RowsInIdOrder());

// A label names a field; nothing else names anything.
constexpr bool LabelsNameFields() {
  for (const ControlLayout& c : kStoredLayout.controls) {
    const bool label = c.controlClass == ControlClass::TLabel;
    if (label != c.labelFor.has_value() || (label && !IsField(*c.labelFor))) {
      return false;
    }
  }
  return true;
}
static_assert(LabelsNameFields());

}  // namespace

}  // namespace ohm
