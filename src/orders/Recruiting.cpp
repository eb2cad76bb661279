#include "orders/Recruiting.h"

namespace seneschal {

void recruitVassal(Phase&) {}

}  // namespace seneschal
