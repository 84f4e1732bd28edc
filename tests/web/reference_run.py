"""What the page must show, from the headless front end's run of the same
keys: its pictures by role, the hashes of the animation's six frames, and its
standard output. For the page's tests and measurements in every browser.

usage: reference_run.py PORTRAIT_BINARY FOLDER   (writes each picture to
FOLDER/<role>.rgb, with spaces as dashes, and stdout.txt)"""

import os
import subprocess
import sys
import tempfile

# Pressed at 0.5 s, let go at 1.5 s, then Esc: the opening picture, the three
# animation frames, the three back, and the end.
REFERENCE_KEYS = "0.50 down Space\n1.50 up Space\n2.50 tap Esc\n"

PICTURES = ("opening", "frame 3", "restored", "text screen")


def read_rgb(png):
    return subprocess.run(["convert", png, "-depth", "8", "rgb:-"], check=True,
                          capture_output=True).stdout


def reference(portrait):
    with tempfile.TemporaryDirectory(prefix="portrait-web-reference-") as folder:
        keys = os.path.join(folder, "keys")
        with open(keys, "w") as file:
            file.write(REFERENCE_KEYS)
        frames = os.path.join(folder, "frames")
        os.mkdir(frames)
        trace = os.path.join(folder, "trace")
        run = subprocess.run([portrait, "--headless", "--keys", keys, "--frames", frames, "--trace", trace],
                             check=True, capture_output=True, text=True)
        with open(trace) as file:
            lines = [line.split() for line in file]
        space_down = next(i for i, line in enumerate(lines) if line[1:4] == ["key", "Space", "down"])
        space_up = next(i for i, line in enumerate(lines) if line[1:4] == ["key", "Space", "up"])
        esc = next(i for i, line in enumerate(lines) if line[1:3] == ["key", "Esc"])

        def last_frame_before(end):
            number = [line[2] for line in lines[:end] if line[1] == "frame"][-1]
            return read_rgb(os.path.join(frames, "frame-%06d.png" % int(number)))

        animation = [line[3] for line in lines[space_down:esc] if line[1] == "frame"]
        # What a DOS user sees at the end: the banner on the text screen.
        console = os.path.join(folder, "console")
        os.mkdir(console)
        subprocess.run([portrait, "--headless", "--console", "--keys", keys, "--frames", console],
                       check=True, capture_output=True)
        text_screen = read_rgb(os.path.join(console, sorted(os.listdir(console))[-1]))
        return {"opening": last_frame_before(space_down), "frame 3": last_frame_before(space_up),
                "restored": last_frame_before(esc), "animation": animation, "stdout": run.stdout,
                "text screen": text_screen}


def main():
    portrait, folder = sys.argv[1], sys.argv[2]
    pictures = reference(portrait)
    os.makedirs(folder, exist_ok=True)
    for role in PICTURES:
        with open(os.path.join(folder, role.replace(" ", "-") + ".rgb"), "wb") as file:
            file.write(pictures[role])
    with open(os.path.join(folder, "stdout.txt"), "w") as file:
        file.write(pictures["stdout"])


if __name__ == "__main__":
    main()
