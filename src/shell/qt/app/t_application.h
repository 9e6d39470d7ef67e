// TApplication: the application object of the Qt shell. Holds the
// application title and icon and the program's boxes: the main window's
// boxes, every other error that leaves the handling of an event
// (HandleError) and the standard error box of the entry function (ShowError)
// are decided by the one BoxController and shown by Apply.
//
//   main() -> RunApplication -> TApplication (title, icon, boxes)
//                            -> the main window, made by a factory, whose
//                               box commands come to Apply
#pragma once

#include <QApplication>
#include <QIcon>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "form/window_controller.h"
#include "shell/qt/app/message_box.h"
#include "shell/qt/click_boxes.h"

namespace ohm::qt {

class TApplication : public QObject, private BoxShell {
 public:
  // Forms the title from the program's path and loads the icon; sets them on
  // the Qt application together with the names under which desktops find the
  // program (WM_CLASS "ohmcalc", desktop entry org.ohmcalc.ohmcalc).
  TApplication(QApplication& application, const std::string& programPath,
               MessageBoxPresenter presenter);
  ~TApplication() override;
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  [[nodiscard]] const QString& Title() const { return title_; }
  [[nodiscard]] const QIcon& Icon() const { return icon_; }

  // Takes an error that left the handling of an event: shows the box the
  // heart gives (none for an EAbort). Never throws.
  void HandleError(const std::exception_ptr& error);

  // The standard error box for one Exception (EAbort included): the message
  // with the period rule, the title as caption, the error icon, one OK
  // button. Returns when it has been closed.
  void ShowError(const Exception& error);

  // Carries out a box's command: ShowBox shows the box (an error box after
  // the mouse grab is released) and returns when it has been closed; CopyBox
  // puts the copy on the clipboard. Never throws.
  void Apply(const Command& command);

  // The program's boxes, for the main window.
  ClickBoxes Boxes();

 private:
  [[nodiscard]] Size TextExtent(Face face, std::string_view text) const override;
  [[nodiscard]] BoxFrame BoxFrameFor(BoxKind kind) const override;
  // Carries out the box commands that `decide` answers, in order. Never throws.
  void ApplyAll(const std::function<std::vector<Command>()>& decide);

  QApplication& application_;
  QString title_;
  QIcon icon_;
  MessageBoxPresenter presenter_;
  BoxController boxes_;
};

}  // namespace ohm::qt
