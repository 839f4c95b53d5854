function args = rw_good_args (name)
  % A valid argument list for each command, the starting point of the hostile-input
  % sweep; {} for a command not listed yet.
  F = RWBegin (0.01, 1e-6, 16);
  switch (name)
    case 'RWBegin'
      args = {0.01, 1e-6, 16};
    case 'RWIntensity'
      args = {1, F};
    case 'RWPhase'
      args = {F};
    case 'RWZernike'
      args = {4, -2, 0.004, 1.5, F};
    case 'RWZernikeSeries'
      args = {[0.1 -0.2 0.3 0.4 -0.1 0.2], 0.004, F, 'waves'};
    case 'RWZernikeFit'
      args = {6, 0.004, RWZernike(4, -2, 0.004, 1.5, F), 'length'};
    case 'RWRandomPhase'
      args = {7, 3, F};
    case 'RWRandomIntensity'
      args = {7, F};
    case 'RWGaussHermite'
      args = {2, 1, 1, 0.002, F};
    case 'RWGain'
      args = {1, 0.5, 2, F};
    case {'RWForvard', 'RWSampling'}
      args = {0.1, F};
    case 'RWFieldFFT'
      args = {1, F};
    case 'RWGrid'
      args = {F};
    case 'RWPad'
      args = {32, F};
    case 'RWFocalPlane'
      args = {0.5, 0.002, 12, F};
    case 'RWTurbulence'
      args = {0.002, 0.05, 0.0001, 7, F};
    case 'RWTurbulencePath'
      args = {100, 1e-14, 3, 7, 0.05, 0.0001, F, 'periodic'};
    case {'RWNormal', 'RWStrehl', 'RWSpot'}
      args = {F};
    case 'RWMTF'
      args = {F, [0, 50, 120]};
    case 'RWEncircledEnergy'
      args = {F, [0, 0.5, 0.8], 0.0005, -0.0005, 'radius'};
    case {'RWSubPhase', 'RWMultPhase', 'RWSubIntensity', 'RWMultIntensity'}
      args = {reshape((0:255) / 255, 16, 16), F};
    case {'RWCircAperture', 'RWCircScreen'}
      args = {0.003, 0.001, -0.0005, F};
    case {'RWRectAperture', 'RWRectScreen'}
      args = {0.004, 0.002, 0.001, -0.0005, 30, F};
    case {'RWGaussAperture', 'RWGaussScreen'}
      args = {0.002, 0.001, -0.0005, 0.5, F};
    case {'RWSuperGaussAperture', 'RWSuperGaussScreen'}
      args = {0.002, 3, 0.001, -0.0005, 0.5, F};
    case 'RWIntAttenuator'
      args = {0.5, F};
    case 'RWLens'
      args = {0.5, 0.001, -0.0005, F};
    case 'RWTilt'
      args = {1e-4, -2e-4, F};
    case 'RWAxicon'
      args = {3.1, 1.5, 0.001, -0.0005, F};
    case 'RWFresnel'
      args = {0.5, F};
    case {'RWLensForvard', 'RWLensFresnel'}
      args = {1, 0.5, F};
    case 'RWConvert'
      args = {RWLensForvard(1, 0.5, F)};
    case 'RWForward'
      args = {0.5, 0.02, 9, F};
    case 'RWBeamMix'
      args = {F, F};
    case 'RWPolarizer'
      args = {0.3, F, F};
    case 'RWPhaseUnwrap'
      args = {1, reshape((0:255) / 20, 16, 16)};
    case 'RWInterpol'
      args = {0.012, 20, 0.001, -0.0005, 30, 1.2, F};
    case 'RWSteps'
      args = {0.01, 2, complex(ones(16), -0.1 * ones(16)), F};
    case {'RWReflectMultilayer', 'RWTransmitMultilayer'}
      args = {1, 1, 1.52 + 0.01i, [1.38; 2.1 - 0.1i], [1e-7; 5e-8], 0.3, F};
    case 'RWSystem'
      args = {{{'RWLens', 0.5, 0, 0}, {@RWForvard, 0.1}}, F, 2};
    case 'RWModes'
      args = {{{'RWCircAperture', 0.003, 0, 0}, {@RWForvard, 0.5}}, F, 2, 'tol', 1e-6};
    case 'RWAngularSpectrum'
      args = {0.1, F};
    case 'RWCircApertureArea'
      args = {0.003, 0.001, -0.0005, F};
    otherwise
      args = {};
  end
end
