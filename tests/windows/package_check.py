#!/usr/bin/env python3
"""Checks the Windows release: the zip's files (mzq.exe, the notice, a new
game's code where the login prompt points, and a README.txt that Notepad
reads right: UTF-8 with a byte-order mark, CRLF line ends, Chinese first),
and the resources inside mzq.exe (the icon drawn by make_icon.py and the
version information).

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
    for want in ("mzq.exe", "README.txt", "strings/notice1.mzq", "file/userdata.txt"):
        check(want in files, f"the zip holds no {want}")
    exe = z.read(files["mzq.exe"]) if "mzq.exe" in files else b""
    readme = z.read(files["README.txt"]) if "README.txt" in files else b""
    code = z.read(files["file/userdata.txt"]) if "file/userdata.txt" in files else b""

check(code == b"K00n", f"file/userdata.txt holds {code!r}, not a new game's code")

check(readme.startswith(b"\xef\xbb\xbf"), "README.txt has no UTF-8 byte-order mark")
check(b"\n" not in readme.replace(b"\r\n", b""), "README.txt has a line end that is not CRLF")
check(b"\r\r" not in readme, "README.txt has a doubled carriage return")
text = readme[3:].decode("utf-8", "replace")
check("\ufffd" not in text, "README.txt is not valid UTF-8")
chinese, english = text.find("新游戏的读档码"), text.find("new-game code")
check(0 <= chinese < english, "README.txt does not give the code in Chinese, then in English")
check(text.count("K00n") >= 2, "README.txt does not name the new game's code K00n in both parts")
check("@" not in text, "README.txt holds a placeholder that was not filled in")

# The version information: FILEVERSION 0.5.0.0 in the fixed part, the title
# as the file's description.
fixed = struct.pack("<IIII", 0xFEEF04BD, 0x00010000, 0x00000005, 0x00000000)
check(fixed in exe, "mzq.exe carries no version information for 0.5")
check("VS_VERSION_INFO".encode("utf-16-le") in exe, "mzq.exe has no VS_VERSION_INFO")
check("谜阵奇趣录".encode("utf-16-le") in exe, "mzq.exe's version information lacks the title")

# The icon: the committed mzq.ico is what make_icon.py draws, and each of its
# images is in the executable as it is in the file.
with tempfile.TemporaryDirectory() as tmp:
    drawn = os.path.join(tmp, "mzq.ico")
    subprocess.run([sys.executable, make_icon, drawn], check=True)
    with open(drawn, "rb") as f:
        ico = f.read()
with open(os.path.join(os.path.dirname(make_icon), "mzq.ico"), "rb") as f:
    check(f.read() == ico, "mzq.ico differs from what make_icon.py draws: run it again")
_, _, count = struct.unpack_from("<HHH", ico, 0)
for i in range(count):
    width, _, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)
    check(ico[offset:offset + size] in exe, f"mzq.exe lacks the {width}x{width} icon")

if problems:
    print("package_check: " + "\npackage_check: ".join(problems), file=sys.stderr)
    sys.exit(1)
print(f"package_check: the zip's {len(files)} files and the exe's resources are right")
