#pragma once

// The way out of a Qt program on Wayland.
//
// Qt 6.4's teardown of its Wayland connection can hang for good: its two
// reader threads are stopped one after the other. When the first is stopped
// just after the main thread prepared a read for it, before it woke, it
// leaves without taking or cancelling that read; the second, woken by data
// from the compositor, then waits in wl_display_read_events for that read
// forever, and the destructor waits for the second. The window would be
// closed and the process still there.

namespace ohm::qt {

// On the wayland platform, ends the process at once with exitCode (output
// streams flushed), without Qt's teardown of the connection; the compositor
// sees the connection close as for any client that ends. Elsewhere returns.
// Call it once everything of the program's own is destroyed.
void ExitBeforeWaylandTeardown(int exitCode);

}  // namespace ohm::qt
