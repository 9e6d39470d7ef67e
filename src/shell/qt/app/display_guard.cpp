#include "shell/qt/app/display_guard.h"

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ohm::qt {
namespace {

struct HeldMessage {
  QtMsgType type;
  std::string category;
  std::string file;
  std::string function;
  int line;
  QString text;
};

// The guard's state: one guard at a time, around one constructor call.
QtMessageHandler previousHandler = nullptr;
std::string programName;
std::vector<HeldMessage> heldMessages;

std::string Describe(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || *value == '\0') {
    return std::string(variable) + " not set";
  }
  return std::string(variable) + "=\"" + value + '"';
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // The only fatal message while QApplication is made is Qt's "no platform
  // plugin could be initialized"; its own warnings before it ("could not
  // connect to display") are dropped with it.
  if (type == QtFatalMsg) {
    const std::string line = programName + ": found no display to open its window on (" +
                             Describe("DISPLAY") + ", " + Describe("WAYLAND_DISPLAY") + ")\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(nullptr);
    std::_Exit(1);
  }
  heldMessages.push_back({type, context.category != nullptr ? context.category : "",
                          context.file != nullptr ? context.file : "",
                          context.function != nullptr ? context.function : "", context.line, text});
}

}  // namespace

DisplayGuard::DisplayGuard(const char* programPath) {
  programName = programPath != nullptr && *programPath != '\0'
                    ? std::filesystem::path(programPath).filename().string()
                    : std::string("ohmcalc");
  heldMessages.clear();
  previousHandler = qInstallMessageHandler(HoldMessage);
}

DisplayGuard::~DisplayGuard() {
  qInstallMessageHandler(previousHandler);
  std::vector<HeldMessage> messages = std::exchange(heldMessages, {});
  for (const HeldMessage& message : messages) {
    const QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                     message.category.c_str());
    qt_message_output(message.type, context, message.text);
  }
}

}  // namespace ohm::qt
