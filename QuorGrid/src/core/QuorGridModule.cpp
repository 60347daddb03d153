// The table model and grid library. Its classes register nothing at load time yet.
#include "QuorGrid/QuorGridExport.h"
