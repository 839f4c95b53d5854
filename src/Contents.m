% Raywright optical toolbox
%
% Field creation
%   RWBegin        - Create a uniform plane wave on a square grid.
%
% Read-out
%   RWIntensity    - Intensity of a field, optionally normalised.
%   RWPhase        - Phase of a field in radians.
