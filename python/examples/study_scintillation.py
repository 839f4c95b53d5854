"""The scintillation study on an engine of your choice: the scintillation index of a plane
wave after 2 km of turbulence against the Rytov variance, each point an ensemble of paths
of independent screens, as examples/study_scintillation.m computes it. The work sits under
``if __name__ == "__main__":`` because a Dask LocalCluster starts its workers by importing
this script again.
    python3 study_scintillation.py [serial|processes|dask] [GRID] [WORKERS] [PATHS]"""
import sys

from raywright import studies

if __name__ == "__main__":
    engine = sys.argv[1] if len(sys.argv) > 1 else "serial"
    grid = int(sys.argv[2]) if len(sys.argv) > 2 else 256
    workers = int(sys.argv[3]) if len(sys.argv) > 3 else None
    paths = int(sys.argv[4]) if len(sys.argv) > 4 else 8
    r = studies.scintillation(grid=grid, paths=paths, engine=engine, workers=workers)
    print("%s: %d paths per point" % (engine, paths))
    for rytov, mean, spread in zip(r["rytov"], r["mean"], r["spread"]):
        print("  sigma_R^2 %.2f: scintillation index %.4f +- %.4f (%.2f of sigma_R^2)" % (rytov, mean, spread, mean / rytov))
