#pragma once
// The statements and round trips of a libpq session, as the tests count them.
#include "support/TrazaPG.h"

namespace banco {
using TrazaPG = ::TrazaPG;
} // namespace banco
