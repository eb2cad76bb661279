#include "works/Siege.h"

namespace seneschal {

void toggleSiege(Phase&) {}

}  // namespace seneschal
