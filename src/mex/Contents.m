% Raywright optical toolbox: forty commands for monochromatic scalar light fields, and beside
% them the grid, a display command, a sampling advisor, beam and image metrics, Zernike
% series and fits, systems of many steps, resonator modes and a study runner.
%
% A field is an N x (N+1) complex matrix: N x N samples and a parameter column
% (size, lambda, N, curvature, fft count). Each command takes the field last and
% returns a new one; called without arguments it prints its usage banner.
%
% Field creation
%   RWBegin               - Create a uniform plane wave of amplitude 1 on a square grid.
%
% Optical elements
%   RWAxicon              - Passes a field through an axicon (a conical lens).
%   RWCircAperture        - Cuts a field with a circular aperture.
%   RWCircApertureArea    - Cuts a field with a circular aperture resolved below the sample spacing.
%   RWCircScreen          - Blocks a field with a circular screen (an opaque disc).
%   RWGain                - Passes a field through a thin saturable laser gain sheet.
%   RWGaussAperture       - Multiplies a field by a Gaussian amplitude transmission.
%   RWGaussHermite        - Replaces a field by a Gauss-Hermite laser mode TEMnm.
%   RWGaussScreen         - Dims a field near a centre with a Gaussian screen.
%   RWIntAttenuator       - Scales the intensity of a field by a factor.
%   RWInterpol            - Resample a field onto a new grid, shifting, rotating and magnifying it.
%   RWLens                - Passes a field through a thin lens.
%   RWRandomIntensity     - Scales every sample by a reproducible random factor.
%   RWRandomPhase         - Adds a reproducible random phase to every sample.
%   RWRectAperture        - Cuts a field with a rectangular aperture, possibly rotated.
%   RWRectScreen          - Blocks a field with a rectangular screen, possibly rotated.
%   RWSuperGaussAperture  - Multiplies a field by a super-Gaussian transmission.
%   RWSuperGaussScreen    - Dims a field near a centre with a super-Gaussian screen.
%   RWTilt                - Tilts a field with a thin wedge.
%   RWZernike             - Adds one Zernike aberration term to the phase of a field.
%   RWZernikeSeries       - Adds Zernike terms in Noll's order and normalisation to the phase.
%   RWTurbulence          - Applies a random phase screen of atmospheric turbulence.
%   RWTurbulencePath      - The steps of a path through turbulence for RWSystem, its r0 and Rytov variance.
%
% Free-space propagation
%   RWConvert             - Converts a field from spherical coordinates to normal coordinates.
%   RWFieldFFT            - Fourier transform of a field, forward or inverse.
%   RWForvard             - Propagates a field through free space by the spectral (FFT) method.
%   RWForward             - Propagation by direct integration onto a new grid.
%   RWFresnel             - Propagation by convolution with the cell-integrated Fresnel kernel.
%   RWLensForvard         - Propagates a field in spherical coordinates by the spectral (FFT) method.
%   RWLensFresnel         - Propagates a field in spherical coordinates by the convolution method.
%   RWAngularSpectrum     - Propagates a field through free space by the exact transfer function.
%   RWFocalPlane          - The field in the focal plane of a lens, on a window of its own.
%
% The grid
%   RWGrid                - The grid of a field in physical units: positions, spacings, frequencies.
%   RWPad                 - The same field on more or fewer samples of the same spacing.
%
% Sampling advice
%   RWSampling            - Tells whether the grid suits propagating a field over a distance.
%
% Beam and image metrics
%   RWSpot                - Beam metrics: power, peak, centroid, 4-sigma diameters and M^2.
%   RWEncircledEnergy     - Fraction of the power within circles about a point.
%   RWMTF                 - Modulation transfer function of a focal-plane field.
%
% Propagation through a medium
%   RWSteps               - Propagates a field through a medium by finite differences.
%
% Thin-film multilayers
%   RWReflectMultilayer   - Reflects a field by a stack of thin films.
%   RWTransmitMultilayer  - Transmits a field by a stack of thin films.
%
% Read-out, profiles and combination
%   RWBeamMix             - Superpose two fields on the same grid.
%   RWIntensity           - Intensity of a field.
%   RWMultIntensity       - Multiply the intensity of every sample by a profile.
%   RWMultPhase           - Add a phase profile to the phase of every sample.
%   RWNormal              - Scale a field to unit power.
%   RWPhase               - Phase of a field in radians.
%   RWPhaseUnwrap         - Remove the 2*pi jumps from a square phase map.
%   RWPolarizer           - Component of a polarised beam passed by a linear polariser.
%   RWStrehl              - Strehl ratio of a field.
%   RWSubIntensity        - Replace the intensity of every sample by an intensity profile.
%   RWSubPhase            - Replace the phase of every sample by a phase profile.
%   RWZernikeFit          - Fits Zernike terms in Noll's order and normalisation to the phase.
%
% Systems and resonators
%   RWSystem              - Runs a list of steps on a field, repeatedly, in one call.
%   RWModes               - Eigenmodes of a resonator's round trip, by a block Krylov-Schur solver.
%
% Display
%   RWShow                - Display the intensity or the phase of a field with physical axes.
%
% Studies
%   RWStudy               - Run a task for every element of a cell array, serially, on workers or on a cluster.
%
% help RWName shows the usage, arguments and an example of each command.
