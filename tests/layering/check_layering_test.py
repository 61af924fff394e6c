#!/usr/bin/env python3
"""The layering check on small trees: each case is one include in one file."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1)

CASES = [
    # (file, include, refused)
    ("platform/foundation/Clock.cpp", "core/Text.h", True),
    ("platform/uikit/UIView.h", "app/AppConstants.h", True),
    ("platform/uikit/UIView.h", "platform/foundation/Error.h", False),
    ("core/GatewayVM.cpp", "app/AppConstants.h", True),
    ("core/GatewayVM.cpp", "app/screens/MainVC.h", True),
    ("core/GatewayVM.cpp", "app/dialogs/Dialogs.h", False),
    ("core/GatewayVM.cpp", "app/dialogs/DialogTexts.h", True),
    ("core/GatewayVM.cpp", "app/dialogs/Dialogs.hpp", True),
    ("core/GatewayVM.cpp", "platform/net/HttpClient.h", False),
    ("app/dialogs/Dialogs.cpp", "core/Text.h", True),
    ("app/dialogs/Dialogs.cpp", "app/AppConstants.h", True),
    ("app/dialogs/Dialogs.cpp", "app/dialogs/DialogTexts.h", False),
    ("app/screens/MainVC.cpp", "core/MainMenuVM.h", False),
]


class CheckLayeringTest(unittest.TestCase):
    def test_each_include_is_refused_only_when_it_reaches_up(self):
        for path, include, refused in CASES:
            with self.subTest(path=path, include=include), tempfile.TemporaryDirectory() as root:
                os.makedirs(os.path.join(root, os.path.dirname(path)))
                with open(os.path.join(root, path), "w") as source:
                    source.write(f'#pragma once\n\n#include <string>\n  #  include "{include}"\n')
                run = subprocess.run([CHECK, root], capture_output=True, text=True)
                self.assertEqual(run.returncode != 0, refused, run.stderr)
                if refused:
                    self.assertIn(f"{path}:4:", run.stderr)

    def test_the_tree_itself_keeps_its_layers(self):
        root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        run = subprocess.run([CHECK, root], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)


if __name__ == "__main__":
    unittest.main()
