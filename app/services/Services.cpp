// The service base is a header-only template; this unit keeps the target non-empty.
#include "app/services/AInGameSingleton.hpp"
#include "app/services/Initializer.hpp"
