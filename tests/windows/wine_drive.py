#!/usr/bin/env python3
# wine_drive.py -- drives the game's window under Wine as a player does, waiting on what the
# window shows before each next step (every wait bounded by SECONDS; no fixed pauses).
#
# Usage: wine_drive.py EVIDENCE.png COMMAND ARGS...
#   look SCREEN SECONDS [SHOT.png]   until SCREEN shows; then saves it as SHOT
#   choose ITEM NEXT SECONDS         menu item ITEM (1 PLAY, 2 SCREEN MODE, 3 SCORES, 4 EXIT):
#                                    the pointer on it, its highlight seen, the left button
#                                    pressed and held until NEXT shows, then released
#   press X Y BUTTON NEXT SECONDS    the pointer to (X, Y), BUTTON (1 left, 3 right) held until
#                                    NEXT shows
#   key NAME...                      presses and releases keys by X keysym name (Escape, w)
#   box SECONDS [SHOT.png]           until the program shows a message box (a window with the
#                                    game's caption while the game's own is gone), drawn; then
#                                    a click on its OK button and until it has gone
# SCREEN and NEXT: menu, board (the round's 32 chips face down), name (the name box), table;
# NEXT may also be gone (the game's window has closed). Exit status 0 when the command
# succeeded; otherwise 1, with the last picture saved as EVIDENCE.png.
#
# A menu choice is a press that the menu takes by itself: it counts a press only when the
# release has not come yet, so a press and release close together on a slow Wine would be no
# choice. The points below carry the pictures' own 24-bit colours, which the game's 16-bit picture
# and Wine's widening of it to the 24-bit screen move by a few steps, so each point of a screen is
# taken within a tolerance, from places where the screens differ by far more. (The end-to-end
# robot reads the picture exactly instead: to the nearest 16-bit step.)
import ctypes
import subprocess
import sys
import time

CAPTION = '"Quorbilatrixon":'
WIDTH, HEIGHT = 640, 480
TOLERANCE = 24
POLL_SECONDS = 0.05
HOLD_SECONDS = 0.03  # between a key's press and release, as a hand makes them

GOLD_TITLE = (255, 206, 74)
COIN = (255, 190, 123)
BACK_TOP = (49, 48, 156)
BACK_SIDE = (41, 36, 123)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
TABLE_TOP = (49, 130, 181)
TABLE_FOOT = (0, 12, 0)

# (x, y, colour) that every picture of the screen has.
SCREENS = {
    'menu': [(200, 95, GOLD_TITLE), (420, 95, GOLD_TITLE), (600, 95, GOLD_TITLE),
             (320, 150, (115, 165, 205)), (150, 200, (0, 12, 32)), (300, 318, (0, 12, 32))],
    'board': [point for col in range(8) for row in range(4) for point in (
        (69 + 72 * col, 57 + 104 * row, COIN), (69 + 72 * col, 20 + 104 * row, BACK_TOP),
        (45 + 72 * col, 57 + 104 * row, BACK_SIDE))],
    'name': [(176, 221, WHITE), (320, 221, WHITE), (463, 270, WHITE), (180, 225, BLACK),
             (460, 266, BLACK)],
    'table': [(5, 5, TABLE_TOP), (630, 5, TABLE_TOP), (5, 470, TABLE_FOOT), (630, 470, TABLE_FOOT)],
}

# The menu's items: the middle of each line, and the band it is drawn in. A lit item is gold
# (red well above blue), a dim one blue-grey.
MENU_POINTS = {1: (320, 213), 2: (320, 248), 3: (320, 284), 4: (320, 318)}
MENU_BAND_X = (160, 480)
MENU_BAND_HALF_HEIGHT = 15
LIT_PIXELS = 20

# The message box: its OK button's middle above the box's foot, and the dark pixels of its text,
# icon and button, far fewer while it is still blank.
BOX_BUTTON_FROM_FOOT = 22
BOX_DARK_PIXELS = 150

x11 = ctypes.CDLL('libX11.so.6')
xtst = ctypes.CDLL('libXtst.so.6')
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
display = x11.XOpenDisplay(None)


def captioned_windows():
    """(id, width, height, x, y) of every window with the game's caption, x and y on the screen."""
    tree = subprocess.run(['xwininfo', '-root', '-tree'], capture_output=True, text=True).stdout
    found = []
    for line in tree.splitlines():
        if CAPTION not in line:
            continue
        # ... "Quorbilatrixon": ("a.exe" "a.exe")  WxH+X+Y  +ABSX+ABSY
        fields = line.split()
        w, rest = fields[-2].split('x', 1)
        h = rest.split('+')[0]
        x, y = fields[-1].lstrip('+').replace('-', '+-').split('+', 1)
        found.append((fields[0], int(w), int(h), int(x), int(y)))
    return found


def game_window():
    return next((w for w in captioned_windows() if (w[1], w[2]) == (WIDTH, HEIGHT)), None)


def grab(window, width=WIDTH, height=HEIGHT):
    """The window's pixels as bytes, RGB, row after row; None when it could not be read."""
    shot = subprocess.run(['import', '-silent', '-window', window, '-depth', '8', 'rgb:-'],
                          capture_output=True)
    if shot.returncode != 0 or len(shot.stdout) != width * height * 3:
        return None
    return shot.stdout


def save(window, file):
    subprocess.run(['import', '-silent', '-window', window, file], capture_output=True)


def shows(pixels, points):
    for x, y, colour in points:
        i = 3 * (y * WIDTH + x)
        if any(abs(pixels[i + c] - colour[c]) > TOLERANCE for c in range(3)):
            return False
    return True


def item_lit(pixels, item):
    _, y = MENU_POINTS[item]
    lit = 0
    for row in range(y - MENU_BAND_HALF_HEIGHT, y + MENU_BAND_HALF_HEIGHT):
        for x in range(*MENU_BAND_X):
            i = 3 * (row * WIDTH + x)
            r, b = pixels[i], pixels[i + 2]
            if r > 150 and r - b > 40:
                lit += 1
    return lit >= LIT_PIXELS


class Wait:
    """Polls the game's window until seen(pixels) holds; keeps the last window for evidence."""
    last = None

    @classmethod
    def until(cls, seen, seconds):
        end = time.monotonic() + seconds
        while True:
            window = game_window()
            if window:
                cls.last = window[0]
                pixels = grab(window[0])
                if pixels and seen(pixels):
                    return window
            if time.monotonic() > end:
                return None
            time.sleep(POLL_SECONDS)

    @classmethod
    def gone(cls, seconds):
        end = time.monotonic() + seconds
        while captioned_windows():
            if time.monotonic() > end:
                return False
            time.sleep(POLL_SECONDS)
        return True


def until_next(next_screen, seconds):
    if next_screen == 'gone':
        return Wait.gone(seconds)
    return Wait.until(lambda p: shows(p, SCREENS[next_screen]), seconds) is not None


def pointer_to(window, x, y):
    xtst.XTestFakeMotionEvent(display, -1, window[3] + x, window[4] + y, 0)
    x11.XFlush(display)


def button(number, down):
    xtst.XTestFakeButtonEvent(display, number, 1 if down else 0, 0)
    x11.XFlush(display)


def press_until(number, next_screen, seconds):
    button(number, True)
    try:
        return until_next(next_screen, seconds)
    finally:
        button(number, False)


def keys(names):
    for name in names:
        code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
        if not code:
            print('wine_drive.py: no key %s' % name, file=sys.stderr)
            return False
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
        x11.XFlush(display)
        time.sleep(HOLD_SECONDS)
        xtst.XTestFakeKeyEvent(display, code, 0, 0)
        x11.XFlush(display)
        time.sleep(HOLD_SECONDS)
    return True


def look(screen, seconds, shot=None):
    window = Wait.until(lambda p: shows(p, SCREENS[screen]), float(seconds))
    if window and shot:
        save(window[0], shot)
    return window is not None


def choose(item, next_screen, seconds):
    item, seconds = int(item), float(seconds)
    window = Wait.until(lambda p: shows(p, SCREENS['menu']), seconds)
    if not window:
        return False
    pointer_to(window, *MENU_POINTS[item])
    if not Wait.until(lambda p: shows(p, SCREENS['menu']) and item_lit(p, item), seconds):
        return False
    return press_until(1, next_screen, seconds)


def press(x, y, number, next_screen, seconds):
    window = game_window()
    if not window:
        return False
    pointer_to(window, int(x), int(y))
    return press_until(int(number), next_screen, float(seconds))


def box_drawn(pixels):
    """The box shows its text, icon and button: many dark pixels on its light face."""
    dark = sum(1 for i in range(0, len(pixels), 3) if pixels[i] + pixels[i + 1] + pixels[i + 2] < 300)
    return dark >= BOX_DARK_PIXELS


def box(seconds, shot=None):
    end = time.monotonic() + float(seconds)
    drawn = [None, None]  # the box's last two pictures
    while True:
        windows = captioned_windows()
        boxes = [w for w in windows if (w[1], w[2]) != (WIDTH, HEIGHT)]
        if boxes and not game_window():
            window, w, h, x, y = boxes[0]
            drawn = [drawn[1], grab(window, w, h)]
            # Drawn, and the same in two looks: the box is up and takes input.
            if drawn[1] and drawn[0] == drawn[1] and box_drawn(drawn[1]):
                break
        if time.monotonic() > end:
            print('wine_drive.py: no message box; windows: %s' % windows, file=sys.stderr)
            return False
        time.sleep(POLL_SECONDS)
    if shot:
        save(window, shot)
    # A click on OK, the one button, centred near the box's foot. The mouse rather than the
    # keyboard: a key goes to Wine's idea of the focus, which may not yet be the box, while a
    # click goes to the window under the pointer.
    pointer_to((window, w, h, x, y), w // 2, h - BOX_BUTTON_FROM_FOOT)
    button(1, True)
    time.sleep(HOLD_SECONDS)
    button(1, False)
    if Wait.gone(end - time.monotonic()):
        return True
    print('wine_drive.py: the message box stayed; windows: %s' % captioned_windows(), file=sys.stderr)
    return False


COMMANDS = {'look': look, 'choose': choose, 'press': press, 'box': box, 'key': lambda *n: keys(n)}


def main():
    evidence, command, args = sys.argv[1], sys.argv[2], sys.argv[3:]
    if not display:
        print('wine_drive.py: no X display', file=sys.stderr)
        return 1
    if COMMANDS[command](*args):
        return 0
    print('wine_drive.py: %s failed' % ' '.join(sys.argv[2:]), file=sys.stderr)
    if Wait.last:
        save(Wait.last, evidence)
    return 1


if __name__ == '__main__':
    sys.exit(main())
