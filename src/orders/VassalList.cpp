#include "orders/VassalList.h"

namespace seneschal {

int findwho(Phase&, int, int, int) { return 0; }
int allocateVassalSlot(Phase&) { return 0; }
void linkVassal(Phase&, int, int) {}

}  // namespace seneschal
