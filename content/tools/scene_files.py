"""Writing generated content files and checking them with the game's own loader.

Shared by the scene generators in this folder.
"""

import json
import os
import shutil
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def write(files, root):
    """Writes each {relative path: JSON document} under `root`."""
    for name, doc in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")


def check(files, robots):
    """Loads the files in a scratch copy; returns the content problems the loader reported."""
    scratch = tempfile.mkdtemp(prefix="content-check-")
    try:
        shutil.copytree(ROOT, os.path.join(scratch, "c"), ignore=shutil.ignore_patterns("tools"))
        write(files, os.path.join(scratch, "c"))
        run = subprocess.run([robots, "--headless", "--seconds", "0.1", "--content",
                              os.path.join(scratch, "c")], capture_output=True, text=True,
                             timeout=120)
        out = run.stdout + run.stderr
    finally:
        shutil.rmtree(scratch)
    problems = [line for line in out.splitlines() if ".json" in line]
    if run.returncode != 0 and not problems:
        problems = out.splitlines()[-5:] or [f"robots exited with {run.returncode}"]
    return problems
