% RWPhaseUnwrap  Remove the 2*pi jumps from a square phase map.
%
%   PhaseOut = RWPhaseUnwrap(K, PhaseIn)
%
%   K         a factor applied to the whole result (1 keeps radians)
%   PhaseIn   square M x M real array of phases in radians, M >= 3, for example
%             from RWPhase; any numeric or logical class, full or sparse, is read
%             as doubles
%
%   PhaseOut  M x M real array: each element differs from PhaseIn by a whole
%             number of turns of 2*pi, chosen so that it lies within pi of the mean
%             of its neighbours unwrapped before it. The scan starts at the centre
%             element (M/2 + 1, M/2 + 1), which keeps its value, and grows outwards
%             in square rings; the result is smooth wherever the true phase changes
%             by less than pi between neighbours. NaN and Inf elements are passed
%             through and left out of their neighbours' means.
%
%   Example:
%     F = RWLens(0.5, 0, 0, RWBegin(0.01, 1e-6, 256));
%     P = RWPhaseUnwrap(1, RWPhase(F));
%     imagesc(P); axis image
%
%   See also RWPhase.

% Python example
%     import matplotlib.pyplot as plt
%     import raywright as rw
%     F = rw.RWLens(0.5, 0, 0, rw.RWBegin(0.01, 1e-6, 256))
%     P = rw.RWPhaseUnwrap(1, rw.RWPhase(F))
%     plt.imshow(P, origin="lower")
