/* A remote control for weston 10, loaded as a module of the compositor
 * (weston --modules=/path/weston_remote_wayland.so) by the Wayland end-to-end
 * tests, which otherwise have no way to give a client input or to ask it to
 * close: weston has no virtual-keyboard protocol, and none of its shells sends
 * xdg_toplevel.close.
 *
 * The module adds a seat "remote" with a keyboard. Weston's desktop shell
 * activates each newly mapped window on every seat, so the window that opens
 * gets this keyboard's focus, as it would a real one's. Commands arrive one
 * per line on the FIFO named by the environment variable
 * OHM_WESTON_REMOTE_FIFO:
 *
 *   key CODE     press and release the key with that evdev code
 *   down CODE    press it (a modifier held for the following keys)
 *   up CODE      release it
 *   close        send xdg_toplevel.close to the window with the keyboard focus
 *   pointer      give the seat a pointer too (not at start, so that no cursor
 *                shows in screenshots before; clients bind it a moment later)
 *   move X Y     move the pointer to X, Y (global logical coordinates)
 *   click X Y    move the pointer to X, Y and click the left button there
 *
 * Keys pass through the compositor's own input path (notify_key), so the
 * client sees wl_keyboard key and modifiers events as from a keyboard; close
 * is the same request that a shell sends from its close button or menu.
 * Every command is logged to weston's log ("remote: ..."), so that a test can
 * tell when it was carried out. */
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>
#include <libweston/zalloc.h>
#include <wayland-server-core.h>
#include <weston/weston.h>

/* The input entry points that backends use: exported by libweston 10, but
 * declared only in its internal backend header. */
struct xkb_keymap;
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* ec,
                      const char* seat_name);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
void weston_seat_release(struct weston_seat* seat);
void notify_key(struct weston_seat* seat, const struct timespec* time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);
int weston_seat_init_pointer(struct weston_seat* seat);
void notify_motion_absolute(struct weston_seat* seat, const struct timespec* time, double x,
                            double y);
void notify_button(struct weston_seat* seat, const struct timespec* time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat* seat);

enum { kButtonLeft = 0x110 }; /* BTN_LEFT */

struct remote {
  struct weston_compositor* compositor;
  struct weston_seat seat;
  struct wl_event_source* source;
  struct wl_listener destroy_listener;
  int read_fd;
  int keep_fd; /* a writer of our own, so that the FIFO never reports EOF */
  char line[256];
  size_t used;
};

static void send_key(struct remote* remote, uint32_t code, enum wl_keyboard_key_state state) {
  struct timespec now;
  weston_compositor_get_time(&now);
  notify_key(&remote->seat, &now, code, state, STATE_UPDATE_AUTOMATIC);
}

static void move(struct remote* remote, double x, double y) {
  struct timespec now;
  weston_compositor_get_time(&now);
  notify_motion_absolute(&remote->seat, &now, x, y);
  notify_pointer_frame(&remote->seat);
}

static void click(struct remote* remote, double x, double y) {
  struct timespec now;
  move(remote, x, y);
  weston_compositor_get_time(&now);
  notify_button(&remote->seat, &now, kButtonLeft, WL_POINTER_BUTTON_STATE_PRESSED);
  notify_pointer_frame(&remote->seat);
  weston_compositor_get_time(&now);
  notify_button(&remote->seat, &now, kButtonLeft, WL_POINTER_BUTTON_STATE_RELEASED);
  notify_pointer_frame(&remote->seat);
}

static void close_focused(struct remote* remote) {
  struct weston_keyboard* keyboard = weston_seat_get_keyboard(&remote->seat);
  struct weston_surface* surface = keyboard != NULL ? keyboard->focus : NULL;
  if (surface != NULL) {
    surface = weston_surface_get_main_surface(surface);
  }
  if (surface == NULL || !weston_surface_is_desktop_surface(surface)) {
    weston_log("remote: close: no window has the focus\n");
    return;
  }
  weston_desktop_surface_close(weston_surface_get_desktop_surface(surface));
  weston_log("remote: close sent\n");
}

static void run_command(struct remote* remote, const char* line) {
  char verb[16];
  unsigned code = 0;
  int x = 0;
  int y = 0;
  if (strcmp(line, "pointer") == 0) {
    if (weston_seat_get_pointer(&remote->seat) == NULL) {
      weston_seat_init_pointer(&remote->seat);
    }
    weston_log("remote: pointer done\n");
    return;
  }
  if (sscanf(line, "move %d %d", &x, &y) == 2 || sscanf(line, "click %d %d", &x, &y) == 2) {
    const int clicks = line[0] == 'c';
    if (weston_seat_get_pointer(&remote->seat) == NULL) {
      weston_log("remote: %s without a pointer\n", clicks ? "click" : "move");
      return;
    }
    if (clicks) {
      click(remote, x, y);
    } else {
      move(remote, x, y);
    }
    weston_log("remote: %s %d %d done\n", clicks ? "click" : "move", x, y);
    return;
  }
  int fields = sscanf(line, "%15s %u", verb, &code);
  if (fields == 1 && strcmp(verb, "close") == 0) {
    close_focused(remote);
    return;
  }
  if (fields == 2 && strcmp(verb, "key") == 0) {
    send_key(remote, code, WL_KEYBOARD_KEY_STATE_PRESSED);
    send_key(remote, code, WL_KEYBOARD_KEY_STATE_RELEASED);
  } else if (fields == 2 && strcmp(verb, "down") == 0) {
    send_key(remote, code, WL_KEYBOARD_KEY_STATE_PRESSED);
  } else if (fields == 2 && strcmp(verb, "up") == 0) {
    send_key(remote, code, WL_KEYBOARD_KEY_STATE_RELEASED);
  } else {
    weston_log("remote: unknown command '%s'\n", line);
    return;
  }
  weston_log("remote: %s %u done\n", verb, code);
}

static int on_readable(int fd, uint32_t mask, void* data) {
  struct remote* remote = data;
  (void)mask;
  for (;;) {
    ssize_t got = read(fd, remote->line + remote->used, sizeof remote->line - 1 - remote->used);
    if (got <= 0) {
      break;
    }
    remote->used += (size_t)got;
    char* newline;
    while ((newline = memchr(remote->line, '\n', remote->used)) != NULL) {
      *newline = '\0';
      run_command(remote, remote->line);
      size_t rest = remote->used - (size_t)(newline + 1 - remote->line);
      memmove(remote->line, newline + 1, rest);
      remote->used = rest;
    }
    if (remote->used == sizeof remote->line - 1) {
      remote->used = 0; /* an overlong line: dropped */
    }
  }
  return 0;
}

static void on_compositor_destroy(struct wl_listener* listener, void* data) {
  struct remote* remote = wl_container_of(listener, remote, destroy_listener);
  (void)data;
  wl_event_source_remove(remote->source);
  close(remote->read_fd);
  close(remote->keep_fd);
  weston_seat_release(&remote->seat);
  free(remote);
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
  (void)argc;
  (void)argv;
  const char* path = getenv("OHM_WESTON_REMOTE_FIFO");
  if (path == NULL) {
    weston_log("remote: OHM_WESTON_REMOTE_FIFO is not set\n");
    return -1;
  }
  struct remote* remote = zalloc(sizeof *remote);
  if (remote == NULL) {
    return -1;
  }
  remote->compositor = compositor;
  remote->read_fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  remote->keep_fd = remote->read_fd < 0 ? -1 : open(path, O_WRONLY | O_CLOEXEC);
  if (remote->keep_fd < 0) {
    weston_log("remote: cannot open %s: %s\n", path, strerror(errno));
    if (remote->read_fd >= 0) {
      close(remote->read_fd);
    }
    free(remote);
    return -1;
  }
  weston_seat_init(&remote->seat, compositor, "remote");
  if (weston_seat_init_keyboard(&remote->seat, NULL) < 0) {
    weston_log("remote: no keyboard\n");
  }
  remote->source = wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display),
                                        remote->read_fd, WL_EVENT_READABLE, on_readable, remote);
  remote->destroy_listener.notify = on_compositor_destroy;
  wl_signal_add(&compositor->destroy_signal, &remote->destroy_listener);
  weston_log("remote: listening on %s\n", path);
  return 0;
}
