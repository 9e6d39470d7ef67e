// Ends the event loop cleanly on SIGTERM, SIGHUP and SIGINT. The handler
// only writes the signal's number into a pipe; a QSocketNotifier on the
// pipe's other end wakes the loop, which then quits with code 0. The loop
// itself never polls.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace ohm::qt {

class QuitSignals : public QObject {
 public:
  // Installs the handlers; the previous ones come back with the destructor.
  QuitSignals();
  ~QuitSignals() override;
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

 private:
  void Drain();
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace ohm::qt
