#!/usr/bin/env python3
"""Checks the Windows release: the zip's files (mzq.exe, the notice, a new
game's code where the login prompt points, the licence, and a README.txt and
CHANGELOG.txt that Notepad reads right: UTF-8 with a byte-order mark, CRLF
line ends, Chinese first), and the resources inside mzq.exe (the icon drawn
by make_icon.py in 16, 32, 48 and 256 pixels, and the version information
with its copyright line).

usage: package_check.py ZIP MAKE_ICON_PY   (exit status 0 when all holds)
"""
import os
import struct
import subprocess
import sys
import tempfile
import zipfile

zip_path, make_icon = sys.argv[1:3]
problems = []


def check(ok, what):
    if not ok:
        problems.append(what)


with zipfile.ZipFile(zip_path) as z:
    # Every file sits in one top folder, named as the zip is.
    files = {name.split("/", 1)[1]: name for name in z.namelist() if not name.endswith("/")}
    wanted = ("mzq.exe", "README.txt", "CHANGELOG.txt", "LICENSE.txt", "strings/notice1.mzq",
              "file/userdata.txt")
    for want in wanted:
        check(want in files, f"the zip holds no {want}")
    content = {want: z.read(files[want]) if want in files else b"" for want in wanted}
    names = z.namelist()
exe, code, licence = content["mzq.exe"], content["file/userdata.txt"], content["LICENSE.txt"]

check(names == sorted(names), "the zip's entries are not in sorted order")
check(code == b"K00n", f"file/userdata.txt holds {code!r}, not a new game's code")
check(licence.startswith(b"MIT License\r\n"), "LICENSE.txt is not the MIT licence with CRLF")


def notepad_text(name):
    """The text of a file that must read right in Notepad, after checking it."""
    data = content[name]
    check(data.startswith(b"\xef\xbb\xbf"), f"{name} has no UTF-8 byte-order mark")
    check(b"\n" not in data.replace(b"\r\n", b""), f"{name} has a line end that is not CRLF")
    check(b"\r\r" not in data, f"{name} has a doubled carriage return")
    text = data[3:].decode("utf-8", "replace")
    check("\ufffd" not in text, f"{name} is not valid UTF-8")
    check("@" not in text.replace("@example.org", ""), f"{name} holds a placeholder")
    return text


check("mzq (0.5)" in notepad_text("CHANGELOG.txt"), "CHANGELOG.txt has no entry for 0.5")
text = notepad_text("README.txt")
chinese, english = text.find("新游戏的读档码"), text.find("new-game code")
check(0 <= chinese < english, "README.txt does not give the code in Chinese, then in English")
check(text.count("K00n") >= 2, "README.txt does not name the new game's code K00n in both parts")
for other in ("[unix]", "[web]", "[end]", "~/.local", "kill -TSTP", "浏览器"):
    check(other not in text, f"README.txt holds {other!r}, which is not for Windows")

# The version information: FILEVERSION 0.5.0.0 in the fixed part, the title
# as the file's description.
fixed = struct.pack("<IIII", 0xFEEF04BD, 0x00010000, 0x00000005, 0x00000000)
check(fixed in exe, "mzq.exe carries no version information for 0.5")
check("VS_VERSION_INFO".encode("utf-16-le") in exe, "mzq.exe has no VS_VERSION_INFO")
check("谜阵奇趣录".encode("utf-16-le") in exe, "mzq.exe's version information lacks the title")
# The copyright line is LICENSE's, after the name LegalCopyright (padded to
# four bytes).
line = next((l for l in licence.decode("ascii", "replace").splitlines()
             if l.startswith("Copyright")), "no copyright line")
name = "LegalCopyright".encode("utf-16-le")
check(any(name + pad + line.encode("utf-16-le") + b"\0\0" in exe for pad in (b"\0\0", b"\0\0" * 2)),
      f"mzq.exe's version information lacks LICENSE's line '{line}'")

# The icon: the committed mzq.ico is what make_icon.py draws, and each of its
# images is in the executable as it is in the file.
with tempfile.TemporaryDirectory() as tmp:
    subprocess.run([sys.executable, make_icon, tmp], check=True)
    with open(os.path.join(tmp, "windows", "mzq.ico"), "rb") as f:
        ico = f.read()
with open(os.path.join(os.path.dirname(make_icon), "windows", "mzq.ico"), "rb") as f:
    check(f.read() == ico, "mzq.ico differs from what make_icon.py draws: run it again")
_, _, count = struct.unpack_from("<HHH", ico, 0)
widths = []
for i in range(count):
    width, _, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)
    widths.append(width or 256)
    check(ico[offset:offset + size] in exe, f"mzq.exe lacks the {width or 256}x{width or 256} icon")
check(sorted(widths) == [16, 32, 48, 256], f"mzq.ico holds the sizes {widths}, not 16, 32, 48 and 256")

if problems:
    print("package_check: " + "\npackage_check: ".join(problems), file=sys.stderr)
    sys.exit(1)
print(f"package_check: the zip's {len(files)} files and the exe's resources are right")
