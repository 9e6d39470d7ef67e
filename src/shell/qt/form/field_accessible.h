#pragma once

// The accessible of a text field (a QLineEdit showing its text).
//
// Qt 6.4's own reports each character's text attributes as an empty run (from
// the offset asked to the same offset). Orca 43 splits a field's text at
// those runs and speaks only the part it takes for the run at the caret: a
// focused field holding 40 is read as "4", one holding NAN as "NA". A
// calculator's number must reach the ear whole, so the fields report one
// run, with no attribute, over their whole text; everything else is what
// Qt's own accessible of a line edit reports.

#include <QAccessibleInterface>

class QLineEdit;

namespace ohm::qt {

// The field's accessible, or nullptr for a line edit that hides its text
// (a password field keeps Qt's own, which masks it).
QAccessibleInterface* MakeFieldAccessible(QLineEdit* edit);

}  // namespace ohm::qt
