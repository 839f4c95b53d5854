% RWNormal, RWStrehl and the profile commands against the vectorised Octave expression
% a user would write for the same read-out or profile, measured side by side.
% Usage: octave bench_readout_power_profiles.m MEX_DIR
args = argv ();
addpath (args{1});
addpath (fullfile (fileparts (mfilename ('fullpath')), 'helpers'));   # bench_median_time
repeats = 7;

function [G, NC] = octave_normal (S, cell_size)
  NC = sum (abs (S(:)) .^ 2) * cell_size ^ 2;
  G = S / sqrt (NC);
end

function NC = nc_of (F)
  [~, NC] = RWNormal (F);   % both outputs are made; only the constant is kept
end

printf ('%-22s %6s %10s %10s %7s\n', 'command', 'N', 'command s', 'octave s', 'ratio');
for n = [1024 2048]
  size_ = 0.01;
  F = RWRandomPhase (1, 6, RWBegin (size_, 1e-6, n));
  S = F(:, 1:n);
  rand ('state', 1);
  P = 6 * rand (n);
  I = rand (n);
  U = uint8 (255 * I);

  cases = {'RWNormal',              @() nc_of(F),         @() octave_normal(S, size_ / n); ...
           'RWStrehl',              @() RWStrehl(F),              @() abs(sum(S(:)))^2 / sum(abs(S(:)))^2; ...
           'RWSubPhase',            @() RWSubPhase(P, F),         @() abs(S) .* exp(1i * P); ...
           'RWMultPhase',           @() RWMultPhase(P, F),        @() S .* exp(1i * P); ...
           'RWSubIntensity',        @() RWSubIntensity(I, F),     @() sqrt(I) .* exp(1i * angle(S)); ...
           'RWMultIntensity',       @() RWMultIntensity(I, F),    @() sqrt(I) .* S; ...
           'RWMultIntensity uint8', @() RWMultIntensity(U, F),    @() sqrt(double(U)) .* S};
  for k = 1:rows (cases)
    ours = bench_median_time (cases{k, 2}, repeats);
    theirs = bench_median_time (cases{k, 3}, repeats);
    printf ('%-22s %6d %10.4f %10.4f %7.2f\n', cases{k, 1}, n, ours, theirs, ours / theirs);
  end
end
