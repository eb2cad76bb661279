#include "works/Forest.h"

namespace seneschal {

void forestWork(Phase&) {}

}  // namespace seneschal
