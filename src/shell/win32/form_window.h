// `Form1`'s Win32 window: built from the stored layout of Unit1 with standard
// EDIT and BUTTON controls (labels are drawn by the window itself, as they
// have no window of their own). The window heart's controller decides what
// the window does; this window turns the system's messages into its events
// and carries out the commands it answers with, in their order: where the
// controls go and how condensed their captions are, the focus, the selection,
// the default button, the scroll position, a click's field and boxes.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "form/window_controller.h"

namespace ohm::win32 {

class TApplication;

class TForm1Window final : public WindowShell {
 public:
  // Builds the window hidden, owned by the application window.
  explicit TForm1Window(TApplication& application);
  TForm1Window(const TForm1Window&) = delete;
  TForm1Window& operator=(const TForm1Window&) = delete;

  [[nodiscard]] HWND Handle() const { return handle_; }
  // Whether the program shows the window (the system may hide it while the
  // application is minimised; this stays true then).
  [[nodiscard]] bool Visible() const { return visible_; }
  void Show(int showCommand);

  // The input notice of the message loop: a keyboard or mouse message for
  // one of the window's controls, handed to the heart before it is
  // dispatched. True when the heart took the key, so that the loop does not
  // dispatch it.
  bool InputNotice(const MSG& message);
  // Hands one event to the heart and carries out its answer. True when the
  // answer lets a key go its usual way.
  bool Dispatch(const Event& event);

  // WindowShell: the fields' texts (ANSI, as the controls hold them), the
  // window's font and the toolkit's button frame; the boxes are the
  // application's.
  [[nodiscard]] std::string FieldText(ControlId field) const override;
  [[nodiscard]] Size TextExtent(Face face, std::string_view text) const override;
  [[nodiscard]] BoxFrame BoxFrameFor(BoxKind kind) const override;
  [[nodiscard]] int ButtonFrame() const override;

  // One message of the window (ObjectWindowProc).
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void CreateControls();
  void Apply(const Command& command);
  void Place(const Command& place);
  // The font a control's caption is drawn in.
  [[nodiscard]] HFONT CaptionFont(std::size_t index) const;
  void Paint();
  void UpdateScrollBars();
  void Scroll(int bar, WPARAM request);
  void ScrollContentTo(int x, int y);
  // The index of the control that owns `window`, or kNoControl.
  [[nodiscard]] std::int32_t ControlOf(HWND window) const;

  // Owners of the fonts and the window: a throw anywhere in the
  // construction destroys what was made so far, the window (which no longer
  // reaches this object) before the fonts that its controls use.
  struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
  };
  struct WindowDeleter {
    void operator()(HWND window) const;
  };
  using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

  TApplication& application_;
  WindowController controller_;
  HWND handle_ = nullptr;  // owned by window_
  Font font_;
  // A condensed font for each caption that is wider than its room; null for
  // those drawn in the window's font.
  std::array<Font, kControlCount> captionFonts_;
  std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter> window_;
  std::array<HWND, kControlCount> controls_{};
  std::array<std::string, kControlCount> ansiCaptions_{};
  Size scrollRange_;
  int scrollX_ = 0;
  int scrollY_ = 0;
  bool updatingScrollBars_ = false;
  bool visible_ = false;
};

}  // namespace ohm::win32
