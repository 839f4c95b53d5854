// Fout=RWRectScreen(w,h,x_shift,y_shift,Phi,Fin)
#include "mask_gateways.hpp"

// Instantiates the shared rectangle body for the outside opening, field at index 5.
RW_GATEWAY(RWRectScreen, rw::rectangularBody<rw::Opening::Outside>)
