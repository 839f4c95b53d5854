"""The broadband study on an engine of your choice: the focus of a lens in white light,
31 wavelengths from 450 to 650 nm, and how far white light fills the first dark ring of
the 550 nm pattern. The work sits under ``if __name__ == "__main__":`` because a Dask
LocalCluster starts its workers by importing this script again.
    python3 study_broadband.py [serial|processes|dask] [GRID] [WORKERS]"""
import sys

import numpy as np

from raywright import studies

if __name__ == "__main__":
    engine = sys.argv[1] if len(sys.argv) > 1 else "serial"
    grid = int(sys.argv[2]) if len(sys.argv) > 2 else 512
    workers = int(sys.argv[3]) if len(sys.argv) > 3 else None
    r = studies.broadband(grid=grid, engine=engine, workers=workers)
    row = r["setup"]["points"] // 2
    mono, broad = r["mono"][row] / r["mono"].max(), r["broad"][row] / r["broad"].max()
    zero = 1.22 * r["mono_lambda"] * r["setup"]["focal"] / (2 * r["setup"]["radius"])
    at = int(np.argmin(np.abs(r["x"] - zero)))
    print("%s: %d wavelengths, first dark ring at %.1f um: %.2e of the peak at %.0f nm, %.2e in white light"
          % (engine, len(r["lambda"]), 1e6 * zero, mono[at], 1e9 * r["mono_lambda"], broad[at]))
