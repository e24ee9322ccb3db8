#!/usr/bin/python3
"""Checks a built tessera.exe against what the Windows loader must find in it.

Usage: check_windows_image.py <tessera.exe>

Prints one line per difference and exits with 1 when there is any. Runs with
Debian's own Python, where python3-pefile is installed.
"""

import struct
import sys
import xml.etree.ElementTree as ET

import pefile

STACK_RESERVE = 0x80000
STACK_COMMIT = 0x1000

# The runtime is bound at load time. These system libraries are bound on
# first use only: none may be in the import table, and no other library may
# be delay-loaded. Each is among the delay imports only if linked code calls
# it; nothing linked in calls SHELL32 or SHLWAPI.
LOAD_TIME_DLLS = {"libcef.dll"}
DELAY_LOADED_DLLS = {"user32.dll", "advapi32.dll", "shell32.dll",
                     "shlwapi.dll"}
# What the shell calls (USER32) and the sandbox library's reading of the
# process token (ADVAPI32).
REQUIRED_DELAY_IMPORTS = {
    "user32.dll": {"SetWindowDisplayAffinity", "SetWindowTextW"},
    "advapi32.dll": {"OpenProcessToken", "GetTokenInformation",
                     "GetSidSubAuthorityCount", "GetSidSubAuthority"},
}
# The sandbox library's functions, which the runtime's modules look up by
# name in the executable; nothing else is exported.
EXPORTS = {"IsSandboxedProcess", "GetHandleVerifier"}

MANIFEST_ID = 1
ICON_GROUPS = {120, 121}
ICON_IMAGES = [(16, 16, 32), (32, 32, 32), (48, 48, 32)]
RESOURCE_TYPES = {
    pefile.RESOURCE_TYPE["RT_ICON"],
    pefile.RESOURCE_TYPE["RT_GROUP_ICON"],
    pefile.RESOURCE_TYPE["RT_MANIFEST"],
}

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


def check_headers(pe):
    problems = []
    if pe.FILE_HEADER.Machine != pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"]:
        problems.append(f"machine {pe.FILE_HEADER.Machine:#x}, not i386")
    if pe.OPTIONAL_HEADER.Magic != pefile.OPTIONAL_HEADER_MAGIC_PE:
        problems.append("not a PE32 image")
    flags = pe.FILE_HEADER.Characteristics
    for name in ("IMAGE_FILE_EXECUTABLE_IMAGE", "IMAGE_FILE_32BIT_MACHINE",
                 "IMAGE_FILE_LARGE_ADDRESS_AWARE"):
        if not flags & pefile.IMAGE_CHARACTERISTICS[name]:
            problems.append(f"characteristics {flags:#x} lack {name}")
    if flags & pefile.IMAGE_CHARACTERISTICS["IMAGE_FILE_DLL"]:
        problems.append("image is a DLL")
    subsystem = pe.OPTIONAL_HEADER.Subsystem
    if subsystem != pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"]:
        problems.append(f"subsystem {subsystem}, not the GUI subsystem (2)")
    if pe.OPTIONAL_HEADER.SizeOfStackReserve != STACK_RESERVE:
        problems.append("stack reserve "
                        f"{pe.OPTIONAL_HEADER.SizeOfStackReserve:#x}, "
                        f"not {STACK_RESERVE:#x}")
    if pe.OPTIONAL_HEADER.SizeOfStackCommit != STACK_COMMIT:
        problems.append("stack commit "
                        f"{pe.OPTIONAL_HEADER.SizeOfStackCommit:#x}, "
                        f"not {STACK_COMMIT:#x}")
    return problems


def imported_names(entries):
    """{lower-case DLL name: set of function names} of import entries."""
    names = {}
    for entry in entries:
        functions = names.setdefault(entry.dll.decode().lower(), set())
        functions.update(i.name.decode() for i in entry.imports if i.name)
    return names


def check_imports(pe):
    problems = []
    normal = imported_names(getattr(pe, "DIRECTORY_ENTRY_IMPORT", []))
    for dll in sorted(LOAD_TIME_DLLS - normal.keys()):
        problems.append(f"{dll} is not in the import table")
    for dll in sorted(DELAY_LOADED_DLLS & normal.keys()):
        problems.append(f"{dll} is in the import table, not delay-loaded")
    # The wide C runtime start-up is what calls wWinMain.
    if "__wgetmainargs" not in normal.get("msvcrt.dll", set()):
        problems.append("no wide (wWinMain) start-up: msvcrt.dll's "
                        "__wgetmainargs is not imported")

    delayed = imported_names(getattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT", []))
    for dll, functions in sorted(REQUIRED_DELAY_IMPORTS.items()):
        missing = functions - delayed.get(dll, set())
        if missing:
            problems.append(f"{dll} does not delay-load "
                            f"{', '.join(sorted(missing))}")
    for dll in sorted(delayed.keys() - DELAY_LOADED_DLLS):
        problems.append(f"{dll} is delay-loaded, but is none of "
                        f"{', '.join(sorted(DELAY_LOADED_DLLS))}")
    return problems + check_delay_slots(pe)


def in_code(pe, rva):
    """Whether `rva` lies in an executable section of the image."""
    section = pe.get_section_by_rva(rva)
    return section is not None and bool(
        section.Characteristics &
        pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_EXECUTE"])


def check_delay_slots(pe):
    """Every delay-load slot must start out pointing at its loader stub in
    the image's code; a null slot crashes at the first call."""
    problems = []
    base = pe.OPTIONAL_HEADER.ImageBase
    for entry in getattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT", []):
        for imported in entry.imports:
            name = (imported.name or b"?").decode()
            target = pe.get_dword_at_rva(imported.address - base)
            if not target or not in_code(pe, target - base):
                problems.append(f"delay slot of {entry.dll.decode()}!{name} "
                                f"holds {target:#x}, not a stub in the code")
    return problems


def check_exports(pe):
    problems = []
    directory = getattr(pe, "DIRECTORY_ENTRY_EXPORT", None)
    symbols = directory.symbols if directory else []
    exported = {s.name.decode(): s for s in symbols if s.name}
    missing = EXPORTS - exported.keys()
    if missing:
        problems.append(f"does not export {', '.join(sorted(missing))}")
    for name in sorted(exported.keys() - EXPORTS):
        problems.append(f"exports {name}, which is none of "
                        f"{', '.join(sorted(EXPORTS))}")
    # A forwarded export's address is its text, outside the code.
    for name in sorted(EXPORTS & exported.keys()):
        if not in_code(pe, exported[name].address):
            problems.append(f"export {name} is not code of the image")
    return problems


def resources(pe):
    """{type id: {resource id: data}} of the first language of each."""
    found = {}
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return found
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for resource in kind.directory.entries:
            language = resource.directory.entries[0]
            data = pe.get_data(language.data.struct.OffsetToData,
                               language.data.struct.Size)
            key = resource.id if resource.name is None else str(resource.name)
            found.setdefault(kind.id, {})[key] = data
    return found


def check_manifest(text):
    problems = []
    try:
        root = ET.fromstring(text)
    except ET.ParseError as error:
        return [f"manifest is not XML: {error}"]
    identity = root.find(f"{ASM_V1}dependency/{ASM_V1}dependentAssembly/"
                         f"{ASM_V1}assemblyIdentity")
    if identity is None or (identity.get("name"), identity.get("version")) != (
            "Microsoft.Windows.Common-Controls", "6.0.0.0"):
        problems.append("manifest lacks the Common Controls 6.0.0.0 "
                        "dependency")
    level = root.find(f".//{ASM_V3}requestedExecutionLevel")
    if level is None or level.get("level") != "asInvoker":
        problems.append("manifest's execution level is not asInvoker")
    application = root.find(f"{COMPAT}compatibility/{COMPAT}application")
    if application is None:
        return problems + ["manifest has no compatibility section"]
    supported = {e.get("Id") for e in application.findall(
        f"{COMPAT}supportedOS")}
    if supported != SUPPORTED_OS:
        problems.append(f"manifest's supportedOS ids differ: {supported}")
    tested = application.find(f"{COMPAT}maxversiontested")
    if tested is None or tested.get("Id") != "10.0.18362.0":
        problems.append("manifest's maxversiontested is not 10.0.18362.0")
    return problems


def check_icon_group(group_id, data, icons):
    """An icon group lists (width, height, colour planes, bits per pixel,
    size, icon id) per image; each named icon must exist with that size."""
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if (reserved, kind) != (0, 1):
        return [f"icon group {group_id} is not an icon group"]
    images, problems = [], []
    for i in range(count):
        width, height, _, _, _, bits, size, icon_id = struct.unpack_from(
            "<BBBBHHIH", data, 6 + 14 * i)
        images.append((width or 256, height or 256, bits))
        if len(icons.get(icon_id, b"")) != size:
            problems.append(f"icon group {group_id} names icon {icon_id}, "
                            "which is missing or of another size")
    if sorted(images) != ICON_IMAGES:
        problems.append(f"icon group {group_id} holds {sorted(images)}, "
                        f"not {ICON_IMAGES}")
    return problems


def check_resources(pe):
    found = resources(pe)
    problems = []
    for kind in sorted(found.keys() - RESOURCE_TYPES, key=str):
        problems.append(f"unexpected resource type {kind}")
    manifests = found.get(pefile.RESOURCE_TYPE["RT_MANIFEST"], {})
    if set(manifests) != {MANIFEST_ID}:
        problems.append(f"manifest ids {sorted(manifests, key=str)}, "
                        f"not [{MANIFEST_ID}]")
    if MANIFEST_ID in manifests:
        problems += check_manifest(manifests[MANIFEST_ID])
    groups = found.get(pefile.RESOURCE_TYPE["RT_GROUP_ICON"], {})
    icons = found.get(pefile.RESOURCE_TYPE["RT_ICON"], {})
    if set(groups) != ICON_GROUPS:
        problems.append(f"icon groups {sorted(groups, key=str)}, "
                        f"not {sorted(ICON_GROUPS)}")
    for group_id, data in sorted(groups.items(), key=str):
        problems += check_icon_group(group_id, data, icons)
    expected_icons = len(ICON_GROUPS) * len(ICON_IMAGES)
    if len(icons) != expected_icons:
        problems.append(f"{len(icons)} icon images, not {expected_icons}")
    return problems


def check_image(path):
    """Every difference between the image at `path` and the required one."""
    try:
        pe = pefile.PE(path)
    except pefile.PEFormatError as error:
        return [f"not a PE image: {error}"]
    return (check_headers(pe) + check_imports(pe) + check_exports(pe) +
            check_resources(pe))


def main(argv):
    if len(argv) != 2:
        print("usage: check_windows_image.py <tessera.exe>", file=sys.stderr)
        return 2
    problems = check_image(argv[1])
    for problem in problems:
        print(f"{argv[1]}: {problem}")
    if not problems:
        print(f"{argv[1]}: the Windows image is as required")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
