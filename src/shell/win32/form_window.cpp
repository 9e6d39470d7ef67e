#include "shell/win32/form_window.h"

#include <algorithm>

#include "core/number_text.h"
#include "shell/win32/ansi_text.h"
#include "shell/win32/condensed_font.h"
#include "shell/win32/t_application.h"
#include "shell/win32/win_keys.h"

namespace ohm::win32 {
namespace {

constexpr char kClassName[] = "TForm1";
constexpr int kFirstControlId = 100;

}  // namespace

TForm1Window::TForm1Window(TApplication& application)
    : application_(application), controller_(*this, application.Boxes()) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = ObjectWindowProc<TForm1Window>;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  // No icon of its own: the caption shows the application's picture, set
  // once with the class, as the large and as the small icon.
  windowClass.hIcon = application_.Icon();
  windowClass.hIconSm = application_.Icon();
  windowClass.lpszClassName = kClassName;
  // Registered by the first window the process makes.
  if (RegisterClassExA(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw Exception("The window class of the main window cannot be registered");
  }

  // The stored font, made larger at densities where the 8-point font is not
  // 11 pixels high (the screen's vertical logical density).
  HDC screen = GetDC(nullptr);
  const int fontHeight = FontHeightForDensity(kStoredLayout, GetDeviceCaps(screen, LOGPIXELSY));
  ReleaseDC(nullptr, screen);
  const std::string fontName(kStoredLayout.fontName);
  font_.reset(CreateFontA(fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, fontName.c_str()));
  for (std::size_t i = 0; i < kControlCount; ++i) {
    ansiCaptions_[i] = Utf8ToAnsi(kStoredLayout.controls[i].text);
  }

  const std::string caption = Utf8ToAnsi(kStoredLayout.caption);
  // Window settings: sizeable frame, system menu, minimise and maximise box;
  // at its stored place and outer size; owned by the application window, so
  // that it has no task-bar button of its own.
  handle_ =
      CreateWindowExA(0, kClassName, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                      kStoredLayout.left, kStoredLayout.top, kStoredLayout.width,
                      kStoredLayout.height, application_.Handle(), nullptr, instance, nullptr);
  if (handle_ == nullptr) {
    throw Exception("The main window cannot be created");
  }
  window_.reset(handle_);
  SetWindowLongPtrA(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  CreateControls();
  // The controls exist: the heart places them for the window's font.
  Dispatch(MakeEvent(EventKind::Start));
}

void TForm1Window::WindowDeleter::operator()(HWND window) const {
  // No message of the destruction reaches the object any more.
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
}

void TForm1Window::CreateControls() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  for (std::size_t i = 0; i < kControlCount; ++i) {
    const ControlLayout& control = kStoredLayout.controls[i];
    if (control.controlClass == ControlClass::TLabel) {
      continue;  // drawn by the window itself
    }
    const bool edit = control.controlClass == ControlClass::TEdit;
    const auto menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + i));
    const DWORD style = WS_CHILD | WS_VISIBLE | (IsTabStop(control.id) ? WS_TABSTOP : 0) |
                        (edit ? ES_AUTOHSCROLL : BS_PUSHBUTTON | BS_NOTIFY);
    // Made without a size or font: the heart's Start places them.
    HWND child = CreateWindowExA(edit ? WS_EX_CLIENTEDGE : 0, edit ? "EDIT" : "BUTTON",
                                 ansiCaptions_[i].c_str(), style, 0, 0, 0, 0, handle_, menu,
                                 instance, nullptr);
    if (child == nullptr) {
      throw Exception("A control of the main window cannot be created");
    }
    controls_[i] = child;
  }
}

void TForm1Window::Show(int showCommand) {
  visible_ = true;
  ShowWindow(handle_, showCommand);
  application_.UpdateVisible();
}

std::string TForm1Window::FieldText(ControlId field) const {
  return WindowText(controls_[IndexOf(field)]);
}

Size TForm1Window::TextExtent(Face face, std::string_view text) const {
  if (face == Face::Box) {
    return application_.TextExtent(face, text);
  }
  // The window's texts are the layout's captions: drawn in ANSI.
  HDC dc = GetDC(nullptr);
  const Size extent = TextExtentIn(dc, font_.get(), Utf8ToAnsi(text));
  ReleaseDC(nullptr, dc);
  return extent;
}

BoxFrame TForm1Window::BoxFrameFor(BoxKind kind) const { return application_.BoxFrameFor(kind); }

int TForm1Window::ButtonFrame() const {
  // What a push button draws inside its rectangle on each side, around its
  // caption: its raised edge, and the one more border it gets as the default
  // button (which every button becomes when it has the focus).
  return GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXBORDER);
}

std::int32_t TForm1Window::ControlOf(HWND window) const {
  // The control that owns the window: the window itself or one of its parents.
  for (HWND w = window; w != nullptr && w != handle_; w = GetParent(w)) {
    if (const auto* found = std::ranges::find(controls_, w); found != controls_.end()) {
      return static_cast<std::int32_t>(found - controls_.begin());
    }
  }
  return kNoControl;
}

bool TForm1Window::Dispatch(const Event& event) {
  // A command may bring events of its own (a focus moved), handed over as
  // they come, before the next command of this answer.
  return CarryOut(controller_.Handle(event), [this](const Command& command) { Apply(command); });
}

bool TForm1Window::InputNotice(const MSG& message) {
  const std::int32_t target = ControlOf(message.hwnd);
  if (target == kNoControl) {
    return false;
  }
  switch (message.message) {
    case WM_LBUTTONDOWN:
      // The press gives the control the focus while it is dispatched.
      Dispatch(MakeEvent(EventKind::MousePress, target));
      return false;
    case WM_LBUTTONUP:
      Dispatch(MakeEvent(EventKind::MouseRelease, target));
      return false;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
      // Bit 30: the key was down before, a repeat of a key held.
      Event key = MakeEvent(down ? EventKind::KeyPress : EventKind::KeyRelease, target,
                            down && (message.lParam & (1 << 30)) != 0 ? 1 : 0);
      key.key = KeyCodeOf(message.wParam);
      key.modifiers = HeldModifiers();
      return !Dispatch(key);
    }
    default:
      return false;
  }
}

void TForm1Window::Apply(const Command& command) {
  const std::size_t index = static_cast<std::size_t>(std::max(command.control, 0));
  HWND control = command.control >= 0 && index < kControlCount ? controls_[index] : nullptr;
  switch (command.kind) {
    case CommandKind::PlaceControl:
      Place(command);
      break;
    case CommandKind::SetScrollRange:
      scrollRange_ = {command.width, command.height};
      UpdateScrollBars();
      break;
    case CommandKind::SetFocus:
      SetFocus(control);
      break;
    case CommandKind::SelectAll:
      SendMessageA(control, EM_SETSEL, 0, -1);
      break;
    case CommandKind::SetDefaultButton:
      for (std::size_t i = 0; i < kControlCount; ++i) {
        if (IsButton(static_cast<ControlId>(i))) {
          const LONG_PTR style =
              (static_cast<std::int32_t>(i) == command.control ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
              BS_NOTIFY;
          SendMessageA(controls_[i], BM_SETSTYLE, static_cast<WPARAM>(style), TRUE);
        }
      }
      break;
    case CommandKind::ScrollTo:
      ScrollContentTo(command.x, command.y);
      break;
    case CommandKind::MoveCaret:
      // The field's own Right or Left: it reads the modifiers held itself,
      // so Shift extends the selection and Ctrl moves by words.
      SendMessageA(control, WM_KEYDOWN, command.number > 0 ? VK_RIGHT : VK_LEFT, 0);
      break;
    case CommandKind::PressButton:
    case CommandKind::ReleaseButton:
      SendMessageA(control, BM_SETSTATE, command.kind == CommandKind::PressButton, 0);
      break;
    case CommandKind::WriteField:
      SetWindowTextA(control, command.text.c_str());
      break;
    case CommandKind::ShowBox:
      // Modal: the next command (the field's NAN after the report) waits.
      application_.ShowBox(command);
      break;
    case CommandKind::ReloadSeparator:
      // From the user's settings as they are now, not the thread's as the
      // program started.
      SetThreadLocale(LOCALE_USER_DEFAULT);
      LoadNumberFormat();
      break;
    case CommandKind::Announce:
      // Nothing to do: this window has no live region of its own; a screen
      // reader follows the field's text as the edit control reports it.
    case CommandKind::CopyBox:  // a box's key: the box's own hook copies
    case CommandKind::PassKey:  // Dispatch's answer
      break;
  }
}

void TForm1Window::Place(const Command& place) {
  const std::size_t index = static_cast<std::size_t>(place.control);
  captionFonts_[index].reset(
      CondensedFont(font_.get(), ansiCaptions_[index], place.number / 1000.0));
  if (HWND control = controls_[index]) {
    SetWindowPos(control, nullptr, place.x - scrollX_, place.y - scrollY_, place.width,
                 place.height, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(CaptionFont(index)), TRUE);
  } else {
    InvalidateRect(handle_, nullptr, TRUE);  // a label, drawn by the window
  }
}

HFONT TForm1Window::CaptionFont(std::size_t index) const {
  return captionFonts_[index] ? captionFonts_[index].get() : font_.get();
}

void TForm1Window::Paint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(handle_, &paint);
  const HGDIOBJ oldFont = SelectObject(dc, font_.get());
  // Labels: opaque, on the window colour, at their place in the scrolled area.
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  for (std::size_t i = 0; i < kControlCount; ++i) {
    if (kStoredLayout.controls[i].controlClass != ControlClass::TLabel) {
      continue;
    }
    const Rect& r = controller_.Placed()[i].rect;
    RECT box{r.left - scrollX_, r.top - scrollY_, r.Right() - scrollX_, r.Bottom() - scrollY_};
    SelectObject(dc, CaptionFont(i));
    ExtTextOutA(dc, box.left, box.top, ETO_OPAQUE | ETO_CLIPPED, &box, ansiCaptions_[i].c_str(),
                static_cast<UINT>(ansiCaptions_[i].size()), nullptr);
  }
  SelectObject(dc, oldFont);
  EndPaint(handle_, &paint);
}

void TForm1Window::UpdateScrollBars() {
  if (updatingScrollBars_) {
    return;
  }
  updatingScrollBars_ = true;
  // Showing one bar narrows the client area for the other: settle in turns.
  RECT client{};
  for (int pass = 0; pass < 3; ++pass) {
    GetClientRect(handle_, &client);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;  // from 0
    info.nMax = scrollRange_.width - 1;
    info.nPage = static_cast<UINT>(client.right);
    SetScrollInfo(handle_, SB_HORZ, &info, TRUE);
    info.nMax = scrollRange_.height - 1;
    info.nPage = static_cast<UINT>(client.bottom);
    SetScrollInfo(handle_, SB_VERT, &info, TRUE);
  }
  GetClientRect(handle_, &client);
  updatingScrollBars_ = false;
  Dispatch(MakeEventAt(EventKind::Resize, static_cast<int>(client.right),
                       static_cast<int>(client.bottom)));
  // The bars may have moved with their range: they show where the content is.
  SetScrollPos(handle_, SB_HORZ, scrollX_, TRUE);
  SetScrollPos(handle_, SB_VERT, scrollY_, TRUE);
}

void TForm1Window::Scroll(int bar, WPARAM request) {
  const std::optional<ScrollStep> step = ScrollStepOf(LOWORD(request));
  if (!step) {
    return;
  }
  Event scroll = MakeEvent(EventKind::ScrollBar, kNoControl, static_cast<std::int32_t>(*step));
  scroll.x =
      static_cast<std::int32_t>(bar == SB_HORZ ? ScrollAxis::Horizontal : ScrollAxis::Vertical);
  if (*step == ScrollStep::Thumb) {
    // Where the thumb is dragged to, in full (the message has 16 bits of it).
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    GetScrollInfo(handle_, bar, &info);
    scroll.y = info.nTrackPos;
  }
  // The heart's ScrollTo moves the content.
  Dispatch(scroll);
}

void TForm1Window::ScrollContentTo(int x, int y) {
  const int dx = scrollX_ - x;
  const int dy = scrollY_ - y;
  scrollX_ = x;
  scrollY_ = y;
  SetScrollPos(handle_, SB_HORZ, x, TRUE);
  SetScrollPos(handle_, SB_VERT, y, TRUE);
  if (dx != 0 || dy != 0) {
    ScrollWindowEx(handle_, dx, dy, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  }
}

LRESULT TForm1Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const std::int32_t control = ControlOf(reinterpret_cast<HWND>(lParam));
      const UINT code = HIWORD(wParam);
      if (control != kNoControl && (code == EN_SETFOCUS || code == BN_SETFOCUS)) {
        // Why it came is the heart's to know: it saw the key, press or
        // activation that brought it.
        Dispatch(MakeEvent(EventKind::FocusIn, control,
                           static_cast<std::int32_t>(FocusReason::Unknown)));
      } else if (control != kNoControl && code == BN_CLICKED) {
        // A mouse click on the button (the keys' clicks are the heart's own).
        Dispatch(MakeEvent(EventKind::Click, control));
      }
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        Dispatch(MakeEvent(EventKind::Deactivate));
        break;
      }
      // The focus goes to a control of the window, not to the window itself.
      if (HIWORD(wParam) == 0) {
        Dispatch(MakeEvent(EventKind::Activate));
        return 0;
      }
      break;
    case WM_SETFOCUS:
      // The window itself was given the focus (a box closed, the system
      // activated it): it goes on to its control, as on an activation.
      Dispatch(MakeEvent(EventKind::Activate));
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_SIZE:
      UpdateScrollBars();
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, wParam);
      return 0;
    case WM_CLOSE:
      // The main window's close ends the program (the quit message ends the
      // loop); the window stays until the shutdown hides and destroys it.
      PostQuitMessage(0);
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        application_.Minimize();
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(handle_, message, wParam, lParam);
}

}  // namespace ohm::win32
