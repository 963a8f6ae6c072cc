# SPDX-FileCopyrightText: 2026 The Velmarin developers
# SPDX-License-Identifier: MIT
"""speech-dispatcher's log read right: each message's time comes out
exact across the turn of a second, where the log's coarse seconds lag."""

import time
import unittest

from speech_log import Messages

SECOND = "Mon Jan  4 04:40:12 2027"
NEXT = "Mon Jan  4 04:40:13 2027"
AT_12 = time.mktime(time.strptime(SECOND, "%a %b %d %H:%M:%S %Y"))


def line(stamp, micros, data):
    return f"[{stamp} : {micros}] speechd:    42:DATA:|{data}"


class Stamps(unittest.TestCase):
    def test_each_message_takes_the_second_it_was_sent_in(self):
        # (stamp, microseconds, arrival after 04:40:12, the time it was sent)
        cases = [
            # The coarse seconds lag at the turn of the second.
            (SECOND, 1500, 1.0020, 1.0015),
            # The same stamp, read within the second it shows: as it stands.
            (SECOND, 1500, 0.0030, 0.0015),
            (SECOND, 999000, 1.0005, 0.999),
            (NEXT, 1500, 1.0030, 1.0015),
            # Far from the turn, a late reading changes nothing.
            (SECOND, 500000, 1.6, 0.5),
        ]
        for stamp, micros, arrived, sent in cases:
            with self.subTest(stamp=stamp, micros=micros, arrived=arrived):
                messages = Messages()
                for data in ("SPEAK", "Сумма: 6", "."):
                    messages.take(line(stamp, micros, data), AT_12 + arrived)
                self.assertEqual(messages.said, ["Сумма: 6"])
                self.assertAlmostEqual(messages.said_at[0] - AT_12, sent, places=6)

    def test_messages_across_a_second_keep_their_order(self):
        messages = Messages()
        lines = [(SECOND, 990000, "SPEAK"), (SECOND, 995000, "отмечено"), (SECOND, 996000, "."),
                 # Written at 13.0004 and 13.0009, stamped with the second before.
                 (SECOND, 400, "SPEAK"), (SECOND, 600, "<speak>Сумма: 1</speak>"),
                 (SECOND, 900, ".")]
        for stamp, micros, data in lines:
            messages.take(line(stamp, micros, data), AT_12 + 1.001)
        self.assertEqual(messages.said, ["отмечено", "Сумма: 1"])
        self.assertLess(messages.said_at[0], messages.said_at[1])
        self.assertAlmostEqual(messages.said_at[1] - AT_12, 1.0004, places=6)

    def test_each_message_keeps_the_language_set_before_it(self):
        messages = Messages()
        for data in ("SPEAK", "space", ".", "SET SELF LANGUAGE ru", "SPEAK", "Сумма: 1", ".",
                     "set self language en-US", "SPEAK", "tab", "."):
            messages.take(line(SECOND, 500000, data), AT_12 + 0.6)
        self.assertEqual(messages.said, ["space", "Сумма: 1", "tab"])
        self.assertEqual(messages.said_in, ["", "ru", "en-US"])

    def test_each_text_is_heard_from_its_first_sound(self):
        def server(micros, text):
            return f"[{SECOND} : {micros}] speechd:    {text}"
        messages = Messages()
        lines = [server(100, "Command sent to output module: |<speak>пробел</speak>| (0)"),
                 server(200, "speak_queue Sending 5000 samples to audio."),
                 server(300, "speak_queue Sending 1616 samples to audio."),
                 # Stopped before any of its sound was played.
                 server(400, "Command sent to output module: |<speak>отмечено</speak>| (0)"),
                 server(500, 'Command sent to output module: |<speak><mark name="0:5"/>'
                             "Сумма: 1&#x2C; задача решена</speak>| (0)"),
                 server(600, "speak_queue Sending 4000 samples to audio."),
                 server(700, "speak_queue Sending 418 samples to audio.")]
        for text in lines:
            messages.take(text, AT_12 + 0.5)
        self.assertEqual(messages.played, ["пробел", "отмечено", "Сумма: 1, задача решена"])
        self.assertEqual([at and round((at - AT_12) * 1e6) for at in messages.played_at],
                         [200, None, 600])
        self.assertEqual(messages.said, [])

    def test_lines_of_other_kinds_are_not_messages(self):
        messages = Messages()
        for text in ("[Mon Jan  4 04:40:12 2027 : 1] speechd: Reply: 225 OK MESSAGE QUEUED",
                     "garbage", ""):
            messages.take(text, AT_12)
        self.assertEqual(messages.said, [])


if __name__ == "__main__":
    unittest.main()
