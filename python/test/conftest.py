"""Shared fixtures: small fields made by the package itself or by hand."""
import numpy as np
import pytest

import raywright as rw


def field_of(samples, size=0.01, lam=1e-6, curvature=0.0, fft_count=0.0):
    """A field built by hand from N x N samples: the parameter column appended."""
    n = samples.shape[0]
    F = np.zeros((n, n + 1), dtype=complex, order="F")
    F[:, :n] = samples
    F[:5, n] = [size, lam, n, curvature, fft_count]
    return F


@pytest.fixture
def random_field():
    """A 16 x 16 field of random complex samples (nothing is zero or symmetric)."""
    rng = np.random.default_rng(5)
    return field_of(rng.normal(size=(16, 16)) + 1j * rng.normal(size=(16, 16)))


@pytest.fixture
def plane_wave():
    return rw.RWBegin(0.01, 1e-6, 16)


def good_args(name, n=16):
    """A valid argument list for each command (the field last), the starting point of the
    count, scalar-check and hostile-input tests."""
    F = rw.RWBegin(0.01, 1e-6, n)
    ramp = np.arange(n * n, dtype=float).reshape(n, n, order="F")
    table = {
        "RWBegin": [0.01, 1e-6, n],
        "RWIntensity": [1, F],
        "RWPhase": [F],
        "RWNormal": [F],
        "RWStrehl": [F],
        "RWSpot": [F],
        "RWEncircledEnergy": [F, np.array([0, 0.5, 0.8]), 0.0005, -0.0005, "radius"],
        "RWMTF": [F, np.array([0, 50, 120])],
        "RWZernike": [4, -2, 0.004, 1.5, F],
        "RWZernikeSeries": [np.array([0.1, -0.2, 0.3, 0.4, -0.1, 0.2]), 0.004, F, "waves"],
        "RWZernikeFit": [6, 0.004, rw.RWZernike(4, -2, 0.004, 1.5, F), "length"],
        "RWRandomPhase": [7, 3, F],
        "RWRandomIntensity": [7, F],
        "RWGaussHermite": [2, 1, 1, 0.002, F],
        "RWGain": [1, 0.5, 2, F],
        "RWForvard": [0.1, F],
        "RWSampling": [0.1, F],
        "RWFieldFFT": [1, F],
        "RWGrid": [F],
        "RWPad": [32, F],
        "RWFocalPlane": [0.5, 0.002, 12, F],
        "RWTurbulence": [0.002, 0.05, 0.0001, 7, F],
        "RWTurbulencePath": [100, 1e-14, 3, 7, 0.05, 0.0001, F],
        "RWSubPhase": [ramp / ramp.max(), F],
        "RWMultPhase": [ramp / ramp.max(), F],
        "RWSubIntensity": [ramp / ramp.max(), F],
        "RWMultIntensity": [ramp / ramp.max(), F],
        "RWCircAperture": [0.003, 0.001, -0.0005, F],
        "RWCircScreen": [0.003, 0.001, -0.0005, F],
        "RWRectAperture": [0.004, 0.002, 0.001, -0.0005, 30, F],
        "RWRectScreen": [0.004, 0.002, 0.001, -0.0005, 30, F],
        "RWGaussAperture": [0.002, 0.001, -0.0005, 0.5, F],
        "RWGaussScreen": [0.002, 0.001, -0.0005, 0.5, F],
        "RWSuperGaussAperture": [0.002, 3, 0.001, -0.0005, 0.5, F],
        "RWSuperGaussScreen": [0.002, 3, 0.001, -0.0005, 0.5, F],
        "RWIntAttenuator": [0.5, F],
        "RWLens": [0.5, 0.001, -0.0005, F],
        "RWTilt": [1e-4, -2e-4, F],
        "RWAxicon": [3.1, 1.5, 0.001, -0.0005, F],
        "RWFresnel": [0.5, F],
        "RWLensForvard": [1, 0.5, F],
        "RWLensFresnel": [1, 0.5, F],
        "RWConvert": [rw.RWLensForvard(1, 0.5, F)],
        "RWForward": [0.5, 0.02, 9, F],
        "RWBeamMix": [F, F],
        "RWPolarizer": [0.3, F, F],
        "RWPhaseUnwrap": [1, ramp / 20],
        "RWInterpol": [0.012, 20, 0.001, -0.0005, 30, 1.2, F],
        "RWSteps": [0.01, 2, np.full((n, n), 1 - 0.1j), F],
        "RWReflectMultilayer": [1, 1, 1.52 + 0.01j, np.array([[1.38], [2.1 - 0.1j]]),
                                np.array([[1e-7], [5e-8]]), 0.3, F],
        "RWTransmitMultilayer": [1, 1, 1.52 + 0.01j, np.array([[1.38], [2.1 - 0.1j]]),
                                 np.array([[1e-7], [5e-8]]), 0.3, F],
        "RWSystem": [[(rw.RWLens, 0.5, 0, 0), ("RWForvard", 0.1)], F, 2],
        "RWModes": [[(rw.RWCircAperture, 0.003, 0, 0), (rw.RWForvard, 0.5)], F, 2],
        "RWAngularSpectrum": [0.1, F],
        "RWCircApertureArea": [0.003, 0.001, -0.0005, F],
    }
    return table[name]
