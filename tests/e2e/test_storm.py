"""Thousands of random real clicks, checked in batches against a model."""

import random
import unittest

import harness

CLICKS = 2000
BATCH = 50


def setUpModule():
    global desktop, puzzle  # pylint: disable=global-variable-undefined
    desktop = harness.Desktop().__enter__()
    puzzle = desktop.launch()


def tearDownModule():
    desktop.close()


class Storm(unittest.TestCase):
    def test_random_clicks_always_show_the_sum_of_the_ticked_boxes(self):
        # Learn each box's value once, then model the ticked set.
        values = {}
        for box in puzzle.boxes:
            puzzle.toggle_and_wait(box)
            values[box.name] = int(harness.wait_until(puzzle.readout_text, "a value"))
            puzzle.toggle_and_wait(box)
        puzzle.wait_for_readout("")

        chooser = random.Random(2026)
        ticked = set()
        memory_before = harness.resident_kib(puzzle.process.pid)
        for start in range(0, CLICKS, BATCH):
            for _ in range(BATCH):
                box = chooser.choice(puzzle.boxes)
                puzzle.click(box)
                ticked ^= {box.name}
            total = sum(values[name] for name in ticked)
            puzzle.wait_for_readout(str(total) if total else "")
            for box in puzzle.boxes:
                self.assertEqual(puzzle.is_ticked(box), box.name in ticked,
                                 f"{box.name} after {start + BATCH} clicks")
        memory_after = harness.resident_kib(puzzle.process.pid)
        print(f"\n{CLICKS} clicks: resident memory {memory_before} KiB -> {memory_after} KiB, "
              f"growth {memory_after - memory_before} KiB")


if __name__ == "__main__":
    harness.run(__name__)
