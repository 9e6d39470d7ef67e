#include "shell/qt/app/quit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

namespace ohm::qt {
namespace {

constexpr std::array kQuitSignals = {SIGTERM, SIGHUP, SIGINT};

// The pipe is process-wide, as signal handlers are. The handler reads the
// write end while the destructor may be closing it: a lock-free atomic is
// what a signal handler may touch (a plain int may be read torn or stale).
std::atomic<int> writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free);
int readEnd = -1;  // the GUI thread's alone
struct sigaction previous[std::size(kQuitSignals)];

extern "C" void OnQuitSignal(int signalNumber) {
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signalNumber);
  // A full pipe already holds a wake-up; nothing more to do. No pipe (it is
  // being closed): the loop is ending anyway.
  if (const int end = writeEnd.load(); end >= 0) {
    [[maybe_unused]] const ssize_t written = write(end, &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

QuitSignals::QuitSignals() {
  int ends[2] = {-1, -1};
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    return;  // no pipe: the signals keep their default action (ending the process)
  }
  readEnd = ends[0];
  writeEnd.store(ends[1]);
  notifier_ = std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &QuitSignals::Drain);

  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kQuitSignals.size(); ++i) {
    sigaction(kQuitSignals[i], &action, &previous[i]);
  }
}

QuitSignals::~QuitSignals() {
  if (readEnd < 0) {
    return;
  }
  for (std::size_t i = 0; i < kQuitSignals.size(); ++i) {
    sigaction(kQuitSignals[i], &previous[i], nullptr);
  }
  notifier_.reset();
  // The handler sees no write end before it is closed.
  close(writeEnd.exchange(-1));
  close(readEnd);
  readEnd = -1;
}

void QuitSignals::Drain() {
  std::array<unsigned char, 16> bytes{};
  while (read(readEnd, bytes.data(), bytes.size()) > 0) {
  }
  // Leaves every running event loop, a box's included; the main loop then
  // returns 0.
  QCoreApplication::exit(0);
}

}  // namespace ohm::qt
