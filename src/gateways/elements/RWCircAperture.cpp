// Fout = RWCircAperture(R,x_shift,y_shift,Fin)
#include "mask_gateways.hpp"

// Shares its body with RWCircScreen; only the Opening argument differs.
RW_GATEWAY(RWCircAperture, rw::circularBody<rw::Opening::Inside>)
