#!/usr/bin/env python3
"""Tests of scripts/check-layers: the two fixture trees, then one small tree per rule."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CHECK = os.path.join(ROOT, "scripts", "check-layers")
FIXTURES = os.path.join(HERE, "fixtures")


def run_check(root):
    result = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True,
                            text=True, check=False)
    return result.returncode, result.stdout


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


class FixtureTrees(unittest.TestCase):
    def test_an_upward_include_fails_with_its_place_and_rule(self):
        code, out = run_check(os.path.join(FIXTURES, "layers-upward"))
        self.assertEqual(code, 1, out)
        self.assertIn('engine/Log.h:6: includes "play/Interstitial.h" (game): '
                      "engine/ may include only engine/", out)
        self.assertNotIn("play/Interstitial.h:", out)  # the game may include the engine

    def test_a_tree_whose_includes_point_downward_passes(self):
        code, out = run_check(os.path.join(FIXTURES, "layers-clean"))
        self.assertEqual(code, 0, out)
        self.assertIn("every include points the right way", out)


# (file, its include, other files of the tree, the rule broken or None when it must pass)
CASES = [
    ("engine/Scene.cpp", "engine/physics/Physics.h", [], None),
    ("engine/Scene.cpp", "platform/Tween.h", [], "engine/ may include only engine/"),
    ("engine/Scene.cpp", "app/window/Gl.h", [], "engine/ may include only engine/"),
    ("platform/car/Car.cpp", "engine/Scene.h", [], None),
    ("platform/car/Car.cpp", "core/AdsManager.h", [], "platform/ may include only"),
    ("play/GameManager.cpp", "core/AdsManager.h", [], None),
    ("garage/Garage.cpp", "transform/Form.h", [], None),
    ("core/AdsManager.cpp", "app/Registration.h", [], "game folders may include only"),
    ("core/AdsManager.cpp", "app/scenario/Probe.h", [], "game folders may include only"),
    ("app/scenario/Driver.cpp", "play/GameManager.h", [], None),
    ("app/scenario/Driver.cpp", "app/window/WindowApp.h", [], "app/scenario/ may include only"),
    ("app/scenario/Driver.cpp", "app/Demo.h", [], "app/scenario/ may include only"),
    ("app/window/WindowApp.cpp", "engine/ui/UiElements.h", [], None),
    ("app/window/WindowApp.cpp", "app/scenario/Probe.h", [], "app/window/ may include only"),
    ("app/window/WindowApp.cpp", "app/scenario/ScenarioDriver.h", [],
     "app/window/ may include only"),
    ("app/window/WindowApp.cpp", "app/Registration.h", [], "app/window/ may include only"),
    ("app/main.cpp", "app/window/WindowApp.h", [], None),
    ("tests/engine/SceneTest.cpp", "app/window/WindowApp.h", [], None),
    ("bench/RenderBench.cpp", "app/window/WindowApp.h", [], None),
    ("fuzz/Fuzz.cpp", "app/Registration.h", [], None),
    # Quoted includes resolve beside the including file first, as the compiler does.
    ("engine/render/Mesh.cpp", "Shader.h", ["engine/render/Shader.h"], None),
    ("play/GameManager.cpp", "../app/Demo.h", ["app/Demo.h"], "game folders may include only"),
    # A header of no layer (a library's, in quotes) is not the check's business.
    ("engine/Scene.cpp", "imgui.h", [], None),
    # A build folder is skipped, whatever it holds.
    ("build-x/engine/Generated.cpp", "play/GameManager.h", ["build-x/CMakeCache.txt"], None),
]


class Rules(unittest.TestCase):
    def test_each_rule(self):
        for path, include, others, rule in CASES:
            with self.subTest(path=path, include=include), tempfile.TemporaryDirectory() as root:
                files = {path: f'#pragma once\n\n#include "{include}"\n'}
                files.update({other: "" for other in others})
                write_tree(root, files)
                code, out = run_check(root)
                if rule is None:
                    self.assertEqual(code, 0, out)
                else:
                    self.assertEqual(code, 1, out)
                    self.assertIn(f'{path}:3: includes "{include}"', out)
                    self.assertIn(rule, out)

    def test_a_source_file_outside_every_layer_fails(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"tools/Tool.cpp": "int main() { return 0; }\n"})
            code, out = run_check(root)
            self.assertEqual(code, 1, out)
            self.assertIn("tools/Tool.cpp: a C++ file in a folder the layer table does not name",
                          out)

    def test_every_wrong_include_is_listed(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {
                "engine/A.h": '#include "play/B.h"\n#include "engine/C.h"\n#include "core/D.h"\n',
                "platform/E.h": '#include "frontend/F.h"\n',
            })
            code, out = run_check(root)
            self.assertEqual(code, 1, out)
            self.assertIn("engine/A.h:1:", out)
            self.assertNotIn("engine/A.h:2:", out)
            self.assertIn("engine/A.h:3:", out)
            self.assertIn("platform/E.h:1:", out)


if __name__ == "__main__":
    unittest.main()
