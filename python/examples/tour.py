"""The README's tour in Python: a round hole, a lens and the Airy pattern in its focal
plane, drawn with matplotlib. Writes the picture to the path given (default airy.png)."""
import sys

import matplotlib

matplotlib.use("Agg")  # headless: write a file, open no window

import raywright as rw  # noqa: E402

F = rw.RWBegin(0.01, 1e-6, 512)          # 10 mm grid, 1 um light, 512 x 512 samples
F = rw.RWCircAperture(0.001, 0, 0, F)    # a 2 mm hole in the middle
F = rw.RWLens(1, 0, 0, F)                # a lens of 1 m focal length
F = rw.RWForvard(1, F)                   # propagate 1 m: the focal plane
I = rw.RWIntensity(1, F)                 # intensity, maximum 1

image = rw.show(F, "log", unit="mm", crop=0.3)   # the Airy pattern, in decades
image.axes.set_title("Airy pattern in the focal plane (log10 intensity)")
output = sys.argv[1] if len(sys.argv) > 1 else "airy.png"
image.figure.savefig(output, dpi=100, bbox_inches="tight")
print(output)
