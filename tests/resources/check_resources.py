#!/usr/bin/env python3
"""Checks the executable's resources: the manifest, the two icon groups, and
that the resource script compiles for 32-bit Windows with the ids the image
must carry."""

import re
import shutil
import struct
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

RESOURCES = Path(sys.argv.pop(1)).resolve()

ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPAT = "{urn:schemas-microsoft-com:compatibility.v1}"

SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  # Vista
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # 10
}


def icon_images(path):
    """(width, height, bits per pixel) of every image in an .ico file."""
    data = path.read_bytes()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    assert (reserved, kind) == (0, 1), f"{path.name} is not an icon file"
    images = []
    for i in range(count):
        width, height, _, _, _, bpp, size, offset = struct.unpack_from(
            "<BBBBHHII", data, 6 + 16 * i)
        assert offset + size <= len(data), f"{path.name}: image {i} truncated"
        images.append((width or 256, height or 256, bpp))
    return images


class ResourcesTest(unittest.TestCase):
    def test_manifest(self):
        root = ET.parse(RESOURCES / "tessera.exe.manifest").getroot()
        identity = root.find(
            f"{ASM_V1}dependency/{ASM_V1}dependentAssembly/"
            f"{ASM_V1}assemblyIdentity")
        self.assertEqual("Microsoft.Windows.Common-Controls",
                         identity.get("name"))
        self.assertEqual("6.0.0.0", identity.get("version"))
        level = root.find(f".//{ASM_V3}requestedExecutionLevel")
        self.assertEqual("asInvoker", level.get("level"))
        application = root.find(f"{COMPAT}compatibility/{COMPAT}application")
        self.assertEqual(
            SUPPORTED_OS,
            {os.get("Id") for os in application.findall(f"{COMPAT}supportedOS")})
        self.assertEqual(
            "10.0.18362.0",
            application.find(f"{COMPAT}maxversiontested").get("Id"))

    def test_icon_groups(self):
        for name in ("tessera.ico", "tessera_small.ico"):
            self.assertEqual([(16, 16, 32), (32, 32, 32), (48, 48, 32)],
                             icon_images(RESOURCES / name), name)

    @unittest.skipUnless(shutil.which("i686-w64-mingw32-windres"),
                         "needs binutils-mingw-w64-i686")
    def test_script_compiles_with_the_ids(self):
        decompiled = subprocess.run(
            ["i686-w64-mingw32-windres", "--preprocessor=cpp",
             "--preprocessor-arg=-DRC_INVOKED", "-I", str(RESOURCES),
             str(RESOURCES / "tessera.rc"), "-O", "rc"],
            check=True, capture_output=True, text=True).stdout
        groups = re.findall(r"^(\d+) 14 /\* RT_GROUP_ICON \*/", decompiled,
                            re.MULTILINE)
        self.assertEqual(["120", "121"], sorted(groups))
        self.assertRegex(decompiled, r"(?m)^1 24 /\* RT_MANIFEST \*/")
        self.assertEqual(6, len(re.findall(r"(?m)^\d+ 3 /\* RT_ICON \*/",
                                           decompiled)))
        # Nothing else is in the image's resources.
        kinds = set(re.findall(r"(?m)^\d+ (\d+) /\*", decompiled))
        self.assertEqual({"3", "14", "24"}, kinds)


if __name__ == "__main__":
    unittest.main()
