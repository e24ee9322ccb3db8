#!/usr/bin/python3
"""The image checker passes the built tessera.exe and fails copies of it that
are each wrong in one way the loader would notice.

Usage: check_windows_image_test.py <tessera.exe>
"""

import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import pefile

IMAGE = Path(sys.argv.pop(1)).resolve()
CHECKER = Path(__file__).with_name("check_windows_image.py")


def run_checker(path):
    result = subprocess.run([sys.executable, str(CHECKER), str(path)],
                            capture_output=True, text=True)
    return result.returncode, result.stdout


def set_header(field, value):
    def patch(pe):
        setattr(pe.OPTIONAL_HEADER, field, value)
    return patch


def clear_large_address_awareness(pe):
    pe.FILE_HEADER.Characteristics &= \
        ~pefile.IMAGE_CHARACTERISTICS["IMAGE_FILE_LARGE_ADDRESS_AWARE"]


def import_user32_at_load_time(pe):
    # Same length, so the import descriptor's name is simply overwritten.
    for entry in pe.DIRECTORY_ENTRY_IMPORT:
        if entry.dll.lower() == b"libcef.dll":
            pe.set_bytes_at_rva(entry.struct.Name, b"USER32.dll")


def import_advapi32_at_load_time(pe):
    # KERNEL32.dll's name has the same length.
    for entry in pe.DIRECTORY_ENTRY_IMPORT:
        if entry.dll.lower() == b"kernel32.dll":
            pe.set_bytes_at_rva(entry.struct.Name, b"ADVAPI32.dll")


def delay_load_other_than_advapi32(pe):
    # Another name of the same length.
    for entry in pe.DIRECTORY_ENTRY_DELAY_IMPORT:
        if entry.dll.lower() == b"advapi32.dll":
            pe.set_bytes_at_rva(entry.struct.szName, b"ADVAPI64.dll")


def rename_export(name, new_name):
    """Overwrites the export's name in place: `new_name` is no longer."""
    def patch(pe):
        for symbol in pe.DIRECTORY_ENTRY_EXPORT.symbols:
            if symbol.name == name:
                symbol.name = new_name.ljust(len(name), b"\0")
    return patch


def drop_export_directory(pe):
    directory = pe.OPTIONAL_HEADER.DATA_DIRECTORY[
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_EXPORT"]]
    directory.VirtualAddress = 0
    directory.Size = 0


def export_data_as_get_handle_verifier(pe):
    # The export directory's own address: data, not code.
    for symbol in pe.DIRECTORY_ENTRY_EXPORT.symbols:
        if symbol.name == b"GetHandleVerifier":
            symbol.address = pe.OPTIONAL_HEADER.DATA_DIRECTORY[
                pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_EXPORT"]
            ].VirtualAddress


def null_first_delay_slot(pe):
    # pefile writes its parsed thunks back over the slot, so the written
    # copy's bytes are changed instead.
    slot = pe.DIRECTORY_ENTRY_DELAY_IMPORT[0].imports[0].address
    return [(pe.get_offset_from_rva(slot - pe.OPTIONAL_HEADER.ImageBase),
             b"\0\0\0\0")]


def renumber_icon_group(pe):
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id == pefile.RESOURCE_TYPE["RT_GROUP_ICON"]:
            kind.directory.entries[-1].struct.Name = 122


def require_administrator(pe):
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id == pefile.RESOURCE_TYPE["RT_MANIFEST"]:
            data = kind.directory.entries[0].directory.entries[0].data.struct
            text = pe.get_data(data.OffsetToData, data.Size)
            start = text.index(b'"asInvoker"')
            pe.set_bytes_at_rva(data.OffsetToData + start, b'"requireAd"')


# (what is wrong, how the copy is made, a line the checker must print). A
# patch changes the parsed image and may return (file offset, bytes) pairs to
# write into the copy afterwards.
BROKEN_IMAGES = [
    ("stack reserve", set_header("SizeOfStackReserve", 0x100000),
     "stack reserve 0x100000, not 0x80000"),
    ("stack commit", set_header("SizeOfStackCommit", 0x2000),
     "stack commit 0x2000, not 0x1000"),
    ("console subsystem", set_header("Subsystem", 3),
     "subsystem 3, not the GUI subsystem (2)"),
    ("not large-address aware", clear_large_address_awareness,
     "lack IMAGE_FILE_LARGE_ADDRESS_AWARE"),
    ("USER32 bound at load time", import_user32_at_load_time,
     "user32.dll is in the import table, not delay-loaded"),
    ("libcef.dll not bound at load time", import_user32_at_load_time,
     "libcef.dll is not in the import table"),
    ("ADVAPI32 bound at load time", import_advapi32_at_load_time,
     "advapi32.dll is in the import table, not delay-loaded"),
    ("ADVAPI32 not delay-loaded", delay_load_other_than_advapi32,
     "advapi32.dll does not delay-load GetSidSubAuthority, "
     "GetSidSubAuthorityCount, GetTokenInformation, OpenProcessToken"),
    ("another library delay-loaded", delay_load_other_than_advapi32,
     "advapi64.dll is delay-loaded, but is none of"),
    ("IsSandboxedProcess exported in another case",
     rename_export(b"IsSandboxedProcess", b"issandboxedprocess"),
     "does not export IsSandboxedProcess"),
    ("a function exported besides the two",
     rename_export(b"IsSandboxedProcess", b"issandboxedprocess"),
     "exports issandboxedprocess, which is none of GetHandleVerifier, "
     "IsSandboxedProcess"),
    ("GetHandleVerifier not exported",
     rename_export(b"GetHandleVerifier", b"GetHandleVerifie"),
     "does not export GetHandleVerifier"),
    ("no export table", drop_export_directory,
     "does not export GetHandleVerifier, IsSandboxedProcess"),
    ("GetHandleVerifier exported as data", export_data_as_get_handle_verifier,
     "export GetHandleVerifier is not code of the image"),
    ("null delay slot", null_first_delay_slot,
     "holds 0x0, not a stub in the code"),
    ("icon group 121 missing", renumber_icon_group,
     "icon groups [120, 122], not [120, 121]"),
    ("manifest execution level", require_administrator,
     "manifest's execution level is not asInvoker"),
]


class CheckWindowsImageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = Path(tempfile.mkdtemp(prefix="tessera-image-"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def test_built_image_passes(self):
        code, output = run_checker(IMAGE)
        self.assertEqual(0, code, output)

    def test_each_broken_copy_fails(self):
        for index, (what, patch, expected) in enumerate(BROKEN_IMAGES):
            with self.subTest(what):
                pe = pefile.PE(str(IMAGE))
                byte_patches = patch(pe) or []
                copy = self.folder / f"broken-{index}.exe"
                pe.write(str(copy))
                pe.close()
                with open(copy, "r+b") as image:
                    for offset, data in byte_patches:
                        image.seek(offset)
                        image.write(data)
                code, output = run_checker(copy)
                self.assertEqual(1, code, output)
                self.assertIn(expected, output)

    def test_file_that_is_no_image_fails(self):
        text = self.folder / "not-an-image.exe"
        text.write_text("MZ but nothing else\n")
        code, output = run_checker(text)
        self.assertEqual(1, code)
        self.assertIn("not a PE image", output)


if __name__ == "__main__":
    unittest.main()
