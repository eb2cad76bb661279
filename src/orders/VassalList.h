// The vassal table's per-house lists: lookup by cell, a record for a new vassal, and linking it in
// position order.
#pragma once

#include "state/Phase.h"

namespace seneschal {

// The member of house's list standing on the cell, or 0 after reporting a damaged list.
int findwho(Phase& phase, int house, int row, int col);
// The record index for a new vassal, or 0 when the table is full.
int allocateVassalSlot(Phase& phase);
// Links record s (row, col and house set) into house's list at its place in position order.
void linkVassal(Phase& phase, int house, int s);

}  // namespace seneschal
