// The service base is a header-only template; this unit keeps the target non-empty.
#include "base/services/AInGameSingleton.hpp"
#include "base/services/Initializer.hpp"
