// TApplication of the Win32 shell: the application window, the message loop
// and the boxes of errors and clicks.
#include "shell/win32/t_application.h"

#include <array>
#include <vector>

#include "form/application_title.h"
#include "form/window_rules.h"
#include "platform/platform.h"
#include "shell/win32/ansi_text.h"
#include "shell/win32/box_keys.h"
#include "shell/win32/form_window.h"

namespace ohm::win32 {
namespace {

constexpr char kClassName[] = "TApplication";
// Posted to the application window to pass its activation on.
constexpr UINT kPassActivation = WM_APP + 1;
// WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX
constexpr DWORD kApplicationWindowStyle = 0x84CA0000;

TApplication* theApplication = nullptr;

// Shows the math library's report as a click brings it, brought to the
// foreground, and returns when it has been closed. It has no owner: when it
// closes, the system need not activate any window of the program; the window
// that was active before it (the main window, whose click led here) is made
// active again. Task-modal: the program's windows take no input while it is
// open (the Windows 95 line's system-modal box for a thread without windows
// is not a case on the systems the program declares).
void ShowMathReportBox(const std::string& text, const std::string& caption) {
  HWND active = GetActiveWindow();
  MessageBoxA(nullptr, text.c_str(), caption.c_str(),
              MB_ICONERROR | MB_SETFOREGROUND | MB_TASKMODAL);
  if (active != nullptr && IsWindow(active) != 0) {
    SetForegroundWindow(active);
    SetActiveWindow(active);
  }
}

// Shows a window the given way with the system's window animation off.
void ShowWinNoAnimate(HWND window, int showCommand) {
  ANIMATIONINFO animation{.cbSize = sizeof animation, .iMinAnimate = 0};
  const int wasAnimating =
      SystemParametersInfoA(SPI_GETANIMATION, sizeof animation, &animation, 0) != 0
          ? animation.iMinAnimate
          : 0;
  if (wasAnimating != 0) {
    animation.iMinAnimate = 0;
    SystemParametersInfoA(SPI_SETANIMATION, sizeof animation, &animation, 0);
  }
  ShowWindow(window, showCommand);
  if (wasAnimating != 0) {
    animation.iMinAnimate = wasAnimating;
    SystemParametersInfoA(SPI_SETANIMATION, sizeof animation, &animation, 0);
  }
}

}  // namespace

TApplication* Application() { return theApplication; }

TApplication::TApplication() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  icon_ = LoadIconA(instance, "MAINICON");
  if (icon_ == nullptr) {
    icon_ = LoadIconA(nullptr, IDI_APPLICATION);
  }
  // The module path as GetModuleFileNameA gives it; the title rule cuts it to
  // its first 255 characters.
  const std::string title = ApplicationTitle(platform::ProgramPath(), AnsiCodePage(), "\\");

  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = ObjectWindowProc<TApplication>;
  windowClass.hInstance = instance;
  // The task-bar button's icon, set once here: the system takes the small
  // one from the same resource.
  windowClass.hIcon = icon_;
  windowClass.lpszClassName = kClassName;
  RegisterClassExA(&windowClass);  // fails harmlessly once it is registered
  handle_ = CreateWindowExA(0, kClassName, title.c_str(), kApplicationWindowStyle,
                            GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0,
                            0, nullptr, nullptr, instance, nullptr);
  if (handle_ == nullptr) {
    throw Exception("The application window cannot be created");
  }
  taskbarCreated_ = RegisterWindowMessageA("TaskbarCreated");

  // The task-bar button's menu: Restore, Minimize and Close.
  HMENU systemMenu = GetSystemMenu(handle_, FALSE);
  DeleteMenu(systemMenu, SC_MAXIMIZE, MF_BYCOMMAND);
  DeleteMenu(systemMenu, SC_SIZE, MF_BYCOMMAND);
  DeleteMenu(systemMenu, SC_MOVE, MF_BYCOMMAND);
  // The boxes caption their errors with the title as the window holds it.
  boxes_.emplace(*this, WindowTexts{.applicationTitle = Title(),
                                    .codePage = &AnsiCodePage(),
                                    .cutMark = CutMark(),
                                    .lineBreak = "\r\n"});
  // The one application object, once nothing of its construction can fail;
  // from then on its window's messages are its own.
  theApplication = this;
  SetWindowLongPtrA(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TApplication::~TApplication() {
  mainForm_.reset();
  if (handle_ != nullptr) {
    SetWindowLongPtrA(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }
  theApplication = nullptr;
}

std::string TApplication::Title() const {
  std::array<char, 256> text{};
  const int length = GetWindowTextA(handle_, text.data(), static_cast<int>(text.size()));
  return {text.data(), static_cast<std::size_t>(length > 0 ? length : 0)};
}

void TApplication::CreateForm() {
  // Only the first form becomes the main window; this program has one.
  if (mainForm_) {
    return;
  }
  mainForm_ = std::make_unique<TForm1Window>(*this);
}

void TApplication::Run() {
  if (!mainForm_) {
    return;
  }
  const StartupWindowState state = WindowStateForShowCommand(platform::StartupShowCommand());
  if (state == StartupWindowState::kMinimized) {
    startedMinimized_ = true;
    Minimize();
  } else {
    mainForm_->Show(state == StartupWindowState::kMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  }
  while (!terminated_) {
    try {
      MSG message{};
      if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) == 0) {
        // Nothing to do: sleep until a message arrives; the loop never spins.
        WaitMessage();
        continue;
      }
      if (message.message == WM_QUIT) {
        terminated_ = true;
        continue;
      }
      const bool input = (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) ||
                         message.message == WM_LBUTTONDOWN || message.message == WM_LBUTTONUP;
      if (input && mainForm_ && mainForm_->InputNotice(message)) {
        continue;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
    } catch (...) {
      HandleError(std::current_exception());
    }
  }
}

void TApplication::Shutdown() {
  // The application window leaves the screen first: when the active main
  // window is then hidden with the owned windows, the system, and a window
  // manager that keeps its own focus order, hand the activation to the next
  // window that can take it. Still shown, the application window would be
  // that window, and it goes a moment later, leaving the activation with
  // nobody; hidden, the next program's window gets it.
  ShowWindow(handle_, SW_HIDE);
  ShowOwnedPopups(handle_, FALSE);
  mainForm_.reset();
}

void TApplication::UpdateVisible() {
  const bool show = mainForm_ && mainForm_->Visible();
  SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                   (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TApplication::Minimize() {
  if (IsIconic(handle_)) {
    return;
  }
  SetActiveWindow(handle_);
  HWND main = mainForm_ ? mainForm_->Handle() : nullptr;
  if (main != nullptr && IsWindowEnabled(main)) {
    // The minimise animation starts from the main window.
    RECT r{};
    GetWindowRect(main, &r);
    SetWindowPos(handle_, nullptr, r.left, r.top, r.right - r.left, 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    DefWindowProcA(handle_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  } else {
    ShowWinNoAnimate(handle_, SW_MINIMIZE);
  }
}

void TApplication::PassActivation() {
  // Only while the application window itself is the active one, restored,
  // and the main window can take the input: it becomes the foreground and
  // active window, and its last focused control gets the focus again.
  HWND main = mainForm_ ? mainForm_->Handle() : nullptr;
  if (main == nullptr || !mainForm_->Visible() || IsWindowEnabled(main) == 0 ||
      IsIconic(handle_) != 0 || GetActiveWindow() != handle_) {
    return;
  }
  SetForegroundWindow(main);
  SetActiveWindow(main);
}

void TApplication::Restore() {
  if (!IsIconic(handle_)) {
    return;
  }
  HWND main = mainForm_ ? mainForm_->Handle() : nullptr;
  if (main != nullptr && IsWindowEnabled(main)) {
    // The main window comes back first. Under a window manager the input
    // focus is put on it while the manager's request that the application
    // window take the input is handled, and it holds only once the manager
    // has the main window on the screen: shown first, it is there sooner.
    if (mainForm_->Visible()) {
      ShowWindow(main, SW_SHOW);
    }
    DefWindowProcA(handle_, WM_SYSCOMMAND, SC_RESTORE, 0);
  } else {
    ShowWinNoAnimate(handle_, SW_RESTORE);
  }
  SetWindowPos(handle_, nullptr, GetSystemMetrics(SM_CXSCREEN) / 2,
               GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
  if (startedMinimized_ && mainForm_) {
    startedMinimized_ = false;
    mainForm_->Show(SW_SHOWNORMAL);
  }
  // Restored and still active: the main window takes over at once. A window
  // manager's request that the application window take the input (it comes
  // right after the restore) then finds the focus in the main window and the
  // input goes there; the application window, without an area, cannot take it.
  PassActivation();
}

LRESULT TApplication::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if ((message == taskbarCreated_ || message == WM_WININICHANGE) && mainForm_) {
    mainForm_->Dispatch(MakeEvent(EventKind::SettingsChange));
  }
  switch (message) {
    case WM_CLOSE:
      if (mainForm_) {
        SendMessageA(mainForm_->Handle(), WM_CLOSE, 0, 0);
      }
      return 0;
    case WM_ENDSESSION:
      if (wParam != 0) {
        terminated_ = true;
      }
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        Minimize();
        return 0;
      }
      if ((wParam & 0xFFF0) == SC_RESTORE) {
        Restore();
        return 0;
      }
      break;
    case WM_ACTIVATE:
    case WM_SETFOCUS:
      // Activated through its task-bar button, maybe while still minimised:
      // once the activation (and a restore) is through, the main window
      // takes over.
      if (message == WM_SETFOCUS || LOWORD(wParam) != WA_INACTIVE) {
        PostMessageA(handle_, kPassActivation, 0, 0);
      }
      break;
    case kPassActivation:
      PassActivation();
      return 0;
    default:
      break;
  }
  return DefWindowProcA(handle_, message, wParam, lParam);
}

void TApplication::HandleError(const std::exception_ptr& error) {
  // Called from catch blocks inside window procedures: nothing leaves it.
  ShowBoxes([&] { return boxes_->HandleError(error); });
}

void TApplication::ShowError(const Exception& error) {
  ShowBoxes([&] { return boxes_->ShowError(error); });
}

void TApplication::ShowBoxes(const std::function<std::vector<Command>()>& decide) {
  try {
    for (const Command& command : decide()) {
      ShowBox(command);
    }
  } catch (...) {
    // The reporting has no failures of its own: the program goes on.
  }
}

void TApplication::ShowBox(const Command& show) {
  try {
    // While it is open, its keys are the heart's (Ctrl+C copies it).
    const BoxKeys keys(*boxes_, show.box);
    if (static_cast<BoxKind>(show.number) == BoxKind::ReportBox) {
      ShowMathReportBox(show.text, show.caption);
    } else {
      // The error box's first step, toolkit work: a window that has the
      // mouse capture is told to give it up.
      if (HWND captured = GetCapture()) {
        SendMessageA(captured, WM_CANCELMODE, 0, 0);
      }
      ShowMessageBox(show.text, show.caption);
    }
  } catch (...) {
    // The boxes have no failures of their own: the program goes on.
  }
  boxes_->Handle(MakeBoxEvent(EventKind::BoxClosed, show.box));
}

Size TApplication::TextExtent(Face /*face*/, std::string_view text) const {
  // Only the boxes ask here: their texts are ANSI, in the message font.
  return messageFont_.Extent(std::string(text));
}

BoxFrame TApplication::BoxFrameFor(BoxKind /*kind*/) const {
  // Both boxes have the error icon and one OK button. An error box opens on
  // the monitor of the active window (the application window that owns it
  // is moved there); the report box, which has no owner, on that of the
  // window that was active when it came.
  Size workArea;
  HWND active = GetActiveWindow();
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoA(
          MonitorFromWindow(active != nullptr ? active : handle_, MONITOR_DEFAULTTOPRIMARY),
          &monitor) != 0) {
    const RECT& work = monitor.rcWork;
    workArea = {static_cast<int>(work.right - work.left), static_cast<int>(work.bottom - work.top)};
  }
  const int lineWidth = BoxLineWidth(workArea);
  if (!boxMetrics_ || boxMetricsWidth_ != lineWidth) {
    boxMetrics_ = MeasureMessageBox(MB_OK | MB_ICONERROR, lineWidth, messageFont_);
    boxMetricsWidth_ = lineWidth;
  }
  BoxFrame frame = *boxMetrics_;
  frame.workArea = workArea;
  frame.iconHeight = GetSystemMetrics(SM_CYICON);
  return frame;
}

namespace {

BOOL CALLBACK DisableTopLevelWindow(HWND window, LPARAM data) noexcept {
  if (IsWindowVisible(window) && IsWindowEnabled(window)) {
    // Nothing unwinds through the system's frames. A window is noted before
    // it is disabled: one that cannot be noted (no memory) stays enabled
    // rather than disabled for good.
    try {
      reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    } catch (...) {
      return TRUE;
    }
    EnableWindow(window, FALSE);
  }
  return TRUE;
}

}  // namespace

void TApplication::ShowMessageBox(const std::string& text, const std::string& caption) {
  HWND active = GetActiveWindow();
  // A box on the monitor of the active window: the application window, which
  // owns it, moves to that monitor's centre for the while.
  bool moved = false;
  RECT applicationRect{};
  HMONITOR target =
      active != nullptr ? MonitorFromWindow(active, MONITOR_DEFAULTTONEAREST) : nullptr;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (target != nullptr && target != MonitorFromWindow(handle_, MONITOR_DEFAULTTONEAREST) &&
      GetMonitorInfoA(target, &monitor) != 0) {
    GetWindowRect(handle_, &applicationRect);
    const RECT& m = monitor.rcMonitor;
    SetWindowPos(handle_, nullptr, m.left + (m.right - m.left) / 2, m.top + (m.bottom - m.top) / 2,
                 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER);
    moved = true;
  }
  std::vector<HWND> disabled;
  EnumThreadWindows(GetCurrentThreadId(), DisableTopLevelWindow,
                    reinterpret_cast<LPARAM>(&disabled));
  MessageBoxA(handle_, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
  if (moved) {
    const RECT& r = applicationRect;
    SetWindowPos(handle_, nullptr, r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2,
                 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER);
  }
  for (HWND window : disabled) {
    if (IsWindow(window)) {
      EnableWindow(window, TRUE);
    }
  }
  SetActiveWindow(active);
}

}  // namespace ohm::win32
