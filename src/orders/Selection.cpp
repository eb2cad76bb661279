#include "orders/Selection.h"

namespace seneschal {

void centreOnVassal(Phase&, int) {}
void selectFirstVassal(Phase&) {}
void nextVassalWithoutOrders(Phase&) {}
void reportUnavailable(Phase&) {}

}  // namespace seneschal
