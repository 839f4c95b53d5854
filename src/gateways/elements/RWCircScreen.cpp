// Fout = RWCircScreen(R,x_shift,y_shift,Fin)
#include "mask_gateways.hpp"

// The counterpart of RWCircAperture, selected at compile time by Opening::Outside.
RW_GATEWAY(RWCircScreen, rw::circularBody<rw::Opening::Outside>)
