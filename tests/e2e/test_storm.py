# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""Thousands of random real clicks, checked in batches against a model."""

import random

import player
from private_desktop import resident_kib

CLICKS = 2000
BATCH = 50


class Storm(player.DesktopTestCase):
    def test_random_clicks_always_show_the_sum_of_the_ticked_boxes(self):
        # Learn each box's value once, then model the ticked set.
        values = {box.name: value for box, value in self.puzzle.discover_values().items()}

        chooser = random.Random(2026)
        ticked = set()
        memory_before = resident_kib(self.puzzle.process.pid)
        for start in range(0, CLICKS, BATCH):
            for _ in range(BATCH):
                box = chooser.choice(self.puzzle.boxes)
                self.puzzle.click(box)
                ticked ^= {box.name}
            total = sum(values[name] for name in ticked)
            self.puzzle.wait_for_readout(str(total) if total else "")
            for box in self.puzzle.boxes:
                self.assertEqual(self.puzzle.is_ticked(box), box.name in ticked,
                                 f"{box.name} after {start + BATCH} clicks")
        memory_after = resident_kib(self.puzzle.process.pid)
        print(f"\n{CLICKS} clicks: resident memory {memory_before} KiB -> {memory_after} KiB, "
              f"growth {memory_after - memory_before} KiB")


if __name__ == "__main__":
    player.run(__name__)
