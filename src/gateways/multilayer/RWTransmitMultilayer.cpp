// Fout=RWTransmitMultilayer(P,N0,Ns,N,d,Th,Fin)
#include "stack_arguments.hpp"

namespace {

// Delegates the whole call to the shared stack runner, selecting the transmission coefficient.
void body(rw::Call& call) { rw::runStackCommand(call, rw::StackCoefficient::Transmission); }

}  // namespace

RW_GATEWAY(RWTransmitMultilayer, body)
