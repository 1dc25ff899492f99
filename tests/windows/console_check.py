#!/usr/bin/env python3
"""Plays mzq.exe in wine's text console on a pseudo-terminal: the console
path of the Windows build (line input with ReadConsoleW, pauses on key-down
records, text through WriteConsoleW, colours as console attributes, clears).
Key polls (GetAsyncKeyState) need a real keyboard and are not checked here.

usage: console_check.py WINE MZQ_EXE WORKDIR   (exit status 0 when all holds)
"""
import os
import pty
import select
import sys
import termios
import time

wine, exe, workdir = sys.argv[1:4]


def fail(what):
    print(f"console_check: {what}", file=sys.stderr)
    sys.exit(1)


pid, fd = pty.fork()
if pid == 0:
    os.chdir(workdir)
    os.environ["WINEDEBUG"] = "-all"
    os.execv(wine, [wine, exe, "--instant"])

seen = b""


def wait_for(text, deadline_s, after=0):
    """Reads the console until text appears past offset after; returns its end."""
    global seen
    want = text.encode()
    end = time.time() + deadline_s
    while time.time() < end:
        at = seen.find(want, after)
        if at >= 0:
            return at + len(want)
        ready, _, _ = select.select([fd], [], [], 0.2)
        if ready:
            try:
                seen += os.read(fd, 65536)
            except OSError:
                break
    fail(f"no {text!r} on the console; it showed:\n{seen.decode('utf-8', 'replace')[-2000:]}")


def type_line(text, deadline_s=10):
    """Types a line once wine's console reads the terminal raw (until then
    the terminal's own line editing would turn Enter into a line feed)."""
    end = time.time() + deadline_s
    while termios.tcgetattr(fd)[3] & termios.ICANON:
        if time.time() > end:
            fail("the console never took the terminal into raw mode")
        time.sleep(0.05)
    os.write(fd, text.encode() + b"\r")


try:
    # The first start of a wine console takes a while.
    pos = wait_for("请输入读档码", 90)
    type_line("Zc1n")
    pos = wait_for("\x1b[mZc1n", 10, pos)  # the console echoes the line in white
    pos = wait_for("是否允许该程序访问您的网络?(0/1)", 10, pos)
    type_line("0")
    pos = wait_for("当前版本:v0.5", 10, pos)
    # The title's glyphs in their colours: bright yellow, dark red, dark magenta.
    for sgr, glyph in (("\x1b[93m", "新"), ("\x1b[31m", "谜"), ("\x1b[35m", "录")):
        if (sgr + glyph).encode() not in seen:
            fail(f"{glyph} is not drawn in colour {sgr!r}")
    # Any key ends the menu's pause; the menu is cleared and drawn again.
    os.write(fd, b"x")
    wait_for("当前版本:v0.5", 10, pos)
finally:
    os.kill(pid, 9)
    os.waitpid(pid, 0)
print("console_check: the console path works")
