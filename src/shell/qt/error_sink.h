// Where a window passes the errors that leave its handlers: the error and the
// window it left (the sender). Exceptions never unwind through Qt's frames.
#pragma once

#include <QObject>

#include <exception>
#include <functional>

namespace ohm::qt {

using ErrorSink = std::function<void(std::exception_ptr error, QObject* sender)>;

}  // namespace ohm::qt
