#include "shell/qt/app/quit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>

#include <array>
#include <csignal>

namespace ohm::qt {
namespace {

constexpr std::array kQuitSignals = {SIGTERM, SIGHUP, SIGINT};

// The pipe is process-wide, as signal handlers are.
int pipeEnds[2] = {-1, -1};
struct sigaction previous[std::size(kQuitSignals)];

extern "C" void OnQuitSignal(int signalNumber) {
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signalNumber);
  // A full pipe already holds a wake-up; nothing more to do.
  [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
  errno = savedErrno;
}

}  // namespace

QuitSignals::QuitSignals() {
  if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
    return;  // no pipe: the signals keep their default action (ending the process)
  }
  notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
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
  if (pipeEnds[0] < 0) {
    return;
  }
  for (std::size_t i = 0; i < kQuitSignals.size(); ++i) {
    sigaction(kQuitSignals[i], &previous[i], nullptr);
  }
  notifier_.reset();
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  pipeEnds[0] = pipeEnds[1] = -1;
}

void QuitSignals::Drain() {
  std::array<unsigned char, 16> bytes{};
  while (read(pipeEnds[0], bytes.data(), bytes.size()) > 0) {
  }
  // Leaves every running event loop, a box's included; the main loop then
  // returns 0.
  QCoreApplication::exit(0);
}

}  // namespace ohm::qt
