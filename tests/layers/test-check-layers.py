#!/usr/bin/env python3
"""The layer check refuses what it is there to refuse.

The program's sources are copied into a temporary folder; each case adds a
line or two to its files and runs check-layers.py on the copy (with the configured
tree's include folders and the known faults): the check must fail naming
that fault, or pass where the lines are no fault; then the files are put back.

Usage: test-check-layers.py BUILD_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check-layers.py")
KNOWN = os.path.join(HERE, "known-faults.txt")
SOURCES = os.path.dirname(os.path.dirname(HERE))

# (file, lines added at its end, the fault expected or None for a pass)
CASES = [
    ("core/tactics/Common.h", ['#include "../../gui/widgets/Ui.h"'],
     "FAULT: layer core/tactics/Common.h gui/widgets/Ui.h"),
    ("core/platform/Paths.cpp", ['#include "../tactics/Common.h"'],
     "FAULT: layer core/platform/Paths.cpp core/tactics/Common.h"),
    ("core/session/EditSession.cpp", ['#include "diskimage/AdfImage.h"'],
     "FAULT: layer core/session/EditSession.cpp core/diskimage/AdfImage.h"),
    ("render/scene/PitchScene.cpp", ['#include "../PitchPainter.h"'],
     "FAULT: layer render/scene/PitchScene.cpp render/PitchPainter.h"),
    ("render/Font.cpp", ['#include <widgets/Ui.h>'],
     "FAULT: layer render/Font.cpp gui/widgets/Ui.h"),
    ("gui/widgets/Ui.cpp", ['#include "workbench/PitchCanvas.h"'],
     "FAULT: layer gui/widgets/Ui.cpp gui/workbench/PitchCanvas.h"),
    ("gui/editor/Editor.cpp", ['#include "../maintenance/ADF.h"'],
     "FAULT: layer gui/editor/Editor.cpp gui/maintenance/ADF.h"),
    ("cli/Names.cpp", ['#include "render/PitchPainter.h"'],
     "FAULT: layer cli/Names.cpp render/PitchPainter.h"),
    ("web/PageEditor.cpp", ['#include "../render/PitchPainter.h"'],
     "FAULT: layer web/PageEditor.cpp render/PitchPainter.h"),
    ("gui/workbench/ZoneOverview.cpp", ['#include "Workbench.h"'],
     "FAULT: window gui/workbench/ZoneOverview.cpp"),
    ("core/tactics/Glide.h", ['#include "Fill.h"'], None),
    ("core/tactics/Fill.cpp", ['#include "../tactics/Glide.h"'], None),
    # A cycle: each pair of files here alone is allowed, both together not.
    ("core/tactics/Glide.cpp|core/tactics/Templates.cpp",
     ['#include "Templates.h"', '#include "Glide.h"'],
     "FAULT: cycle core/tactics/Glide core/tactics/Templates"),
    # What the compiler does not read is no include.
    ("core/tactics/Common.cpp", ['// #include "../../gui/widgets/Ui.h"', '/* #include "widgets/Ui.h" */'], None),
    # Allowed uses.
    ("cli/paint/PictureApp.cpp", ['#include "render/PitchPainter.h"', '#include "scene/PitchScene.h"'], None),
    ("web/PageEditor.cpp", ['#include "scene/PitchScene.h"', '#include "../core/session/EditSession.h"'], None),
    ("gui/app/Main.cpp", ['#include "../workbench/Workbench.h"'], None),
]


def copy_program(into):
    for top in ("core", "render", "gui", "cli", "web"):
        shutil.copytree(os.path.join(SOURCES, top), os.path.join(into, top),
                        ignore=shutil.ignore_patterns("*.png", "*.qrc", "*.svg"))


def run_check(build, tree):
    return subprocess.run([sys.executable, CHECK, build, "--tree", tree, "--allow", KNOWN],
                          capture_output=True, text=True)


def main():
    build = sys.argv[1]
    failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        pristine = os.path.join(scratch, "pristine")
        copy_program(pristine)
        base = run_check(build, pristine)
        if base.returncode != 0:
            print("the sources as they are fail the check:\n" + base.stdout + base.stderr)
            return 1
        for files, lines, expected in CASES:
            names = files.split("|")
            originals = {}
            for i, line in enumerate(lines):
                name = os.path.join(pristine, names[i % len(names)])
                if name not in originals:
                    with open(name, encoding="utf-8") as f:
                        originals[name] = f.read()
                with open(name, "a", encoding="utf-8") as f:
                    f.write("\n" + line + "\n")
            got = run_check(build, pristine)
            for name, text in originals.items():
                with open(name, "w", encoding="utf-8") as f:
                    f.write(text)
            faults = [l for l in got.stdout.splitlines() if l.startswith("FAULT: ")]
            # A use of a higher layer may close a cycle too; the layer's
            # fault must be among those named.
            good = (expected in faults) if expected else not faults
            if not good or got.returncode != (1 if expected else 0):
                failed += 1
                print(f"{files} + {lines}: expected {expected or 'a pass'}, got exit {got.returncode}:\n"
                      + got.stdout + got.stderr)
            else:
                print(f"ok: {files} + {lines}")
    print(f"{len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
