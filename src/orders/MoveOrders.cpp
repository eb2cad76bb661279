#include "orders/MoveOrders.h"

namespace seneschal {

void giveMoveOrder(Phase&) {}

}  // namespace seneschal
