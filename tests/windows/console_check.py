#!/usr/bin/env python3
"""Plays mzq.exe in wine's text console on a pseudo-terminal: the console
path of the Windows build (line input with ReadConsoleW, pauses on key-down
records, text through WriteConsoleW, colours as console attributes, clears,
the window's title), and how the program ends in a console window of its own
(it waits for a key after a message) and in one that a shell opened (it does
not). Wine's console writes what the program writes to the pseudo-terminal as
UTF-8, whatever the console's code page (437 here), so text that the program
wrote as bytes of another encoding shows garbled. Key polls (GetAsyncKeyState)
need a real keyboard and are not checked here. The colours of a console whose
background is not black are read from the screen that the terminal shows,
through pyte (Debian's python3-pyte), a terminal emulator in Python.

usage: console_check.py WINE MZQ_EXE WORKDIR   (exit status 0 when all holds)
"""
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time

import pyte

wine, exe, workdir = sys.argv[1:4]
HOLD_PROMPT = "按任意键退出"


def fail(what):
    print(f"console_check: {what}", file=sys.stderr)
    sys.exit(1)


ROWS, COLS = 25, 80


class Console:
    """One run of a program in wine's console on a pseudo-terminal of
    ROWS x COLS."""

    def __init__(self, argv):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
            os.chdir(workdir)
            os.environ["WINEDEBUG"] = "-all"
            os.execv(wine, [wine] + argv)
        self.seen = b""
        self.status = None

    def read_some(self, timeout_s):
        ready, _, _ = select.select([self.fd], [], [], timeout_s)
        if ready:
            try:
                self.seen += os.read(self.fd, 65536)
            except OSError:
                return False
        return True

    def wait_for(self, text, deadline_s, after=0):
        """Reads the console until text appears past offset after; returns its end."""
        want = text.encode()
        end = time.time() + deadline_s
        while time.time() < end:
            at = self.seen.find(want, after)
            if at >= 0:
                return at + len(want)
            if not self.read_some(0.2):
                break
        fail(f"no {text!r} on the console; it showed:\n{self.tail()}")

    def tail(self):
        return self.seen.decode("utf-8", "replace")[-2000:]

    def type(self, text, deadline_s=10):
        """Types once wine's console reads the terminal raw (until then the
        terminal's own line editing would turn Enter into a line feed)."""
        end = time.time() + deadline_s
        while termios.tcgetattr(self.fd)[3] & termios.ICANON:
            if time.time() > end:
                fail("the console never took the terminal into raw mode")
            time.sleep(0.05)
        os.write(self.fd, text.encode())

    def running(self):
        if self.status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.status = os.waitstatus_to_exitcode(status)
        return self.status is None

    def wait_exit(self, deadline_s):
        """The program's exit status, once it has ended by itself."""
        end = time.time() + deadline_s
        while self.running():
            if time.time() > end:
                fail(f"the program did not end; it showed:\n{self.tail()}")
            self.read_some(0.1)
        while self.read_some(0) and select.select([self.fd], [], [], 0)[0]:
            pass
        return self.status

    def screen(self):
        """What the terminal shows now: rows of pyte cells."""
        shown = pyte.Screen(COLS, ROWS)
        pyte.ByteStream(shown).feed(self.seen)
        return shown

    def close(self):
        if self.running():
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
        os.close(self.fd)


def play_the_menu():
    """Logs in, checks the title, the menu's colours and a pause."""
    con = Console([exe, "--instant"])
    try:
        # The first start of a wine console takes a while.
        pos = con.wait_for("请输入读档码", 90)
        # The console passes the window's title on as the terminal's title.
        con.wait_for("\x1b]0;谜阵奇趣录 v0.5\x07", 10)
        con.type("Zc1n\r")
        pos = con.wait_for("\x1b[mZc1n", 10, pos)  # the console echoes the line in white
        pos = con.wait_for("是否允许该程序访问您的网络?(0/1)", 10, pos)
        con.type("0\r")
        pos = con.wait_for("当前版本:v0.5", 10, pos)
        # The title's glyphs in their colours: bright yellow, dark red, dark magenta.
        for sgr, glyph in (("\x1b[93m", "新"), ("\x1b[31m", "谜"), ("\x1b[35m", "录")):
            if (sgr + glyph).encode() not in con.seen:
                fail(f"{glyph} is not drawn in colour {sgr!r}")
        # Any key ends the menu's pause; the menu is cleared and drawn again.
        con.type("x")
        con.wait_for("当前版本:v0.5", 10, pos)
    finally:
        con.close()


def run_to_end(argv, steps, status, held):
    """Runs argv, plays steps (text to wait for, then keys to type, or None),
    and checks how the program ends: with held, it shows the prompt and waits
    for a key (a console window of its own); without, it ends by itself."""
    con = Console(argv)
    try:
        pos = 0
        for want, keys in steps:
            pos = con.wait_for(want, 30, pos)
            if keys:
                con.type(keys)
        if held:
            con.wait_for(HOLD_PROMPT, 10, pos)
            if not con.running():
                fail(f"{argv}: the window closed without waiting for a key")
            con.type("x")
        got = con.wait_exit(15)
        if got != status:
            fail(f"{argv}: exit status {got}, not {status}")
        if not held and HOLD_PROMPT.encode() in con.seen:
            fail(f"{argv}: waited for a key in a shell's window")
    finally:
        con.close()


def row_of(screen, text):
    for y in range(ROWS):
        if text in "".join(cell.data for cell in screen.buffer[y].values()):
            return y
    fail(f"no row shows {text!r}:\n" + "\n".join(screen.display))


def backgrounds(screen, y):
    return {screen.buffer[y][x].bg for x in range(COLS)}


def colours_on_a_blue_console(windows_exe):
    """cmd after `color 1e` (bright yellow on blue): the login and its error
    lines stand on black from the first line on, whole rows of it (wine's
    console sends white on black as the terminal's default colours), with
    no blue around the text; after the game, the rows below it are the
    console's blue again."""
    con = Console(["cmd", "/c", "color 1e & " + windows_exe + " --instant"])
    try:
        pos = con.wait_for("请输入读档码", 90)
        con.type("hello\r")
        con.wait_for("读入存档码错误,代码:0x01", 10, pos)
        got = con.wait_exit(15)
        if got != 1:
            fail(f"on a blue console: exit status {got}, not 1")
        screen = con.screen()
        first, last = row_of(screen, "离线登录"), row_of(screen, "读入存档码错误,代码:0x01")
        for y in range(first, last + 1):
            if backgrounds(screen, y) != {"default"}:
                fail(f"row {y} of the game is not all on black: {sorted(backgrounds(screen, y))}\n"
                     + screen.display[y])
        for y in range(last + 1, ROWS):
            if backgrounds(screen, y) != {"blue"}:
                fail(f"row {y} below the game did not get the console's blue back")
    finally:
        con.close()


play_the_menu()

login = ("请输入读档码", "hello\r")
error_01 = ("读入存档码错误,代码:0x01", None)
# The version through the console's own text call: the title shows, not mojibake.
run_to_end([exe, "-V"], [("谜阵奇趣录", None)], 0, True)
# A folder name beyond the console's code page reaches the game and its message.
run_to_end([exe, "-C", "不在这里"], [("cannot work in", None), ("不在这里", None)], 2, True)
# Errors 0x01 and 0x11 in a window of the game's own: the message stays until a key.
run_to_end([exe, "--instant"], [login, error_01], 1, True)
run_to_end([exe, "--instant"], [("请输入读档码", "K00n\r"), ("(0/1)", "2\r"),
                                 ("读入数据错误,代码:0x11", None)], 255, True)
# Started from cmd, the window is the shell's: the game ends without waiting.
windows_exe = "Z:" + os.path.abspath(exe).replace("/", "\\")
run_to_end(["cmd", "/c", windows_exe, "--instant"], [login, error_01], 1, False)
colours_on_a_blue_console(windows_exe)
print("console_check: the console path works")
