// Fout=RWRectAperture(w,h,x_shift,y_shift,Phi,Fin)
#include "mask_gateways.hpp"

// Instantiates the shared rectangle body for the inside opening, field at index 5.
RW_GATEWAY(RWRectAperture, rw::rectangularBody<rw::Opening::Inside>)
